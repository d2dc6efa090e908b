#pragma once

// The backup before a step that erases user presets (a download, a factory
// default, a store over a stored preset): whether one is needed, and the
// unit's user presets written into it. The editor, the command line, its
// rooms runner and the venue service's rooms all keep their backups here.

#include "unit/Backups.h"
#include "unit/DeviceBlock.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class LUnitControl;

// A step that erases user presets, as the backup's note names it.
struct GuardedStep {
    QString reason; // "download", "factory-default", "store U05", "restore NAME", "backup"
    int storeIndex = -1; // a store: only that user preset is lost

    static GuardedStep Download();
    static GuardedStep FactoryDefault();
    static GuardedStep Store(int userIndex);
    // The venue service's: a download of the backup backupName, and a
    // backup asked for on its own, which loses nothing but is named alike.
    static GuardedStep Restore(const QString& backupName);
    static GuardedStep Backup();
};

// The unit a backup is taken from.
struct BackupSource {
    QString port; // as the session names it
    QString version; // the unit's version text
    QString room; // its name in the rooms file; empty when none
};

struct KeptBackup {
    QString path; // the backup written; empty when none was needed or the write failed
    QString problem; // why the write failed
    std::optional<UnitSlots> before; // what the backup holds, once written
};

// The unit's user presets as the lines of a unit file: a stored one as the
// unit gave it, the others as filler.
UnitSlots UserSlotsOf(const LUnitControl& unit);

class StepBackups {
public:
    // folder empty: BackupFolder() as it is at each use.
    explicit StepBackups(QString folder = QString());

    QString Folder() const;
    // Whether the step would lose a stored user preset.
    static bool Needed(const LUnitControl& unit, const GuardedStep& step);
    // Writes the unit's user presets into a new backup, needed or not.
    KeptBackup Write(const LUnitControl& unit, const BackupSource& source, const GuardedStep& step,
        const QDateTime& time = QDateTime::currentDateTime()) const;
    // Writes a backup only when the step needs one.
    KeptBackup Keep(const LUnitControl& unit, const BackupSource& source, const GuardedStep& step,
        const QDateTime& time = QDateTime::currentDateTime()) const;

    // Oldest first.
    std::vector<BackupInfo> List() const;
    // Those of one port as the session names it (a room's), oldest first.
    std::vector<BackupInfo> List(const QString& port) const;
    // "LATEST" or a backup's file name, with or without ".unt".
    std::optional<BackupInfo> Find(const QString& which) const;
    // The same among one port's backups.
    std::optional<BackupInfo> Find(const QString& which, const QString& port) const;

private:
    QString folder;
};

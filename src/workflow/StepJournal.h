#pragma once

// The record of a download or factory default while it runs: written before
// anything of the unit is erased, moved on preset by preset, removed when the
// step ends well. A record left behind tells the next connection to the port
// that the unit holds a partial set.

#include "unit/DeviceBlock.h"
#include "unit/StepRecords.h"

#include <QString>

#include <optional>

// The records' folder beside a folder of backups, as StepRecordFolder() is
// beside BackupFolder(): a program that keeps its backups elsewhere (the
// venue service's state folder) keeps its records next to them.
QString StepRecordFolderBeside(const QString& backupFolder);

class StepJournal {
public:
    // folder empty: StepRecordFolder() as it is at each use.
    explicit StepJournal(QString folder = QString());

    // Before a download's first preset goes out. A file the session refuses
    // erases nothing and is not recorded. The problem, or empty.
    QString BeginDownload(
        const QString& port, const UnitSlots& file, const QString& backup, const QString& source);
    QString BeginFactoryDefault(const QString& port, const QString& backup);
    // The download has come to preset number (4..19, the session's download
    // counter); the record is rewritten when that moves it on. The problem, or empty.
    QString FollowDownload(int presetNumber);
    // Ended well: the unit holds what the step meant it to.
    void End();
    bool Active() const { return recorder.Active(); }

    // What an earlier step left unfinished on port.
    std::optional<StepRecord> Unfinished(const QString& port) const;

private:
    QString Folder() const;

    QString folder;
    StepRecorder recorder;
    std::optional<UnitSlots> downloading;
};

#pragma once

// A download or factory default that has not ended well. Its record is kept
// per port beside the backups from before the step until it ends well, so a
// step cut short by a killed program or a power cut is still told of on the
// next connection: the unit then holds a partial set.

#include "unit/PresetFiles.h"

#include <QDateTime>
#include <QString>

#include <optional>

// <generic data folder>/tunsora/unfinished, shared by the editor and tunsora-cli.
QString StepRecordFolder();

struct StepRecord {
    QString port; // as the session named it
    QString step; // "download" or "factory-default"
    QDateTime time; // local time of the last step written down
    QString at; // "U06": the user preset being written; empty for a factory default
    QString backup; // path of the backup taken before; empty: none was taken
    QString source; // download: the unit file being written
};

// Writes (or replaces) the port's record through a temporary file; the
// problem, or an empty text.
QString WriteStepRecord(const QString& folder, const StepRecord& record);
void RemoveStepRecord(const QString& folder, const QString& port);
std::optional<StepRecord> ReadStepRecord(const QString& folder, const QString& port);

// "The last download to this unit was interrupted at U06 (2026-12-31 10:15:40);
// the backup NAME holds what the unit had before."
QString InterruptedStepText(const StepRecord& record);
// The command line that puts back what the unit had (or does the step again
// when no backup was taken).
QString RestoreCommand(const StepRecord& record);

// "U06": the first stored line of file at or after preset number (4..19);
// empty when none is left.
QString DownloadStepAt(const UnitSlots& file, int presetNumber);

// One step's record from start to end: written before the step, rewritten as
// it moves to the next user preset, removed when it ends well.
class StepRecorder {
public:
    // folder empty: StepRecordFolder() as it is when each step begins.
    explicit StepRecorder(QString folder = QString());

    // A record left by an earlier step on the port keeps its backup: that one
    // holds what the unit had before any of them. The problem, or empty.
    QString Begin(const QString& port, const QString& step, const QString& backup,
        const QString& source, const QString& at);
    // Rewritten only when at changes; the problem, or empty.
    QString Advance(const QString& at);
    void End();
    bool Active() const { return active; }

private:
    QString givenFolder;
    QString folder;
    StepRecord record;
    bool active = false;
};

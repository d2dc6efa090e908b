/*
 * Begins, advances and ends one step record through recorder, keeping a copy of the download's
 * file so that a preset number can be turned into the record's step text. A factory default keeps
 * no such copy, so FollowDownload does nothing during one.
 */
#include "workflow/StepJournal.h"

#include "session/DeviceSession.h"

#include <QDir>

QString StepRecordFolderBeside(const QString& backupFolder)
{
    if (backupFolder.isEmpty())
        return StepRecordFolder();
    // For example, /a/backups gives /a/unfinished; cleanPath resolves the dots as text.
    return QDir::cleanPath(backupFolder + QStringLiteral("/../unfinished"));
}

// folder copies the argument before recorder moves from it, which relies on folder being declared
// first in the class.
StepJournal::StepJournal(QString given)
    : folder(given)
    , recorder(std::move(given))
{
}

QString StepJournal::Folder() const
{
    return folder.isEmpty() ? StepRecordFolder() : folder;
}

QString StepJournal::BeginDownload(
    const QString& port, const UnitSlots& file, const QString& backup, const QString& source)
{
    downloading.reset();
    if (!DownloadStoreMatches(file) || !DownloadStoreHasPresets(file))
        return QString();
    downloading = file;
    return recorder.Begin(
        port, QStringLiteral("download"), backup, source, DownloadStepAt(file, kFirstUserPreset));
}

QString StepJournal::BeginFactoryDefault(const QString& port, const QString& backup)
{
    downloading.reset();
    return recorder.Begin(port, QStringLiteral("factory-default"), backup, QString(), QString());
}

QString StepJournal::FollowDownload(int presetNumber)
{
    if (!recorder.Active() || !downloading)
        return QString();
    const QString at = DownloadStepAt(*downloading, presetNumber);
    return at.isEmpty() ? QString() : recorder.Advance(at);
}

void StepJournal::End()
{
    recorder.End();
    downloading.reset();
}

std::optional<StepRecord> StepJournal::Unfinished(const QString& port) const
{
    return ReadStepRecord(Folder(), port);
}

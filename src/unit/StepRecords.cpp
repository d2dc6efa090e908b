/*
 * Keeps one small JSON file per port while a step is under way, and turns a leftover one into a
 * message and a command line. StepRecorder drives it: Begin writes the file, Advance rewrites it
 * and End deletes it, so a file found later belongs to a step that never reached End. Writing,
 * reading and removing all locate the file through RecordPath, so they meet only when given the
 * same folder and a port that resolves to the same key.
 */
#include "unit/StepRecords.h"

#include "unit/DiskFiles.h"
#include "unit/PresetNames.h"

#include <QCoreApplication>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kRecordLimit = 16384;
constexpr qsizetype kReadablePart = 40;
constexpr char kShownTime[] = "yyyy-MM-dd HH:mm:ss";

// A by-id name, a symlink and the node itself are one unit, so the record
// is kept under the device the name leads to (while it is there).
QString PortKey(const QString& port)
{
    if (!port.startsWith('/'))
        return port;
    // canonicalFilePath is empty for a path that does not exist, so a device that is gone falls
    // back to the name as given.
    const QString canonical = QFileInfo(port).canonicalFilePath();
    return canonical.isEmpty() ? port : canonical;
}

// Readable to a user who looks in the folder, and distinct for every port:
// "tcp://a:1" and "rfc2217://a:1" share their readable part.
QString RecordPath(const QString& folder, const QString& port)
{
    const QString key = PortKey(port);
    QString readable = key.section('/', -1).right(kReadablePart);
    for (QChar& c : readable) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain)
            c = '_';
    }
    // Hashed from the whole key, before the cut and the replacements, since those can make two
    // ports look alike. Changing the key or the length kept here would leave existing records
    // unfound.
    const QByteArray hash = QCryptographicHash::hash(EncodeFileName(key), QCryptographicHash::Sha1);
    return folder + "/" + readable + "-" + QString::fromLatin1(hash.toHex().left(12)) + ".json";
}

ByteVector ToBytes(const QByteArray& data)
{
    return ByteVector(data.begin(), data.end());
}

// A word the shell takes as it stands.
QString ShellWord(const QString& text)
{
    // Empty text counts as not plain, so it comes out as '' and still holds its place as an
    // argument.
    bool plain = !text.isEmpty();
    for (const QChar c : text) {
        plain = plain
            && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || QStringLiteral("./_-:+,=@").contains(c));
    }
    if (plain)
        return text;
    QString quoted = text;
    // Nothing can be escaped inside single quotes, so each one closes the quoting, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace('\'', QStringLiteral("'\\''"));
    return "'" + quoted + "'";
}

} // namespace

QString StepRecordFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + "/tunsora/unfinished";
}

QString WriteStepRecord(const QString& folder, const StepRecord& record)
{
    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("StepRecords", "Cannot make the folder %1").arg(folder);
    const QJsonObject note { { "port", record.port }, { "step", record.step },
        { "time", record.time.toString(Qt::ISODate) }, { "at", record.at },
        { "backup", record.backup }, { "source", record.source } };
    const QString path = RecordPath(folder, record.port);
    const QString problem = ReplaceFile(path, ToBytes(QJsonDocument(note).toJson()));
    return problem.isEmpty()
        ? QString()
        : QCoreApplication::translate("StepRecords", "Cannot write the record %1: %2")
              .arg(path, problem);
}

void RemoveStepRecord(const QString& folder, const QString& port)
{
    QFile::remove(RecordPath(folder, port));
}

std::optional<StepRecord> ReadStepRecord(const QString& folder, const QString& port)
{
    // A read that fails for whatever reason counts as no record.
    const FileRead read = ReadRegularFile(RecordPath(folder, port), kRecordLimit);
    if (!read.ok)
        return std::nullopt;
    // Bytes that do not parse give an empty object, not a failure. The record is still returned,
    // with the port asked for, the step "download", an invalid time and the other texts empty.
    const QJsonObject note
        = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(read.bytes.data()),
                                      static_cast<qsizetype>(read.bytes.size())))
              .object();
    StepRecord record;
    record.port = note.value("port").toString(port);
    record.step = note.value("step").toString("download");
    record.time = QDateTime::fromString(note.value("time").toString(), Qt::ISODate);
    record.at = note.value("at").toString();
    record.backup = note.value("backup").toString();
    record.source = note.value("source").toString();
    return record;
}

QString InterruptedStepText(const StepRecord& record)
{
    // In the user's language where a translator is installed (the editor).
    const QString when = record.time.isValid()
        ? record.time.toString(kShownTime)
        : QCoreApplication::translate("StepRecords", "time unknown");
    // A factory default is told without a position even if at is set; a download names it only
    // when there is one.
    const QString what = record.step == QLatin1String("factory-default")
        ? QCoreApplication::translate(
            "StepRecords", "The last factory default of this unit was interrupted (%1)")
              .arg(when)
        : record.at.isEmpty() ? QCoreApplication::translate(
              "StepRecords", "The last download to this unit was interrupted (%1)")
                                    .arg(when)
                              : QCoreApplication::translate("StepRecords",
                                  "The last download to this unit was interrupted at %1 (%2)")
                                    .arg(record.at, when);
    if (record.backup.isEmpty())
        return what
            + QCoreApplication::translate("StepRecords", "; no backup was taken before it.");
    // arg applies to this translated part alone, before the join, so a percent sign already in
    // what is left untouched.
    return what
        + QCoreApplication::translate(
            "StepRecords", "; the backup %1 holds what the unit had before.")
              .arg(QFileInfo(record.backup).fileName());
}

QString RestoreCommand(const StepRecord& record)
{
    const QString port = " --port " + ShellWord(record.port);
    // A backup wins over the kind of step, so an interrupted factory default with a backup also
    // yields a download. Only the file name goes into the command, not its folder.
    if (!record.backup.isEmpty())
        return "tunsora-cli download --backup " + ShellWord(QFileInfo(record.backup).fileName())
            + port;
    if (record.step == QLatin1String("factory-default"))
        return "tunsora-cli factory-default --yes" + port;
    return "tunsora-cli download " + ShellWord(record.source) + port;
}

QString DownloadStepAt(const UnitSlots& file, int presetNumber)
{
    // A number below the user presets starts at the first of them; one at or past kPresetCount
    // skips the loop and gives the empty text.
    for (int n = std::max(presetNumber, kFirstUserPreset); n < kPresetCount; ++n) {
        // Slots count from 0 at kFirstUserPreset, while n is the preset number.
        if (file[static_cast<std::size_t>(n - kFirstUserPreset)][1 + kBlockStatusOffset]
            == kBlockStored)
            return PresetCode(n);
    }
    return QString();
}

StepRecorder::StepRecorder(QString folder)
    : givenFolder(std::move(folder))
{
}

QString StepRecorder::Begin(const QString& port, const QString& step, const QString& backup,
    const QString& source, const QString& at)
{
    // Settled once per step, so Advance and End work in the folder Begin wrote to.
    folder = givenFolder.isEmpty() ? StepRecordFolder() : givenFolder;
    // Must be read before the write below, which replaces this same file.
    const std::optional<StepRecord> earlier = ReadStepRecord(folder, port);
    record = StepRecord { port, step, QDateTime::currentDateTime(), at, backup, source };
    // A backup taken now holds what the earlier step left, not what the unit had.
    if (earlier)
        record.backup = earlier->backup;
    const QString problem = WriteStepRecord(folder, record);
    // After a failed write Advance and End do nothing, so End will not remove a record this step
    // did not write.
    active = problem.isEmpty();
    return problem;
}

QString StepRecorder::Advance(const QString& at)
{
    // An unchanged position returns the same empty text as a successful write, so this can be
    // called repeatedly without touching the disk.
    if (!active || at == record.at)
        return QString();
    record.at = at;
    record.time = QDateTime::currentDateTime();
    // A failed rewrite leaves active set, so End still removes the file.
    return WriteStepRecord(folder, record);
}

void StepRecorder::End()
{
    if (!active)
        return;
    // Cleared first, so a second End without a new Begin does nothing.
    active = false;
    RemoveStepRecord(folder, record.port);
}

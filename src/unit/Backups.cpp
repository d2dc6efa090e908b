/*
 * Saves unit files as timestamped backups with a JSON note beside each, and lists, prunes and
 * finds them. The file name alone carries time and port, so a backup without a readable note is
 * still listed. WriteBackup picks a free name, writes the unit file, then the note, and only then
 * prunes through ListBackups, whose oldest-first order both the pruning and the LATEST choice rely
 * on.
 */
#include "unit/Backups.h"

#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr char kTimeForm[] = "yyyy-MM-ddTHH-mm-ss";
constexpr std::size_t kNoteLimit = 4096;

// The groups are time, number and port: 2026-12-31T10-15-00_2-ttyUSB0.unt yields
// 2026-12-31T10-15-00, 2 and ttyUSB0. It must match whatever kTimeForm and SafePort produce, or
// ListBackups skips the file.
const QRegularExpression& NameForm()
{
    // Time, an optional "-2".. for a second backup in the same second, the port.
    static const QRegularExpression form(
        "^(\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d)(?:_(\\d+))?-([A-Za-z0-9._-]*)\\.unt$");
    return form;
}

// /dev/serial/by-id/x becomes serial_by-id_x, while a path outside /dev/ keeps only its last part.
// Different ports can come out alike; the note keeps the full one.
QString SafePort(const QString& port)
{
    QString last = port.startsWith("/dev/") ? port.mid(5) : port.section('/', -1);
    for (QChar& c : last) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain)
            c = '_';
    }
    // Never "." or "..", so the name stays a file name.
    return last.startsWith('.') ? "_" + last : last;
}

ByteVector ToBytes(const QByteArray& data)
{
    return ByteVector(data.begin(), data.end());
}

} // namespace

QString BackupFolder()
{
    // The generic location does not depend on the application's name, so different programs of one
    // user get the same folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + "/tunsora/backups";
}

QString BackupFileName(const QDateTime& time, const QString& port)
{
    return time.toString(kTimeForm) + "-" + SafePort(port) + ".unt";
}

BackupResult WriteBackup(const QString& folder, const ByteVector& unitFile, const QString& port,
    const QString& version, const QString& reason, const QDateTime& time, int limit,
    const QString& room)
{
    BackupResult result;
    if (!QDir().mkpath(folder)) {
        result.message = QString("Cannot make the backup folder %1").arg(folder);
        return result;
    }
    QString name = BackupFileName(time, port);
    // The plain name counts as the first, so numbering starts at 2; the number stands before the
    // port, where NameForm looks for it.
    for (int n = 2; QFileInfo::exists(folder + "/" + name); ++n)
        name = time.toString(kTimeForm) + QString("_%1-").arg(n) + SafePort(port) + ".unt";
    result.path = folder + "/" + name;
    QJsonObject note { { "time", time.toString(Qt::ISODate) }, { "port", port },
        { "version", version }, { "reason", reason } };
    if (!room.isEmpty())
        note.insert("room", room);
    QString problem = ReplaceFile(result.path, unitFile);
    if (problem.isEmpty())
        problem
            = ReplaceFile(result.path + kBackupNoteSuffix, ToBytes(QJsonDocument(note).toJson()));
    // If either write fails the unit file is removed, so a backup whose note failed is not listed.
    if (!problem.isEmpty()) {
        QFile::remove(result.path);
        result.message = QString("Cannot write the backup %1: %2").arg(result.path, problem);
        return result;
    }
    // Counted per port: a download to every room of a venue must not push
    // out the backups it has just taken of the other rooms.
    std::vector<BackupInfo> samePort;
    for (BackupInfo& info : ListBackups(folder)) {
        if (info.port == port)
            samePort.push_back(std::move(info));
    }
    // The list is oldest first and already counts the new backup. With 52 entries and a limit of
    // 50, i takes 0 and 1; a limit of 0 or less removes nothing.
    for (std::size_t i = 0; limit > 0 && i + static_cast<std::size_t>(limit) < samePort.size();
         ++i) {
        QFile::remove(samePort[i].path);
        QFile::remove(samePort[i].path + kBackupNoteSuffix);
    }
    result.ok = true;
    return result;
}

std::vector<BackupInfo> ListBackups(const QString& folder)
{
    std::vector<BackupInfo> out;
    const QStringList names = QDir(folder).entryList({ "*.unt" }, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = NameForm().match(name);
        if (!match.hasMatch())
            continue;
        BackupInfo info;
        info.name = name;
        info.path = folder + "/" + name;
        info.time = QDateTime::fromString(match.captured(1), kTimeForm);
        info.port = match.captured(3);
        const FileRead note = ReadRegularFile(info.path + kBackupNoteSuffix, kNoteLimit);
        if (note.ok) {
            const QJsonObject object = QJsonDocument::fromJson(
                QByteArray(reinterpret_cast<const char*>(note.bytes.data()),
                    static_cast<qsizetype>(note.bytes.size())))
                                           .object();
            // The port taken from the file name stays when the note has none.
            info.port = object.value("port").toString(info.port);
            info.version = object.value("version").toString();
            info.room = object.value("room").toString();
            info.reason = object.value("reason").toString();
        }
        const UnitFileResult unit = OpenUnitFile(info.path);
        // An unreadable file is still listed, with no preset marked as stored.
        info.readable = unit.ok;
        for (int k = 0; unit.ok && k < kUserPresetCount; ++k) {
            const UserSlot& slot = unit.userSlots[static_cast<std::size_t>(k)];
            // Byte 0 of a slot is the preset number, so offsets within the block shift by 1.
            info.stored[static_cast<std::size_t>(k)] = slot[1 + kBlockStatusOffset] == kBlockStored;
        }
        out.push_back(info);
    }
    // The same second sorts "_2" after the plain name only by number.
    std::stable_sort(out.begin(), out.end(), [](const BackupInfo& a, const BackupInfo& b) {
        if (a.time != b.time)
            return a.time < b.time;
        // A name without a number reads as 0 and comes first, then 2, then 10; plain text order
        // would put _10 before _2.
        const auto number
            = [](const QString& name) { return NameForm().match(name).captured(2).toInt(); };
        return number(a.name) < number(b.name);
    });
    return out;
}

std::optional<BackupInfo> FindBackup(const QString& folder, const QString& which)
{
    return PickBackup(ListBackups(folder), which);
}

std::optional<BackupInfo> PickBackup(const std::vector<BackupInfo>& all, const QString& which)
{
    if (all.empty())
        return std::nullopt;
    // back() is the newest only because the list is oldest first. An empty list has already
    // returned nothing.
    if (which.compare("LATEST", Qt::CaseInsensitive) == 0)
        return all.back();
    for (const BackupInfo& info : all) {
        if (info.name == which || info.name == which + ".unt")
            return info;
    }
    return std::nullopt;
}

#pragma once

// Copies of a unit's user presets taken before a step that erases them
// (download, factory default, a store over a stored slot): unit files in a
// per-user folder, named by time and port, with a small note beside each.

#include "link/Bytes.h"
#include "unit/DeviceBlock.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// Older backups of a port beyond this many are removed, oldest first.
constexpr int kBackupLimit = 50;
constexpr char kBackupNoteSuffix[] = ".info";

// <generic data folder>/tunsora/backups, shared by the editor and tunsora-cli.
QString BackupFolder();

struct BackupInfo {
    QString path; // the .unt file
    QString name; // its file name
    QDateTime time; // local time it was taken
    QString port; // as the session named it
    QString room; // its name in the rooms file; empty when none
    QString version; // the unit's version text
    QString reason; // "download", "factory-default", "store U05"
    std::array<bool, kUserPresetCount> stored {};
    bool readable = false; // a whole unit file
};

struct BackupResult {
    bool ok = false;
    QString message; // why not
    QString path;
};

// The file name for a backup: "2026-12-31T10-15-00-ttyUSB0.unt". Only the
// port's last path part is used, and only letters, digits, '.', '_' and '-'.
QString BackupFileName(const QDateTime& time, const QString& port);

// Writes unitFile (the bytes of a .unt) and its note into folder, each through
// a temporary file that is renamed once on disk, then removes the oldest
// backups of the same port beyond limit. Nothing is removed when the write fails.
// room: the port's room name, kept in the note when there is one.
BackupResult WriteBackup(const QString& folder, const ByteVector& unitFile, const QString& port,
    const QString& version, const QString& reason, const QDateTime& time, int limit = kBackupLimit,
    const QString& room = QString());

// Backups in folder, oldest first; only files named as WriteBackup names them.
std::vector<BackupInfo> ListBackups(const QString& folder);
// "LATEST" (any case) or a file name from the list, with or without ".unt".
std::optional<BackupInfo> FindBackup(const QString& folder, const QString& which);
// The same choice among the given backups (oldest first).
std::optional<BackupInfo> PickBackup(const std::vector<BackupInfo>& list, const QString& which);

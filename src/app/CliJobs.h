#pragma once

// The device commands' command lines: each job's options and arguments, read
// and checked before any port is opened, for one unit or for every room.

#include "app/CliDeviceRun.h"

#include <QString>
#include <QStringList>

#include <optional>

// A device command's line once read.
struct DeviceJobLine {
    DeviceJob job = DeviceJob::Scan;
    DeviceJobOptions options;
    // download, factory default, store: without --no-backup.
    bool backupFirst = false;
    bool verify = false; // apply --verify
};

// Every device command but ports, which opens no unit.
bool IsDeviceJob(const QString& name);
// Reads the named job's line. On a problem (or --help) the exit status to end with.
std::optional<int> PrepareDeviceJob(
    const QString& name, const QStringList& args, DeviceJobLine& line);

// The commands a rooms run takes.
bool IsRoomsCommand(const QString& name);
// Reads a device command's options for every room: no --port and no
// password; upload's -o names a folder (made later if missing). On a problem (or
// --help) the exit status to end with.
// backupFirst: a download or factory default without --no-backup.
std::optional<int> PrepareRoomsJob(const QString& name, const QStringList& args, DeviceJob& job,
    DeviceJobOptions& options, bool& backupFirst);

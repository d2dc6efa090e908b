#pragma once

// tunsora-cli --rooms FILE [--room NAME] [--jobs N] COMMAND ...: one device
// command on every room of a rooms file at once.

#include "app/CliDeviceRun.h"
#include "app/StopSignals.h"

#include <QSocketNotifier>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// args start with the first rooms option.
int RunRoomsCommand(const QStringList& args);

// The commands a rooms run takes.
bool IsRoomsCommand(const QString& name);
// Reads a device command's options for every room: no --port and no
// password; upload's -o names a folder (made later if missing). On a problem (or
// --help) the exit status to end with.
// backupFirst: a download or factory default without --no-backup.
std::optional<int> PrepareRoomsJob(const QString& name, const QStringList& args, DeviceJob& job,
    DeviceJobOptions& options, bool& backupFirst);

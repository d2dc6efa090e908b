#pragma once

// The steps around a device command that erases or changes presets: a backup
// of the unit before it, a read-back after it. Each runs its own connection.

#include "app/CliDeviceRun.h"
#include "app/CliRooms.h"

#include <QSocketNotifier>
#include <QString>

#include <memory>

// A fetched unit kept as a backup: path the file written, empty when no stored
// preset would be lost (storeIndex >= 0: unless that one is stored); problem
// when the write failed.
struct KeptBackup {
    QString path;
    QString problem;
};
KeptBackup KeepBackup(const LUnitControl& unit, const QString& port, const QString& version,
    const QString& reason, int storeIndex);

// Uploads the unit into a new backup. storeIndex >= 0: only when that user
// preset is stored (a store over it). ports becomes the port the unit was
// found on. The exit status: Ok also when nothing needed keeping.
int TakeBackup(DeviceJobOptions& options, const QString& reason, int storeIndex);

// Reads the user presets back and compares them with what was downloaded.
int VerifyDownload(const DeviceJobOptions& options);
// Reads the running preset back and compares it with the applied image.
int VerifyApply(const DeviceJobOptions& options);

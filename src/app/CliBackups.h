#pragma once

// The steps around a device command that erases or changes presets: a backup
// of the unit before it, a read-back after it. Each runs its own connection
// (a single unit's download does both on its own, CliDeviceRun).

#include "app/CliDeviceRun.h"
#include "app/StopSignals.h"
#include "workflow/StepBackups.h"

#include <QSocketNotifier>
#include <QString>

#include <memory>

// Uploads the unit into a new backup when the step would lose a stored user
// preset. ports becomes the port the unit was found on. The exit status: Ok
// also when nothing needed keeping.
int TakeBackup(DeviceJobOptions& options, const GuardedStep& step);

// Reads the user presets back and compares them with what was downloaded.
int VerifyDownload(const DeviceJobOptions& options);
// Reads the running preset back and compares it with the applied image.
int VerifyApply(const DeviceJobOptions& options);

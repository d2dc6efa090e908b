#pragma once

// Sub-commands of tunsora-cli. Each takes the arguments after its own name
// and returns the exit status.

#include "app/CliCommon.h"

#include <QStringList>

struct PresetRecord;

// Files only: new, show, response, sheet.
int NewCommand(const QStringList& args);
int ShowCommand(const QStringList& args);
int ResponseCommand(const QStringList& args);
int SheetCommand(const QStringList& args);

// Presets as text and the backup list: export, import, diff, backups.
int ExportCommand(const QStringList& args);
int ImportCommand(const QStringList& args);
int DiffCommand(const QStringList& args);
int BackupsCommand(const QStringList& args);

// ports, scan, info, save, apply, recall, store, upload, download,
// factory-default, unlock, lock, levels: talk to a unit.
bool IsDeviceCommand(const QString& name);
int RunDeviceCommand(const QString& name, const QStringList& args);

// doctor: the connection report.
int RunDoctorCommand(const QStringList& args);

// Whether response's arguments ask for an image (--png), which needs QtGui's
// application object.
bool ResponseDrawsImage(const QStringList& args);
// response --png: the channel's plot as an image of sizeText ("1200x500",
// empty for the default), with a second setting's curve and a legend when
// overlay is given.
int WriteResponseImage(const QString& path, const QString& sizeText, int channelTag,
    const PresetRecord& record, const QString& name, const PresetRecord* overlay,
    const QString& overlayName);

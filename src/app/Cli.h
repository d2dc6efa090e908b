#pragma once

// Sub-commands of tunsora-cli. Each takes the arguments after its own name
// and returns the exit status.

#include <QStringList>

namespace CliExit {
constexpr int Ok = 0;
constexpr int Usage = 1;
constexpr int Unit = 2; // no answer, mismatch or password refused
constexpr int File = 3;
constexpr int Differ = 4; // diff: the two differ
} // namespace CliExit

// new, show, response: files only.
bool IsFileCommand(const QString& name);
int RunFileCommand(const QString& name, const QStringList& args);

// export, import, diff, backups: presets as text and the backup list.
bool IsTextCommand(const QString& name);
int RunTextCommand(const QString& name, const QStringList& args);

// ports, scan, info, save, apply, recall, store, upload, download,
// factory-default, unlock, lock, levels: talk to a unit.
bool IsDeviceCommand(const QString& name);
int RunDeviceCommand(const QString& name, const QStringList& args);

// doctor: the connection report.
int RunDoctorCommand(const QStringList& args);

// Prints to stderr with a trailing newline.
void PrintError(const QString& text);
// A written file's path on stdout, as the bytes the user gave.
void PrintPath(const QString& path);

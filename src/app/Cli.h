#pragma once

// Sub-commands of tunsora-cli. Each takes the arguments after its own name
// and returns the exit status.

#include "unit/FieldRanges.h"

#include <QStringList>

#include <optional>

class QCommandLineParser;

namespace CliExit {
constexpr int Ok = 0;
constexpr int Usage = 1;
constexpr int Unit = 2; // no answer, mismatch or password refused
constexpr int File = 3;
constexpr int Differ = 4; // diff: the two differ
constexpr int Signal = 128; // + the number of the signal that ended the run
} // namespace CliExit

// "SIGINT", "SIGTERM", "SIGHUP".
QString SignalName(int signal);
// "tunsora-cli: interrupted by SIGTERM; " + left.
QString InterruptedLine(int signal, const QString& left);

class QString;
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
// By the name's extension, else by the unit file's magic.
bool LooksLikeUnitFile(const QString& path);

// Parses args as the named command, with -h/--help and count positional
// arguments that help describes; on --help or a parse error prints and returns
// the exit status to end with.
std::optional<int> ParseArgs(QCommandLineParser& parser, const QString& name,
    const QStringList& args, const QString& help, int count = 1);

// Each value outside its range on stderr, for the commands that read a file
// but send nothing.
void WarnOutOfRange(const QString& where, const RangeFaults& faults);

// Prints to stderr with a trailing newline.
void PrintError(const QString& text);
// A written file's path on stdout, as the bytes the user gave.
void PrintPath(const QString& path);

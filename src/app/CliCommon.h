#pragma once

// What every part of tunsora-cli shares: exit statuses, output, the parsing
// of a file command's arguments and a few file checks. Includes nothing of
// the tool's own, so that every command file can stand on it.

#include "unit/FieldRanges.h"

#include <QString>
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

// "SIGINT", "SIGTERM", "SIGHUP" (StopSignals*.cpp).
QString SignalName(int signal);
// "tunsora-cli: interrupted by SIGTERM; " + left.
QString InterruptedLine(int signal, const QString& left);

// Parses args as the named command, with -h/--help and count positional
// arguments that help describes; on --help or a parse error prints and returns
// the exit status to end with.
std::optional<int> ParseArgs(QCommandLineParser& parser, const QString& name,
    const QStringList& args, const QString& help, int count = 1);

// Each value outside its range on stderr, for the commands that read a file
// but send nothing.
void WarnOutOfRange(const QString& where, const RangeFaults& faults);
// By the name's extension, else by the unit file's magic.
bool LooksLikeUnitFile(const QString& path);

// Prints to stderr with a trailing newline.
void PrintError(const QString& text);
// A written file's path on stdout, as the bytes the user gave.
void PrintPath(const QString& path);

/*
 * Gives the commands of the tool their shared output, argument parsing and file checks. Messages
 * go to stderr and written paths to stdout, each as one flushed line of encoded bytes. ParseArgs
 * fills the caller's parser and returns a status only when the command must end there.
 */
#include "app/CliCommon.h"

#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

void PrintError(const QString& text)
{
    // File names in a message keep the bytes they were given as.
    const QByteArray line = EncodeFileName(text) + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

void PrintPath(const QString& path)
{
    // As the bytes of the name, so a script can use it whatever its encoding.
    const QByteArray line = EncodeFileName(path) + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
}

QString InterruptedLine(int signal, const QString& left)
{
    const QString head = "tunsora-cli: interrupted by " + SignalName(signal);
    // With nothing to add, the line ends after the signal's name, without a dangling "; ".
    return left.isEmpty() ? head : head + "; " + left;
}

std::optional<int> ParseArgs(QCommandLineParser& parser, const QString& name,
    const QStringList& args, const QString& help, int count)
{
    parser.setApplicationDescription(QString("tunsora-cli %1").arg(name));
    if (count > 0)
        parser.addPositionalArgument(count == 1 ? "file" : "arguments", help);
    const QCommandLineOption helpOption({ "h", "help" }, "Show this help.");
    parser.addOption(helpOption);
    // parse() returns on an error where process() would exit the program; its first list element
    // counts as the program name, not as an argument.
    if (!parser.parse(QStringList { "tunsora-cli " + name } + args)) {
        PrintError("tunsora-cli " + name + ": " + parser.errorText());
        return CliExit::Usage;
    }
    // Tested before the count, so --help works without the file argument.
    if (parser.isSet(helpOption)) {
        QTextStream(stdout) << parser.helpText();
        return CliExit::Ok;
    }
    if (parser.positionalArguments().size() != count) {
        const QString expected = count == 0 ? QString("no arguments")
            : count == 1                    ? QString("one file")
                                            : help;
        PrintError(QString("tunsora-cli %1: expects %2").arg(name, expected));
        return CliExit::Usage;
    }
    return std::nullopt;
}

void WarnOutOfRange(const QString& where, const RangeFaults& faults)
{
    if (!faults.empty())
        PrintError("tunsora-cli: " + RangeFaultReport(where, faults, QString()));
}

bool LooksLikeUnitFile(const QString& path)
{
    // Only the part after the last dot, in lower case: "a.b.UNT" gives "unt".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "unt")
        return true;
    if (suffix == "prs")
        return false;
    // Any other extension is decided by content; a file that cannot be read counts as no unit
    // file.
    const FileRead head = ReadRegularFile(path, kUnitMagicSize);
    return head.ok && head.bytes == ByteVector(kUnitFileMagic, kUnitFileMagic + kUnitMagicSize);
}

#include "app/Cli.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

const char kUsage[] = "Usage: tunsora-cli COMMAND [options]\n"
                      "\n"
                      "Files:\n"
                      "  new FILE.prs                 write the default preset\n"
                      "  show FILE [--json]           list a preset or unit file\n"
                      "  response FILE.prs --channel CH [--slot N | --markers]\n"
                      "                               equaliser curve as CSV\n"
                      "\n"
                      "A unit (--port P, or scan every port):\n"
                      "  ports, scan, info, save -o FILE.prs, apply FILE.prs,\n"
                      "  recall F01|U05, store U03 NAME, upload -o FILE.unt,\n"
                      "  download FILE.unt, factory-default --yes, unlock, lock,\n"
                      "  levels [--count N]\n"
                      "\n"
                      "Run 'tunsora-cli COMMAND --help' for a command's options.\n"
                      "Exit status: 0 done, 1 usage, 2 unit, 3 file.\n";

} // namespace

void PrintError(const QString& text)
{
    QTextStream(stderr) << text << Qt::endl;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tunsora-cli");
    QCoreApplication::setApplicationVersion(PROJECT_VERSION_STRING);

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return CliExit::Usage;
    }
    const QString command = args.takeFirst();
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return CliExit::Ok;
    }
    if (command == "--version" || command == "-v") {
        QTextStream(stdout) << "tunsora-cli " << PROJECT_VERSION_STRING << Qt::endl;
        return CliExit::Ok;
    }
    if (IsFileCommand(command))
        return RunFileCommand(command, args);
    if (IsDeviceCommand(command))
        return RunDeviceCommand(command, args);
    PrintError(QString("tunsora-cli: unknown command '%1'").arg(command));
    std::fputs(kUsage, stderr);
    return CliExit::Usage;
}

/*
 * Starts the console program: picks the kind of Qt application object, then turns the first
 * argument into one handler call. Whether a command paints must be known before that object
 * exists, so the arguments are looked at once before it is built and again after. File commands
 * and the connection report come from a table that also says which of them paint; the rooms
 * options go to the rooms run, and other names are tried as device commands. What the handler
 * returns becomes the exit status.
 */
#include "app/Cli.h"
#include "app/CliRooms.h"
#include "app/ProgramArguments.h"
#include "app/StopSignals.h"

#include "unit/DiskFiles.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

const char kUsage[]
    = "Usage: tunsora-cli COMMAND [options]\n"
      "\n"
      "Files:\n"
      "  new FILE.prs                 write the default preset\n"
      "  show FILE [--json]           list a preset or unit file\n"
      "  response FILE.prs --channel CH [--slot N | --markers]\n"
      "                               equaliser curve as CSV\n"
      "  export FILE.prs|FILE.unt [-o FILE.json]   preset as text\n"
      "  import FILE.json -o FILE.prs|FILE.unt     text back to a file\n"
      "  diff A B [--slot U05] [--port P] [--json] what differs\n"
      "  backups [--json]             the automatic backups\n"
      "  response FILE.prs --channel CH --png OUT.png [--size WxH]\n"
      "           [--overlay OTHER.prs]  the plot as an image\n"
      "  sheet FILE [--slot U05] [-o room.pdf] [--lang en|zh|zh-hans] [--page a4|letter]\n"
      "                               the room sheet as a PDF\n"
      "\n"
      "A unit (--port P, or scan every port):\n"
      "  ports, scan, info, save -o FILE.prs,\n"
      "  apply FILE.prs [--changed] [--verify],\n"
      "  recall F01|U05, store U03 NAME, upload -o FILE.unt,\n"
      "  download FILE.unt|--backup LATEST|NAME, factory-default --yes,\n"
      "  unlock, lock, levels [--count N]\n"
      "  doctor [--port P]            why a unit does not answer\n"
      "Download, factory-default and a store over a stored preset first\n"
      "keep a backup of the unit (--no-backup skips it).\n"
      "\n"
      "Every room of a rooms file at once:\n"
      "  --rooms FILE [--room NAME] [--jobs N] COMMAND ...\n"
      "                               (tunsora-cli --rooms FILE --help)\n"
      "\n"
      "Run 'tunsora-cli COMMAND --help' for a command's options.\n"
      "Exit status: 0 done, 1 usage, 2 unit, 3 file, 4 diff found differences.\n";

// Stands in the paints column for sheet, which draws whatever its options are; even sheet --help
// therefore gets the QtGui application.
bool Always(const QStringList&)
{
    return true;
}

// The commands that read and write files, and the connection report; every
// other command is a device job (RunDeviceCommand).
struct CliCommandRow {
    const char* name;
    int (*run)(const QStringList& args);
    // Whether the arguments after the name ask for a picture, which needs QtGui's
    // application object; null for a command that never paints.
    bool (*paints)(const QStringList& args);
};

// The first equal name wins, so names must stay unique. A new command that paints must fill the
// third column, or it would run under a plain QCoreApplication, where QtGui's fonts are not
// available.
const CliCommandRow kCommands[] = {
    { "new", NewCommand, nullptr },
    { "show", ShowCommand, nullptr },
    { "response", ResponseCommand, ResponseDrawsImage },
    { "sheet", SheetCommand, Always },
    { "export", ExportCommand, nullptr },
    { "import", ImportCommand, nullptr },
    { "diff", DiffCommand, nullptr },
    { "backups", BackupsCommand, nullptr },
    { "doctor", RunDoctorCommand, nullptr },
};

// Compares exactly, case included. Null only means the word is not in this table; main still tries
// it as a device command.
const CliCommandRow* FindCommand(const QString& name)
{
    for (const CliCommandRow& row : kCommands) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

bool PaintsPictures(const QStringList& args)
{
    if (args.isEmpty())
        return false;
    const CliCommandRow* row = FindCommand(args.first());
    // mid(1) drops the command's own name, so the row's function sees the same list that run gets
    // later. An unknown name or a null paints column counts as not painting.
    return row != nullptr && row->paints != nullptr && row->paints(args.mid(1));
}

} // namespace

int main(int argc, char** argv)
{
    // Only the commands that paint need QtGui's application, and they need
    // no display.
    const QStringList early = ProgramArguments(argc, argv);
    std::unique_ptr<QCoreApplication> application;
    if (PaintsPictures(early)) {
        // The platform plugin is chosen while QGuiApplication is constructed, so the variable has
        // to be set before that. A value already in the environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        // Qt's own event dispatcher: a console run has no GLib main loop to
        // share, and setting one up costs time before the first frame.
        if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
            qputenv("QT_NO_GLIB", "1");
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("tunsora-cli");
    QCoreApplication::setApplicationVersion(PROJECT_VERSION_STRING);

    IgnoreFileSizeSignal();

    // Qt's constructor may take its own options out of argc and argv, so the early list is not
    // reused here.
    QStringList args = ProgramArguments(argc, argv);
    // A missing command is a mistake, so the usage goes to stderr with status 1; when asked for,
    // it goes to stdout with status 0.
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
    if (command == "--rooms" || command.startsWith("--rooms=") || command == "--room"
        || command == "--jobs") {
        // The rooms parser expects its options whole, so the word taken off above goes back in
        // front.
        args.prepend(command);
        return RunRoomsCommand(args);
    }
    if (const CliCommandRow* row = FindCommand(command))
        return row->run(args);
    if (IsDeviceCommand(command))
        return RunDeviceCommand(command, args);
    PrintError(QString("tunsora-cli: unknown command '%1'").arg(command));
    std::fputs(kUsage, stderr);
    return CliExit::Usage;
}

// tunsora-cli doctor: the connection report of the core, on stdout.

#include "app/Cli.h"
#include "session/ConnectionDoctor.h"

#include <QCommandLineParser>
#include <QTextStream>

// Checks the options, runs the connection doctor and prints its report as text. Bad options end it
// with the usage status before the doctor starts, and --help prints the options and succeeds.
// After a run the exit status depends only on whether a unit answered, so a script can test it
// without reading the text.
int RunDoctorCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption port { "port", "Check only this port (a device path or network port).",
        "P" };
    const QCommandLineOption timeout { "timeout",
        "Milliseconds to wait for a network peer (default 3000).", "MS" };
    parser.addOptions({ port, timeout });
    parser.addHelpOption();
    parser.setApplicationDescription(
        "tunsora-cli doctor: why a unit does not answer. One line per check, then a verdict; "
        "exit status 0 only when a unit answered.");
    if (!parser.parse(QStringList { "tunsora-cli doctor" } + args)
        || !parser.positionalArguments().isEmpty()) {
        // errorText() is empty when the options parsed but a positional argument was left over.
        PrintError("tunsora-cli doctor: "
            + (parser.errorText().isEmpty() ? QString("expects no arguments")
                                            : parser.errorText()));
        return CliExit::Usage;
    }
    if (parser.isSet("help")) {
        QTextStream(stdout) << parser.helpText();
        return CliExit::Ok;
    }
    int timeoutMs = 3000;
    if (parser.isSet(timeout)) {
        bool ok = false;
        timeoutMs = parser.value(timeout).toInt(&ok);
        // Text that is no number, such as "3s", clears ok; 0 and negative numbers fail the second
        // test.
        if (!ok || timeoutMs < 1) {
            PrintError("tunsora-cli doctor: --timeout needs a number of at least 1");
            return CliExit::Usage;
        }
    }
    const DoctorReport report = RunConnectionDoctor(
        parser.isSet(port) ? QStringList { parser.value(port) } : QStringList(), timeoutMs);
    const QString text = DoctorReportText(report);
    // chopped(1) drops the last character, so the report text must not be empty.
    PrintPath(text.chopped(1));
    return report.unitAnswered ? CliExit::Ok : CliExit::Unit;
}

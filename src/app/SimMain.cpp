// tunsora-sim: a software processor on a pseudo-terminal or a serial port.

#include "sim/SimServer.h"
#include "unit/PresetFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = { -1, -1 };

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so that the port and the symlink
// are cleaned up by the normal way out.
bool QuitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
        app.quit();
    });
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0
        && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

struct Cli {
    QCommandLineOption link { QStringLiteral("link"),
        QStringLiteral("Also make a symlink to the pseudo-terminal at <path>."),
        QStringLiteral("path") };
    QCommandLineOption port { QStringLiteral("port"),
        QStringLiteral("Serve the serial port <device> instead of a pseudo-terminal."),
        QStringLiteral("device") };
    QCommandLineOption locked { QStringLiteral("locked"),
        QStringLiteral("Start locked with the password <pin> (up to 4 characters)."),
        QStringLiteral("pin") };
    QCommandLineOption versionText { QStringLiteral("version-text"),
        QStringLiteral("Type and version text the unit reports (default \"%1\").")
            .arg(QLatin1String(kDefaultVersionText)),
        QStringLiteral("text"), QLatin1String(kDefaultVersionText) };
    QCommandLineOption unitId { QStringLiteral("unit-id"),
        QStringLiteral("Unit id 0..254 (default 1)."), QStringLiteral("n"), QStringLiteral("1") };
    QCommandLineOption load { QStringLiteral("load"),
        QStringLiteral("Hold the user presets of the unit file <file.unt>."),
        QStringLiteral("file") };
    QCommandLineOption wireSpeed { QStringLiteral("wire-speed"),
        QStringLiteral("Take frames in and answer at 9600 baud, 8N1.") };
    QCommandLineOption drop { QStringLiteral("drop"),
        QStringLiteral("Lose each answer with probability <p> (0..1)."), QStringLiteral("p"),
        QStringLiteral("0") };
    QCommandLineOption corrupt { QStringLiteral("corrupt"),
        QStringLiteral("Damage one byte of an answer with probability <p> (0..1)."),
        QStringLiteral("p"), QStringLiteral("0") };
    QCommandLineOption seed { QStringLiteral("seed"),
        QStringLiteral("Seed of the levels and of the faults (default 1)."), QStringLiteral("n"),
        QStringLiteral("1") };
    QCommandLineOption log { QStringLiteral("log"),
        QStringLiteral("Write one line per received frame to <file>."), QStringLiteral("file") };
};

bool ParseProbability(const QString& text, double& out)
{
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && out >= 0.0 && out <= 1.0;
}

bool IsLatin1(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// Fills options from the command line; the text of the first problem otherwise.
QString BuildOptions(const QCommandLineParser& parser, const Cli& cli, SimOptions& options)
{
    bool ok = false;
    const uint id = parser.value(cli.unitId).toUInt(&ok);
    if (!ok || id > 254)
        return QStringLiteral("--unit-id must be a number from 0 to 254");
    options.device.unitId = static_cast<std::uint8_t>(id);

    const QString version = parser.value(cli.versionText);
    if (!IsLatin1(version) || version.size() > 254)
        return QStringLiteral("--version-text must be at most 254 single-byte characters");
    options.device.versionText = version.toLatin1().toStdString();

    if (parser.isSet(cli.locked)) {
        // The editor sends the password in upper case.
        const QString pin = parser.value(cli.locked).toUpper();
        if (pin.isEmpty() || pin.size() > 4 || !IsLatin1(pin))
            return QStringLiteral("--locked needs 1 to 4 single-byte characters");
        options.device.lockPin = pin.toLatin1().toStdString();
    }

    options.device.seed = parser.value(cli.seed).toUInt(&ok);
    if (!ok)
        return QStringLiteral("--seed must be a number from 0 to 4294967295");
    if (!ParseProbability(parser.value(cli.drop), options.dropProbability))
        return QStringLiteral("--drop must be a probability from 0 to 1");
    if (!ParseProbability(parser.value(cli.corrupt), options.corruptProbability))
        return QStringLiteral("--corrupt must be a probability from 0 to 1");

    options.port = parser.value(cli.port);
    options.linkPath = parser.value(cli.link);
    if (!options.port.isEmpty() && !options.linkPath.isEmpty())
        return QStringLiteral("--link only goes with a pseudo-terminal, not with --port");
    options.wireSpeed = parser.isSet(cli.wireSpeed);
    options.logPath = parser.value(cli.log);

    if (parser.isSet(cli.load)) {
        const UnitFileResult file = OpenUnitFile(parser.value(cli.load));
        if (!file.ok)
            return QStringLiteral("%1: %2").arg(parser.value(cli.load), file.message.trimmed());
        // As a download would: only the lines of stored presets.
        for (const UserSlot& slot : file.userSlots) {
            if (slot[1 + kBlockStatusOffset] == kBlockStored)
                options.preload.push_back(slot);
        }
    }
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tunsora-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_STRING));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A software processor: answers the editor on a pseudo-terminal (its path is "
                       "the first line of output) or on a serial port."));
    parser.addHelpOption();
    parser.addVersionOption();
    const Cli cli;
    parser.addOptions({ cli.link, cli.port, cli.locked, cli.versionText, cli.unitId, cli.load,
        cli.wireSpeed, cli.drop, cli.corrupt, cli.seed, cli.log });
    parser.process(app);

    QTextStream err(stderr);
    SimOptions options;
    const QString problem = BuildOptions(parser, cli, options);
    if (!problem.isEmpty()) {
        err << "tunsora-sim: " << problem << Qt::endl;
        return 1;
    }
    if (!QuitOnSignals(app)) {
        err << "tunsora-sim: cannot install the signal handlers" << Qt::endl;
        return 1;
    }

    SimServer server(options);
    QString error;
    if (!server.Start(&error)) {
        err << "tunsora-sim: " << error << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    out << server.SlavePath() << Qt::endl;
    err << "tunsora-sim: unit " << int(options.device.unitId) << " ready on " << server.SlavePath()
        << Qt::endl;
    const int code = app.exec();
    server.Stop();
    return code;
}

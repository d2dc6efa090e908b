// tunsora-sim: a software processor on a pseudo-terminal or a serial port.

#include "app/KnobSignal.h"
#include "app/StopSignals.h"
#include "sim/SimServer.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace {

// Holds each option once, so that the helpers below look values up by the option itself and not by
// a repeated name. A new field must also go into the addOptions list in main: the parser treats an
// option it was not given as not set.
struct Cli {
    QCommandLineOption link { QStringLiteral("link"),
        QStringLiteral("Also make a symlink to the pseudo-terminal at <path>. Only a link left "
                       "by an earlier run, to a pseudo-terminal that is gone, is replaced."),
        QStringLiteral("path") };
    QCommandLineOption port { QStringLiteral("port"),
        QStringLiteral("Serve the serial port <device> instead of a pseudo-terminal."),
        QStringLiteral("device") };
    QCommandLineOption locked { QStringLiteral("locked"),
        QStringLiteral("Start locked with the password <pin> (up to 4 characters)."),
        QStringLiteral("pin") };
    QCommandLineOption lockedFile { QStringLiteral("locked-file"),
        QStringLiteral("Start locked with the password on the first line of <file>, so that it "
                       "is not on the command line."),
        QStringLiteral("file") };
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
    // Like the other rates it has the default "0", so ParseFaults can read all of them without
    // asking whether they were given.
    QCommandLineOption drop { QStringLiteral("drop"),
        QStringLiteral("Lose each answer with probability <p> (0..1)."), QStringLiteral("p"),
        QStringLiteral("0") };
    QCommandLineOption corrupt { QStringLiteral("corrupt"),
        QStringLiteral("Damage one byte of an answer with probability <p> (0..1)."),
        QStringLiteral("p"), QStringLiteral("0") };
    QCommandLineOption late { QStringLiteral("late"),
        QStringLiteral("Hold an answer back for 2.2 s, past the editor's time-out, with "
                       "probability <p> (0..1); answers behind it wait for it."),
        QStringLiteral("p"), QStringLiteral("0") };
    QCommandLineOption duplicate { QStringLiteral("duplicate"),
        QStringLiteral("Send an answer twice with probability <p> (0..1)."), QStringLiteral("p"),
        QStringLiteral("0") };
    // The field cannot bear the option's name, as short is a C++ keyword. Messages take the name
    // from the option, so the user still reads --short.
    QCommandLineOption resize { QStringLiteral("short"),
        QStringLiteral("Send an answer as a well-formed frame whose payload is shorter, or one "
                       "byte longer, than it should be, with probability <p> (0..1)."),
        QStringLiteral("p"), QStringLiteral("0") };
    // Has no default value: ParseFaults sets stallAfter only when the option is given and
    // otherwise leaves the one SimOptions starts with.
    QCommandLineOption stallAfter { QStringLiteral("stall-after"),
        QStringLiteral("Answer the first <n> frames, then none, with the port left open: a "
                       "unit that stopped answering."),
        QStringLiteral("n") };
    QCommandLineOption seed { QStringLiteral("seed"),
        QStringLiteral("Seed of the levels and of the faults (default 1)."), QStringLiteral("n"),
        QStringLiteral("1") };
    QCommandLineOption misstore { QStringLiteral("misstore"),
        QStringLiteral("Keep a download into user preset <U01..U16> with its mic gain one step "
                       "off, as a faulty memory would."),
        QStringLiteral("slot") };
    QCommandLineOption log { QStringLiteral("log"),
        QStringLiteral("Write one line per received frame to <file> (readable by its owner "
                       "only; password bytes show as **). Never the --load or --locked-file "
                       "file."),
        QStringLiteral("file") };
};

// out is written even when the text is refused, so a caller must not go on with it after false.
bool ParseProbability(const QString& text, double& out)
{
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && out >= 0.0 && out <= 1.0;
}

// Guards the toLatin1 calls, which cannot keep a character above U+00FF. Once it has passed, one
// character is one byte, so a size limit on the text is also a limit in bytes. Empty text passes;
// callers that need some text check that themselves.
bool IsLatin1(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// Enough for any password the unit takes; a longer line is refused, not read on.
constexpr qint64 kPinLineLimit = 64;

// The first line of file, without its line end.
QString ReadPinLine(const QString& path, QString& problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // problem is set only when the file cannot be opened. An empty file gives an empty
        // password without a problem, and ParseLock refuses that by its length.
        problem = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    // Reads one byte past the limit, so an overlong line comes back too long and fails the length
    // check in ParseLock, instead of being cut to something that might pass.
    QByteArray line = file.readLine(kPinLineLimit + 1);
    // Takes off either kind of line end, so "1234\r\n" gives "1234"; a last line without one stays
    // as it is.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// Returns the text of the problem, or empty when all is well, which includes neither option being
// given. lockPin is written only after every check has passed.
QString ParseLock(const QCommandLineParser& parser, const Cli& cli, SimOptions& options)
{
    const bool fromFile = parser.isSet(cli.lockedFile);
    if (fromFile && parser.isSet(cli.locked))
        return QStringLiteral("--locked and --locked-file do not go together");
    if (!fromFile && !parser.isSet(cli.locked))
        return {};
    QString problem;
    // Only the file can set problem; a password typed with --locked goes straight to the checks
    // below.
    QString pin
        = fromFile ? ReadPinLine(parser.value(cli.lockedFile), problem) : parser.value(cli.locked);
    if (!problem.isEmpty())
        return problem;
    // The editor sends the password in upper case.
    pin = pin.toUpper();
    // The checks must follow toUpper, which can change both the length and the character set:
    // "abcß" has 4 characters but becomes "ABCSS" with 5, and "ÿ" becomes a character outside
    // Latin-1. Both are refused.
    if (pin.isEmpty() || pin.size() > 4 || !IsLatin1(pin)) {
        return fromFile ? QStringLiteral("--locked-file needs a first line of 1 to 4 single-byte "
                                         "characters")
                        : QStringLiteral("--locked needs 1 to 4 single-byte characters");
    }
    options.device.lockPin = pin.toLatin1().toStdString();
    return {};
}

QString ParseFaults(const QCommandLineParser& parser, const Cli& cli, SimOptions& options)
{
    bool ok = false;
    // The seed is read even when the option is absent, from its default "1". toUInt refuses a
    // minus sign and anything above 32 bits.
    options.device.seed = parser.value(cli.seed).toUInt(&ok);
    if (!ok)
        return QStringLiteral("--seed must be a number from 0 to 4294967295");
    if (parser.isSet(cli.misstore)) {
        const QString slot = parser.value(cli.misstore);
        // Read as decimal despite the leading zero: "U08" gives 8.
        const int n = slot.mid(1).toInt(&ok);
        // The size is tested before slot[0], so an empty value is never indexed. It also makes the
        // two digits necessary: "u03" is taken, "U3" is not.
        if (slot.size() != 3 || slot[0].toUpper() != 'U' || !ok || n < 1 || n > kUserPresetCount)
            return QStringLiteral("--misstore must be U01..U16");
        // Slots count from 0 inside the program: U01 is 0 and U16 is 15.
        options.device.misstoreSlot = n - 1;
    }
    if (parser.isSet(cli.stallAfter)) {
        const uint n = parser.value(cli.stallAfter).toUInt(&ok);
        if (!ok)
            return QStringLiteral("--stall-after must be a number of frames");
        options.stallAfter = static_cast<std::size_t>(n);
    }
    // Pairs each option with the SimOptions member it fills, so that one loop parses and reports
    // them all. A further rate needs only its line here, besides its option and field.
    const std::pair<const QCommandLineOption*, double SimOptions::*> rates[] = {
        { &cli.drop, &SimOptions::dropProbability },
        { &cli.corrupt, &SimOptions::corruptProbability },
        { &cli.late, &SimOptions::lateProbability },
        { &cli.duplicate, &SimOptions::duplicateProbability },
        { &cli.resize, &SimOptions::resizeProbability },
    };
    for (const auto& [option, field] : rates) {
        if (!ParseProbability(parser.value(*option), options.*field))
            return QStringLiteral("--%1 must be a probability from 0 to 1")
                .arg(option->names().constFirst());
    }
    return {};
}

// The log is truncated when the unit starts; it must not be a file we read.
QString CheckLogTarget(const QCommandLineParser& parser, const Cli& cli)
{
    if (!parser.isSet(cli.log))
        return {};
    for (const QCommandLineOption* input : { &cli.load, &cli.lockedFile }) {
        // isSet comes first, so an input that was not given is not compared as an empty path. With
        // --load a.unt --log a.unt the run ends here, before the log could wipe the presets.
        if (parser.isSet(*input) && SameFile(parser.value(cli.log), parser.value(*input)))
            return QStringLiteral("--log would overwrite the --%1 file %2")
                .arg(input->names().constFirst(), parser.value(*input));
    }
    return {};
}

QString LoadUnitFile(const QString& path, SimOptions& options)
{
    const UnitFileResult file = OpenUnitFile(path);
    if (!file.ok)
        return QStringLiteral("%1: %2").arg(path, file.message.trimmed());
    // As a download would: only the lines of stored presets.
    for (const UserSlot& slot : file.userSlots) {
        // The block starts one byte into the slot, hence the 1 added to the offset within the
        // block. Slots with another status are passed over, so a file without stored presets loads
        // without a problem and adds nothing.
        if (slot[1 + kBlockStatusOffset] == kBlockStored)
            options.preload.push_back(slot);
    }
    return {};
}

// Fills options from the command line; the text of the first problem otherwise.
QString BuildOptions(const QCommandLineParser& parser, const Cli& cli, SimOptions& options)
{
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
    bool ok = false;
    const uint id = parser.value(cli.unitId).toUInt(&ok);
    // The range is checked before the cast to eight bits below, which would turn 257 into 1.
    if (!ok || id > 254)
        return QStringLiteral("--unit-id must be a number from 0 to 254");
    options.device.unitId = static_cast<std::uint8_t>(id);

    const QString version = parser.value(cli.versionText);
    if (!IsLatin1(version) || version.size() > 254)
        return QStringLiteral("--version-text must be at most 254 single-byte characters");
    options.device.versionText = version.toLatin1().toStdString();

    options.port = parser.value(cli.port);
    options.linkPath = parser.value(cli.link);
    // Both are empty when not given; an empty port stands for the pseudo-terminal, the one case in
    // which a link can be made.
    if (!options.port.isEmpty() && !options.linkPath.isEmpty())
        return QStringLiteral("--link only goes with a pseudo-terminal, not with --port");
    options.wireSpeed = parser.isSet(cli.wireSpeed);
    options.logPath = parser.value(cli.log);

    // All three calls run, in this order, before the loop looks at the first result; the loop only
    // picks which problem is told. Options may therefore be partly filled when a problem is
    // returned, and main must not use them then.
    for (const QString& problem : { CheckLogTarget(parser, cli), ParseLock(parser, cli, options),
             ParseFaults(parser, cli, options) }) {
        if (!problem.isEmpty())
            return problem;
    }
    // Comes last, so the unit file is opened only when the rest of the command line is good.
    return parser.isSet(cli.load) ? LoadUnitFile(parser.value(cli.load), options) : QString();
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
                       "the first line of output) or on a serial port. SIGUSR1 turns its mic "
                       "level knob one step up, as a hand on the front panel would."));
    parser.addHelpOption();
    parser.addVersionOption();
    const Cli cli;
    parser.addOptions({ cli.link, cli.port, cli.locked, cli.lockedFile, cli.versionText, cli.unitId,
        cli.load, cli.wireSpeed, cli.drop, cli.corrupt, cli.late, cli.duplicate, cli.resize,
        cli.stallAfter, cli.seed, cli.misstore, cli.log });
    // Prints and ends the program itself for --help, --version and unknown options, so what
    // follows sees only a line that could be parsed.
    parser.process(app);

    QTextStream err(stderr);
    SimOptions options;
    const QString problem = BuildOptions(parser, cli, options);
    // Has to be settled before the server is made, as the options may be half filled.
    if (!problem.isEmpty()) {
        err << "tunsora-sim: " << problem << Qt::endl;
        return 1;
    }
    // SIGINT and SIGTERM end the event loop, so that the port and the symlink
    // are cleaned up by the normal way out.
    const std::unique_ptr<QSocketNotifier> stopRequests
        = InterruptOnSignals([&app](int) { app.quit(); });
    if (!stopRequests) {
        err << "tunsora-sim: cannot install the signal handlers" << Qt::endl;
        return 1;
    }

    // Declared before knob, whose callback holds references to server and err: locals are
    // destroyed in reverse order, so the callback is gone before they are.
    SimServer server(options);
    const std::unique_ptr<QObject> knob = OnKnobSignal([&server, &err] {
        std::uint32_t gain = 0;
        // Copies the new gain out of the unit, so that the line is printed after WithDevice has
        // returned.
        server.WithDevice([&gain](Simulator& unit) {
            unit.TurnMicLevelKnob();
            gain = unit.Running().inAGain;
        });
        err << "tunsora-sim: mic level knob turned, mic.gain " << gain << Qt::endl;
    });
    // Where there is no such signal OnKnobSignal still returns an object, so null here means that
    // the signal could not be taken.
    if (!knob) {
        err << "tunsora-sim: cannot install the signal handlers" << Qt::endl;
        return 1;
    }
    QString error;
    // Started after the signals are taken. A script may send SIGUSR1 as soon as it has read the
    // path, and without a handler that signal would end the process.
    if (!server.Start(&error)) {
        err << "tunsora-sim: " << error << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    // The path is all that goes to stdout, so a script can read it as the first line; the rest
    // goes to stderr. Qt::endl also flushes, without which a reader on a pipe would wait.
    out << server.SlavePath() << Qt::endl;
    err << "tunsora-sim: unit " << int(options.device.unitId) << " ready on " << server.SlavePath()
        << Qt::endl;
    const int code = app.exec();
    // Reached when a stop signal has made exec() return. The exit code is kept first, so that the
    // server is stopped before main hands it back.
    server.Stop();
    return code;
}

// The device commands of tunsora-cli: their options, the checks that need no
// unit, and the hand-over to a CliDeviceRun.

#include "app/Cli.h"
#include "app/CliDeviceRun.h"
#include "app/CliPassword.h"

#include "link/PortList.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct CommandInfo {
    DeviceJob job;
    const char* arguments; // positional arguments, for the help
    const char* description;
};

const std::map<QString, CommandInfo>& Commands()
{
    static const std::map<QString, CommandInfo> commands {
        { "scan", { DeviceJob::Scan, "", "Find the unit: its port and version." } },
        { "info", { DeviceJob::Info, "", "Version, lock, current preset, stored presets." } },
        { "save", { DeviceJob::Save, "", "Read the running preset into a preset file (-o)." } },
        { "apply", { DeviceJob::Apply, "FILE.prs", "Send a preset file to the unit." } },
        { "recall", { DeviceJob::Recall, "F01..F04|U01..U16", "Make the unit run a preset." } },
        { "store", { DeviceJob::Store, "U01..U16 NAME", "Store the running preset." } },
        { "upload", { DeviceJob::Upload, "", "Read every user preset into a unit file (-o)." } },
        { "download",
            { DeviceJob::Download, "FILE.unt",
                "Reset the unit and write the presets of a unit file." } },
        { "factory-default",
            { DeviceJob::FactoryDefault, "", "Reset the unit to its factory state (--yes)." } },
        { "unlock", { DeviceJob::Unlock, "", "Give the unit its password." } },
        { "lock", { DeviceJob::Lock, "", "Lock the unit with a new password." } },
        { "levels", { DeviceJob::Levels, "", "Level meter positions, one line per reading." } },
    };
    return commands;
}

bool IsLatin1(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

bool ValidPassword(const QString& password)
{
    return !password.isEmpty() && password.size() <= 4 && IsLatin1(password);
}

// "F01".."F04" are presets 0..3, "U01".."U16" presets 4..19.
std::optional<int> ParsePresetCode(const QString& code)
{
    static const QRegularExpression form("^([FfUu])(\\d\\d)$");
    const QRegularExpressionMatch match = form.match(code);
    if (!match.hasMatch())
        return std::nullopt;
    const int n = match.captured(2).toInt();
    const bool factory = match.captured(1).toUpper() == "F";
    if (n < 1 || n > (factory ? kFirstUserPreset : kUserPresetCount))
        return std::nullopt;
    return factory ? n - 1 : n - 1 + kFirstUserPreset;
}

int SignalPipe[2] = { -1, -1 };

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[0], &byte, 1);
}

// SIGINT and SIGTERM end the run the normal way, so the unit hears goodbye.
std::unique_ptr<QSocketNotifier> InterruptOnSignals(CliDeviceRun& run)
{
    if (SignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(SignalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [&run] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(SignalPipe[1], &byte, 1);
        run.Interrupt();
    });
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return notifier;
}

struct Parsed {
    QCommandLineParser parser;
    QCommandLineOption port { "port", "Serial port or pseudo-terminal of the unit.", "P" };
    QCommandLineOption passwordFile { "password-file",
        "Read the unlock password from FILE instead of stdin.", "FILE" };
    QCommandLineOption newPasswordFile { "new-password-file",
        "lock: read the new password from FILE instead of stdin.", "FILE" };
    QCommandLineOption output { { "o", "output" }, "File to write.", "FILE" };
    QCommandLineOption yes { "yes", "factory-default: really reset the unit." };
    QCommandLineOption count { "count", "levels: stop after N readings.", "N" };
    QCommandLineOption help { { "h", "help" }, "Show this help." };
};

// Fills options from the command line. On a problem (or --help) returns the
// exit status to end with.
std::optional<int> Prepare(
    const QString& name, const QStringList& args, Parsed& p, DeviceJobOptions& options)
{
    const CommandInfo& info = Commands().at(name);
    p.parser.setApplicationDescription(QString("tunsora-cli %1: %2").arg(name, info.description));
    p.parser.addOptions({ p.port, p.passwordFile, p.help });
    const DeviceJob job = info.job;
    if (job == DeviceJob::Save || job == DeviceJob::Upload)
        p.parser.addOption(p.output);
    if (job == DeviceJob::FactoryDefault)
        p.parser.addOption(p.yes);
    if (job == DeviceJob::Levels)
        p.parser.addOption(p.count);
    if (job == DeviceJob::Lock)
        p.parser.addOption(p.newPasswordFile);
    if (*info.arguments != '\0')
        p.parser.addPositionalArgument("arguments", info.arguments);
    if (!p.parser.parse(QStringList { "tunsora-cli " + name } + args)) {
        PrintError("tunsora-cli " + name + ": " + p.parser.errorText());
        return CliExit::Usage;
    }
    if (p.parser.isSet(p.help)) {
        QTextStream(stdout) << p.parser.helpText();
        return CliExit::Ok;
    }
    const auto usage = [&name](const QString& problem) {
        PrintError("tunsora-cli " + name + ": " + problem);
        return CliExit::Usage;
    };
    const QStringList positional = p.parser.positionalArguments();
    const int wanted
        = QString(info.arguments).isEmpty() ? 0 : QString(info.arguments).count(' ') + 1;
    if (positional.size() != wanted)
        return usage(QString("expects %1").arg(wanted == 0 ? "no arguments" : info.arguments));

    options.ports = p.parser.isSet(p.port) ? QStringList { p.parser.value(p.port) } : ListPorts();
    if (job == DeviceJob::Save || job == DeviceJob::Upload) {
        options.output = p.parser.value(p.output);
        if (options.output.isEmpty())
            return usage("needs -o FILE");
        // Refused now, not after the whole transfer.
        const SaveResult target = CheckOutputPath(
            options.output, job == DeviceJob::Save ? FileKind::Preset : FileKind::Unit);
        if (!target.ok) {
            PrintError(target.message);
            return CliExit::File;
        }
        options.output = target.path;
    }

    switch (job) {
    case DeviceJob::Apply: {
        const PresetFileResult file = OpenPresetFile(positional[0]);
        if (!file.ok) {
            PrintError(ErrorText(file));
            return CliExit::File;
        }
        options.image = file.image;
        break;
    }
    case DeviceJob::Download: {
        const UnitFileResult file = OpenUnitFile(positional[0]);
        if (!file.ok) {
            PrintError(ErrorText(file));
            return CliExit::File;
        }
        // Refused before the unit is touched, as the session would.
        if (!DownloadStoreMatches(file.userSlots)) {
            PrintError(QString::fromLatin1(kMsgUnitFileForeign));
            return CliExit::File;
        }
        if (!DownloadStoreHasPresets(file.userSlots)) {
            PrintError(QString::fromLatin1(SessionText::NothingToRestore));
            return CliExit::File;
        }
        options.unitFile = file.userSlots;
        break;
    }
    case DeviceJob::Recall: {
        const std::optional<int> number = ParsePresetCode(positional[0]);
        if (!number)
            return usage("the preset is F01..F04 or U01..U16");
        options.presetNumber = *number;
        break;
    }
    case DeviceJob::Store: {
        const std::optional<int> number = ParsePresetCode(positional[0]);
        if (!number || *number < kFirstUserPreset)
            return usage("presets are stored as U01..U16");
        if (positional[1].size() > static_cast<int>(kPresetNameSize) || !IsLatin1(positional[1]))
            return usage("the name has at most 7 single-byte characters");
        options.userIndex = *number - kFirstUserPreset;
        options.name = positional[1];
        break;
    }
    case DeviceJob::FactoryDefault:
        if (!p.parser.isSet(p.yes))
            return usage("resets every user preset of the unit; give --yes to go ahead");
        break;
    case DeviceJob::Levels:
        if (p.parser.isSet(p.count)) {
            bool ok = false;
            options.levelCount = p.parser.value(p.count).toInt(&ok);
            if (!ok || options.levelCount < 1)
                return usage("--count needs a number of at least 1");
        }
        break;
    case DeviceJob::Lock: {
        const QString file = p.parser.value(p.newPasswordFile);
        const std::optional<QString> password = ReadPasswordLine(file, "New lock password: ");
        if (!password) {
            PrintError("tunsora-cli lock: "
                + (file.isEmpty() ? QString("no password on stdin") : "cannot read " + file));
            return file.isEmpty() ? CliExit::Usage : CliExit::File;
        }
        if (!ValidPassword(*password))
            return usage("the password has 1 to 4 single-byte characters");
        options.newPassword = *password;
        break;
    }
    default: break;
    }

    const QString passwordFile = p.parser.value(p.passwordFile);
    if (!passwordFile.isEmpty() && !QFile::exists(passwordFile)) {
        PrintError("tunsora-cli " + name + ": cannot read " + passwordFile);
        return CliExit::File;
    }
    options.unlockPassword = [passwordFile]() -> std::optional<QString> {
        const std::optional<QString> password = ReadPasswordLine(passwordFile, "UnLock Password: ");
        if (password && !ValidPassword(*password)) {
            PrintError("tunsora-cli: the password has 1 to 4 single-byte characters");
            return std::nullopt;
        }
        return password;
    };
    return std::nullopt;
}

int ListPortsCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption port { "port", "Also list this port.", "P" };
    parser.addOption(port);
    parser.addHelpOption();
    parser.setApplicationDescription("tunsora-cli ports: the serial ports in scan order.");
    if (!parser.parse(QStringList { "tunsora-cli ports" } + args)
        || !parser.positionalArguments().isEmpty()) {
        PrintError("tunsora-cli ports: " + parser.errorText());
        return CliExit::Usage;
    }
    if (parser.isSet("help")) {
        QTextStream(stdout) << parser.helpText();
        return CliExit::Ok;
    }
    QTextStream out(stdout);
    for (const QString& name : ListPorts(parser.values(port)))
        out << name << '\n';
    return CliExit::Ok;
}

} // namespace

bool IsDeviceCommand(const QString& name)
{
    return name == "ports" || Commands().count(name) != 0;
}

int RunDeviceCommand(const QString& name, const QStringList& args)
{
    if (name == "ports")
        return ListPortsCommand(args);
    Parsed parsed;
    DeviceJobOptions options;
    if (const std::optional<int> done = Prepare(name, args, parsed, options))
        return *done;
    CliDeviceRun run(Commands().at(name).job, std::move(options));
    const std::unique_ptr<QSocketNotifier> interrupts = InterruptOnSignals(run);
    return run.Exec();
}

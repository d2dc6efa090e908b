// The device commands' command lines: options, the checks that need no unit,
// and the unlock password, read before any port is opened.

#include "app/CliJobs.h"

#include "app/CliCommon.h"
#include "app/CliPassword.h"

#include "link/PortList.h"
#include "link/PresetCodes.h"
#include "link/ServiceTransport.h"
#include "unit/DeviceBlock.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"
#include "unit/PresetNames.h"
#include "workflow/StepBackups.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <optional>
#include <utility>

namespace {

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

// A password file holds one short line; anything much larger is not one.
constexpr std::size_t kPasswordFileLimit = 4096;

} // namespace

namespace {

struct Parsed {
    QCommandLineParser parser;
    QCommandLineOption port { "port",
        "Serial port or pseudo-terminal of the unit, or a device server: tcp://HOST:PORT (raw, "
        "already at 9600 8N1) or rfc2217://HOST:PORT; or a room through the venue service: "
        "tunsora://HOST:PORT/ROOM.",
        "P" };
    QCommandLineOption tokenFile { "token-file",
        "tunsora:// ports: the service's token is in FILE (default $TUNSORA_TOKEN_FILE, then "
        "the service's own token file on this machine).",
        "FILE" };
    QCommandLineOption passwordFile { "password-file",
        "Read the unlock password from FILE instead of stdin.", "FILE" };
    QCommandLineOption newPasswordFile { "new-password-file",
        "lock: read the new password from FILE instead of twice from stdin.", "FILE" };
    QCommandLineOption output { { "o", "output" }, "File to write.", "FILE" };
    QCommandLineOption yes { "yes", "factory-default: really reset the unit." };
    QCommandLineOption count { "count", "levels: stop after N readings.", "N" };
    QCommandLineOption noBackup { "no-backup", "Do not upload the unit into a backup first." };
    QCommandLineOption backup { "backup",
        "download: restore a backup (LATEST or a name from 'tunsora-cli backups').", "NAME" };
    QCommandLineOption verify { "verify", "apply: read the running preset back and compare." };
    QCommandLineOption changed { "changed",
        "apply: read the running preset and send only the values that differ." };
    QCommandLineOption help { { "h", "help" }, "Show this help." };
};

// The options only some jobs take, as bits of JobRow::options.
enum JobOption : unsigned {
    NoOption = 0,
    OutputOption = 1u << 0,
    YesOption = 1u << 1,
    CountOption = 1u << 2,
    NewPasswordFileOption = 1u << 3,
    NoBackupOption = 1u << 4,
    BackupOption = 1u << 5,
    VerifyOption = 1u << 6,
    ChangedOption = 1u << 7,
};

// In the order the help lists them, after the options every job takes.
const std::pair<JobOption, QCommandLineOption Parsed::*> kJobOptions[] = {
    { OutputOption, &Parsed::output },
    { YesOption, &Parsed::yes },
    { CountOption, &Parsed::count },
    { NewPasswordFileOption, &Parsed::newPasswordFile },
    { BackupOption, &Parsed::backup },
    { NoBackupOption, &Parsed::noBackup },
    { VerifyOption, &Parsed::verify },
    { ChangedOption, &Parsed::changed },
};

// A job's command line once it has parsed.
struct JobLine {
    QString name;
    QStringList positional;
    const Parsed& p;
    bool rooms = false; // for every room of a rooms file

    int Usage(const QString& problem) const
    {
        PrintError("tunsora-cli " + name + ": " + problem);
        return CliExit::Usage;
    }
};

// Reads what a job needs beyond its ports and the unlock password, before
// any port is opened. On a problem, the exit status to end with.
using ParseJob = std::optional<int> (*)(const JobLine& line, DeviceJobOptions& options);

// Refused now, not after the whole transfer.
std::optional<int> ReadOutput(const JobLine& line, FileKind kind, DeviceJobOptions& options)
{
    const QString output = line.p.parser.value(line.p.output);
    if (output.isEmpty())
        return line.Usage(line.rooms ? "needs -o FOLDER" : "needs -o FILE");
    if (line.rooms) {
        // A folder for one file per room; checked once the rooms are known.
        options.output = output;
        return std::nullopt;
    }
    const SaveResult target = CheckOutputPath(output, kind);
    if (!target.ok) {
        PrintError(target.message);
        return CliExit::File;
    }
    options.output = target.path;
    return std::nullopt;
}

std::optional<int> ReadPresetOutput(const JobLine& line, DeviceJobOptions& options)
{
    return ReadOutput(line, FileKind::Preset, options);
}

std::optional<int> ReadUnitOutput(const JobLine& line, DeviceJobOptions& options)
{
    return ReadOutput(line, FileKind::Unit, options);
}

std::optional<int> ReadPresetToApply(const JobLine& line, DeviceJobOptions& options)
{
    const PresetFileResult file = OpenPresetFile(line.positional[0]);
    if (!file.ok) {
        PrintError(ErrorText(file));
        return CliExit::File;
    }
    // Before any port is opened: no such value may reach a unit.
    if (!file.outOfRange.empty()) {
        PrintError(RangeFaultReport(line.positional[0], file.outOfRange, "nothing was sent"));
        return CliExit::File;
    }
    options.image = file.image;
    options.changedOnly = line.p.parser.isSet(line.p.changed);
    return std::nullopt;
}

std::optional<int> ReadUnitFileToRestore(const JobLine& line, DeviceJobOptions& options)
{
    QString path = line.positional.value(0);
    if (line.p.parser.isSet(line.p.backup)) {
        const QString which = line.p.parser.value(line.p.backup);
        const StepBackups backups;
        const std::optional<BackupInfo> found = backups.Find(which);
        if (!found) {
            PrintError(
                QString("tunsora-cli download: no backup %1 in %2").arg(which, backups.Folder()));
            return CliExit::File;
        }
        path = found->path;
        PrintError("tunsora-cli download: restoring " + path);
    }
    options.source = QFileInfo(path).absoluteFilePath();
    const UnitFileResult file = OpenUnitFile(path);
    if (!file.ok) {
        PrintError(ErrorText(file));
        return CliExit::File;
    }
    if (!file.outOfRange.empty()) {
        PrintError(RangeFaultReport(path, file.outOfRange, "nothing was sent"));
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
    return std::nullopt;
}

std::optional<int> ReadPresetToRecall(const JobLine& line, DeviceJobOptions& options)
{
    const std::optional<int> number = PresetCodeNumber(line.positional[0]);
    if (!number)
        return line.Usage("the preset is F01..F04 or U01..U16");
    options.presetNumber = *number;
    return std::nullopt;
}

std::optional<int> ReadSlotToStore(const JobLine& line, DeviceJobOptions& options)
{
    const std::optional<int> number = PresetCodeNumber(line.positional[0]);
    if (!number || *number < kFirstUserPreset)
        return line.Usage("presets are stored as U01..U16");
    const QString& name = line.positional[1];
    if (name.size() > static_cast<int>(kPresetNameSize) || !IsLatin1(name))
        return line.Usage("the name has at most 7 single-byte characters");
    options.userIndex = *number - kFirstUserPreset;
    options.name = name;
    return std::nullopt;
}

std::optional<int> CheckResetWanted(const JobLine& line, DeviceJobOptions&)
{
    if (!line.p.parser.isSet(line.p.yes))
        return line.Usage("resets every user preset of the unit; give --yes to go ahead");
    return std::nullopt;
}

std::optional<int> ReadLevelCount(const JobLine& line, DeviceJobOptions& options)
{
    // Every room's readings are shown when it ends, so it has to end.
    if (!line.p.parser.isSet(line.p.count) && line.rooms)
        return line.Usage("needs --count N for rooms");
    if (!line.p.parser.isSet(line.p.count))
        return std::nullopt;
    bool ok = false;
    options.levelCount = line.p.parser.value(line.p.count).toInt(&ok);
    if (!ok || options.levelCount < 1)
        return line.Usage("--count needs a number of at least 1");
    return std::nullopt;
}

// A password file is read and checked now, before any port is opened: a
// file that holds no good password is the file's fault, not the unit's.
std::optional<int> CheckPasswordFile(
    const JobLine& line, const QString& file, std::optional<QString>& password)
{
    ProtectSecrets();
    const FileRead read = ReadRegularFile(file, kPasswordFileLimit);
    QString problem = read.ok ? QString() : "cannot read " + file + ": " + read.reason;
    if (read.ok) {
        QByteArray text(reinterpret_cast<const char*>(read.bytes.data()),
            static_cast<qsizetype>(read.bytes.size()));
        if (const qsizetype end = text.indexOf('\n'); end >= 0)
            text.truncate(end);
        if (text.endsWith('\r'))
            text.chop(1);
        password = QString::fromLocal8Bit(text);
        if (!ValidPassword(*password))
            problem = file + ": the password has 1 to 4 single-byte characters on the first line";
    }
    if (problem.isEmpty())
        return std::nullopt;
    password.reset();
    PrintError("tunsora-cli " + line.name + ": " + problem);
    return CliExit::File;
}

// A file holds the password once; typed, it is asked twice, since a slip
// would lock the user out of the unit.
std::optional<int> ReadNewPassword(const JobLine& line, DeviceJobOptions& options)
{
    const QString file = line.p.parser.value(line.p.newPasswordFile);
    if (!file.isEmpty()) {
        std::optional<QString> password;
        if (const std::optional<int> refused = CheckPasswordFile(line, file, password))
            return refused;
        options.newPassword = *password;
        return std::nullopt;
    }
    const auto missing = [&line] {
        PrintError("tunsora-cli " + line.name + ": no password on stdin");
        return CliExit::Usage;
    };
    const std::optional<QString> password = ReadPasswordLine(QString(), "New lock password: ");
    if (!password)
        return missing();
    const std::optional<QString> again = ReadPasswordLine(QString(), "Type it again: ");
    if (!again)
        return missing();
    // The unit keeps upper case only.
    if (again->toUpper() != password->toUpper())
        return line.Usage("the two passwords differ; nothing was sent");
    if (!ValidPassword(*password))
        return line.Usage("the password has 1 to 4 single-byte characters");
    options.newPassword = *password;
    return std::nullopt;
}

struct JobRow {
    const char* name;
    const char* arguments; // positional, separated by spaces; for the help and the count
    const char* description;
    unsigned options; // JobOption bits
    ParseJob parse; // nothing more to read when null
    DeviceJob job;
};

// Every device command but ports, which opens no unit.
const JobRow kJobs[] = {
    { "scan", "", "Find the unit: its port and version.", NoOption, nullptr, DeviceJob::Scan },
    { "info", "", "Version, lock, current preset, stored presets.", NoOption, nullptr,
        DeviceJob::Info },
    { "save", "", "Read the running preset into a preset file (-o).", OutputOption,
        ReadPresetOutput, DeviceJob::Save },
    { "apply", "FILE.prs", "Send a preset file to the unit (--changed: only what differs).",
        VerifyOption | ChangedOption, ReadPresetToApply, DeviceJob::Apply },
    { "recall", "F01..F04|U01..U16", "Make the unit run a preset.", NoOption, ReadPresetToRecall,
        DeviceJob::Recall },
    { "store", "U01..U16 NAME", "Store the running preset.", NoBackupOption, ReadSlotToStore,
        DeviceJob::Store },
    { "upload", "", "Read every user preset into a unit file (-o).", OutputOption, ReadUnitOutput,
        DeviceJob::Upload },
    { "download", "FILE.unt", "Reset the unit and write the presets of a unit file.",
        NoBackupOption | BackupOption, ReadUnitFileToRestore, DeviceJob::Download },
    { "factory-default", "", "Reset the unit to its factory state (--yes).",
        YesOption | NoBackupOption, CheckResetWanted, DeviceJob::FactoryDefault },
    { "unlock", "", "Give the unit its password.", NoOption, nullptr, DeviceJob::Unlock },
    { "lock", "", "Lock the unit with a new password.", NewPasswordFileOption, ReadNewPassword,
        DeviceJob::Lock },
    { "levels", "", "Level meter positions, one line per reading.", CountOption, ReadLevelCount,
        DeviceJob::Levels },
};

const JobRow* FindJob(const QString& name)
{
    for (const JobRow& row : kJobs) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

int ArgumentCount(const JobRow& row)
{
    const QString arguments = QString::fromLatin1(row.arguments);
    return arguments.isEmpty() ? 0 : static_cast<int>(arguments.count(' ')) + 1;
}

void SetUpParser(const JobRow& row, Parsed& p, bool rooms)
{
    p.parser.setApplicationDescription(
        QString("tunsora-cli %1: %2").arg(row.name, row.description));
    if (rooms)
        p.parser.addOptions({ p.tokenFile, p.help });
    else
        p.parser.addOptions({ p.port, p.tokenFile, p.passwordFile, p.help });
    for (const auto& [bit, option] : kJobOptions) {
        if ((row.options & bit) != 0)
            p.parser.addOption(p.*option);
    }
    if (ArgumentCount(row) != 0)
        p.parser.addPositionalArgument("arguments", row.arguments);
}

// A password typed on stdin is asked for only if the unit turns out to be locked.
std::optional<int> ReadUnlockPassword(const JobLine& line, DeviceJobOptions& options)
{
    const QString passwordFile = line.p.parser.value(line.p.passwordFile);
    // Asked once, when the unit turns out to be locked.
    auto given = std::make_shared<std::optional<QString>>();
    if (!passwordFile.isEmpty()) {
        if (const std::optional<int> refused = CheckPasswordFile(line, passwordFile, *given))
            return refused;
    }
    options.unlockPassword = [given]() -> std::optional<QString> {
        if (*given)
            return *given;
        const std::optional<QString> password = ReadPasswordLine(QString(), "UnLock Password: ");
        if (password && !ValidPassword(*password)) {
            PrintError("tunsora-cli: the password has 1 to 4 single-byte characters");
            return std::nullopt;
        }
        *given = password;
        return password;
    };
    return std::nullopt;
}

// Fills options from the command line. On a problem (or --help) returns the
// exit status to end with.
std::optional<int> Prepare(const JobRow& row, const QStringList& args, Parsed& p,
    DeviceJobOptions& options, bool rooms = false)
{
    const QString name = QString::fromLatin1(row.name);
    SetUpParser(row, p, rooms);
    if (!p.parser.parse(QStringList { "tunsora-cli " + name } + args)) {
        PrintError("tunsora-cli " + name + ": " + p.parser.errorText());
        return CliExit::Usage;
    }
    if (p.parser.isSet(p.help)) {
        QTextStream(stdout) << p.parser.helpText();
        return CliExit::Ok;
    }
    // The link reads it when it opens a tunsora:// port; the token itself never
    // passes through the command line.
    if (p.parser.isSet(p.tokenFile))
        qputenv(kServiceTokenFileVariable, QFile::encodeName(p.parser.value(p.tokenFile)));
    const JobLine line { name, p.parser.positionalArguments(), p, rooms };
    // A backup to restore takes the place of the file.
    const bool fromBackup = (row.options & BackupOption) != 0 && p.parser.isSet(p.backup);
    const int wanted = fromBackup ? 0 : ArgumentCount(row);
    if (line.positional.size() != wanted)
        return line.Usage(QString("expects %1").arg(wanted == 0 ? "no arguments" : row.arguments));
    if (!rooms)
        options.ports
            = p.parser.isSet(p.port) ? QStringList { p.parser.value(p.port) } : ListPorts();
    if (row.parse != nullptr) {
        if (const std::optional<int> done = row.parse(line, options))
            return done;
    }
    // A rooms run asks for no password: a locked room fails and says so.
    return rooms ? std::nullopt : ReadUnlockPassword(line, options);
}

} // namespace

bool IsDeviceJob(const QString& name)
{
    return FindJob(name) != nullptr;
}

std::optional<int> PrepareDeviceJob(
    const QString& name, const QStringList& args, DeviceJobLine& line)
{
    const JobRow* row = FindJob(name);
    if (row == nullptr)
        return CliExit::Usage;
    Parsed parsed;
    if (const std::optional<int> done = Prepare(*row, args, parsed, line.options))
        return done;
    line.job = row->job;
    line.backupFirst
        = (row->options & NoBackupOption) == 0 || !parsed.parser.isSet(parsed.noBackup);
    // Asked only of a job that takes the option: the parser warns of any other.
    line.verify = (row->options & VerifyOption) != 0 && parsed.parser.isSet(parsed.verify);
    return std::nullopt;
}

bool IsRoomsCommand(const QString& name)
{
    static const QStringList kRoomsJobs { "info", "apply", "recall", "upload", "download",
        "factory-default", "levels" };
    return kRoomsJobs.contains(name);
}

std::optional<int> PrepareRoomsJob(const QString& name, const QStringList& args, DeviceJob& job,
    DeviceJobOptions& options, bool& backupFirst)
{
    const JobRow* row = FindJob(name);
    if (row == nullptr || !IsRoomsCommand(name)) {
        PrintError(QString("tunsora-cli --rooms: '%1' is not run on rooms").arg(name));
        return CliExit::Usage;
    }
    Parsed parsed;
    if (const std::optional<int> done = Prepare(*row, args, parsed, options, true))
        return done;
    job = row->job;
    backupFirst = (job == DeviceJob::Download || job == DeviceJob::FactoryDefault)
        && !parsed.parser.isSet(parsed.noBackup);
    return std::nullopt;
}

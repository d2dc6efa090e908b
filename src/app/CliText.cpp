// export, import, diff and backups: presets as text, their differences, and
// the list of automatic backups.

#include "app/Cli.h"
#include "app/CliDeviceRun.h"
#include "app/CliPassword.h"
#include "app/StopSignals.h"

#include "editor/PresetText.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"
#include "workflow/StepBackups.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTextStream>

#include <optional>
#include <variant>

namespace {

// Takes just the part after the last dot, in lower case: "Live.PRS" gives "prs" and "a.b.unt"
// gives "unt". A name without a dot gives an empty string, which ExportCommand and LoadSide then
// handle as a preset file.
QString Suffix(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

// Makes a deep copy, so the result does not depend on the vector's lifetime. The explicit length
// keeps embedded zero bytes and needs no terminator.
QByteArray ToQBytes(const ByteVector& bytes)
{
    return QByteArray(
        reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

ByteVector ToBytes(const QByteArray& data)
{
    return ByteVector(data.begin(), data.end());
}

// Writes to stdout when output is empty.
int WriteOutput(const QString& output, const QByteArray& data)
{
    // The temporary stream flushes when it is destroyed at the end of the statement, so the text
    // is out before the function returns.
    if (output.isEmpty()) {
        QTextStream(stdout) << QString::fromUtf8(data);
        return CliExit::Ok;
    }
    // ReplaceFile reports through its return value: an empty string means the file was written,
    // anything else is the reason it was not.
    const QString problem = ReplaceFile(output, ToBytes(data));
    if (!problem.isEmpty()) {
        PrintError(QString("Cannot save %1: %2").arg(output, problem));
        return CliExit::File;
    }
    PrintPath(output);
    return CliExit::Ok;
}

} // namespace

int ExportCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption output(
        { "o", "output" }, "Text file to write (stdout if not given).", "FILE");
    parser.addOption(output);
    // A value here is the exit status of a command that is already finished. Options and
    // positional arguments can be read only after this call, and first() must not be called on an
    // empty list.
    if (auto done = ParseArgs(parser, "export", args, "FILE.prs|FILE.unt"))
        return *done;
    const QString path = parser.positionalArguments().first();
    QByteArray text;
    // Any suffix other than "unt", even none, goes to OpenPresetFile, which then decides whether
    // the content is acceptable.
    if (Suffix(path) == "unt") {
        const UnitFileResult unit = OpenUnitFile(path);
        if (!unit.ok) {
            PrintError(ErrorText(unit));
            return CliExit::File;
        }
        QString problem;
        // A unit that opened can still fail to convert, so this result has its own check. The
        // range warning waits until after it, so a failed conversion prints just its error.
        const std::optional<QByteArray> made = UnitToText(unit.userSlots, &problem);
        if (!made) {
            PrintError(path + ": " + problem);
            return CliExit::File;
        }
        // Values out of range lead to a warning, not a failure: the text is still written and the
        // status stays that of WriteOutput.
        WarnOutOfRange(path, unit.outOfRange);
        text = *made;
    } else {
        const PresetFileResult preset = OpenPresetFile(path);
        if (!preset.ok) {
            PrintError(ErrorText(preset));
            return CliExit::File;
        }
        WarnOutOfRange(path, preset.outOfRange);
        text = PresetToText(preset.image);
    }
    return WriteOutput(parser.value(output), text);
}

namespace {

// Prints its own message for a failed read or parse, so callers only turn an empty result into
// CliExit::File.
std::optional<TextPreset> ReadText(const QString& path)
{
    // One byte over the limit, so that a larger file is refused as such.
    const FileRead read = ReadRegularFile(path, kPresetTextLimit + 1);
    if (!read.ok) {
        PrintError(QString("Cannot read %1: %2").arg(path, read.reason));
        return std::nullopt;
    }
    TextPreset text = ParsePresetText(ToQBytes(read.bytes));
    if (!text.ok) {
        PrintError(path + ": " + text.message);
        return std::nullopt;
    }
    return text;
}

} // namespace

int ImportCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption output(
        { "o", "output" }, "Preset (.prs) or unit (.unt) file to write.", "FILE");
    parser.addOption(output);
    if (auto done = ParseArgs(parser, "import", args, "FILE.json"))
        return *done;
    // There is no stdout fallback as in ExportCommand. The check comes before the input is read,
    // so a missing -o is reported as a usage error whatever the input holds.
    if (parser.value(output).isEmpty()) {
        PrintError("tunsora-cli import: needs -o FILE.prs or -o FILE.unt");
        return CliExit::Usage;
    }
    const std::optional<TextPreset> text = ReadText(parser.positionalArguments().first());
    if (!text)
        return CliExit::File;
    // Has to follow ReadText, because the output path is checked against the kind found in the
    // text. The write below uses the path returned here, not the option's own value.
    const SaveResult target = CheckOutputPath(parser.value(output), text->kind);
    if (!target.ok) {
        PrintError(target.message);
        return CliExit::File;
    }
    const ByteVector bytes = text->kind == FileKind::Preset ? BuildPresetFile(text->image)
                                                            : BuildUnitFile(text->userSlots);
    const SaveResult saved = WriteFileAtomically(target.path, bytes);
    if (!saved.ok) {
        PrintError(saved.message);
        return CliExit::File;
    }
    PrintPath(saved.path);
    return CliExit::Ok;
}

namespace {

// One side of a diff: a single preset, or the sixteen slots of a unit.
struct Side {
    // Tells which member counts: userSlots when true, record when false. Picking one slot fills
    // record and clears this flag, and both must change together.
    bool isUnit = false;
    bool deviceFields = false; // a single preset taken from a unit slot or a unit
    // Starting from the defaults gives a complete record before a file image or a fetched unit is
    // written into it.
    PresetRecord record = DefaultPreset();
    UnitSlots userSlots {};
};

// Turns a code into a zero-based index in either letter case: "U05" gives 4 and "u16" gives 15.
// "U5" does not match and leaves n at 0, so it fails the same range check as "U00" and "U17".
std::optional<int> UserIndexOf(const QString& code)
{
    static const QRegularExpression form("^[Uu](\\d\\d)$");
    const QRegularExpressionMatch match = form.match(code);
    const int n = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (n < 1 || n > kUserPresetCount)
        return std::nullopt;
    return n - 1;
}

// The unit on port: its running preset, or every user preset.
std::optional<Side> FetchUnit(const QString& port, bool running)
{
    Side side;
    DeviceJobOptions options;
    options.ports = { port };
    // A locked unit: the password from stdin, asked once for both sides.
    static std::optional<QString> given;
    options.unlockPassword = []() -> std::optional<QString> {
        // A failed read leaves this empty, so the next request asks again; once a password is
        // held, later calls get it without reading stdin.
        if (!given)
            given = ReadPasswordLine(QString(), "UnLock Password: ");
        return given;
    };
    bool got = false;
    // The callback writes into side and got by reference. Both are declared before run, so they
    // outlive it.
    options.fetched = [&](const LUnitControl& unit, const QString&, const QString&) {
        got = true;
        if (running) {
            side.record = unit.Record();
            side.deviceFields = true;
            return;
        }
        side.isUnit = true;
        side.userSlots = UserSlotsOf(unit);
    };
    // The options are moved in here, so both callbacks must be set before this line.
    CliDeviceRun run(running ? DeviceJob::Save : DeviceJob::Upload, std::move(options));
    // Declared after run and so destroyed before it, which keeps the captured reference valid for
    // as long as the notifier exists.
    const std::unique_ptr<QSocketNotifier> interrupts
        = InterruptOnSignals([&run](int) { run.Interrupt(); });
    const int code = run.Exec();
    // Success needs both a clean exit status and a fetched callback that really ran; otherwise
    // side would still hold its defaults.
    if (code != CliExit::Ok || !got)
        return std::nullopt;
    return side;
}

// On failure the message is printed and the exit status returned.
std::variant<Side, int> LoadSide(const QString& what, const QString& port)
{
    // These words mean the unit only together with --port. Without it, "running" or "U05" is taken
    // as a file name.
    const bool unitWord = what.compare("running", Qt::CaseInsensitive) == 0 || UserIndexOf(what);
    if (!port.isEmpty() && unitWord) {
        std::optional<Side> side
            = FetchUnit(port, what.compare("running", Qt::CaseInsensitive) == 0);
        if (!side)
            return CliExit::Unit;
        // Runs before a slot is picked, so for a user preset code the check is given all the
        // fetched slots, not just the one asked for.
        WarnOutOfRange("the unit (" + what + ")",
            side->isUnit ? UnitRangeFaults(side->userSlots)
                         : RecordRangeFaults(side->record, true));
        if (side->isUnit) {
            // Always has a value: isUnit is set only when what is not "running", and the unit
            // branch is then entered only for a valid user preset code.
            const int k = *UserIndexOf(what);
            if (UnitSlotState(side->userSlots, k) != SlotState::Stored) {
                PrintError(
                    QString("tunsora-cli diff: %1 is not stored on the unit").arg(what.toUpper()));
                return CliExit::Unit;
            }
            side->record = SlotRecord(side->userSlots[static_cast<std::size_t>(k)]);
            side->isUnit = false;
            side->deviceFields = true;
        }
        return *side;
    }
    Side side;
    const QString suffix = Suffix(what);
    if (suffix == "json") {
        const std::optional<TextPreset> text = ReadText(what);
        if (!text)
            return CliExit::File;
        side.isUnit = text->kind == FileKind::Unit;
        side.userSlots = text->userSlots;
        // For a unit text this record is not used: DiffCommand either compares userSlots or
        // overwrites record from the chosen slot.
        ReadPresetImage(text->image.data(), text->image.size(), side.record);
        return side;
    }
    if (suffix == "unt") {
        const UnitFileResult unit = OpenUnitFile(what);
        if (!unit.ok) {
            PrintError(ErrorText(unit));
            return CliExit::File;
        }
        WarnOutOfRange(what, unit.outOfRange);
        side.isUnit = true;
        side.userSlots = unit.userSlots;
        return side;
    }
    const PresetFileResult preset = OpenPresetFile(what);
    if (!preset.ok) {
        PrintError(ErrorText(preset));
        return CliExit::File;
    }
    WarnOutOfRange(what, preset.outOfRange);
    ReadPresetImage(preset.image.data(), preset.image.size(), side.record);
    return side;
}

QJsonObject Value(const ParamDiff& diff, bool after)
{
    const bool name = diff.key == "name" || diff.key == "stored";
    const QString text = after ? diff.after : diff.before;
    // Names and stored states have no numeric form, so their raw value is the untrimmed text,
    // while "text" is trimmed for every key.
    const QJsonValue raw = name
        ? QJsonValue(text)
        : QJsonValue(static_cast<qint64>(after ? diff.rawAfter : diff.rawBefore));
    return QJsonObject { { "raw", raw }, { "text", text.trimmed() } };
}

} // namespace

int DiffCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption slot(
        "slot", "Compare this user preset of a unit file or unit.", "U05");
    const QCommandLineOption port("port", "The unit for an argument 'running' or U01..U16.", "P");
    const QCommandLineOption json("json", "Print one JSON object.");
    parser.addOptions({ slot, port, json });
    if (auto done = ParseArgs(parser, "diff", args, "A B", 2))
        return *done;
    // Checked before either side is loaded, so a bad --slot ends the command before a file is
    // opened or a unit contacted.
    std::optional<int> slotIndex;
    if (parser.isSet(slot)) {
        slotIndex = UserIndexOf(parser.value(slot));
        if (!slotIndex) {
            PrintError("tunsora-cli diff: --slot is U01..U16");
            return CliExit::Usage;
        }
    }
    std::array<Side, 2> sides;
    for (int i = 0; i < 2; ++i) {
        const QString what = parser.positionalArguments()[i];
        std::variant<Side, int> loaded = LoadSide(what, parser.value(port));
        // The first side that fails ends the command with its own status, and the second is then
        // not loaded.
        if (const int* code = std::get_if<int>(&loaded))
            return *code;
        Side& side = sides[static_cast<std::size_t>(i)] = std::get<Side>(loaded);
        // A side that is already one preset ignores --slot, so "--slot U05 a.unt b.prs" compares
        // slot index 4 of the unit with the whole preset file.
        if (side.isUnit && slotIndex) {
            if (UnitSlotState(side.userSlots, *slotIndex) != SlotState::Stored) {
                PrintError(QString("%1: %2 is not stored").arg(what, UserSlotCode(*slotIndex)));
                return CliExit::File;
            }
            side.record = SlotRecord(side.userSlots[static_cast<std::size_t>(*slotIndex)]);
            side.isUnit = false;
            side.deviceFields = true;
        }
    }
    // Reached with unlike sides only when --slot is absent, since a given slot has turned each
    // unit side into a single preset above.
    if (sides[0].isUnit != sides[1].isUnit) {
        PrintError("tunsora-cli diff: a unit file against one preset needs --slot U01..U16");
        return CliExit::Usage;
    }
    const QString slotCode = slotIndex ? UserSlotCode(*slotIndex) : QString();
    // Device fields are compared only when both records came from a unit or unit file. A .prs
    // against U05 leaves them out; two .unt files with --slot include them.
    const std::vector<ParamDiff> diffs = sides[0].isUnit
        ? DiffUnits(sides[0].userSlots, sides[1].userSlots)
        : DiffPresets(sides[0].record, sides[1].record,
            sides[0].deviceFields && sides[1].deviceFields, slotCode);
    QTextStream out(stdout);
    if (parser.isSet(json)) {
        QJsonArray list;
        for (const ParamDiff& d : diffs) {
            list.append(QJsonObject { { "slot", d.slot }, { "key", d.key },
                { "channel", d.channel }, { "parameter", d.parameter }, { "a", Value(d, false) },
                { "b", Value(d, true) } });
        }
        out << QJsonDocument(QJsonObject { { "equal", diffs.empty() }, { "differences", list } })
                   .toJson(QJsonDocument::Indented);
    } else {
        for (const ParamDiff& d : diffs)
            out << DiffLine(d) << '\n';
    }
    // Differences have their own exit status, so a script can tell them from equality without
    // reading the output.
    return diffs.empty() ? CliExit::Ok : CliExit::Differ;
}

int BackupsCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption json("json", "Print one JSON array.");
    parser.addOption(json);
    if (auto done = ParseArgs(parser, "backups", args, {}, 0))
        return *done;
    const StepBackups backups;
    const QString folder = backups.Folder();
    QTextStream out(stdout);
    QJsonArray list;
    for (const BackupInfo& info : backups.List()) {
        // Slot flags become codes in ascending order: flags set at 0 and 4 give "U01" and "U05".
        QStringList stored;
        for (int k = 0; k < kUserPresetCount; ++k) {
            if (info.stored[static_cast<std::size_t>(k)])
                stored << UserSlotCode(k);
        }
        // JSON entries are collected and printed after the loop as one array, so an empty list
        // still gives valid JSON; text lines are written as they come.
        if (parser.isSet(json)) {
            list.append(QJsonObject { { "name", info.name }, { "path", info.path },
                { "time", info.time.toString(Qt::ISODate) }, { "port", info.port },
                { "version", info.version }, { "reason", info.reason },
                { "stored", QJsonArray::fromStringList(stored) }, { "readable", info.readable } });
            continue;
        }
        // Missing version and reason show as "?" to keep the columns in place. Unreadable is
        // tested first, so such a backup is not described as having no stored presets.
        out << info.name << "  " << info.time.toString("yyyy-MM-dd HH:mm:ss") << "  " << info.port
            << "  " << (info.version.isEmpty() ? "?" : info.version) << "  "
            << (info.reason.isEmpty() ? "?" : info.reason) << "  "
            << (!info.readable            ? QString("unreadable")
                       : stored.isEmpty() ? QString("no stored presets")
                                          : stored.join(','))
            << '\n';
    }
    // The folder goes through PrintError rather than out, which keeps it apart from the list
    // lines; with --json it is not printed.
    if (parser.isSet(json))
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
    else
        PrintError("tunsora-cli backups: " + folder);
    return CliExit::Ok;
}

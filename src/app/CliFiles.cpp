// new, show and response: the file commands of tunsora-cli.

#include "app/Cli.h"

#include "editor/FieldText.h"
#include "editor/PresetCurves.h"
#include "eq/Plot.h"
#include "unit/DeviceBlock.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"
#include "unit/PresetNames.h"
#include "unit/PresetRecord.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

namespace {

// Writes a default preset, lists what a preset or unit file holds, and works out a channel's
// frequency response. Each command parses its arguments first and ends there if ParseArgs returns
// a status. ShowCommand passes a unit file to ShowUnit and a preset through LoadPreset to
// ShowPreset; ResponseCommand loads its presets the same way, then either hands them to
// WriteResponseImage or plots into a MarkerList and prints the values as CSV. An input file that
// does not open ends the command with CliExit::File.
const QStringList kChannelNames { "mic", "music", "lr", "center", "woofer", "aux", "effect" };

// Values outside their range are warned about and kept: the command only
// shows the file.
std::optional<PresetRecord> LoadPreset(const QString& path)
{
    const PresetFileResult file = OpenPresetFile(path);
    if (!file.ok) {
        PrintError(ErrorText(file));
        return std::nullopt;
    }
    WarnOutOfRange(path, file.outOfRange);
    // The record holds the default values before the image is read over it.
    PresetRecord record = DefaultPreset();
    ReadPresetImage(file.image.data(), file.image.size(), record);
    return record;
}

} // namespace

int NewCommand(const QStringList& args)
{
    QCommandLineParser parser;
    if (auto done = ParseArgs(parser, "new", args, "Preset file to write (.prs)."))
        return *done;
    // The check also refuses an empty name, which a save takes for "cancelled".
    const SaveResult target
        = CheckOutputPath(parser.positionalArguments().first(), FileKind::Preset);
    // A refused path is carried on as the save's own result, so the one failure branch below
    // reports both cases and nothing is written.
    const SaveResult saved
        = target.ok ? SavePresetFile(target.path, ToPresetImage(DefaultPreset())) : target;
    if (!saved.ok) {
        PrintError(saved.message);
        return CliExit::File;
    }
    PrintPath(saved.path);
    return CliExit::Ok;
}

namespace {

// The pair that stands for one field in the JSON output: the stored value for programs, the
// formatted one for people. A name has no number, so its text fills both.
QJsonObject RawAndText(const QJsonValue& raw, const QString& text)
{
    return QJsonObject { { "raw", raw }, { "text", text } };
}

// Text lines go out as the loop runs, in the order of PresetFields(). JSON is collected and
// printed once at the end, and QJsonObject sorts its keys, so the two forms can differ in order.
int ShowPreset(const PresetRecord& record, bool json)
{
    QJsonObject object;
    QTextStream out(stdout);
    for (const FieldInfo& field : PresetFields()) {
        const QString key = QString::fromStdString(field.key);
        const QString text = FieldText(field, record);
        // A name has to leave the loop here, before the numeric read and the range check below.
        if (field.scale == FieldScale::Name) {
            if (json)
                object.insert(key, RawAndText(text, text));
            else
                out << key << " = \"" << text << "\"\n";
            continue;
        }
        const std::uint32_t raw = field.get(record);
        const bool outside = !InRange(field, raw);
        if (json) {
            // The cast picks QJsonValue's integer form; a qint64 holds every 32-bit unsigned
            // value, where an int would turn 4294967295 into -1.
            QJsonObject entry = RawAndText(static_cast<qint64>(raw), text);
            // Present only on a value outside its range, so a reader of the JSON can test for the
            // key alone.
            if (outside)
                entry.insert("expected", ExpectedRange(field));
            object.insert(key, entry);
        } else {
            out << key << " = " << raw << "  " << text;
            if (outside)
                out << "  (outside its range, expected " << ExpectedRange(field) << ')';
            out << '\n';
        }
    }
    if (json)
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    return CliExit::Ok;
}

// Gives each user slot one line or one JSON entry, empty slots included. The faults come as one
// list for the whole unit and are sorted out by slot here.
int ShowUnit(const UnitSlots& userSlots, const RangeFaults& faults, bool json)
{
    // The loop takes the name's position from this entry, so the field table must keep the key
    // "name".
    const FieldInfo* nameField = FindField("name");
    QJsonObject object;
    QTextStream out(stdout);
    for (int i = 0; i < kUserPresetCount; ++i) {
        const UserSlot& slot = userSlots[static_cast<std::size_t>(i)];
        const QString key = UserSlotCode(i).toLower();
        // A slot is byte 0 the preset number, then the block from its status.
        const bool stored = slot[1 + kBlockStatusOffset] == kBlockStored;
        PresetName name {};
        // blockOffset counts from the start of the block, which follows the preset number byte: an
        // offset of 5 would be byte 6 of the slot.
        const std::size_t nameAt = 1 + static_cast<std::size_t>(nameField->blockOffset);
        std::copy_n(slot.begin() + static_cast<std::ptrdiff_t>(nameAt), name.size(), name.begin());
        // The bytes of a slot that is not stored are not shown as a name.
        const QString nameText = stored ? PresetNameBytes(name) : QString();
        RangeFaults own;
        std::copy_if(faults.begin(), faults.end(), std::back_inserter(own),
            [i](const RangeFault& fault) { return fault.userIndex == i; });
        if (json) {
            QJsonObject entry { { "stored", stored } };
            if (stored) {
                entry.insert("preset", slot[0]);
                entry.insert("name", nameText);
            }
            // JSON lists the faults of an empty slot too; the text form prints only "empty" for
            // it, and for a stored slot just their count.
            if (!own.empty()) {
                QJsonArray outside;
                // The loop takes copies, so clearing userIndex leaves the fault list as it was.
                // The entry's key already tells the slot.
                for (RangeFault fault : own) {
                    fault.userIndex = -1;
                    outside.append(RangeFaultText(fault));
                }
                entry.insert("outOfRange", outside);
            }
            object.insert(key, entry);
        } else if (stored) {
            out << key << " = stored  preset " << slot[0] << "  \"" << nameText << '"';
            if (!own.empty())
                out << "  (" << RangeFaultCount(own) << ')';
            out << '\n';
        } else {
            out << key << " = empty\n";
        }
    }
    if (json)
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    return CliExit::Ok;
}

} // namespace

int ShowCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption json("json", "Print one JSON object.");
    parser.addOption(json);
    if (auto done = ParseArgs(parser, "show", args, "Preset (.prs) or unit (.unt) file."))
        return *done;
    const QString path = parser.positionalArguments().first();
    // The unit check comes first; whatever does not look like a unit file is opened as a preset.
    if (LooksLikeUnitFile(path)) {
        const UnitFileResult unit = OpenUnitFile(path);
        if (!unit.ok) {
            PrintError(ErrorText(unit));
            return CliExit::File;
        }
        WarnOutOfRange(path, unit.outOfRange);
        return ShowUnit(unit.userSlots, unit.outOfRange, parser.isSet(json));
    }
    const auto record = LoadPreset(path);
    if (!record)
        return CliExit::File;
    return ShowPreset(*record, parser.isSet(json));
}

namespace {

// Keeps the markers the calculator draws, by block.
class MarkerList : public PlotCanvas {
public:
    struct Marker {
        double db = 0;
        MarkerShape shape = MarkerShape::Square;
        // Stays true for a block that is never drawn, so the listing skips it.
        bool hidden = true;
    };
    std::array<Marker, kSlotCount> markers {};

    // Curves are dropped here because the command reads their values from the Plot itself.
    void DrawCurve(const double*, int, int, Rgb, PlotStyle) override { }
    void DrawMarker(double y, double, Rgb, int block, bool hidden, MarkerShape shape) override
    {
        // The block number is the array index, so one outside the slots is ignored. A second
        // marker for the same block replaces the first.
        if (block >= 0 && block < kSlotCount)
            markers[static_cast<std::size_t>(block)] = Marker { y, shape, hidden };
    }
};

} // namespace

int ResponseCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption channel("channel", "mic, music, lr, center, woofer or effect.", "CH");
    const QCommandLineOption slot("slot", "One response slot (0..22) instead of the total.", "N");
    const QCommandLineOption markers("markers", "Print the markers instead of the curve.");
    const QCommandLineOption png(
        "png", "Paint the plot as the window draws it into a PNG.", "FILE");
    const QCommandLineOption size("size", "Size of the PNG (default 1200x500).", "WxH");
    const QCommandLineOption overlay(
        "overlay", "With --png: a second preset's curve over the first, with a legend.", "OTHER");
    parser.addOptions({ channel, slot, markers, png, size, overlay });
    if (auto done = ParseArgs(parser, "response", args, "Preset file (.prs)."))
        return *done;
    // The position in kChannelNames is the channel's tag, so the list's order matters: "mic" gives
    // 0, "woofer" 4. An unknown name gives -1, which HasResponsePlot has to refuse.
    const int tag = static_cast<int>(kChannelNames.indexOf(parser.value(channel)));
    if (!parser.isSet(channel) || !HasResponsePlot(tag)) {
        PrintError("tunsora-cli response: --channel must be one of mic, music, lr, center, "
                   "woofer, effect");
        return CliExit::Usage;
    }
    bool slotOk = true;
    // toInt returns 0 for text that is no number, so slotOk is what keeps "--slot abc" from
    // printing slot 0. Without the option the total is taken.
    const int slotIndex = parser.isSet(slot) ? parser.value(slot).toInt(&slotOk) : kTotalSlot;
    if (!slotOk || slotIndex < 0 || slotIndex >= kSlotCount) {
        PrintError("tunsora-cli response: --slot must be 0..22");
        return CliExit::Usage;
    }
    if ((parser.isSet(size) || parser.isSet(overlay)) && !parser.isSet(png)) {
        PrintError("tunsora-cli response: --size and --overlay go with --png");
        return CliExit::Usage;
    }
    if (parser.isSet(png) && (parser.isSet(slot) || parser.isSet(markers))) {
        PrintError("tunsora-cli response: --png draws the page; --slot and --markers list values");
        return CliExit::Usage;
    }
    const QString path = parser.positionalArguments().first();
    const auto record = LoadPreset(path);
    if (!record)
        return CliExit::File;
    if (parser.isSet(png)) {
        // Kept in this scope because WriteResponseImage gets a pointer to it; without --overlay
        // that pointer is null and the second name is empty.
        std::optional<PresetRecord> other;
        if (parser.isSet(overlay)) {
            other = LoadPreset(parser.value(overlay));
            if (!other)
                return CliExit::File;
        }
        return WriteResponseImage(FileNameWithDefaultExtension(parser.value(png), ".png"),
            parser.value(size), tag, *record, QFileInfo(path).fileName(), other ? &*other : nullptr,
            QFileInfo(parser.value(overlay)).fileName());
    }

    // Declared before the plot, which keeps a pointer to it, so that it is destroyed after the
    // plot.
    MarkerList canvas;
    Plot plot(&canvas);
    // Has to run before anything is printed: it fills the plot's slots and, through DrawMarker,
    // the canvas.
    RefreshChannelPlot(plot, tag, *record);

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::SmartNotation);
    // With smart notation this is the number of significant digits, and trailing zeros are left
    // out: 1000 prints as "1000", 0.5 as "0.5".
    out.setRealNumberPrecision(10);
    if (parser.isSet(markers)) {
        out << "slot,frequency_hz,db,shape\n";
        // One index serves both sources: the frequency comes from the plot's slot, level and shape
        // from the marker drawn for it. Hidden ones leave gaps in the slot column.
        for (int i = 0; i < kSlotCount; ++i) {
            const auto& m = canvas.markers[static_cast<std::size_t>(i)];
            if (m.hidden)
                continue;
            out << i << ',' << plot.Slot(i).frequency << ',' << m.db << ','
                << (m.shape == MarkerShape::Circle ? "circle" : "square") << '\n';
        }
        return CliExit::Ok;
    }
    const auto& curve = plot.Slot(slotIndex).response;
    out << "index,frequency_hz,db\n";
    // Point i of the curve belongs to GridFrequency(i), so both must use the same grid.
    for (int i = 0; i < kGridPoints; ++i)
        out << i << ',' << GridFrequency(i) << ',' << curve[static_cast<std::size_t>(i)] << '\n';
    return CliExit::Ok;
}

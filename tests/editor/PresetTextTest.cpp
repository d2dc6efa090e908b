/*
 * Checks the JSON text form of presets and whole units, and the readable difference lists made
 * from the same records. A PresetRecord becomes a PresetImage, then UTF-8 text, and
 * ParsePresetText must bring back the same image or refuse with a message that names the key.
 * Units follow the same path slot by slot through RecordSlot, UnitToText and SlotRecord. The
 * refusal tests start from good text and damage one spot each, so a failure points to one rule.
 */
#include "editor/PresetText.h"

#include "sim/FactoryPresets.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetFiles.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The block is read over a default record, so a field that ReadDeviceBlock does not write still
// holds a defined value.
PresetRecord FactoryRecord(int number)
{
    const DeviceBlock block = FactoryPresetBlock(number);
    PresetRecord record = DefaultPreset();
    ReadDeviceBlock(block.data(), block.size(), record);
    return record;
}

// A unit holding the factory presets in some slots and nothing in the others.
UnitSlots SampleUnit()
{
    // The braces only zero the slots. The fill with kUnitEmptyLineByte is what makes a slot count
    // as empty, so that it is written as null.
    UnitSlots userSlots {};
    for (UserSlot& slot : userSlots)
        slot.fill(kUnitEmptyLineByte);
    // These are zero-based slot indexes, so 0, 4, 9 and 15 are U01, U05, U10 and U16. Tests below
    // rely on U02 and U04 being empty and on U05 being filled. The modulo keeps the factory number
    // below kFirstUserPreset.
    for (int k : { 0, 4, 9, 15 }) {
        PresetRecord record = FactoryRecord(k % kFirstUserPreset);
        // Mute belongs to the device and is refused as a key in a single preset, so only a unit
        // can show that it survives the round trip.
        record.mute = 1;
        record.inSelect = 2;
        userSlots[static_cast<std::size_t>(k)] = RecordSlot(k, record);
    }
    return userSlots;
}

QString Text(const PresetRecord& record)
{
    return QString::fromUtf8(PresetToText(ToPresetImage(record)));
}

} // namespace

TEST(PresetText, PresetRoundTripIsExactForTheDefaultAndEveryFactoryPreset)
{
    std::vector<PresetRecord> records { DefaultPreset() };
    for (int n = 0; n < kFirstUserPreset; ++n)
        records.push_back(FactoryRecord(n));
    for (const PresetRecord& record : records) {
        // The comparison is made on images, not records, because the text of a single preset
        // leaves out the device-only fields.
        const PresetImage image = ToPresetImage(record);
        const TextPreset back = ParsePresetText(PresetToText(image));
        ASSERT_TRUE(back.ok) << back.message.toStdString();
        EXPECT_EQ(back.kind, FileKind::Preset);
        EXPECT_EQ(back.image, image);
    }
}

TEST(PresetText, OneParameterPerLineInTableOrder)
{
    PresetRecord record = DefaultPreset();
    const QStringList lines = Text(record).split('\n');
    QStringList keys;
    for (const QString& line : lines) {
        if (line.contains("\"raw\""))
            keys << line.trimmed().section('"', 1, 1);
    }
    QStringList expected;
    for (const FieldInfo& field : PresetFields()) {
        // A negative offset marks a field that has no place in the preset image, and so no line in
        // the text.
        if (field.imageOffset >= 0)
            expected << QString::fromStdString(field.key);
    }
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(lines.contains("    \"mic.peq3.gain\": { \"raw\": 24, \"text\": \"0dB\" },"));

    // A change of one value is a change of one line.
    PresetRecord changed = record;
    // Index 2 is band 3 in the keys. Raw 0..48 covers -12dB to 12dB in half-dB steps, so going
    // from 24 to 30 means 0dB to 3dB.
    changed.inAPeq[2].gain = 30;
    const QStringList after = Text(changed).split('\n');
    // The loop below indexes both lists by the length of the first, so unequal sizes must end the
    // test here.
    ASSERT_EQ(after.size(), lines.size());
    int differing = 0;
    for (int i = 0; i < lines.size(); ++i)
        differing += lines[i] != after[i] ? 1 : 0;
    EXPECT_EQ(differing, 1);
}

TEST(PresetText, UnitRoundTripIsExactAndKeepsEmptySlots)
{
    const UnitSlots unit = SampleUnit();
    QString problem;
    const std::optional<QByteArray> text = UnitToText(unit, &problem);
    ASSERT_TRUE(text) << problem.toStdString();
    EXPECT_TRUE(text->contains("\"U02\": null"));
    EXPECT_TRUE(text->contains("\"music.source\": { \"raw\": 2, \"text\": \"BGM\" }"));
    const TextPreset back = ParsePresetText(*text);
    ASSERT_TRUE(back.ok) << back.message.toStdString();
    EXPECT_EQ(back.kind, FileKind::Unit);
    EXPECT_EQ(BuildUnitFile(back.userSlots), BuildUnitFile(unit));
    EXPECT_EQ(back.userSlots, unit);

    UnitSlots foreign = unit;
    // Slot index 3 is empty in the sample, and its first byte alone is enough to make UnitToText
    // refuse the unit and name U04.
    foreign[3][0] = 9; // a line that belongs to another slot
    EXPECT_FALSE(UnitToText(foreign, &problem));
    EXPECT_TRUE(problem.contains("U04")) << problem.toStdString();
}

TEST(PresetText, BadInputIsRefusedWithTheKeyAndTheRange)
{
    const QString good = Text(DefaultPreset());
    const QString gainLine = "\"mic.peq3.gain\": { \"raw\": 24, \"text\": \"0dB\" }";
    // QString::replace does nothing when the text is not found, so without this check the cases
    // below could pass good text through unchanged.
    ASSERT_TRUE(good.contains(gainLine));
    struct Case {
        const char* what;
        QString text;
        QString message;
    };
    QString unknown = good;
    unknown.replace(gainLine, gainLine + ",\n    \"mic.peq10.gain\": { \"raw\": 1 }");
    QString missing = good;
    // The comma and newline go with the entry, so the rest is still valid JSON and the missing key
    // is the only thing to report.
    missing.replace(gainLine + ",\n", "");
    const QString gainLineNumber
        = QString::number(good.left(good.indexOf(gainLine)).count('\n') + 1);
    const QString nextLineNumber = QString::number(gainLineNumber.toInt() + 1);
    // Each case edits its own QString(good) copy, since replace works in place. Inserted line
    // breaks matter: they put a repeated key on the next line, which the message must name. The 4
    // MiB case pads with spaces, which JSON ignores, so only the size can cause the refusal.
    const Case cases[] = {
        { "out of range", QString(good).replace(gainLine, "\"mic.peq3.gain\": { \"raw\": 49 }"),
            "1 value outside its range:\n  mic.peq3.gain: 49, expected 0..48" },
        { "below range",
            QString(good).replace("\"effect.highcut.freq\": { \"raw\": 260",
                "\"effect.highcut.freq\": { \"raw\": 199"),
            "  effect.highcut.freq: 199, expected 200..300" },
        { "negative", QString(good).replace(gainLine, "\"mic.peq3.gain\": { \"raw\": -1 }"),
            "  mic.peq3.gain: -1, expected 0..48" },
        { "duplicate parameter", QString(good).replace(gainLine, gainLine + ",\n    " + gainLine),
            "\"mic.peq3.gain\": the key is given twice, on lines " + gainLineNumber + " and "
                + nextLineNumber },
        { "duplicate inner key",
            QString(good).replace(gainLine, "\"mic.peq3.gain\": { \"raw\": 24,\n \"raw\": 25 }"),
            "\"raw\": the key is given twice, on lines " + gainLineNumber + " and "
                + nextLineNumber },
        { "duplicate top key",
            QString(good).replace("\"version\": 1,", "\"version\": 1, \"version\": 1,"),
            "\"version\": the key is given twice, on lines 3 and 3" },
        { "over 4 MiB", QString(good).replace(gainLine, gainLine + QString(4 * 1024 * 1024, ' ')),
            "too large for a text preset (more than 4 MiB)" },
        { "not whole", QString(good).replace(gainLine, "\"mic.peq3.gain\": { \"raw\": 2.5 }"),
            "\"mic.peq3.gain.raw\": must be a whole number in 0..48 (-12dB .. 12dB)" },
        { "wrong type", QString(good).replace(gainLine, "\"mic.peq3.gain\": { \"raw\": \"24\" }"),
            "\"mic.peq3.gain.raw\": must be a whole number" },
        { "not an object", QString(good).replace(gainLine, "\"mic.peq3.gain\": 24"),
            "\"mic.peq3.gain\": must be an object" },
        { "text disagrees",
            QString(good).replace(
                gainLine, "\"mic.peq3.gain\": { \"raw\": 24, \"text\": \"3dB\" }"),
            "\"mic.peq3.gain.text\": \"3dB\" does not match raw (which shows \"0dB\")" },
        { "unknown key", unknown, "\"mic.peq10.gain\": unknown key" },
        { "missing key", missing, "\"mic.peq3.gain\": missing" },
        { "long name",
            QString(good).replace(
                "\"raw\": \"KTV1   \", \"text\": \"KTV1   \"", "\"raw\": \"EIGHTCHR\""),
            "\"name.raw\": must be at most 7 single-byte characters" },
        { "wrong format", QString(good).replace("tunsora-preset", "other"), "\"format\": must be" },
        { "not JSON", good.left(40), "not JSON" },
        { "device field in a preset",
            QString(good).replace(gainLine, gainLine + ",\n    \"mute\": { \"raw\": 0 }"),
            "\"mute\": unknown key" },
    };
    for (const Case& c : cases) {
        const TextPreset parsed = ParsePresetText(c.text.toUtf8());
        EXPECT_FALSE(parsed.ok) << c.what;
        EXPECT_TRUE(parsed.message.contains(c.message))
            << c.what << ": " << parsed.message.toStdString();
    }

    // A unit names the slot in front of the key.
    QString problem;
    QString unit = QString::fromUtf8(*UnitToText(SampleUnit(), &problem));
    const int at = unit.indexOf("\"U05\"");
    // The search starts at U05 because U01 is filled too and has a mic.gain of its own further up.
    const int gain = unit.indexOf("\"mic.gain\": { \"raw\": ", at);
    // The length runs from the key through the closing brace, hence the + 1, so the old text
    // member goes together with the old raw value.
    unit.replace(gain, unit.indexOf('}', gain) - gain + 1, "\"mic.gain\": { \"raw\": 200 }");
    const TextPreset bad = ParsePresetText(unit.toUtf8());
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, "1 value outside its range:\n  U05 mic.gain: 200, expected 0..114");
}

TEST(PresetDiff, OneLinePerDifferingParameterWithBothValues)
{
    const PresetRecord base = DefaultPreset();
    struct Case {
        const char* what;
        std::function<void(PresetRecord&)> change;
        QStringList lines;
    };
    const Case cases[] = {
        { "equal", [](PresetRecord&) {}, {} },
        { "PEQ gain", [](PresetRecord& r) { r.inAPeq[2].gain = 30; },
            { QString::fromUtf8("Mic  PEQ band 3  gain  0dB → 3dB") } },
        { "two channels",
            [](PresetRecord& r) {
                // The ratio is changed before the name, yet the name is expected first: the list
                // has an order of its own, independent of which field was changed first.
                r.out3Comp.ratio = 15;
                r.name = MakePresetName("Room 2");
            },
            { QString::fromUtf8("Preset  name  \"KTV1\" → \"Room 2\""),
                QString::fromUtf8("Woofer  compressor  ratio  1:3.0 → Limit") } },
        { "cut type", [](PresetRecord& r) { r.inBLowCut.type = 3; },
            { QString::fromUtf8("Music  low cut  type  BYPASS → Butterworth -12dB") } },
    };
    for (const Case& c : cases) {
        PresetRecord changed = base;
        c.change(changed);
        QStringList lines;
        for (const ParamDiff& d : DiffPresets(base, changed, false))
            lines << DiffLine(d);
        EXPECT_EQ(lines, c.lines) << c.what << ": " << lines.join(" | ").toStdString();
    }
    // Device-only values count only when both sides have them.
    PresetRecord muted = base;
    muted.mute = 1;
    EXPECT_TRUE(DiffPresets(base, muted, false).empty());
    // The size is asserted first because element 0 is read next.
    ASSERT_EQ(DiffPresets(base, muted, true).size(), 1u);
    EXPECT_EQ(
        DiffLine(DiffPresets(base, muted, true)[0]), QString::fromUtf8("Unit  mute  off → on"));
}

TEST(PresetDiff, UnitsDifferSlotBySlotAndADownloadIgnoresTheBackupFlag)
{
    const UnitSlots a = SampleUnit();
    UnitSlots b = a;
    b[1] = a[0];
    // A slot's first byte depends on its position, so the bytes copied from U01 need the value for
    // U02.
    b[1][0] = 5; // U02 now stored
    PresetRecord changed = SlotRecord(a[4]);
    changed.out1Gain = 10;
    b[4] = RecordSlot(4, changed);
    QStringList lines;
    for (const ParamDiff& d : DiffUnits(a, b))
        lines << DiffLine(d);
    // The gain values are taken from DiffPresets, cut after "gain  ", so no factory gain is
    // written down here. What is tested is the slot and channel in front, and that a slot filled
    // on one side only gives a single line instead of one per parameter.
    EXPECT_EQ(lines,
        QStringList({ QString::fromUtf8("U02  Preset  stored  empty → stored"),
            QString("U05  L/R  gain  %1")
                .arg(DiffLine(DiffPresets(SlotRecord(a[4]), changed, false)[0])
                         .section("gain  ", 1)) }));

    UnitSlots readBack = a;
    PresetRecord flag = SlotRecord(a[0]);
    flag.paramBackup = 1;
    readBack[0] = RecordSlot(0, flag);
    // Shows that the flag really is a difference between the two units; otherwise the empty result
    // from DiffDownloaded would prove nothing.
    EXPECT_EQ(DiffUnits(a, readBack).size(), 1u);
    EXPECT_TRUE(DiffDownloaded(a, readBack).empty());
}

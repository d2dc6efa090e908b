/*
 * Converts presets and whole units to JSON text and back, and lists the parameters in which two of
 * them differ. Writing, reading and comparing all walk the field table from PresetFields() and
 * take their display text from FieldText, so the three agree on which fields there are and how
 * they look. Unit slots pass through SlotRecord and RecordSlot, which change between stored bytes
 * and a PresetRecord. ParsePresetText checks size, syntax, repeated keys, header and key set, in
 * that order, before ReadFields looks at the values.
 */
#include "editor/PresetText.h"

#include "editor/FieldText.h"
#include "unit/DeviceBlock.h"
#include "unit/FieldRanges.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// A negative imageOffset marks a device-only field, which has no place in a preset image.
bool InImage(const FieldInfo& field)
{
    return field.imageOffset >= 0;
}

// The fields of one preset in the text: a .prs has no device-only fields.
bool InText(const FieldInfo& field, FileKind kind)
{
    // Writer and reader share this test. If they disagreed, an exported text would be refused on
    // import for an unknown or missing key.
    return kind == FileKind::Unit || InImage(field);
}

// Leaves quoting and escaping to Qt by writing a one-element array and cutting off its brackets:
// a"b is written as ["a\"b"], and "a\"b" is returned with its outer quotes.
QString JsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Collects one line per field and joins them at the end, so commas stand only between lines and
// the last has none, as JSON requires.
void AppendFields(QString& out, const PresetRecord& record, FileKind kind, const QString& indent)
{
    QStringList lines;
    for (const FieldInfo& field : PresetFields()) {
        if (!InText(field, kind))
            continue;
        const QString text = JsonString(FieldText(field, record));
        // The name is the one field whose raw value is a string; the others are written as
        // numbers, and ReadFields expects the same split.
        const QString raw
            = field.scale == FieldScale::Name ? text : QString::number(field.get(record));
        // Marked so that it can be found and mended; import reads past the mark.
        const QString expected
            = field.scale != FieldScale::Name && !InRange(field, field.get(record))
            ? QString(", \"expected\": \"%1\"").arg(ExpectedRange(field))
            : QString();
        lines << QString("%1%2: { \"raw\": %3, \"text\": %4%5 }")
                     .arg(indent, JsonString(QString::fromStdString(field.key)), raw, text,
                         expected);
    }
    out += lines.join(",\n") + "\n";
}

QString KeyProblem(const QString& key, const QString& what)
{
    return QString("\"%1\": %2").arg(key, what);
}

// Fills record from one preset object; the first problem otherwise. A value
// outside its range is added to faults and reading goes on, so that every
// such value is named at once.
QString ReadFields(const QJsonObject& object, FileKind kind, const QString& where, int userIndex,
    PresetRecord& record, RangeFaults& faults)
{
    const QString prefix = where.isEmpty() ? QString() : where + ".";
    // Unknown keys are looked for before missing ones, so a misspelt key is reported as it stands
    // in the text and not as the absence of the right one. A device-only field in a single preset
    // counts as unknown too.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* field = FindField(it.key().toStdString());
        if (field == nullptr || !InText(*field, kind))
            return KeyProblem(prefix + it.key(), "unknown key");
    }
    for (const FieldInfo& field : PresetFields()) {
        if (!InText(field, kind))
            continue;
        const QString key = QString::fromStdString(field.key);
        const QString named = prefix + key;
        if (!object.contains(key))
            return KeyProblem(named, "missing");
        if (!object.value(key).isObject())
            return KeyProblem(named, "must be an object with \"raw\" and \"text\"");
        const QJsonObject entry = object.value(key).toObject();
        for (const QString& inner : entry.keys()) {
            // An "expected" member is let through whatever it holds; it is only the mark
            // AppendFields leaves on a value out of range.
            if (inner != "raw" && inner != "text" && inner != "expected")
                return KeyProblem(named + "." + inner, "unknown key");
        }
        if (!entry.contains("raw"))
            return KeyProblem(named + ".raw", "missing");
        const QJsonValue raw = entry.value("raw");
        if (entry.contains("text") && !entry.value("text").isString())
            return KeyProblem(named + ".text", "must be a string");
        if (field.scale == FieldScale::Name) {
            if (!raw.isString())
                return KeyProblem(named + ".raw", "must be a string of at most 7 characters");
            const QString name = raw.toString();
            // Characters up to 0xFF fit in one Latin-1 byte, so toLatin1 below loses nothing. A
            // Chinese character lies above that and is refused.
            const bool latin1 = std::all_of(
                name.begin(), name.end(), [](QChar c) { return c.unicode() <= 0xFF; });
            if (name.size() > static_cast<int>(kPresetNameSize) || !latin1)
                return KeyProblem(named + ".raw",
                    "must be at most 7 single-byte characters, not " + JsonString(name));
            record.name = MakePresetName(name.toLatin1().toStdString());
        } else {
            // Anything that is not a number becomes -1, which would pass the whole-number test, so
            // isDouble has to be asked as well. 3.5 fails because its floor is 3.
            const double number = raw.toDouble(-1);
            if (!raw.isDouble() || number != std::floor(number))
                return KeyProblem(
                    named + ".raw", "must be a whole number in " + FieldRangeText(field));
            // Tested while still a double, because converting a negative or too large double to
            // uint32_t is undefined. A faulty field is skipped: record keeps its earlier value,
            // and the text is not compared.
            if (number < field.minRaw || number > field.maxRaw) {
                faults.push_back(RangeFault { &field, number, userIndex });
                continue;
            }
            field.set(record, static_cast<std::uint32_t>(number));
        }
        // The text is what the raw value shows; a text edited alone would be lost.
        const QString shown = FieldText(field, record);
        // The comparison is exact, spaces included. An entry with raw alone is accepted.
        if (entry.contains("text") && entry.value("text").toString() != shown)
            return KeyProblem(named + ".text",
                QString("%1 does not match raw (which shows %2); change raw, or leave text out")
                    .arg(JsonString(entry.value("text").toString()), JsonString(shown)));
    }
    // Empty means no structural problem. faults may still have grown, so the caller has to look at
    // both.
    return {};
}

// The string that starts at text[at] (a quote), decoded; at ends past it.
QString ReadJsonString(const QByteArray& text, qsizetype& at)
{
    const qsizetype start = at;
    // A backslash takes the next byte with it, so an escaped quote does not end the string.
    // Scanning bytes works for UTF-8, where the bytes of a multi-byte character are all above 0x7F
    // and cannot pass for a quote or backslash.
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\')
            ++at;
    }
    // Steps over the closing quote, so raw includes both quotes and the caller resumes after the
    // string.
    ++at;
    const QByteArray raw = text.mid(start, at - start);
    if (!raw.contains('\\'))
        return QString::fromUtf8(raw.mid(1, raw.size() - 2));
    // Escapes as the parser reads them, so "a\u002eb" and "a.b" are one key.
    return QJsonDocument::fromJson("[" + raw + "]").array().at(0).toString();
}

// The first key given twice in one object, with both lines. The text has
// already parsed as JSON, so the scan needs no error handling of its own,
// and a string holds no raw line break.
QString DuplicateKeyProblem(const QByteArray& text)
{
    // One open object or array. Each has its own key list, so the "raw" of one field does not
    // clash with the "raw" of the next.
    struct Level {
        bool object = false;
        QHash<QString, int> lines; // key: line of its first place
    };
    std::vector<Level> levels;
    // True only where the next string is a key: after an object's opening brace or a comma in it.
    // Reading the key clears it, so in {"a":"a"} the second string is taken as a value and not as
    // a repeat.
    bool expectKey = false;
    int line = 1;
    for (qsizetype at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"') {
            const QString value = ReadJsonString(text, at);
            // ReadJsonString has already moved at past the string, so the ++at at the end of the
            // loop must be skipped.
            if (!expectKey)
                continue;
            expectKey = false;
            QHash<QString, int>& seen = levels.back().lines;
            if (seen.contains(value))
                return QString("\"%1\": the key is given twice, on lines %2 and %3")
                    .arg(value)
                    .arg(seen.value(value))
                    .arg(line);
            seen.insert(value, line);
            continue;
        }
        if (c == '{' || c == '[') {
            levels.push_back(Level { c == '{', {} });
            expectKey = c == '{';
        } else if (c == '}' || c == ']') {
            // Back in the outer level, another key can come only after a comma.
            levels.pop_back();
            expectKey = false;
        } else if (c == ',') {
            expectKey = !levels.empty() && levels.back().object;
        } else if (c == '\n') {
            ++line;
        }
        ++at;
    }
    return {};
}

// The part of a key before its first dot, and the channel name shown for it.
const char* const kChannelKeys[][2] = {
    { "mic", "Mic" },
    { "music", "Music" },
    { "lr", "L/R" },
    { "center", "Center" },
    { "woofer", "Woofer" },
    { "effect", "Effect" },
};

// Key parts whose wording differs from the key itself; KeyPartInWords returns others, such as
// "gain", unchanged.
const char* const kKeyPartWords[][2] = {
    { "inv", "invert" },
    { "fbt", "FBT" },
    { "lowcut", "low cut" },
    { "highcut", "high cut" },
    { "freq", "frequency" },
    { "comp", "compressor" },
    { "predelay", "pre-delay" },
    { "miceffect", "mic effect" },
    { "agc", "AGC" },
    { "dvdgain", "DVD gain" },
    { "bgmgain", "BGM gain" },
    { "backup", "parameter backup" },
};

QString KeyPartInWords(const QString& part)
{
    // "peq3" gives "PEQ band 3". The length test keeps out a bare "peq", which has no number to
    // show.
    if (part.startsWith("peq") && part.size() > 3)
        return "PEQ band " + part.mid(3);
    for (const auto& word : kKeyPartWords) {
        if (part == QLatin1String(word[0]))
            return QString::fromLatin1(word[1]);
    }
    return part;
}

} // namespace

// Skips the slot's first byte and decodes the rest over a default preset. The slot's state is not
// tested here, so ask UnitSlotState first, as UnitToText and DiffSlots do.
PresetRecord SlotRecord(const UserSlot& slot)
{
    PresetRecord record = DefaultPreset();
    ReadDeviceBlock(slot.data() + 1, slot.size() - 1, record);
    return record;
}

// userIndex counts from 0, while MakeUserSlot is given the preset number, which for user presets
// starts at kFirstUserPreset.
UserSlot RecordSlot(int userIndex, const PresetRecord& record)
{
    return MakeUserSlot(userIndex + kFirstUserPreset, ToDeviceBlock(record));
}

QByteArray PresetToText(const PresetImage& image)
{
    PresetRecord record = DefaultPreset();
    ReadPresetImage(image.data(), image.size(), record);
    QString out = QString("{\n  \"format\": \"%1\",\n  \"version\": %2,\n  \"preset\": {\n")
                      .arg(kPresetTextFormat)
                      .arg(kPresetTextVersion);
    AppendFields(out, record, FileKind::Preset, "    ");
    out += "  }\n}\n";
    return out.toUtf8();
}

std::optional<QByteArray> UnitToText(const UnitSlots& userSlots, QString* problem)
{
    // Ends without a comma or line break, because each slot puts its own in front; the closing
    // brace then follows the last slot with no stray comma.
    QString out = QString("{\n  \"format\": \"%1\",\n  \"version\": %2")
                      .arg(kUnitTextFormat)
                      .arg(kPresetTextVersion);
    for (int k = 0; k < kUserPresetCount; ++k) {
        const QString code = JsonString(UserSlotCode(k));
        switch (UnitSlotState(userSlots, k)) {
        // One foreign line gives up the whole text, since a slot can only be written as a preset
        // or null. The line number in the message counts from 1.
        case SlotState::Foreign:
            if (problem != nullptr)
                *problem = QString("line %1 (%2) is neither a stored preset of its own slot nor "
                                   "empty")
                               .arg(k + 1)
                               .arg(UserSlotCode(k));
            return std::nullopt;
        case SlotState::Empty: out += QString(",\n  %1: null").arg(code); break;
        case SlotState::Stored:
            out += QString(",\n  %1: {\n").arg(code);
            AppendFields(
                out, SlotRecord(userSlots[static_cast<std::size_t>(k)]), FileKind::Unit, "    ");
            out += "  }";
            break;
        }
    }
    out += "\n}\n";
    return out.toUtf8();
}

// Stops at the first structural problem with ok still false. image and userSlots may hold defaults
// or only some of the slots by then, so test ok before using them.
TextPreset ParsePresetText(const QByteArray& text)
{
    TextPreset result;
    if (static_cast<std::size_t>(text.size()) > kPresetTextLimit) {
        result.message = QString("too large for a text preset (more than %1 MiB)")
                             .arg(kPresetTextLimit / (1024 * 1024));
        return result;
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        result.message
            = QString("not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset);
        return result;
    }
    // The parser keeps the last of two equal keys; the first would be lost unseen.
    result.message = DuplicateKeyProblem(text);
    // The scan has to follow a successful parse: it pops and reads its stack of levels without
    // checking, which only balanced brackets permit.
    if (!result.message.isEmpty())
        return result;
    // fromJson also accepts an array at the top, which has no keys to read.
    if (!document.isObject()) {
        result.message = "not a preset: the text must be one JSON object";
        return result;
    }
    const QJsonObject top = document.object();
    const QString format = top.value("format").toString();
    if (format != kPresetTextFormat && format != kUnitTextFormat) {
        result.message = KeyProblem(
            "format", QString("must be \"%1\" or \"%2\"").arg(kPresetTextFormat, kUnitTextFormat));
        return result;
    }
    if (!top.value("version").isDouble() || top.value("version").toDouble() != kPresetTextVersion) {
        result.message = KeyProblem("version", QString("must be %1").arg(kPresetTextVersion));
        return result;
    }
    result.kind = format == kPresetTextFormat ? FileKind::Preset : FileKind::Unit;
    // These two must stay first: known.mid(2) below skips them, as they are already checked, and
    // looks for the rest.
    QStringList known { "format", "version" };
    if (result.kind == FileKind::Preset)
        known << "preset";
    // With the kind in the loop condition, this adds nothing for a single preset.
    for (int k = 0; result.kind == FileKind::Unit && k < kUserPresetCount; ++k)
        known << UserSlotCode(k);
    for (const QString& key : top.keys()) {
        if (!known.contains(key)) {
            result.message = KeyProblem(key, "unknown key");
            return result;
        }
    }
    for (const QString& key : known.mid(2)) {
        if (!top.contains(key)) {
            result.message = KeyProblem(key, "missing");
            return result;
        }
    }
    if (result.kind == FileKind::Preset) {
        if (!top.value("preset").isObject()) {
            result.message = KeyProblem("preset", "must be an object");
            return result;
        }
        PresetRecord record = DefaultPreset();
        RangeFaults faults;
        result.message
            = ReadFields(top.value("preset").toObject(), FileKind::Preset, {}, -1, record, faults);
        // A structural problem goes before the range faults, because reading stopped there and the
        // list of faults may be incomplete.
        if (result.message.isEmpty() && !faults.empty())
            result.message = RangeFaultReport(QString(), faults, QString());
        result.image = ToPresetImage(record);
        result.ok = result.message.isEmpty();
        return result;
    }
    // One list for the whole unit, so values out of range in several slots come in one report. The
    // index k handed to ReadFields tells the slots apart.
    RangeFaults faults;
    for (int k = 0; k < kUserPresetCount; ++k) {
        const QString code = UserSlotCode(k);
        UserSlot& slot = result.userSlots[static_cast<std::size_t>(k)];
        const QJsonValue value = top.value(code);
        if (value.isNull()) {
            // UnitToText writes null for an empty line; the filler byte makes it one again.
            slot.fill(kUnitEmptyLineByte);
            continue;
        }
        if (!value.isObject()) {
            result.message = KeyProblem(code, "must be null (empty) or an object");
            return result;
        }
        PresetRecord record = DefaultPreset();
        result.message = ReadFields(value.toObject(), FileKind::Unit, code, k, record, faults);
        if (!result.message.isEmpty())
            return result;
        // Also reached when the slot has range faults, with record holding defaults in their
        // place; the check after the loop then keeps ok false.
        slot = RecordSlot(k, record);
    }
    if (!faults.empty()) {
        result.message = RangeFaultReport(QString(), faults, QString());
        return result;
    }
    result.ok = true;
    return result;
}

// The whole head must match and a dot must follow it: "mic.peq3.gain" gives "Mic", but a longer
// head that merely begins with "mic" does not.
QString ChannelOfKey(const QString& key)
{
    const QString head = key.section('.', 0, 0);
    for (const auto& channel : kChannelKeys) {
        if (head == QLatin1String(channel[0]) && key.contains('.'))
            return QString::fromLatin1(channel[1]);
    }
    // "stored" is the key DiffSlots makes up for a slot's state.
    return key == "name" || key == "stored" ? QStringLiteral("Preset") : QStringLiteral("Unit");
}

// Drops the channel head and joins the other parts with two spaces: "mic.peq3.gain" becomes "PEQ
// band 3  gain". Keys under "Preset" and "Unit" have no such head and keep all their parts.
QString ParameterOfKey(const QString& key)
{
    QStringList parts = key.split('.');
    if (ChannelOfKey(key) != "Preset" && ChannelOfKey(key) != "Unit")
        parts.removeFirst();
    QStringList words;
    for (const QString& part : parts)
        words << KeyPartInWords(part);
    return words.join("  ");
}

std::vector<ParamDiff> DiffPresets(
    const PresetRecord& a, const PresetRecord& b, bool withDeviceFields, const QString& slot)
{
    std::vector<ParamDiff> out;
    for (const FieldInfo& field : PresetFields()) {
        if (!withDeviceFields && !InImage(field))
            continue;
        // Fields other than the name are compared by raw value, so two values that happen to show
        // the same text still count as different.
        const bool differs
            = field.scale == FieldScale::Name ? a.name != b.name : field.get(a) != field.get(b);
        if (!differs)
            continue;
        const QString key = QString::fromStdString(field.key);
        ParamDiff diff { slot, key, ChannelOfKey(key), ParameterOfKey(key), FieldText(field, a),
            FieldText(field, b), field.get(a), field.get(b) };
        out.push_back(diff);
    }
    return out;
}

namespace {

// Gives one "stored" line where only one side is stored, the differing fields where both are, and
// nothing where neither is.
std::vector<ParamDiff> DiffSlots(const UnitSlots& a, const UnitSlots& b, bool downloaded)
{
    std::vector<ParamDiff> out;
    for (int k = 0; k < kUserPresetCount; ++k) {
        const bool storedA = UnitSlotState(a, k) == SlotState::Stored;
        const bool storedB = UnitSlotState(b, k) == SlotState::Stored;
        const QString code = UserSlotCode(k);
        if (storedA != storedB) {
            const auto state = [](bool stored) { return stored ? "stored" : "empty"; };
            out.push_back(ParamDiff { code, "stored", "Preset", "stored", state(storedA),
                state(storedB), storedA ? 1u : 0u, storedB ? 1u : 0u });
            continue;
        }
        if (!storedA)
            continue;
        PresetRecord ra = SlotRecord(a[static_cast<std::size_t>(k)]);
        PresetRecord rb = SlotRecord(b[static_cast<std::size_t>(k)]);
        if (downloaded) {
            // The last block byte (the backup flag) does not travel with a download.
            for (const FieldInfo& field : PresetFields()) {
                // Picks fields whose last byte lies at kBlockSpareOffset - 1 or beyond. Copying
                // the value from ra makes both sides equal, so DiffPresets does not list them.
                if (field.blockOffset + field.width > static_cast<int>(kBlockSpareOffset - 1))
                    field.set(rb, field.get(ra));
            }
        }
        for (ParamDiff& diff : DiffPresets(ra, rb, true, code))
            out.push_back(diff);
    }
    return out;
}

} // namespace

std::vector<ParamDiff> DiffUnits(const UnitSlots& a, const UnitSlots& b)
{
    return DiffSlots(a, b, false);
}

std::vector<ParamDiff> DiffDownloaded(const UnitSlots& sent, const UnitSlots& readBack)
{
    return DiffSlots(sent, readBack, true);
}

QString DiffLine(const ParamDiff& diff)
{
    QStringList parts;
    if (!diff.slot.isEmpty())
        parts << diff.slot;
    // Outer spaces are trimmed for display. Names get quotes, so a blank name shows as "" and not
    // as a gap.
    const auto shown = [&diff](const QString& text) {
        return diff.key == "name" ? "\"" + text.trimmed() + "\"" : text.trimmed();
    };
    parts << diff.channel << diff.parameter
          << shown(diff.before) + QString::fromUtf8(" → ") + shown(diff.after);
    return parts.join("  ");
}

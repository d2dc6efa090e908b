/*
 * Turns the JSON of a write request into values the caller can act on, or into a reason to refuse
 * it. CheckJsonObject makes the object from the raw body; CheckRecall and CheckSet then read its
 * members, both refusing unknown ones first through CheckOnlyMembers. Output parameters are
 * written just before the successful return, so a refused request leaves them as they were. No
 * state is kept between calls.
 */
#include "service/WriteChecks.h"

#include "editor/FieldText.h"
#include "link/PresetCodes.h"
#include "service/JsonCheck.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetRecord.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace {

// The JSON value as a whole number, when it is one.
std::optional<qint64> WholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // 40.0 passes and 40.5 does not. The bound also keeps the cast below defined, since a double
    // beyond the range of qint64 must not be converted.
    if (std::floor(d) != d || std::fabs(d) > 1e12)
        return std::nullopt;
    return static_cast<qint64>(d);
}

// A text as the pages show it, compared without spaces or case.
QString Folded(const QString& text)
{
    QString out = text.toLower();
    out.remove(' ');
    return out;
}

} // namespace

std::optional<int> ParsePresetCode(const QString& code, bool userOnly)
{
    // "f02" differs from its capitals "F02" and is refused before the lookup.
    if (code != code.toUpper())
        return std::nullopt;
    const std::optional<int> number = PresetCodeNumber(code);
    if (!number || (userOnly && *number < kFirstUserPreset))
        return std::nullopt;
    return number;
}

QString CheckJsonObject(const QByteArray& body, QJsonObject& object)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QString("the body is not JSON: %1 at %2").arg(error.errorString()).arg(error.offset);
    if (!document.isObject())
        return "the body must be a JSON object";
    // Looked for in the raw bytes, because a parsed QJsonObject holds one value per key and no
    // longer shows the repetition.
    const QString twice = DuplicateKey(body);
    if (!twice.isEmpty())
        return "duplicate key: " + twice;
    object = document.object();
    return {};
}

QString CheckOnlyMembers(const QJsonObject& body, const QStringList& allowed)
{
    for (const QString& key : body.keys()) {
        if (!allowed.contains(key))
            return "unknown member: " + key;
    }
    return {};
}

QString CheckRecall(const QJsonObject& body, int& presetNumber)
{
    const QString extra = CheckOnlyMembers(body, { "preset" });
    if (!extra.isEmpty())
        return extra;
    const std::optional<int> number = ParsePresetCode(body.value("preset").toString(), false);
    if (!number)
        return "preset: F01..F04 or U01..U16 expected";
    presetNumber = *number;
    return {};
}

QString CheckSet(const QJsonObject& body, const FieldInfo*& found, std::uint32_t& rawOut)
{
    const QString extra = CheckOnlyMembers(body, { "key", "raw", "text" });
    if (!extra.isEmpty())
        return extra;
    const QString key = body.value("key").toString();
    const FieldInfo* field = FindField(key.toStdString());
    // A key that is not a string reads as an empty text, so its type is tested as well.
    if (field == nullptr || !body.value("key").isString())
        return "unknown key: " + key;
    if (field->scale == FieldScale::Name || key == QLatin1String("backup"))
        return key + ": not set this way";
    // Equal answers mean both members are there or neither is.
    if (body.contains("raw") == body.contains("text"))
        return key + ": give either raw or text";
    std::optional<std::uint32_t> raw;
    if (body.contains("raw")) {
        const std::optional<qint64> n = WholeNumber(body.value("raw"));
        if (!n)
            return key + ": raw must be a whole number";
        // Tested before the narrowing cast, which would turn 4294967296 into 0.
        if (*n < field->minRaw || *n > field->maxRaw)
            return QString("%1: %2 is out of range %3")
                .arg(key)
                .arg(*n)
                .arg(FieldRangeText(*field));
        raw = static_cast<std::uint32_t>(*n);
    } else {
        const QString text = Folded(body.value("text").toString());
        // There is no parser for the texts: each raw value in the range is worded and compared
        // until one matches, so the lowest wins if two read alike. Folding lets "-20 DB" match
        // "-20dB".
        for (std::uint32_t r = field->minRaw; r <= field->maxRaw && !raw; ++r) {
            if (Folded(ScaleText(field->scale, r)) == text)
                raw = r;
        }
        // The type test keeps a number given as text from matching a value whose wording is empty.
        if (!raw || !body.value("text").isString())
            return QString("%1: \"%2\" is not a value of this control, range %3")
                .arg(key, body.value("text").toString(), FieldRangeText(*field));
    }
    found = field;
    rawOut = *raw;
    return {};
}

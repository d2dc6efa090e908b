/*
 * Turns raw preset values into readable text. FieldText takes a field's value from a record and
 * lets ScaleText pick the formatter for its scale; FieldRangeText runs both limits through the
 * same path, so values and ranges read alike. Raw values are unsigned and may lie outside their
 * range, so they are bounded before use as an int or an index.
 */
#include "editor/FieldText.h"

#include "editor/ValueScales.h"
#include "eq/FreqScale.h"
#include "eq/PeqEntry.h"

#include <algorithm>

namespace {

// The comparison is made unsigned, before the cast, so a huge value cannot turn into a negative
// index. With FbtTexts 6 gives "Level 6" and 7, past the end, gives "7".
QString ListText(const QStringList& items, std::uint32_t raw)
{
    return raw < static_cast<std::uint32_t>(items.size()) ? items[static_cast<int>(raw)]
                                                          : QString::number(raw);
}

// Caps at the largest int; 0x80000000 would otherwise reach the formatters as a negative number.
int AsInt(std::uint32_t raw)
{
    return static_cast<int>(std::min<std::uint32_t>(raw, 0x7fffffff));
}

} // namespace

const QStringList& CutTypeTexts()
{
    // The position is the raw value: 0 is "BYPASS", 5 is "Linkwitz-Riley -12dB", 10 the last.
    // Reordering would change what stored values mean.
    static const QStringList items { "BYPASS", "Butterworth -6dB", "Bessel -6dB",
        "Butterworth -12dB", "Bessel -12dB", "Linkwitz-Riley -12dB", "Butterworth -18dB",
        "Bessel -18dB", "Butterworth -24dB", "Bessel -24dB", "Linkwitz-Riley -24dB" };
    return items;
}

const QStringList& FbtTexts()
{
    static const QStringList items { "Normal", "Level 1", "Level 2", "Level 3", "Level 4",
        "Level 5", "Level 6" };
    return items;
}

const QStringList& InputSelectTexts()
{
    static const QStringList items { "AUTO", "DVD", "BGM" };
    return items;
}

QString ScaleText(FieldScale scale, std::uint32_t raw)
{
    const int v = AsInt(raw);
    switch (scale) {
    // A name is no number; FieldText handles it before coming here.
    case FieldScale::Name: return QString();
    case FieldScale::Gain: return FormatGain(v);
    case FieldScale::PreGain: return FormatPreGain(v);
    case FieldScale::InputLimit: return FormatInputLimit(v);
    case FieldScale::EffectLimit: return FormatEffectLimit(v);
    case FieldScale::EffectLevel: return FormatEffectLevel(v);
    case FieldScale::Level: return FormatLevel(v);
    case FieldScale::Percent: return FormatPercent(v);
    case FieldScale::Milliseconds: return FormatEchoDelay(v);
    case FieldScale::ReverbTime: return FormatReverbTime(v);
    case FieldScale::Delay: return FormatDelayMs(v) + " / " + FormatDelayMetres(v);
    case FieldScale::Balance: return FormatBalance(v);
    case FieldScale::CutFreq: return FormatCutFreq(v);
    case FieldScale::ReverbCut: return FormatReverbHighCut(v);
    case FieldScale::CutType: return ListText(CutTypeTexts(), raw);
    // The stored index counts from the bottom of the range, the position from its zero point, so
    // an index of kPeqGainIndexZero becomes position 0.
    case FieldScale::PeqGain: return FormatPeqGain(PeqGainOfPosition(v - kPeqGainIndexZero));
    case FieldScale::PeqFreq: return FormatPeqFreq(PeqFreqOfPosition(v - kFreqIndex1k));
    // Capped at the last index, so a larger value shows the last Q instead of reading past the
    // table.
    case FieldScale::PeqQ: return FormatPeqQ(QTable[std::min<std::size_t>(raw, kPeqQIndexMax)]);
    case FieldScale::PeqType: return ListText(PeqTypeTexts(), raw);
    case FieldScale::Threshold: return FormatThreshold(v);
    case FieldScale::TimeMs: return FormatTimeMs(v);
    case FieldScale::Ratio: return FormatRatio(v);
    case FieldScale::Agc: return FormatAgc(v);
    case FieldScale::OnOff: return raw != 0 ? QStringLiteral("on") : QStringLiteral("off");
    case FieldScale::Fbt: return ListText(FbtTexts(), raw);
    case FieldScale::InputSelect: return ListText(InputSelectTexts(), raw);
    }
    return QString::number(raw);
}

QString FieldText(const FieldInfo& field, const PresetRecord& record)
{
    if (field.scale == FieldScale::Name)
        return PresetNameBytes(record.name);
    return ScaleText(field.scale, field.get(record));
}

QString FieldRangeText(const FieldInfo& field)
{
    // The texts go in last and together, so a percent sign in one is not read as a marker. A list
    // field with limits 0 and 6 on FbtTexts gives "0..6 (Normal .. Level 6)".
    return QString("%1..%2 (%3 .. %4)")
        .arg(field.minRaw)
        .arg(field.maxRaw)
        .arg(ScaleText(field.scale, field.minRaw).trimmed(),
            ScaleText(field.scale, field.maxRaw).trimmed());
}

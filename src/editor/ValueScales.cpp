/*
 * Converts between three forms of a control's value: the position of its slider or up/down, the
 * raw number, and the units a user reads (dB, ms, Hz, a ratio). A table with one rule per scale
 * drives it: position and raw are linked by an offset and a sign, and each rule also names the
 * function that turns raw into units and the one that prints it. Going from units back to raw has
 * no formula for most scales; it searches the scale's raw range. Typed text is matched, its unit
 * checked and its range tested before that same search, so a typed number lands on a step the
 * control can hold. Apart from the constant tables and one compiled pattern, no state is kept.
 */
#include "editor/ValueScales.h"

#include "eq/FreqScale.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

// The raw value is the index here. Values must stay in rising order, because UnitsToRaw stops at
// the first entry that is not below the wanted ratio. The last entry stands for "Limit" and needs
// a number above 20.0 only so that it sorts last.
const std::array<double, 16> RatioTable = {
    1.0,
    1.1,
    1.3,
    1.5,
    1.7,
    2.0,
    2.5,
    3.0,
    3.5,
    4.0,
    5.0,
    6.0,
    8.0,
    10.0,
    20.0,
    20.1,
};
// Parallel to RatioTable: the same index must mean the same ratio in both.
const std::array<const char*, 16> RatioTexts = {
    "1.0",
    "1.1",
    "1.3",
    "1.5",
    "1.7",
    "2.0",
    "2.5",
    "3.0",
    "3.5",
    "4.0",
    "5.0",
    "6.0",
    "8.0",
    "10.0",
    "20.0",
    "Limit",
};
const std::array<const char*, 4> MsSuffixes = { "ms", "Ms", "mS", "MS" };
const std::array<const char*, 4> DbSuffixes = { "dB", "DB", "db", "Db" };

namespace {

// printf into a QString; the texts must match the C formats byte for byte,
// so C's own formatter does the work.
QString Printf(const char* format, ...)
{
    char buffer[64];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns a negative length when formatting fails; the caller then gets a null
    // string.
    if (length < 0)
        return QString();
    // The returned length is what the full text would have needed, so it can exceed the buffer.
    // Capping it at 63 keeps the read inside what was written, and a longer text is cut off.
    return QString::fromLatin1(buffer, std::min<int>(length, sizeof buffer - 1));
}

double Plain(int raw)
{
    return raw;
}
double DelayMs(int raw)
{
    return raw * MsPerDelayStep;
}
// Raw 100 is the centre, so 0..200 reads as -100..+100.
double BalanceOffset(int raw)
{
    return raw - 100;
}
double FreqHz(int index)
{
    return IndexToFreq(index);
}
// Half-dB steps around raw 180: the Threshold rule's raw range 100..220 gives -40 to +20 dB.
double ThresholdDb(int raw)
{
    return (raw - 180) / 2.0;
}
double TimeMs(int raw)
{
    return raw + 1;
}
// The units fall as raw rises: 0 is 0 dB and 60 is -30 dB. Code that needs the lower value first
// has to compare units, not raw.
double AgcDb(int raw)
{
    return -raw / 2.0;
}
double RatioValue(int index)
{
    return RatioTable[std::clamp(index, 0, kRatioLimitIndex)];
}

// raw = rawOffset + rawSign * position
struct ScaleRule {
    // Both ends are inclusive and are positions, not raw values; RawRange derives the raw ends
    // from them.
    int positionMin;
    int positionMax;
    int rawOffset;
    // Must be +1 or -1: RawToPosition multiplies by it to undo PositionToRaw, which works only
    // because each of these is its own inverse.
    int rawSign;
    // Expects a raw value already inside the range; RawToUnits clamps before calling it.
    double (*units)(int raw);
    QString (*format)(int raw);
};

// In the order of Scale.
const ScaleRule kRules[] = {
    { -24, 90, 90, -1, GainToDb, FormatGain }, // ChannelGain
    { -12, 90, 90, -1, GainToDb, FormatGain }, // OutputGain
    { 0, 90, 90, -1, GainToDb, FormatPreGain }, // PreGain
    { -90, 24, 90, 1, GainToDb, FormatInputLimit }, // InputLimit
    { -4800, 0, 0, -1, DelayMs, FormatDelayMs }, // OutputDelay
    { -400, 0, 0, -1, Plain, FormatEchoDelay }, // EchoDelay
    { -100, 0, 0, -1, Plain, FormatPercent }, // EchoRepeat
    { -100, 0, 0, -1, Plain, FormatLevel }, // EchoLevel
    { -100, 0, 0, -1, Plain, FormatLevel }, // ReverbLevel
    { -250, 0, 0, -1, Plain, FormatEchoDelay }, // ReverbPreDelay
    { -200, 0, 0, -1, Plain, FormatReverbTime }, // ReverbTime
    { -50, 0, 0, -1, Plain, FormatLevel }, // Exciter
    { -100, 0, 0, -1, Plain, FormatEffectLevel }, // EffectLevel
    { 0, 100, 0, 1, Plain, FormatEffectLimit }, // EffectLimit
    { 0, 200, 0, 1, BalanceOffset, FormatBalance }, // Balance
    { 0, 300, 0, 1, FreqHz, FormatCutFreq }, // LowCutFreq
    { 0, 61, 0, 1, FreqHz, FormatCutFreq }, // WooferLowCutFreq
    { 0, 101, 0, 1, FreqHz, FormatCutFreq }, // WooferHighCutFreq
    { 200, 300, 0, 1, FreqHz, FormatReverbHighCut }, // ReverbHighCut
    { -40, 80, 180, -1, ThresholdDb, FormatThreshold }, // Threshold
    { 0, 199, 0, 1, TimeMs, FormatTimeMs }, // Attack
    { 0, 998, 0, 1, TimeMs, FormatTimeMs }, // Release
    { 0, kRatioLimitIndex, 0, 1, RatioValue, FormatRatio }, // Ratio
    { -60, 0, 0, -1, AgcDb, FormatAgc }, // Agc
};
// Checks only the number of rows, and relies on Agc being the last scale. Two swapped rows would
// still compile, so a new scale needs its row at the matching place.
static_assert(
    sizeof kRules / sizeof kRules[0] == static_cast<int>(Scale::Agc) + 1, "one rule per scale");

const ScaleRule& RuleOf(Scale scale)
{
    return kRules[static_cast<int>(scale)];
}

bool IsFrequencyScale(Scale scale)
{
    return scale == Scale::LowCutFreq || scale == Scale::WooferLowCutFreq
        || scale == Scale::WooferHighCutFreq || scale == Scale::ReverbHighCut;
}

// Shared by the cut faders and the reverb high cut; only the units differ.
QString FormatFreq(int index, const char* kiloUnit, const char* unit)
{
    // The choice of unit depends on the frequency, not the index. 1250 Hz prints as "1.25KHz" on a
    // cut fader and "1.25K" on the reverb high cut; 80 Hz prints as " 80.0Hz" or " 80.0".
    const float f = IndexToFreq(index);
    if (f >= 1000.0f)
        return Printf("%4.2f%s", static_cast<double>(f) / 1000.0, kiloUnit);
    return Printf(" %4.1f%s", static_cast<double>(f), unit);
}

} // namespace

ScaleRange PositionRange(Scale scale)
{
    const ScaleRule& rule = RuleOf(scale);
    return { rule.positionMin, rule.positionMax };
}

// With a sign of -1 the lowest position gives the highest raw value, so the two ends are sorted.
// ChannelGain's positions -24..90 become 114 and 0, returned as 0..114.
ScaleRange RawRange(Scale scale)
{
    const ScaleRule& rule = RuleOf(scale);
    const int a = rule.rawOffset + rule.rawSign * rule.positionMin;
    const int b = rule.rawOffset + rule.rawSign * rule.positionMax;
    return { std::min(a, b), std::max(a, b) };
}

// Positions outside the scale are limited to its ends. For ChannelGain, position -10 gives 90 + 10
// = raw 100, which is +5 dB.
int PositionToRaw(Scale scale, int position)
{
    const ScaleRule& rule = RuleOf(scale);
    return rule.rawOffset + rule.rawSign * std::clamp(position, rule.positionMin, rule.positionMax);
}

// Limits raw to the scale first, so a stored value out of range still yields a valid position.
// ChannelGain raw 100 gives -(100 - 90) = -10, the reverse of PositionToRaw.
int RawToPosition(Scale scale, int raw)
{
    const ScaleRule& rule = RuleOf(scale);
    const ScaleRange range = RawRange(scale);
    return rule.rawSign * (std::clamp(raw, range.min, range.max) - rule.rawOffset);
}

double RawToUnits(Scale scale, int raw)
{
    const ScaleRange range = RawRange(scale);
    return RuleOf(scale).units(std::clamp(raw, range.min, range.max));
}

// Values beyond the scale end up at the nearest end; a caller that wants to refuse them must test
// the range first, as ParseTypedFaderValue does.
int UnitsToRaw(Scale scale, double value)
{
    const ScaleRange range = RawRange(scale);
    // Every comparison with NaN is false, so without this test the ratio loop would run through to
    // "Limit".
    if (std::isnan(value))
        return range.min;
    if (IsFrequencyScale(scale))
        return std::clamp(FreqToIndex(value), range.min, range.max);
    if (scale == Scale::Ratio) {
        // Rounds up to the next ratio rather than to the nearest: 2.1 gives index 6, which is 2.5.
        // Anything above 20.0 becomes "Limit".
        for (int i = 0; i < kRatioLimitIndex; ++i) {
            if (value <= RatioTable[i])
                return i;
        }
        return kRatioLimitIndex;
    }
    // Some scales are piecewise (gain), so search rather than invert.
    const ScaleRule& rule = RuleOf(scale);
    int best = range.min;
    double bestDistance = std::fabs(rule.units(best) - value);
    // The strict comparison below keeps the lower raw value on a tie: on a gain scale -3.25 dB
    // lies midway between raw 83 (-3.5) and 84 (-3.0) and gives 83.
    for (int raw = range.min + 1; raw <= range.max; ++raw) {
        const double distance = std::fabs(rule.units(raw) - value);
        if (distance < bestDistance) {
            best = raw;
            bestDistance = distance;
        }
    }
    return best;
}

// Raw is passed on as it is, without the clamping that RawToUnits does.
QString FormatValue(Scale scale, int raw)
{
    return RuleOf(scale).format(raw);
}

QString ShortestDecimal(double value)
{
    // Adding 0.0 turns -0 into 0, which must not show a sign.
    return QString::number(value + 0.0, 'f', QLocale::FloatingPointShortest);
}

// Two slopes that meet at raw 30, which is -30 dB: half-dB steps from there up, whole-dB steps
// below. Raw 114 is +12 dB, 29 is -31 dB and 0 is -60 dB.
double GainToDb(int raw)
{
    return raw >= 30 ? (raw - 90) / 2.0 : raw - 60.0;
}

// Zero counts as positive: raw 90 reads "  +0dB", raw 89 "  -0.5dB". Whole numbers show no
// decimals.
QString FormatGain(int raw)
{
    const double db = GainToDb(raw);
    return (db >= 0 ? QStringLiteral("  +") : QStringLiteral("  ")) + ShortestDecimal(db)
        + QStringLiteral("dB");
}

QString FormatPreGain(int raw)
{
    // No plus sign is needed, as the PreGain scale ends at raw 90, which is 0 dB.
    return QStringLiteral("  ") + ShortestDecimal(GainToDb(raw)) + QStringLiteral("dB");
}

QString FormatInputLimit(int raw)
{
    return Printf("%4.1fdB", GainToDb(raw));
}

QString FormatThreshold(int raw)
{
    return Printf(" %+5.1fdB", ThresholdDb(raw));
}

QString FormatDelayMs(int raw)
{
    return Printf("%6.3f ms", raw * MsPerDelayStep);
}

QString FormatDelayMetres(int raw)
{
    return Printf("%6.3f M", raw * MetresPerDelayStep);
}

QString FormatEchoDelay(int raw)
{
    return Printf("%4.0f ms", static_cast<double>(raw));
}

QString FormatPercent(int raw)
{
    return Printf("%4.0f%%", static_cast<double>(raw));
}

QString FormatLevel(int raw)
{
    return Printf("%6.0f", static_cast<double>(raw));
}

QString FormatReverbTime(int raw)
{
    // The processor's shortest reverb is 0.1, not nothing.
    if (raw == 0)
        return Printf("%4.1fms", 0.1);
    return Printf("%4.0fms", static_cast<double>(raw));
}

QString FormatEffectLevel(int raw)
{
    return Printf("%8.0f", static_cast<double>(raw));
}

QString FormatEffectLimit(int raw)
{
    return Printf("  %4d", raw);
}

QString FormatCutFreq(int index)
{
    return FormatFreq(index, "KHz", "Hz");
}

QString FormatReverbHighCut(int index)
{
    return FormatFreq(index, "K", "");
}

QString FormatBalance(int raw)
{
    const int d = raw - 100;
    // The width in %04d includes the minus sign, so both branches give a sign and three digits:
    // raw 95 shows -005, raw 105 shows +005 and the centre +000.
    return d < 0 ? Printf("   %04d", d) : Printf("   +%03d", d);
}

QString FormatTimeMs(int raw)
{
    return Printf("%3dms", raw + 1);
}

QString FormatRatio(int index)
{
    // A damaged record must not index past the table.
    const int i = std::clamp(index, 0, kRatioLimitIndex);
    if (i == kRatioLimitIndex)
        return QString::fromLatin1(RatioTexts[i]);
    return QStringLiteral("1:") + QString::fromLatin1(RatioTexts[i]);
}

QString FormatAgc(int raw)
{
    return Printf(" %+5.1fdB", AgcDb(raw));
}

namespace {

enum class TypedUnit { None, Db, Ms, Metres, Percent };

struct TypedRule {
    Scale scale;
    TypedUnit unit; // the unit of a plain number
    const char* units; // what the message names
};

// The units a box names in its text are the ones it takes.
constexpr TypedRule kTypedRules[] = {
    { Scale::ChannelGain, TypedUnit::Db, "dB" },
    { Scale::OutputGain, TypedUnit::Db, "dB" },
    { Scale::PreGain, TypedUnit::Db, "dB" },
    { Scale::OutputDelay, TypedUnit::Ms, QT_TRANSLATE_NOOP("ValueScales", "ms or m") },
    { Scale::EchoDelay, TypedUnit::Ms, "ms" },
    { Scale::ReverbPreDelay, TypedUnit::Ms, "ms" },
    { Scale::EchoRepeat, TypedUnit::Percent, "%" },
    { Scale::EchoLevel, TypedUnit::None, QT_TRANSLATE_NOOP("ValueScales", "a plain number") },
    { Scale::ReverbLevel, TypedUnit::None, QT_TRANSLATE_NOOP("ValueScales", "a plain number") },
    { Scale::Exciter, TypedUnit::None, QT_TRANSLATE_NOOP("ValueScales", "a plain number") },
    { Scale::EffectLevel, TypedUnit::None, QT_TRANSLATE_NOOP("ValueScales", "a plain number") },
};

// Null means the scale's box accepts no typing; TakesTypedValue and ParseTypedFaderValue both rest
// on that.
const TypedRule* TypedRuleOf(Scale scale)
{
    for (const TypedRule& rule : kTypedRules) {
        if (rule.scale == scale)
            return &rule;
    }
    return nullptr;
}

std::optional<TypedUnit> SuffixUnit(const QString& suffix, const TypedRule& rule, bool inMetres)
{
    // A bare number takes the unit the box is showing, so a delay box set to metres reads "3" as 3
    // m. A written suffix overrides that: "3 ms" stays milliseconds there.
    if (suffix.isEmpty())
        return inMetres && rule.scale == Scale::OutputDelay ? TypedUnit::Metres : rule.unit;
    const struct {
        const char* text;
        TypedUnit unit;
    } suffixes[] = {
        { "db", TypedUnit::Db },
        { "ms", TypedUnit::Ms },
        { "m", TypedUnit::Metres },
        { "%", TypedUnit::Percent },
    };
    for (const auto& s : suffixes) {
        if (suffix != QLatin1String(s.text))
            continue;
        const bool metres = s.unit == TypedUnit::Metres && rule.scale == Scale::OutputDelay;
        // Metres are accepted for the output delay alone; "m" in an echo delay box is refused
        // although "ms" is taken. Scales with unit None match no suffix, so they take bare numbers
        // only.
        if (s.unit == rule.unit || metres)
            return s.unit;
    }
    return std::nullopt;
}

} // namespace

RangeTexts ScaleRangeTexts(Scale scale)
{
    const ScaleRange range = RawRange(scale);
    int low = range.min;
    int high = range.max;
    // Puts the lower reading first even where units fall as raw rises: Agc's raw 0..60 is swapped
    // to give "-30.0dB" and "+0.0dB".
    if (RawToUnits(scale, low) > RawToUnits(scale, high))
        std::swap(low, high);
    return { FormatValue(scale, low).trimmed(), FormatValue(scale, high).trimmed() };
}

bool TakesTypedValue(Scale scale)
{
    return TypedRuleOf(scale) != nullptr;
}

// Refusals come in a fixed order: no typing on this scale, not a number, wrong unit, out of range.
// An accepted number is snapped to a step, so the box may then show another value: "-3.2 dB" on
// ChannelGain gives raw 84, which is -3 dB.
TypedFaderValue ParseTypedFaderValue(Scale scale, const QString& text, bool inMetres)
{
    const TypedRule* rule = TypedRuleOf(scale);
    if (rule == nullptr)
        return { std::nullopt, false,
            QCoreApplication::translate("ValueScales", "this box only shows its value") };
    // The text is lowercased before matching, so [a-z%] covers any casing of a unit. "5." and ".5"
    // pass; a lone point, a decimal comma or anything after the unit does not.
    static const QRegularExpression form(
        QStringLiteral("^([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))\\s*([a-z%]*)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed().toLower());
    if (!match.hasMatch())
        return {
            std::nullopt, false,
            QCoreApplication::translate("ValueScales", "\"%1\" is not a number").arg(text.trimmed())
        };
    const std::optional<TypedUnit> unit = SuffixUnit(match.captured(2), *rule, inMetres);
    if (!unit) {
        // The table only marks its unit texts for translation; the lookup happens here, and its
        // context has to match the one used in the marks.
        return { std::nullopt, false,
            QCoreApplication::translate("ValueScales", "\"%1\" is no unit here; use %2")
                .arg(match.captured(2), QCoreApplication::translate("ValueScales", rule->units)) };
    }
    double value = match.captured(1).toDouble();
    // Metres go through the same step as the metres box shows.
    if (*unit == TypedUnit::Metres)
        value = value / MetresPerDelayStep * MsPerDelayStep;
    const ScaleRange range = RawRange(scale);
    // The ends are compared in units, after any metres have become milliseconds, and both ends
    // themselves are accepted.
    const double ends[] = { RawToUnits(scale, range.min), RawToUnits(scale, range.max) };
    const double low = std::min(ends[0], ends[1]);
    const double high = std::max(ends[0], ends[1]);
    // Beyond an end is refused, not limited: a slip of the keyboard must not
    // throw a room to the loudest setting.
    if (value < low || value > high)
        return { std::nullopt, true, QString() };
    return { UnitsToRaw(scale, value), false, QString() };
}

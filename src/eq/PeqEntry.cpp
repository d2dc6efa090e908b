/*
 * Converts between the band record's indices, the up/down positions and the texts of a band row.
 * The typed parsers take off units where the box has them, check the characters, convert the
 * number and round it to a step; only then is the range tested, so a value slightly past an end
 * may still round onto it. Bad text and a value out of range come back as different results. The
 * plain value converters limit their result to the range instead of refusing it.
 */
#include "eq/PeqEntry.h"

#include "eq/FreqScale.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>

// clang-format off
const std::array<float, 101> QTable = {
    0.4f,  0.42f, 0.45f, 0.47f, 0.5f,  0.53f, 0.56f, 0.59f, 0.63f, 0.67f,
    0.71f, 0.75f, 0.79f, 0.84f, 0.89f, 0.94f, 1.0f,  1.06f, 1.12f, 1.19f,
    1.26f, 1.3f,  1.4f,  1.5f,  1.6f,  1.7f,  1.8f,  1.9f,  2.0f,  2.1f,
    2.2f,  2.4f,  2.5f,  2.7f,  2.8f,  3.0f,  3.2f,  3.4f,  3.6f,  3.8f,
    4.0f,  4.2f,  4.5f,  4.8f,  5.0f,  5.3f,  5.7f,  6.0f,  6.3f,  6.7f,
    7.1f,  7.6f,  8.0f,  8.5f,  9.0f,  9.5f,  10.1f, 10.7f, 11.3f, 12.0f,
    12.7f, 13.5f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f, 19.0f, 20.0f, 21.0f,
    23.0f, 24.0f, 25.0f, 27.0f, 29.0f, 30.0f, 32.0f, 34.0f, 36.0f, 38.0f,
    40.0f, 43.0f, 45.0f, 48.0f, 51.0f, 54.0f, 57.0f, 60.0f, 64.0f, 68.0f,
    72.0f, 76.0f, 81.0f, 85.0f, 91.0f, 96.0f, 102.0f, 108.0f, 114.0f, 121.0f,
    128.0f,
};
// clang-format on

namespace {

constexpr double kQStep = 1.0594;
constexpr double kQTop = 128.0;

template <std::size_t N>
QString DropSuffixes(QString text, const std::array<const char*, N>& suffixes, int length)
{
    // Any occurrence takes the last characters off, wherever it sits.
    for (const char* suffix : suffixes) {
        if (text.contains(QLatin1String(suffix)))
            text.chop(length);
    }
    return text;
}

bool OnlyChars(const QString& text, QLatin1String allowed)
{
    // An empty text passes, so callers test for it themselves.
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return allowed.contains(c); });
}

// Frequency and Q boxes: unsigned decimal above zero.
std::optional<double> PositiveDecimal(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String("0")
        || !OnlyChars(text, QLatin1String("0123456789.")) || text.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Catches zeros spelled otherwise, such as 0.00, which have no logarithm for the index
    // formulas.
    if (!ok || !(value > 0.0))
        return std::nullopt;
    return value;
}

QString Printf(const char* format, double value)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length < 0)
        return QString();
    // snprintf returns the length it wanted, which can exceed the buffer; at most the 63
    // characters written are read.
    return QString::fromLatin1(buffer, std::min<int>(length, sizeof buffer - 1));
}

} // namespace

QString FormatPeqFreq(double frequency)
{
    // Decided in single precision so that a value just under 1000 Hz that
    // rounds to 1000 shows 1.00KHz rather than 1000.0Hz.
    if (static_cast<float>(frequency) >= 1000.0f)
        return Printf("%4.2fKHz", frequency / 1000.0);
    return Printf("%4.1fHz", frequency);
}

QString FormatPeqQ(float q)
{
    return Printf("%.3g", static_cast<double>(q));
}

QString FormatPeqGain(double gain)
{
    // Adding 0.0 turns -0 into 0, which must not show a sign.
    return QString::number(gain + 0.0, 'f', QLocale::FloatingPointShortest) + QStringLiteral("dB");
}

double PeqFreqOfPosition(int position)
{
    return 1000.0 * std::pow(2.0, position / 30.0);
}

double PeqGainOfPosition(int position)
{
    return position / 2.0;
}

int TypedFreqToIndex(double value, bool kilo)
{
    // Limits where ParseTypedFreq refuses: 30 with kilo gives 300 here.
    return std::clamp(FreqToIndex(kilo ? value * 1000.0 : value), kFreqIndexMin, kFreqIndexMax);
}

int QToIndex(double q)
{
    if (std::isnan(q) || q <= 0.0)
        return 0;
    // Steps below the top, rounded to the nearest: Q 1.0 is 84.09 steps down, so the index is 16,
    // where QTable holds 1.0.
    const double steps = std::log(kQTop / q) / std::log(kQStep);
    const double index = 100.0 - std::floor(steps + 0.5);
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(kPeqQIndexMax)));
}

int GainToIndex(double gain)
{
    if (std::isnan(gain))
        return kPeqGainIndexZero;
    // The offset goes in before the cut, so within the range gains round down: -3.3 dB gives 17.4
    // and index 17, which is -3.5 dB.
    const double index = std::trunc(2.0 * gain + kPeqGainIndexZero);
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(kPeqGainIndexMax)));
}

int FreqValueToPosition(double frequency)
{
    const double steps = std::log(frequency / 1000.0) / std::log(kFreqStepRatio);
    if (std::isnan(steps))
        return kPeqFreqPositionMin;
    // Limiting to one step past each end keeps an infinite logarithm (0 Hz) from making the
    // subtraction below NaN, and still lands on the end.
    const double limited = std::clamp(steps, static_cast<double>(kPeqFreqPositionMin) - 1.0,
        static_cast<double>(kPeqFreqPositionMax) + 1.0);
    const double whole = std::trunc(limited);
    // A first decimal digit of 6 or more takes the next step outwards.
    const bool outwards = std::fabs(limited - whole) >= 0.6;
    // 1015 Hz is 0.64 steps and gives 1, 1013 Hz is 0.56 and gives 0; below 1 kHz the step goes
    // down, so 985 Hz gives -1.
    const double position = outwards ? whole + (limited < 0 ? -1.0 : 1.0) : whole;
    return static_cast<int>(std::clamp(position, static_cast<double>(kPeqFreqPositionMin),
        static_cast<double>(kPeqFreqPositionMax)));
}

int GainValueToPosition(double gain)
{
    if (std::isnan(gain))
        return 0;
    // Cut toward zero here, so -3.3 dB gives -6, which is -3 dB.
    return static_cast<int>(std::clamp(
        std::trunc(2.0 * gain), -double(kPeqGainPositionMax), double(kPeqGainPositionMax)));
}

namespace {

TypedNumber WithinRange(double index, int lo, int hi)
{
    // Written as a negated test so that NaN is refused too.
    if (!(index >= lo && index <= hi))
        return { std::nullopt, true };
    return { static_cast<int>(index) };
}

} // namespace

TypedNumber ParseTypedFreq(const QString& text)
{
    static const std::array<const char*, 4> hertz = { "HZ", "Hz", "hZ", "hz" };
    static const std::array<const char*, 2> kilo = { "k", "K" };
    if (text.size() > kPeqMaxTypedLength)
        return {};
    const QString withoutHz = DropSuffixes(text, hertz, 2);
    // Hz must go first, so that 2.5kHz becomes 2.5k and then 2.5; the length lost in this second
    // pass marks the value as kilo, giving 2500 Hz and index 210.
    const QString number = DropSuffixes(withoutHz, kilo, 1);
    const std::optional<double> value = PositiveDecimal(number);
    if (!value)
        return {};
    const bool isKilo = number.size() != withoutHz.size();
    // The index the scale's rounding gives, before any limiting.
    return WithinRange(
        FreqToIndex(isKilo ? *value * 1000.0 : *value), kFreqIndexMin, kFreqIndexMax);
}

TypedNumber ParseTypedQ(const QString& text)
{
    if (text.size() > kPeqMaxTypedLength)
        return {};
    const std::optional<double> value = PositiveDecimal(text);
    if (!value)
        return {};
    const double steps = std::log(kQTop / *value) / std::log(kQStep);
    // 130 still rounds to index 100, but 140 gives 102 and counts as out of range.
    return WithinRange(100.0 - std::floor(steps + 0.5), 0, kPeqQIndexMax);
}

// Takes no plus sign. Gains up to just under 12.5 dB are cut to index 48, while 12.5 dB gives 49
// and is out of range.
TypedNumber ParseTypedGain(const QString& text)
{
    static const std::array<const char*, 4> decibels = { "DB", "Db", "dB", "db" };
    if (text.size() > kPeqMaxTypedLength)
        return {};
    const QString number = DropSuffixes(text, decibels, 2);
    if (number.isEmpty() || number == QLatin1String("-") || number == QLatin1String(".")
        || !OnlyChars(number, QLatin1String("0123456789.-")) || number.count(QLatin1Char('.')) > 1
        || number.count(QLatin1Char('-')) > 1)
        return {};
    // A point needs a digit after it: .5 passes, 3. does not.
    const int dot = number.indexOf(QLatin1Char('.'));
    if (dot >= 0 && (dot + 1 >= number.size() || !number.at(dot + 1).isDigit()))
        return {};
    bool ok = false;
    const double gain = number.toDouble(&ok);
    if (!ok)
        return {};
    // Cut toward zero to the half dB, then within -12..+12 dB.
    return WithinRange(std::trunc(2.0 * gain) + kPeqGainIndexZero, 0, kPeqGainIndexMax);
}

const QStringList& PeqTypeTexts()
{
    static const QStringList items { "Peak", "Low Shelf", "High Shelf", "Low Cut", "High Cut" };
    return items;
}

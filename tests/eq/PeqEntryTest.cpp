/*
 * Checks the number handling behind an equaliser's entry boxes: a frequency scale with index 170
 * at 1 kHz, a table of Q values, half-dB gain steps, and the text shown for each. Typed text is
 * parsed into a TypedNumber holding an index, an out-of-range flag, or neither when the text is
 * bad. The typed tests send that index back through the scale or table to the formatter, so
 * parsing and display are checked as a pair. Positions name the same steps as indices but count
 * from zero at 1 kHz or 0 dB.
 */
#include "eq/PeqEntry.h"
#include "eq/FreqScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Ratio between neighbouring frequency steps, about 1.0234; thirty of them double the frequency.
const double kStep = std::pow(2.0, 1.0 / 30.0);

TEST(FreqScale, EndsAndCentre)
{
    // Index 0 is 170 steps below 1 kHz: 1000 * 2^(-170/30) = 19.686. Index 300 is 130 steps above
    // it: 1000 * 2^(130/30) = 20158.7.
    EXPECT_NEAR(IndexToFreq(0), 19.686, 0.001);
    EXPECT_EQ(IndexToFreq(170), 1000.0f);
    EXPECT_NEAR(IndexToFreq(300), 20158.7, 0.05);
}

TEST(FreqScale, EveryIndexMapsBackToItself)
{
    // IndexToFreq returns single precision, so the rounding in FreqToIndex has to absorb that
    // small error at every step.
    for (int i = kFreqIndexMin; i <= kFreqIndexMax; ++i)
        ASSERT_EQ(FreqToIndex(IndexToFreq(i)), i);
}

TEST(FreqScale, RoundsToNearestAndIsNotLimited)
{
    // A hair under half a step stays, a hair over moves up.
    EXPECT_EQ(FreqToIndex(1000.0 * std::pow(kStep, 0.45)), 170);
    EXPECT_EQ(FreqToIndex(1000.0 * std::pow(kStep, 0.55)), 171);
    EXPECT_EQ(FreqToIndex(1000.0 * std::pow(kStep, -0.45)), 170);
    EXPECT_EQ(FreqToIndex(1000.0 * std::pow(kStep, -0.55)), 169);
    EXPECT_EQ(FreqToIndex(300.8), 118); // the woofer's ceiling
    // Frequencies off the scale give indices outside 0 to 300, so a caller that needs a valid step
    // must check or limit the result itself.
    EXPECT_GT(FreqToIndex(24000.0), 300);
    EXPECT_LT(FreqToIndex(10.0), 0);
    // No frequency is undefined behaviour; these sit far below the scale.
    EXPECT_LT(FreqToIndex(0.0), -1000);
    EXPECT_LT(FreqToIndex(-5.0), -1000);
    EXPECT_LT(FreqToIndex(std::nan("")), -1000);
}

TEST(PeqEntry, QTableShape)
{
    EXPECT_EQ(QTable.front(), 0.4f);
    EXPECT_EQ(QTable[kPeqQIndexInitial], 1.26f);
    EXPECT_EQ(QTable.back(), 128.0f);
    // Q grows by about 5.94 percent per index. Index 20 is modelled as 128 * 1.0594^-80, about
    // 1.27, against 1.26 in the table; the 6 percent allowance covers such rounded entries.
    for (std::size_t i = 1; i < QTable.size(); ++i) {
        EXPECT_LT(QTable[i - 1], QTable[i]) << i;
        const double model = 128.0 * std::pow(1.0594, static_cast<double>(i) - 100.0);
        EXPECT_NEAR(QTable[i] / model, 1.0, 0.06) << i;
    }
}

TEST(PeqEntry, FrequencyText)
{
    EXPECT_EQ(FormatPeqFreq(IndexToFreq(170)).toStdString(), "1.00KHz");
    EXPECT_EQ(FormatPeqFreq(IndexToFreq(300)).toStdString(), "20.16KHz");
    EXPECT_EQ(FormatPeqFreq(IndexToFreq(0)).toStdString(), "19.7Hz");
    EXPECT_EQ(FormatPeqFreq(PeqFreqOfPosition(-52)).toStdString(), "300.8Hz");
    // The up/down step from -1 to 0 crosses into kHz.
    EXPECT_EQ(FormatPeqFreq(PeqFreqOfPosition(-1)).toStdString(), "977.2Hz");
    EXPECT_EQ(FormatPeqFreq(PeqFreqOfPosition(0)).toStdString(), "1.00KHz");
    // Just under 1 kHz in double but 1000 in single precision.
    EXPECT_EQ(FormatPeqFreq(999.99999).toStdString(), "1.00KHz");
    // Position p and index p + 170 name the same step, so both routes must print the same text.
    for (int p = kPeqFreqPositionMin; p <= kPeqFreqPositionMax; ++p)
        ASSERT_EQ(FormatPeqFreq(PeqFreqOfPosition(p)), FormatPeqFreq(IndexToFreq(p + 170))) << p;
}

TEST(PeqEntry, QAndGainText)
{
    EXPECT_EQ(FormatPeqQ(QTable[0]).toStdString(), "0.4");
    EXPECT_EQ(FormatPeqQ(QTable[1]).toStdString(), "0.42");
    EXPECT_EQ(FormatPeqQ(QTable[20]).toStdString(), "1.26");
    EXPECT_EQ(FormatPeqQ(QTable[56]).toStdString(), "10.1");
    EXPECT_EQ(FormatPeqQ(QTable[100]).toStdString(), "128");
    // Every table value survives its own text.
    for (float q : QTable)
        EXPECT_EQ(FormatPeqQ(q).toFloat(), q);

    EXPECT_EQ(FormatPeqGain(0.0).toStdString(), "0dB");
    // Negative zero equals zero but can keep its sign when printed, so it gets its own check.
    EXPECT_EQ(FormatPeqGain(-0.0).toStdString(), "0dB");
    EXPECT_EQ(FormatPeqGain(PeqGainOfPosition(-7)).toStdString(), "-3.5dB");
    EXPECT_EQ(FormatPeqGain(PeqGainOfPosition(24)).toStdString(), "12dB");
}

// A number beyond the box's range.
constexpr std::optional<int> kOut = -1;

// One typed text and its expected outcome, shared by the three typed tests. kOut exists only in
// these tables: the parser reports such a number as an empty raw with outOfRange set.
struct TypedCase {
    const char* text;
    std::optional<int> index; // nullopt: bad text; kOut: out of range
    const char* shown; // text of the selected index, when good
};

TEST(PeqEntry, TypedFrequency)
{
    // Text selects the nearest step, so 100 becomes index 70 and is shown as 99.2Hz. 19.5 lies
    // 170.4 steps below 1 kHz, which rounds to index 0 and is accepted. Zero counts as bad text,
    // whereas 5 is a proper number beyond the scale.
    const TypedCase cases[] = {
        { "1k", 170, "1.00KHz" },
        { "1K", 170, "1.00KHz" },
        { "1000", 170, "1.00KHz" },
        { "1000Hz", 170, "1.00KHz" },
        { "1khz", 170, "1.00KHz" },
        { "1kHz", 170, "1.00KHz" },
        { "1000HZ", 170, "1.00KHz" },
        { "100", 70, "99.2Hz" },
        { "50hz", 40, "49.6Hz" },
        { "1.2kHz", 178, "1.20KHz" },
        { "19.5", 0, "19.7Hz" }, // the end step by the scale's rounding
        { "20.2k", 300, "20.16KHz" },
        { "5", kOut, "" }, // beyond the ends: refused, not limited
        { "30000", kOut, "" },
        { "300.8", 118, "300.8Hz" },
        { "0", std::nullopt, "" },
        { ".", std::nullopt, "" },
        { "0.0", std::nullopt, "" },
        { "1.2.3", std::nullopt, "" },
        { "12a", std::nullopt, "" },
        { "khz", std::nullopt, "" },
        { "", std::nullopt, "" },
        { "-100", std::nullopt, "" },
        { " 100", std::nullopt, "" },
        { "1e3", std::nullopt, "" },
        { "1kk", std::nullopt, "" },
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedNumber typed = ParseTypedFreq(QString::fromLatin1(c.text));
        const std::optional<int> index = typed.raw;
        // Comparing optionals compares presence as well as value, so a nullopt case expects the
        // flag to be false. Since raw is empty for both kinds of refusal, the flag is what tells
        // them apart.
        EXPECT_EQ(typed.outOfRange, c.index == kOut);
        ASSERT_EQ(index, c.index == kOut ? std::nullopt : c.index);
        if (index) {
            EXPECT_EQ(FormatPeqFreq(IndexToFreq(*index)).toStdString(), c.shown);
        }
    }
}

TEST(PeqEntry, TypedQ)
{
    // By the growth model in QTableShape, 2 comes to about 27.9 and takes index 28, while 1.3
    // comes to about 20.46 and takes index 20.
    const TypedCase cases[] = {
        { "2", 28, "2" },
        { "1.3", 20, "1.26" },
        { "500", kOut, "" },
        { "0.1", kOut, "" },
        { "0.4", 0, "0.4" },
        { "1.26", 20, "1.26" },
        { "128", 100, "128" },
        { "0", std::nullopt, "" },
        { ".", std::nullopt, "" },
        { "0.00", std::nullopt, "" },
        { "", std::nullopt, "" },
        { "-1", std::nullopt, "" },
        { "1.2.3", std::nullopt, "" },
        { "q2", std::nullopt, "" },
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedNumber typed = ParseTypedQ(QString::fromLatin1(c.text));
        const std::optional<int> index = typed.raw;
        EXPECT_EQ(typed.outOfRange, c.index == kOut);
        ASSERT_EQ(index, c.index == kOut ? std::nullopt : c.index);
        if (index) {
            EXPECT_EQ(FormatPeqQ(QTable[*index]).toStdString(), c.shown);
        }
    }
}

TEST(PeqEntry, TypedGain)
{
    // Gains are cut toward zero to a half dB, then offset by 24: 3.7 is 7 half steps and index 31,
    // -3.7 is -7 and index 17. The range check follows the cut, so 12.4 passes as 24 half steps
    // while 12.5 makes 25 and is refused.
    const TypedCase cases[] = {
        { "3.7dB", 31, "3.5dB" },
        { "3.7", 31, "3.5dB" },
        { "3.4", 30, "3dB" },
        { "-3.7", 17, "-3.5dB" },
        { "-20", kOut, "" },
        { "12.5", kOut, "" },
        { "12.4", 48, "12dB" }, // cut to the half dB first
        { "-12", 0, "-12dB" },
        { "0", 24, "0dB" },
        { "-0.4", 24, "0dB" },
        { "5DB", 34, "5dB" },
        { "5Db", 34, "5dB" },
        { "5db", 34, "5dB" },
        { "3.", std::nullopt, "" },
        { "5-", std::nullopt, "" },
        { "", std::nullopt, "" },
        { "-", std::nullopt, "" },
        { ".", std::nullopt, "" },
        { "1.2.3", std::nullopt, "" },
        { "--1", std::nullopt, "" },
        { "1-2", std::nullopt, "" },
        { "3.-1", std::nullopt, "" },
        { "+3", std::nullopt, "" },
        { "3 dB", std::nullopt, "" },
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedNumber typed = ParseTypedGain(QString::fromLatin1(c.text));
        const std::optional<int> index = typed.raw;
        EXPECT_EQ(typed.outOfRange, c.index == kOut);
        ASSERT_EQ(index, c.index == kOut ? std::nullopt : c.index);
        if (index) {
            // Indices count up from -12 dB and positions from 0 dB, so the index is shifted back
            // first.
            EXPECT_EQ(FormatPeqGain(PeqGainOfPosition(*index - kPeqGainIndexZero)).toStdString(),
                c.shown);
        }
    }
}

TEST(PeqEntry, OverlongTextIsRefused)
{
    // One character past the limit, made of digits alone so that no bad character can be the
    // reason for refusal.
    const QString longDigits(kPeqMaxTypedLength + 1, QLatin1Char('1'));
    EXPECT_FALSE(ParseTypedFreq(longDigits).raw);
    EXPECT_FALSE(ParseTypedQ(longDigits).raw);
    EXPECT_FALSE(ParseTypedGain(longDigits).raw);
}

TEST(PeqEntry, QToIndexFollowsTheFormulaNotTheTable)
{
    EXPECT_EQ(QToIndex(1.3), 20); // the table's 1.3 is index 21
    EXPECT_EQ(QToIndex(128.0), 100);
    // Values beyond the table are held at its ends; zero, which has no finite logarithm, ends at
    // index 0.
    EXPECT_EQ(QToIndex(1e9), 100);
    EXPECT_EQ(QToIndex(1e-9), 0);
    EXPECT_EQ(QToIndex(0.0), 0);
}

TEST(PeqEntry, GainToIndex)
{
    // Two steps per dB plus 24, so 3.5 gives 7 + 24 = 31. Unlike typed text, a gain out of range
    // is limited here and not refused.
    EXPECT_EQ(GainToIndex(0.0), 24);
    EXPECT_EQ(GainToIndex(12.0), 48);
    EXPECT_EQ(GainToIndex(-12.0), 0);
    EXPECT_EQ(GainToIndex(3.5), 31);
    EXPECT_EQ(GainToIndex(-3.5), 17);
    EXPECT_EQ(GainToIndex(40.0), 48);
    EXPECT_EQ(GainToIndex(-40.0), 0);
    for (int p = -kPeqGainPositionMax; p <= kPeqGainPositionMax; ++p)
        ASSERT_EQ(GainToIndex(PeqGainOfPosition(p)), p + kPeqGainIndexZero);
}

// FreqValueToPosition moves to the next step later than FreqToIndex does: there 0.55 of a step is
// already enough, here 10.55 still gives 10. It also limits its result, so zero and NaN give the
// lowest position.
TEST(PeqEntry, SetFreqValuePosition)
{
    for (int p = kPeqFreqPositionMin; p <= kPeqFreqPositionMax; ++p)
        ASSERT_EQ(FreqValueToPosition(PeqFreqOfPosition(p)), p);
    EXPECT_EQ(FreqValueToPosition(300.8), -52);
    // Steps of 10.55 and 10.6 either side of 1 kHz: a first decimal of 6
    // takes the next step away from zero.
    EXPECT_EQ(FreqValueToPosition(1000.0 * std::pow(kStep, 10.55)), 10);
    EXPECT_EQ(FreqValueToPosition(1000.0 * std::pow(kStep, 10.65)), 11);
    EXPECT_EQ(FreqValueToPosition(1000.0 * std::pow(kStep, -10.55)), -10);
    EXPECT_EQ(FreqValueToPosition(1000.0 * std::pow(kStep, -10.65)), -11);
    EXPECT_EQ(FreqValueToPosition(1e6), kPeqFreqPositionMax);
    EXPECT_EQ(FreqValueToPosition(1.0), kPeqFreqPositionMin);
    EXPECT_EQ(FreqValueToPosition(0.0), kPeqFreqPositionMin);
    EXPECT_EQ(FreqValueToPosition(std::nan("")), kPeqFreqPositionMin);
}

TEST(PeqEntry, SetGainValuePosition)
{
    // Cut toward zero on both sides: 3.7 dB is 7.4 half steps and gives 7, -3.7 gives -7.
    EXPECT_EQ(GainValueToPosition(3.7), 7);
    EXPECT_EQ(GainValueToPosition(-3.7), -7);
    EXPECT_EQ(GainValueToPosition(0.4), 0);
    EXPECT_EQ(GainValueToPosition(20.0), 24);
    EXPECT_EQ(GainValueToPosition(-20.0), -24);
    // NaN falls back to 0 dB, the centre, and not to an end as it does for frequency.
    EXPECT_EQ(GainValueToPosition(std::nan("")), 0);
}

} // namespace

/*
 * Checks the parsers that turn text typed into a dynamics box into a raw step, and the formatters
 * that show that step again. A TypedNumber keeps two refusals apart: text that is no number leaves
 * both raw and outOfRange unset, while a number beyond the range sets outOfRange. The tables of
 * inputs go through ExpectEntries, and two further tests pass the parsed step on to FormatRatio or
 * FormatAgc to see which value the user ends up with.
 */
#include "editor/DynamicsEntry.h"

#include "editor/ValueScales.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Parser = TypedNumber (*)(const QString&);

// Marks a row whose number must be refused as out of range. It cannot be mistaken for an expected
// step, since the steps in these tables start at 0.
constexpr std::optional<int> kOutOfRange = -1;

struct EntryCase {
    const char* text;
    std::optional<int> raw; // nullopt: bad text; kOutOfRange: a number beyond the range
};

void ExpectEntries(Parser parse, std::initializer_list<EntryCase> cases)
{
    for (const EntryCase& c : cases) {
        const TypedNumber typed = parse(QString::fromUtf8(c.text));
        // An empty optional never equals -1, so a nullopt row gives false here and also demands
        // that outOfRange stays unset.
        const bool outOfRange = c.raw == kOutOfRange;
        EXPECT_EQ(typed.raw, outOfRange ? std::nullopt : c.raw) << "typed \"" << c.text << '"';
        EXPECT_EQ(typed.outOfRange, outOfRange) << "typed \"" << c.text << '"';
    }
}

TEST(DynamicsEntry, TypedAttack)
{
    // Raw is the milliseconds less one, so "50" gives 49 and the ceiling of 200 gives 199. The
    // unit may follow in any letter case but not after a space, and a 30-digit number must count
    // as too large, not as bad text.
    ExpectEntries(ParseTypedAttack,
        {
            { "50", 49 },
            { "50ms", 49 },
            { "50MS", 49 },
            { "50Ms", 49 },
            { "50mS", 49 },
            { "1", 0 },
            { "0", kOutOfRange }, // below 1 ms
            { "300", kOutOfRange }, // above 200 ms
            { "201", kOutOfRange },
            { "200ms", 199 },
            { "0007", 6 },
            { "123456789012345678901234567890", kOutOfRange },
            { "", std::nullopt },
            { "ms", std::nullopt },
            { " 50ms", std::nullopt }, // the box's own text
            { "  1ms", std::nullopt },
            { "5.0", std::nullopt },
            { "-5", std::nullopt },
            { "+5", std::nullopt },
            { "5ms0", std::nullopt },
            { "50 ms", std::nullopt },
        });
}

TEST(DynamicsEntry, TypedReleaseHasItsOwnCeiling)
{
    ExpectEntries(ParseTypedRelease,
        {
            { "999", 998 },
            { "1000", kOutOfRange },
            { "500ms", 499 },
            { "0", kOutOfRange },
            { "x", std::nullopt },
        });
}

TEST(DynamicsEntry, TypedRatio)
{
    // Raw is an index into an ascending list of ratios, and a number between two entries moves up:
    // "2.2" gives 6, shown as 1:2.5, and "20.05" passes 1:20.0 at 14 to reach Limit at 15. Numbers
    // above that stay at 15, while those below 1 are refused.
    ExpectEntries(ParseTypedRatio,
        {
            { "3", 7 },
            { "1:3", 7 },
            { "2.2", 6 }, // next ratio up: 2.5
            { "1:0.5", kOutOfRange },
            { "1:3.5", 8 },
            { "1.1", 1 }, // exactly on a table entry
            { "20", 14 },
            { "20.05", 15 },
            { "25", 15 },
            { "0", kOutOfRange },
            { "3dB", 7 },
            { "1", 0 },
            { "1:", std::nullopt },
            { "2:3", std::nullopt },
            { "1.1.1", std::nullopt },
            { "1:3:5", std::nullopt },
            { "13:5", std::nullopt },
            { "3.", std::nullopt },
            { "1:3.", std::nullopt },
            { "", std::nullopt },
            { ":", std::nullopt },
            { ".", std::nullopt },
            { "-3", std::nullopt },
            { "Limit", std::nullopt },
        });
}

TEST(DynamicsEntry, TypedRatioShowsTheChosenStep)
{
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("3")).raw).toStdString(), "1:3.0");
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("2.2")).raw).toStdString(), "1:2.5");
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("1")).raw).toStdString(), "1:1.0");
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("25")).raw).toStdString(), "Limit");
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("20")).raw).toStdString(), "1:20.0");
}

TEST(DynamicsEntry, TypedAgc)
{
    // Raw counts half-dB steps below zero, so -12.5 gives 25 and -30 gives 60. Digits after the
    // first decimal are cut, not rounded: -12.78 becomes -12.7 and lands on 25, where rounding to
    // -12.8 would give 26.
    ExpectEntries(ParseTypedAgc,
        {
            { "-12.5", 25 }, { "-12.5dB", 25 }, { "-12.7", 25 }, // one decimal kept, then half-dB
            { "-12.78", 25 }, // cut to -12.7
            { "-12.3", 24 }, // whole dB only
            { "-12.57", 25 }, // .5x stays as typed
            { "-12.8", 26 }, { "-40", kOutOfRange }, // below -30 dB
            { "-30", 60 }, { "-30.2", 60 }, // whole dB only
            { "-30.5", kOutOfRange }, { "-60", kOutOfRange }, { "-1000", kOutOfRange },
            { "-1000000000000000000000000000", kOutOfRange }, { "3", kOutOfRange }, { "0.2", 0 },
            { "0", 0 }, { "-0.5", 1 }, { "-29.5", 59 }, { "", std::nullopt }, { "-", std::nullopt },
            { ".", std::nullopt }, { "dB", std::nullopt }, { "5-", std::nullopt },
            { "-.3", std::nullopt }, { "--5", std::nullopt }, { "1.2.3", std::nullopt },
            { "3.", std::nullopt }, { "3.-", std::nullopt }, { "+3", std::nullopt },
            { "  +0.0dB", std::nullopt }, // the box's own text
        });
}

TEST(DynamicsEntry, TypedAgcShowsTheChosenStep)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = { { "-12.5", " -12.5dB" }, { "-12.7", " -12.5dB" }, { "-30", " -30.0dB" },
        { "0", "  +0.0dB" } };
    for (const auto& c : cases) {
        const std::optional<int> raw = ParseTypedAgc(QString::fromLatin1(c.typed)).raw;
        // Ends the test before *raw is read, because dereferencing an empty optional is undefined.
        ASSERT_TRUE(raw) << c.typed;
        EXPECT_EQ(FormatAgc(*raw).toStdString(), c.shown) << c.typed;
    }
}

TEST(DynamicsEntry, OverlongTextIsRefused)
{
    // One character over the limit. For the ratio only the length can cause the refusal, as a
    // large number otherwise gives step 15.
    const QString longDigits(kMaxTypedLength + 1, QLatin1Char('1'));
    EXPECT_FALSE(ParseTypedAttack(longDigits).raw);
    EXPECT_FALSE(ParseTypedRatio(longDigits).raw);
    EXPECT_FALSE(ParseTypedAgc(longDigits).raw);
}

} // namespace

#include "editor/DynamicsEntry.h"

#include "editor/ValueScales.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Parser = std::optional<int> (*)(const QString&);

struct EntryCase {
    const char* text;
    std::optional<int> raw; // nullopt: the box is restored
};

void ExpectEntries(Parser parse, std::initializer_list<EntryCase> cases)
{
    for (const EntryCase& c : cases)
        EXPECT_EQ(parse(QString::fromUtf8(c.text)), c.raw) << "typed \"" << c.text << '"';
}

TEST(DynamicsEntry, TypedAttack)
{
    ExpectEntries(ParseTypedAttack,
        {
            { "50", 49 },
            { "50ms", 49 },
            { "50MS", 49 },
            { "50Ms", 49 },
            { "50mS", 49 },
            { "1", 0 },
            { "0", 0 }, // below 1 ms
            { "300", 199 }, // above 200 ms
            { "200ms", 199 },
            { "0007", 6 },
            { "123456789012345678901234567890", 199 },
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
            { "1000", 998 },
            { "500ms", 499 },
            { "0", 0 },
            { "x", std::nullopt },
        });
}

TEST(DynamicsEntry, TypedRatio)
{
    ExpectEntries(ParseTypedRatio,
        {
            { "3", 7 },
            { "1:3", 7 },
            { "2.2", 6 }, // next ratio up: 2.5
            { "1:0.5", 0 },
            { "1:3.5", 8 },
            { "1.1", 1 }, // exactly on a table entry
            { "20", 14 },
            { "20.05", 15 },
            { "25", 15 },
            { "0", 0 },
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
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("3"))).toStdString(), "1:3.0");
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("2.2"))).toStdString(), "1:2.5");
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("1:0.5"))).toStdString(), "1:1.0");
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("25"))).toStdString(), "Limit");
    EXPECT_EQ(FormatRatio(*ParseTypedRatio(QStringLiteral("20"))).toStdString(), "1:20.0");
}

TEST(DynamicsEntry, TypedAgc)
{
    ExpectEntries(ParseTypedAgc,
        {
            { "-12.5", 25 }, { "-12.5dB", 25 }, { "-12.7", 25 }, // one decimal kept, then half-dB
            { "-12.78", 25 }, // cut to -12.7
            { "-12.3", 24 }, // whole dB only
            { "-12.57", 25 }, // .5x stays as typed
            { "-12.8", 26 }, { "-40", 60 }, // below -30 dB ends at the bottom
            { "-60", 60 }, { "-1000", 60 }, { "3", 0 }, { "0", 0 }, { "-0.5", 1 }, { "-29.5", 59 },
            { "", std::nullopt }, { "-", std::nullopt }, { ".", std::nullopt },
            { "dB", std::nullopt }, { "5-", std::nullopt }, { "-.3", std::nullopt },
            { "--5", std::nullopt }, { "1.2.3", std::nullopt }, { "3.", std::nullopt },
            { "3.-", std::nullopt }, { "+3", std::nullopt },
            { "  +0.0dB", std::nullopt }, // the box's own text
        });
}

TEST(DynamicsEntry, TypedAgcShowsTheChosenStep)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = { { "-12.5", " -12.5dB" }, { "-12.7", " -12.5dB" }, { "-40", " -30.0dB" },
        { "3", "  +0.0dB" } };
    for (const auto& c : cases) {
        const std::optional<int> raw = ParseTypedAgc(QString::fromLatin1(c.typed));
        ASSERT_TRUE(raw) << c.typed;
        EXPECT_EQ(FormatAgc(*raw).toStdString(), c.shown) << c.typed;
    }
}

TEST(DynamicsEntry, OverlongTextIsRefused)
{
    const QString longDigits(kMaxTypedLength + 1, QLatin1Char('1'));
    EXPECT_FALSE(ParseTypedAttack(longDigits));
    EXPECT_FALSE(ParseTypedRatio(longDigits));
    EXPECT_FALSE(ParseTypedAgc(longDigits));
}

} // namespace

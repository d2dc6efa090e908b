// The compare sets, the unit's set and the saved mark beside the working set.

#include "editor/WorkingSets.h"

#include <gtest/gtest.h>

namespace {

PresetRecord WithGain(std::uint8_t gain)
{
    PresetRecord r = DefaultPreset();
    r.inAGain = gain;
    return r;
}

TEST(WorkingSets, CompareSwitchTradesTheLiveAndTheOtherSet)
{
    WorkingSets sets;
    sets.Reset(WithGain(1));
    EXPECT_EQ(sets.LiveSide(), CompareSide::A);
    // B starts as a copy of A: the first switch changes nothing audible.
    EXPECT_EQ(sets.Switch(WithGain(5)).inAGain, 1); // A was edited to 5 before
    EXPECT_EQ(sets.LiveSide(), CompareSide::B);
    EXPECT_EQ(sets.OtherSet().inAGain, 5);
    EXPECT_EQ(sets.Switch(WithGain(7)).inAGain, 5);
    EXPECT_EQ(sets.LiveSide(), CompareSide::A);
    EXPECT_EQ(sets.OtherSet().inAGain, 7);
}

TEST(WorkingSets, CopyOntoTheLiveSetReturnsItOntoTheOtherStoresIt)
{
    struct Case {
        bool bLive;
        CompareSide from;
        CompareSide to;
        int liveGain; // -1: the live set is left alone
        int otherGain;
    };
    // The live set holds 20 and the other 30 in every case.
    const Case cases[] = {
        { false, CompareSide::A, CompareSide::B, -1, 20 },
        { false, CompareSide::B, CompareSide::A, 30, 30 },
        { true, CompareSide::B, CompareSide::A, -1, 20 },
        { true, CompareSide::A, CompareSide::B, 30, 30 },
        { false, CompareSide::A, CompareSide::A, -1, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bLive << int(c.from) << int(c.to));
        WorkingSets sets;
        sets.Reset(WithGain(c.bLive ? 20 : 30));
        if (c.bLive)
            sets.Switch(WithGain(30)); // B live, A holds 30
        const std::optional<PresetRecord> live = sets.Copy(c.from, c.to, WithGain(20));
        EXPECT_EQ(live.has_value(), c.liveGain >= 0);
        if (live) {
            EXPECT_EQ(live->inAGain, c.liveGain);
        }
        EXPECT_EQ(sets.OtherSet().inAGain, c.otherGain);
    }
}

TEST(WorkingSets, ModifiedComparesWhatAFileHoldsWithTheLastSaved)
{
    WorkingSets sets;
    sets.Reset(WithGain(1));
    EXPECT_FALSE(sets.Modified(WithGain(1)));
    EXPECT_TRUE(sets.Modified(WithGain(2)));
    // Device-only values are in no file.
    PresetRecord muted = WithGain(1);
    muted.mute = 1;
    EXPECT_FALSE(sets.Modified(muted));
    sets.MarkSaved(WithGain(2));
    EXPECT_FALSE(sets.Modified(WithGain(2)));
    EXPECT_TRUE(sets.Modified(WithGain(1)));
    // The unit's set is kept apart from the saved mark.
    sets.SetUnitSet(WithGain(9));
    EXPECT_EQ(sets.UnitSet().inAGain, 9);
    EXPECT_FALSE(sets.Modified(WithGain(2)));
}

} // namespace

#include "editor/Captions.h"

namespace {

TEST(Mnemonics, MarkedOnceInEitherLanguage)
{
    struct Case {
        const char16_t* caption;
        char letter;
        bool chinese;
        const char16_t* shown;
    };
    const Case cases[] = {
        { u"File", 'F', false, u"&File" }, { u"Disconnect", 'C', false, u"Dis&connect" },
        { u"Tools", 'T', false, u"&Tools" },
        { u"Level Display", 'Z', false, u"Level Display(&Z)" }, // no such letter in the word
        { u"C&hinese", 'H', false, u"C&hinese" }, // already marked
        { u"Mic&&Music", 'M', false, u"&Mic&&Music" }, // a doubled & is no mark
        { u"文件", 'F', true, u"文件(&F)" }, { u"English", 'H', true, u"English(&H)" },
        { u"Open", '\0', false, u"Open" }, // not a menu item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.caption).toStdString());
        const QChar letter = c.letter != '\0' ? QChar(QLatin1Char(c.letter)) : QChar();
        EXPECT_EQ(WithMnemonic(QString::fromUtf16(c.caption), letter, c.chinese),
            QString::fromUtf16(c.shown));
    }
    EXPECT_EQ(MnemonicOf(QStringLiteral("Undo")), QLatin1Char('U'));
    EXPECT_TRUE(MnemonicOf(QStringLiteral("tbInAGain")).isNull());
}

} // namespace

// The three-zone segment bar: which segments light, in which colour, where.

#include "ui/dialogs/LProgressBar.h"

#include <gtest/gtest.h>

namespace {

const QColor kMaroon(128, 0, 0);
const QColor kOlive(128, 128, 0);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kLime(0, 255, 0);

// As the level meter sets its bars up: 1 red, 2 yellow, 5 green.
void MeterZones(LProgressBar& bar, int max)
{
    bar.SetFirstNum(1);
    bar.SetSecondNum(2);
    bar.SetThirdNum(5);
    bar.SetMax(max);
}

} // namespace

TEST(LProgressBar, StartsWithItsDefaults)
{
    LProgressBar bar;
    EXPECT_EQ(bar.FirstNum(), 1);
    EXPECT_EQ(bar.SecondNum(), 1);
    EXPECT_EQ(bar.ThirdNum(), 3);
    EXPECT_EQ(bar.FirstColor(), kMaroon);
    EXPECT_EQ(bar.SecondColor(), kOlive);
    EXPECT_EQ(bar.ThirdColor(), kGreen);
    EXPECT_EQ(bar.LFirstColor(), kRed);
    EXPECT_EQ(bar.LSecondColor(), kYellow);
    EXPECT_EQ(bar.LThirdColor(), kLime);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.sizeHint(), QSize(14, 132));
    // The properties are reachable by name, as a form designer sets them.
    EXPECT_EQ(bar.property("ThirdNum").toInt(), 3);
    EXPECT_TRUE(bar.setProperty("Max", 8));
    EXPECT_EQ(bar.Max(), 8);
}

TEST(LProgressBar, PositionLightsSegmentsFromTheBottom)
{
    struct Case {
        int segments; // 5 or 8
        int max;
        int position;
        int lit;
        int shownPosition;
    };
    const Case cases[] = {
        // Max equal to the segment count: position p lights p segments.
        { 8, 8, 0, 0, 0 },
        { 8, 8, 1, 1, 1 },
        { 8, 8, 7, 7, 7 },
        { 8, 8, 8, 8, 8 },
        { 8, 8, 20, 8, 8 },
        { 8, 8, -3, 0, 0 },
        // Max 9 over 8 segments: the top one needs full scale.
        { 8, 9, 8, 7, 8 },
        { 8, 9, 9, 8, 9 },
        // The default bar: five segments of 20.
        { 5, 100, 19, 0, 19 },
        { 5, 100, 20, 1, 20 },
        { 5, 100, 99, 4, 99 },
        { 5, 100, 100, 5, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.segments << " segments, max " << c.max << ", position " << c.position);
        LProgressBar bar;
        if (c.segments == 8)
            MeterZones(bar, c.max);
        bar.SetPosition(c.position);
        EXPECT_EQ(bar.Position(), c.shownPosition);
        EXPECT_EQ(bar.LitCount(), c.lit);
        for (int k = 0; k < bar.SegmentCount(); ++k) {
            const bool on = k >= bar.SegmentCount() - c.lit;
            const QColor dark[] = { bar.FirstColor(), bar.SecondColor(), bar.ThirdColor() };
            const QColor bright[] = { bar.LFirstColor(), bar.LSecondColor(), bar.LThirdColor() };
            const int zone = bar.SegmentZone(k);
            EXPECT_EQ(bar.SegmentColor(k), on ? bright[zone] : dark[zone]) << "segment " << k;
        }
    }
}

TEST(LProgressBar, ZonesFollowTheCounts)
{
    LProgressBar bar;
    MeterZones(bar, 8);
    ASSERT_EQ(bar.SegmentCount(), 8);
    const LProgressBar::Zone zones[] = { LProgressBar::Top, LProgressBar::Middle,
        LProgressBar::Middle, LProgressBar::Bottom, LProgressBar::Bottom, LProgressBar::Bottom,
        LProgressBar::Bottom, LProgressBar::Bottom };
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(bar.SegmentZone(k), zones[k]) << k;

    // A new count keeps the position and shows it on the new segments.
    bar.SetPosition(4);
    bar.SetThirdNum(1);
    EXPECT_EQ(bar.SegmentCount(), 4);
    EXPECT_EQ(bar.Position(), 4);
    EXPECT_EQ(bar.LitCount(), 2);

    // A colour change shows at once, lit or dark.
    bar.SetLThirdColor(Qt::cyan);
    bar.SetSecondColor(Qt::blue);
    EXPECT_EQ(bar.SegmentColor(3), QColor(Qt::cyan));
    EXPECT_EQ(bar.SegmentColor(2), bar.LSecondColor());
    EXPECT_EQ(bar.SegmentColor(1), QColor(Qt::blue));
}

TEST(LProgressBar, SegmentsShareTheHeightInsideTheBevel)
{
    LProgressBar bar;
    MeterZones(bar, 8);
    const struct {
        QSize size;
        int height;
    } cases[] = { { QSize(14, 164), 20 }, { QSize(20, 87), 10 } };
    for (const auto& c : cases) {
        bar.resize(c.size);
        const QRect inside = bar.contentsRect();
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(bar.SegmentRect(k),
                QRect(inside.left(), inside.top() + k * c.height, inside.width(), c.height))
                << k;
        }
    }
}

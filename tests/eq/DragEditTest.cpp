/*
 * Pins down how a mouse position on the response plot becomes an edit. Marker lists and a plot
 * geometry are built by hand and passed to free functions, which choose the slot under the mouse
 * and turn a column or row into a frequency or gain. Press and hover accept the same area around a
 * lone band marker, but settle overlaps in opposite directions.
 */
#include "eq/DragEdit.h"

#include "eq/FreqScale.h"
#include "eq/ResponseMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

PlotGeometry MainPage()
{
    PlotGeometry g;
    g.width = 800;
    g.height = 360; // 10 pixels per dB
    g.xMin = 1100;
    g.xMax = 4096;
    g.yMin = -18;
    g.yMax = 18;
    return g;
}

MarkerTarget BandAt(int slot, int x, double gain)
{
    return { slot, x, gain, true };
}

MarkerTarget CutAt(int slot, int x)
{
    // With the flag false a press matches on the column alone, while hovering still compares the
    // gain with the 0.0 stored here.
    return { slot, x, 0.0, false };
}

TEST(DragEditTest, PressNeedsFourPixelsAndUnderTwoDb)
{
    const std::vector<MarkerTarget> markers = { BandAt(3, 100, 6.0) };
    struct Case {
        int column;
        double gain;
        int grabbed;
    };
    // The column limit is inclusive and the gain limit exclusive: 104 is 4 pixels away and grabs,
    // 8.0 is exactly 2 dB away and misses.
    const Case cases[] = {
        { 104, 6.0, 3 },
        { 96, 6.0, 3 },
        { 100, 7.5, 3 },
        { 100, 4.5, 3 },
        { 104, 7.9, 3 },
        { 105, 6.0, -1 },
        { 95, 6.0, -1 },
        { 100, 8.0, -1 },
        { 100, 4.0, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindGrabbedSlot(markers, c.column, c.gain), c.grabbed)
            << c.column << " " << c.gain;
        EXPECT_EQ(FindHoveredSlot(markers, c.column, c.gain), c.grabbed)
            << c.column << " " << c.gain;
    }
}

TEST(DragEditTest, OverlapsGrabTheLowestAndHighlightTheHighest)
{
    const std::vector<MarkerTarget> markers
        = { BandAt(0, 200, 0.0), BandAt(2, 201, 0.5), CutAt(14, 202), CutAt(20, 300) };
    // Slot 2 lies exactly on this column yet wins neither call: slot order decides, not distance.
    EXPECT_EQ(FindGrabbedSlot(markers, 201, 0.0), 0);
    EXPECT_EQ(FindHoveredSlot(markers, 201, 0.0), 14);
    // Far from 0 dB: a press still takes the cut marker, hovering shows none.
    EXPECT_EQ(FindGrabbedSlot(markers, 201, 10.0), 14);
    EXPECT_EQ(FindHoveredSlot(markers, 201, 10.0), -1);
    // Bands alone: hovering prefers the higher band.
    const std::vector<MarkerTarget> bands = { BandAt(1, 50, 3.0), BandAt(4, 52, 3.0) };
    EXPECT_EQ(FindGrabbedSlot(bands, 51, 3.0), 1);
    EXPECT_EQ(FindHoveredSlot(bands, 51, 3.0), 4);
    EXPECT_EQ(FindGrabbedSlot({}, 51, 3.0), -1);
}

TEST(DragEditTest, PagesOfferTheirBandsAndCutMarkers)
{
    struct Case {
        int tag;
        int bands;
        std::vector<int> expected;
    };
    const Case cases[] = {
        { 0, 9, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 14 } }, { 1, 5, { 0, 1, 2, 3, 4, 14 } },
        { 2, 3, { 0, 1, 2 } }, { 4, 3, { 0, 1, 2, 14, 20 } }, { 6, 5, { 0, 1, 2, 3, 4 } },
        { 2, 15, { 0, 1, 2, 3, 4, 5, 6, 7, 8 } }, // only nine band slots
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditableSlots(c.tag, c.bands), c.expected) << c.tag;
}

TEST(DragEditTest, DraggedFrequencyIsOnTheScaleAndInRange)
{
    const PlotGeometry g = MainPage();
    // Left of 19.7 Hz and right of 20.16 kHz the ends hold.
    EXPECT_DOUBLE_EQ(DragFrequency(g, 0), kDragFreqBottomHz);
    EXPECT_DOUBLE_EQ(DragFrequency(g, -300), kDragFreqBottomHz);
    EXPECT_DOUBLE_EQ(DragFrequency(g, g.width), kDragFreqTopHz);
    EXPECT_EQ(FreqToIndex(kDragFreqTopHz), kFreqIndexMax);
    // The scale's ends fall near columns 29 and 781, so staying 40 pixels inside keeps their
    // limiting out of the half-step check.
    for (int column = 40; column < g.width - 40; column += 37) {
        const double v = DragFrequency(g, column);
        const int index = FreqToIndex(v);
        EXPECT_FLOAT_EQ(static_cast<float>(v), IndexToFreq(index));
        const double raw = std::pow(kNyquist, g.PlotX(column) / kGridPoints);
        // Within half a 1/30-octave step of the mouse.
        EXPECT_LT(std::fabs(std::log2(v / raw)), 0.5 / 30 + 1e-6) << column;
    }
}

TEST(DragEditTest, DraggedGainIsTheNearestWholeDbWithinTwelve)
{
    const PlotGeometry g = MainPage(); // row = (18 - dB) * 10
    struct Case {
        int row;
        int gain;
    };
    // Row 146 is 3.4 dB and gives 3, row 144 is 3.6 dB and gives 4, and row 175 is exactly 0.5 dB
    // and goes up to 1. Row 500 would be -32 dB and is held at -12.
    const Case cases[] = { { 0, 12 }, { 59, 12 }, { 360, -12 }, { 500, -12 }, { 180, 0 },
        { 146, 3 }, { 144, 4 }, { 214, -3 }, { 216, -4 }, { 175, 1 } };
    for (const Case& c : cases)
        EXPECT_EQ(DragGain(g, c.row), c.gain) << c.row;
}

} // namespace

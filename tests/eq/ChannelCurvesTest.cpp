/*
 * Checks how stored equaliser bands and cut filters become curves and markers on a plot. The
 * refresh functions limit the raw indices, convert them to gain, frequency and Q, fill the plot's
 * slots and send the drawing to a PlotCanvas. CallLog takes the place of that canvas and keeps the
 * calls for the assertions. Expected values come from formulas written out in the tests or from a
 * second Plot, and a Plot without a canvas serves where only the numbers matter.
 */
#include "eq/ChannelCurves.h"

#include "eq/FreqScale.h"
#include "eq/PeqEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Calls in the order they reach the plot control.
class CallLog : public PlotCanvas {
public:
    struct Mark {
        int block;
        double x;
        double y;
        MarkerShape shape;
    };

    // Copies the points instead of keeping the pointer, so a test can compare them later whatever
    // the plot does with its buffer. Only the latest curve is kept.
    void DrawCurve(const double* y, int count, int plotIndex, Rgb, PlotStyle) override
    {
        order += "C";
        lastCurve.assign(y, y + count);
        curveIndex = plotIndex;
    }
    // Here y comes before x, the reverse of Mark. Both are doubles, so a mix-up would still
    // compile.
    void DrawMarker(double y, double x, Rgb, int block, bool, MarkerShape shape) override
    {
        order += "M";
        marks.push_back({ block, x, y, shape });
    }

    // One letter per call, so a single string comparison checks both the number and the sequence
    // of calls.
    std::string order;
    std::vector<double> lastCurve;
    int curveIndex = -1;
    std::vector<Mark> marks;
};

// Logarithmic axis with 1 Hz at 0 and 24000 Hz at 4096; 1000 Hz lands at about 2805. The frequency
// must be above zero.
double MarkerX(double frequency)
{
    return std::log10(frequency) / std::log10(24000.0) * 4096.0;
}

// Exact comparison is intended: a slot that adds nothing must hold true zeros, not merely small
// values.
bool AllZero(const std::array<double, kGridPoints>& r)
{
    return std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; });
}

// A NaN in one slot would carry through the sum, so testing the total also covers the slots added
// into it.
bool AllFinite(const std::array<double, kGridPoints>& r)
{
    return std::all_of(r.begin(), r.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

TEST(ChannelCurves, RawBandValuesAsTheEditorRowShowsThem)
{
    struct Case {
        int gainIndex, freqIndex, qIndex, type;
        double gain, frequency, q;
        SectionKind kind;
    };
    // Gain is (index - 24) / 2, so 31 gives 3.5 dB. Thirty frequency steps make an octave around
    // index 170, so 140 gives 500 Hz. Numbers are limited to the ends of their scale, but an
    // unknown type becomes Flat rather than the nearest type.
    const Case cases[] = {
        { 24, 170, 20, 0, 0.0, 1000.0, 1.26, SectionKind::Peak },
        { 0, 0, 0, 1, -12.0, 19.6863, 0.4, SectionKind::LowShelf },
        { 48, 300, 100, 2, 12.0, 20158.7, 128.0, SectionKind::HighShelf },
        { 31, 140, 21, 3, 3.5, 500.0, 1.3, SectionKind::LowCut },
        { 17, 200, 50, 4, -3.5, 2000.0, 7.1, SectionKind::HighCut },
        // Damaged values: limited as the row's controls limit them.
        { 255, 65535, 255, 5, 12.0, 20158.7, 128.0, SectionKind::Flat },
        { -5, -40, -1, 10, -12.0, 19.6863, 0.4, SectionKind::Flat },
        { 30, 170, 20, -1, 3.0, 1000.0, 1.26, SectionKind::Flat },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BandGain(c.gainIndex), c.gain) << c.gainIndex;
        EXPECT_NEAR(BandFrequency(c.freqIndex), c.frequency, c.frequency * 1e-5) << c.freqIndex;
        // Compared as float because a value such as 1.26 stored as float and widened again does
        // not equal the double 1.26.
        EXPECT_FLOAT_EQ(static_cast<float>(BandQ(c.qIndex)), static_cast<float>(c.q)) << c.qIndex;
        EXPECT_EQ(BandKind(c.type), c.kind) << c.type;
    }
}

TEST(ChannelCurves, RefreshPeqCurvesSetsEverySlotAndMarkerThenTheTotal)
{
    const std::vector<PeqBandRaw> bands = {
        { 36, 48, 22, 0, false },
        { 14, 110, 10, 1, false },
        { 30, 213, 32, 2, false },
        { 24, 278, 22, 0, false },
        { 40, 160, 5, 0, false },
    };
    CallLog log;
    Plot plot(&log);
    RefreshPeqCurves(plot, 1, bands);

    // Five markers and one curve: the total is drawn once, after the last band, not after each.
    EXPECT_EQ(log.order, "MMMMMC");
    EXPECT_EQ(log.curveIndex, kTotalSlot);
    Plot expected;
    for (std::size_t row = 0; row < bands.size(); ++row) {
        const PeqBandRaw& b = bands[row];
        const int r = static_cast<int>(row);
        // Written out instead of calling BandFrequency, so an error there cannot cancel itself.
        // Index 110 is 60 steps below 170, two octaves, hence 250 Hz.
        const double f = 1000.0 * std::pow(2.0, (b.freqIndex - 170) / 30.0);
        const double g = (b.gainIndex - 24) / 2.0;
        const ResponseSlot& s = plot.Slot(r);
        // The kinds are numbered one above the stored types, so type 0 is Peak.
        EXPECT_EQ(s.kind, static_cast<SectionKind>(b.type + 1));
        EXPECT_EQ(s.gain, g);
        EXPECT_NEAR(s.frequency, f, 1e-9);
        EXPECT_EQ(s.q, static_cast<double>(QTable[static_cast<std::size_t>(b.qIndex)]));
        EXPECT_EQ(log.marks[row].block, r);
        EXPECT_EQ(log.marks[row].y, g);
        EXPECT_EQ(log.marks[row].shape, MarkerShape::Square);
        EXPECT_NEAR(log.marks[row].x, MarkerX(f), 1e-9);
        expected.SetSlot(r, g, f, s.q, s.kind);
    }
    expected.SumSlots();
    // Guards the indexing below, which would run past the end of a shorter curve.
    ASSERT_EQ(log.lastCurve.size(), static_cast<std::size_t>(kGridPoints));
    for (int i = 0; i < kGridPoints; i += 64)
        EXPECT_NEAR(log.lastCurve[static_cast<std::size_t>(i)], expected.Total()[i], 1e-12);
}

TEST(ChannelCurves, BypassedBandsAddNothingButKeepTheirMarker)
{
    // The cut types are the ones that would otherwise show even at 0 dB.
    const std::vector<PeqBandRaw> bands = {
        { 36, 120, 20, 3, true },
        { 12, 250, 20, 4, true },
        { 40, 170, 20, 0, true },
    };
    CallLog log;
    Plot plot(&log);
    RefreshPeqCurves(plot, 2, bands);
    EXPECT_TRUE(AllZero(plot.Total()));
    ASSERT_EQ(log.marks.size(), 3u);
    // The markers keep the stored gains although the bands are bypassed: index 36 is 6 dB, 12 is
    // -6 dB and 40 is 8 dB.
    EXPECT_EQ(log.marks[0].y, 6.0);
    EXPECT_EQ(log.marks[1].y, -6.0);
    EXPECT_EQ(log.marks[2].y, 8.0);
    EXPECT_NEAR(log.marks[0].x, MarkerX(BandFrequency(120)), 1e-9);

    // Unticking brings the band's own curve back.
    CallLog again;
    plot.SetCanvas(&again);
    SetBandCurve(plot, 0, 6.0, BandFrequency(120), BandQ(20), 3, false);
    EXPECT_EQ(plot.Slot(0).kind, SectionKind::LowCut);
    // Point 0 of the grid is 1 Hz, far below the corner near 315 Hz, so an active low cut must be
    // deep there.
    EXPECT_LT(plot.Slot(0).response[0], -60.0);
    // SetBandCurve draws the marker but no total, so a caller that changes one band has to have
    // the total redrawn itself.
    EXPECT_EQ(again.order, "M");
}

// The undamaged rows carry gain index 48, a 12 dB peak, so one written into a cut slot could not
// pass as zero.
TEST(ChannelCurves, DamagedBandsStayFiniteAndInTheirSlots)
{
    // Twelve rows: the extra three must not spill into the cut slots.
    std::vector<PeqBandRaw> bands(12, PeqBandRaw { 48, 170, 20, 0, false });
    bands[1] = { 255, 9999, 999, 10, false };
    bands[2] = { -7, -7, -7, 200, false };
    Plot plot;
    RefreshPeqCurves(plot, 0, bands);
    EXPECT_TRUE(AllFinite(plot.Total()));
    EXPECT_TRUE(AllZero(plot.Slot(1).response));
    EXPECT_TRUE(AllZero(plot.Slot(2).response));
    // Starts behind the band slots and leaves out the last slot.
    for (int slot = kBandSlots; slot < kSlotCount - 1; ++slot)
        EXPECT_TRUE(AllZero(plot.Slot(slot).response)) << slot;
}

TEST(ChannelCurves, RefreshCutsUseStoredTypeAndScaleFrequency)
{
    struct Case {
        bool low;
        CutFilterRaw cut;
        int markerSlot;
        SectionKind kind;
        float frequency;
    };
    // The large values catch narrowing and sign errors. 0x80000004 cut to its low byte would pass
    // as type 4, which is a real filter in the last row, and index 0xFFFFFFFF read as signed would
    // be -1 and end at the wrong end of the scale.
    const Case cases[] = {
        { true, { 10, 31 }, 14, SectionKind::HighPass2, IndexToFreq(31) },
        { true, { 0, 0 }, 14, SectionKind::Flat, IndexToFreq(0) },
        { true, { 1, 3 }, 14, SectionKind::HighPass1, IndexToFreq(3) },
        { false, { 2, 260 }, 20, SectionKind::LowPass1, IndexToFreq(260) },
        { false, { 9, 71 }, 20, SectionKind::LowPass2Pair, IndexToFreq(71) },
        // Damaged: the type is BYPASS, the index the end of the scale.
        { true, { 300, 7 }, 14, SectionKind::Flat, IndexToFreq(7) },
        { false, { 0x80000004u, 65535 }, 20, SectionKind::Flat, IndexToFreq(300) },
        { false, { 4, 0xFFFFFFFFu }, 20, SectionKind::LowPass2Pair, IndexToFreq(300) },
    };
    for (const Case& c : cases) {
        CallLog log;
        Plot plot(&log);
        if (c.low)
            RefreshLowCut(plot, 4, c.cut);
        else
            RefreshHighCut(plot, 4, c.cut);
        // Even a Flat cut draws its marker, followed by the total.
        EXPECT_EQ(log.order, "MC");
        const ResponseSlot& s = plot.Slot(c.markerSlot);
        EXPECT_EQ(s.kind, c.kind) << c.cut.type;
        EXPECT_EQ(s.frequency, static_cast<double>(c.frequency)) << c.cut.freqIndex;
        EXPECT_EQ(log.marks[0].block, c.markerSlot);
        EXPECT_EQ(log.marks[0].y, 0.0);
        EXPECT_EQ(log.marks[0].shape, MarkerShape::Circle);
        EXPECT_TRUE(AllFinite(plot.Total()));
    }
}

TEST(ChannelCurves, WooferPageSumsBandsAndBothCuts)
{
    const std::vector<PeqBandRaw> bands
        = { { 30, 19, 32, 0 }, { 24, 41, 32, 0 }, { 20, 61, 32, 0 } };
    const CutFilterRaw lowCut { 10, 0 };
    const CutFilterRaw highCut { 10, 71 };

    Plot page;
    RefreshPeqCurves(page, 4, bands);
    RefreshLowCut(page, 4, lowCut);
    RefreshHighCut(page, 4, highCut);

    // Each part gets a plot of its own. Responses are in dB, so they add up, and the sum matches
    // the page only if no refresh overwrites the slots of another.
    Plot bandsOnly, lowOnly, highOnly;
    RefreshPeqCurves(bandsOnly, 4, bands);
    RefreshLowCut(lowOnly, 4, lowCut);
    RefreshHighCut(highOnly, 4, highCut);
    for (int i = 0; i < kGridPoints; i += 31) {
        const double sum = bandsOnly.Total()[i] + lowOnly.Total()[i] + highOnly.Total()[i];
        EXPECT_NEAR(page.Total()[i], sum, 1e-9) << i;
    }
    // Linkwitz-Riley 24 at its corner.
    const int corner = static_cast<int>(std::lround(MarkerX(IndexToFreq(71))));
    // Such a filter is two second-order Butterworth sections in series, each 3.01 dB down at the
    // corner. The tolerance allows for rounding the corner to a grid point.
    EXPECT_NEAR(highOnly.Total()[corner], -6.02, 0.1);
}

/*
 * Checks an equaliser plot that keeps one response curve per slot, in dB over 4096 logarithmically
 * spaced frequencies, and adds the curves into a total. Setting a band or cut filter recomputes
 * its slots, but the total follows only when SumSlots or DrawTotal runs, so tests call one of them
 * before reading it. Drawing goes through a PlotCanvas, replaced here by one that records its
 * calls. Expected curves come from separate evaluations of the same biquad coefficients.
 */
#include "eq/Plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Curve {
    std::vector<double> y;
    int plotIndex;
    Rgb colour;
    PlotStyle style;
};

struct Marker {
    double y;
    double x;
    Rgb colour;
    int block;
    bool hidden;
    MarkerShape shape;
};

// Stands in for the screen by keeping the arguments of each call in call order, so tests can count
// draws and inspect them later.
class RecordingCanvas : public PlotCanvas {
public:
    void DrawCurve(const double* y, int count, int plotIndex, Rgb colour, PlotStyle style) override
    {
        // Copies the points, since the pointer need not stay valid or unchanged once the call
        // returns.
        curves.push_back({ std::vector<double>(y, y + count), plotIndex, colour, style });
    }
    void DrawMarker(
        double y, double x, Rgb colour, int block, bool hidden, MarkerShape shape) override
    {
        markers.push_back({ y, x, colour, block, hidden, shape });
    }

    std::vector<Curve> curves;
    std::vector<Marker> markers;
};

// The textbook evaluation, sharing nothing with the calculator but the
// coefficients.
double ReferenceDb(const BiquadCoefficients& k, double frequency)
{
    // Angle per sample at a 48 kHz sampling rate: 24000 Hz, the Nyquist frequency, becomes pi.
    const double w = kPi * frequency / 24000.0;
    const std::complex<double> z1 = std::exp(std::complex<double>(0.0, -w));
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> n = k.b0 + k.b1 * z1 + k.b2 * z2;
    // The coefficients are normalised so that the leading denominator term is 1, which is why no
    // a0 appears.
    const std::complex<double> a = 1.0 + k.a1 * z1 + k.a2 * z2;
    return 20.0 * std::log10(std::abs(n) / std::abs(a));
}

double ReferenceGridFrequency(int i)
{
    // Point 0 is 1 Hz and point 4096 would be 24000 Hz, one past the end of the grid. Written out
    // here so that an error in GridFrequency cannot hide in the expected values.
    return std::pow(24000.0, i / 4096.0);
}

// dB of a slot's own section at any frequency, from its stored fields.
double SlotDbAt(const ResponseSlot& s, double frequency)
{
    return ReferenceDb(SectionCoefficients(s.kind, s.gain, s.frequency, s.q, s.b, s.c), frequency);
}

bool AllZero(const std::array<double, kGridPoints>& r)
{
    // Exact comparison is intended: a slot without effect must hold true zeros, not merely small
    // values.
    return std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; });
}

int Argmax(const std::array<double, kGridPoints>& r)
{
    return static_cast<int>(std::max_element(r.begin(), r.end()) - r.begin());
}

// The chain's marker and last section sit five slots further on, at slot 14 for the low cut and 20
// for the high cut.
int FirstSlot(CutSide side)
{
    return side == CutSide::LowCut ? kLowCutFirstSlot : kHighCutFirstSlot;
}

} // namespace

TEST(Plot, GridRunsFromOneHertzToJustBelowNyquist)
{
    EXPECT_DOUBLE_EQ(GridFrequency(0), 1.0);
    // Neighbouring points are about 0.25 percent apart, so the last one stops 59 Hz short of
    // 24000.
    EXPECT_NEAR(GridFrequency(4095), 23941.0, 1.0);
    EXPECT_NEAR(GridFrequency(2805), 999.15, 0.01);
    EXPECT_NEAR(GridOmega(4095), kPi * 23941.0 / 24000.0, 1e-4);
}

TEST(Plot, NewPlotDrawsFlatTotalAndIgnoresSpareSlot)
{
    RecordingCanvas canvas;
    Plot plot(&canvas);
    // The spare slot is never part of the total, whatever lands in it.
    plot.SetSlot(kSpareSlot, 12.0, 1000.0, 1.0, SectionKind::Peak);
    plot.DrawTotal(3);
    ASSERT_EQ(canvas.curves.size(), 1u);
    const Curve& c = canvas.curves[0];
    // The canvas receives the total's own slot number, not the 3 passed to DrawTotal.
    EXPECT_EQ(c.plotIndex, kTotalSlot);
    EXPECT_EQ(c.colour, (Rgb { 0, 255, 255 }));
    EXPECT_EQ(c.style, PlotStyle::Line);
    ASSERT_EQ(c.y.size(), static_cast<std::size_t>(kGridPoints));
    EXPECT_TRUE(std::all_of(c.y.begin(), c.y.end(), [](double v) { return v == 0.0; }));
}

// A drag changes one slot many times, then another; the kept sum of the other
// slots must follow every change, whichever slot and in whatever order.
TEST(Plot, TotalFollowsADragOfOneSlotAndThenOfAnother)
{
    Plot plot;
    plot.SetSlot(0, 6.0, 200.0, 2.0, SectionKind::Peak);
    plot.SetSlot(3, -3.0, 900.0, 1.4, SectionKind::Peak);
    plot.SetCutFilter(CutSide::LowCut, 8, 80.0);
    plot.SumSlots();
    // Rebuilds the sum from the slots at every 61st point and compares it with what SumSlots last
    // wrote, so SumSlots has to be called first.
    const auto expectSum = [&plot](const char* when) {
        for (int i = 0; i < kGridPoints; i += 61) {
            double sum = 0.0;
            for (int s = 0; s <= 20; ++s)
                sum += plot.Slot(s).response[i];
            // The tolerance leaves room for rounding, since a kept partial sum adds the slots in a
            // different order from this loop.
            ASSERT_NEAR(plot.Total()[i], sum, 1e-9) << when << " at " << i;
        }
    };
    // The gain climbs from -3 to 6.8 dB, passing 0 near step 15, while the frequency moves from
    // 900 to 1390 Hz. Summing after each step makes any error in the kept sum pile up.
    for (int step = 0; step < 50; ++step) {
        plot.SetSlot(3, -3.0 + 0.2 * step, 900.0 + 10.0 * step, 1.4, SectionKind::Peak);
        plot.SumSlots();
    }
    expectSum("after dragging slot 3");
    // With no slot changed, a second call must neither add a slot twice nor drop one.
    plot.SumSlots(); // nothing changed in between
    expectSum("summed again");
    plot.SetSlot(0, -2.0, 250.0, 2.0, SectionKind::Peak);
    plot.SumSlots();
    expectSum("after slot 0 moved");
    // Two slots change before the next sum, so a partial sum that leaves out just one of them
    // would still contain the other's old curve.
    plot.SetSlot(3, 1.0, 700.0, 1.4, SectionKind::Peak);
    plot.SetSlot(0, 4.0, 210.0, 2.0, SectionKind::Peak);
    plot.SumSlots();
    expectSum("after two slots between sums");
    plot.SetSlot(3, 2.0, 650.0, 1.4, SectionKind::Peak);
    plot.SetSlot(0, 5.0, 220.0, 2.0, SectionKind::Peak);
    plot.SumSlots();
    expectSum("after the same two again");
    // A single call here rewrites a whole chain: type 8 used two sections and type 3 uses one, so
    // the slot given up must leave the total as well.
    plot.SetCutFilter(CutSide::LowCut, 3, 120.0);
    plot.SumSlots();
    expectSum("after the cut changed");
}

TEST(Plot, TotalIsPointwiseSumOfSlotsZeroToTwenty)
{
    Plot plot;
    // The bands use the first and last band slots, and each cut places two sections in its chain,
    // so six slots contribute to the sum.
    plot.SetSlot(0, 6.0, 200.0, 2.0, SectionKind::Peak);
    plot.SetSlot(8, -4.0, 5000.0, 0.0, SectionKind::HighShelf);
    plot.SetCutFilter(CutSide::LowCut, 8, 80.0);
    plot.SetCutFilter(CutSide::HighCut, 9, 12000.0);
    plot.SumSlots();
    for (int i = 0; i < kGridPoints; i += 97) {
        double sum = 0.0;
        for (int s = 0; s <= 20; ++s)
            sum += plot.Slot(s).response[i];
        EXPECT_NEAR(plot.Total()[i], sum, 1e-12) << i;
    }
}

// Arguments for one section, in the order SectionCoefficients takes them. The prototype terms b
// and c are set for the pass kinds alone, and c is non-zero only for the Pair kinds.
struct SectionCase {
    SectionKind kind;
    double gain;
    double frequency;
    double q;
    float b;
    float c;
};

// Every kind and both gain signs, at corners from deep bass to near Nyquist.
const SectionCase kSections[] = {
    { SectionKind::Peak, 12.0, 1000.0, 1.26, 0, 0 },
    { SectionKind::Peak, -9.5, 40.0, 0.4, 0, 0 },
    { SectionKind::Peak, 3.0, 19000.0, 128.0, 0, 0 },
    { SectionKind::LowShelf, 6.0, 120.0, 1.0, 0, 0 },
    { SectionKind::LowShelf, -12.0, 2500.0, 1.0, 0, 0 },
    { SectionKind::HighShelf, 7.5, 8000.0, 1.0, 0, 0 },
    { SectionKind::HighShelf, -6.0, 300.0, 1.0, 0, 0 },
    { SectionKind::LowCut, 5.0, 60.0, 3.0, 0, 0 },
    { SectionKind::HighCut, -5.0, 15000.0, 3.0, 0, 0 },
    { SectionKind::LowPass1, 0.0, 20158.7, 0.05, 0.756f, 0 },
    { SectionKind::LowPass2, 0.0, 500.0, 0.05, 0.7654f, 0 },
    { SectionKind::LowPass2Pair, 0.0, 3000.0, 0.05, 1.3397f, 0.4889f },
    { SectionKind::HighPass1, 0.0, 19.686, 0.05, 1.0f, 0 },
    { SectionKind::HighPass2, 0.0, 250.0, 0.05, 1.8478f, 0 },
    { SectionKind::HighPass2Pair, 0.0, 19.686, 0.05, 0.9996f, 0.4772f },
};

TEST(Plot, CachedResponseMatchesDirectEvaluationEverywhere)
{
    Plot plot;
    for (const SectionCase& s : kSections) {
        // Each case goes into the same slot, so anything left from the previous kind would show up
        // as an error.
        plot.SetSlot(3, s.gain, s.frequency, s.q, s.kind, s.b, s.c);
        const BiquadCoefficients k
            = SectionCoefficients(s.kind, s.gain, s.frequency, s.q, s.b, s.c);
        double worst = 0.0;
        for (int i = 0; i < kGridPoints; ++i) {
            const double want = ReferenceDb(k, ReferenceGridFrequency(i));
            // Must come before the maximum: std::max(worst, NaN) returns worst, so a NaN would
            // otherwise slip through the error check.
            ASSERT_TRUE(std::isfinite(plot.Slot(3).response[i]));
            worst = std::max(worst, std::fabs(plot.Slot(3).response[i] - want));
            // The single-frequency function is held to the same reference, so the stored grid
            // curve and a direct query cannot drift apart.
            worst = std::max(worst, std::fabs(SectionResponseDb(k, GridOmega(i)) - want));
        }
        EXPECT_LT(worst, 1e-6) << "kind " << static_cast<int>(s.kind) << " f " << s.frequency;
    }
}

// Both ways of the fast logarithm against the same sections in long double:
// far tighter than any plot can show, and the same both ways round.
TEST(Plot, GridResponseAgreesWithAnExactEvaluationOfTheSameSection)
{
    // The sharpest bands lose the most to the expanded quadratics.
    std::vector<SectionCase> cases(std::begin(kSections), std::end(kSections));
    cases.push_back({ SectionKind::Peak, 0.5, 1000.0, 128.0, 0, 0 });
    cases.push_back({ SectionKind::Peak, -0.5, 19.686, 128.0, 0, 0 });
    cases.push_back({ SectionKind::Peak, -12.0, 20158.7, 128.0, 0, 0 });
    // Both functions share one signature and run through the same loop. Naming the portable one
    // keeps it tested on machines where GridResponseDb takes the faster way.
    const struct {
        const char* name;
        void (*response)(const BiquadCoefficients&, double*);
    } ways[] = { { "this CPU's", GridResponseDb }, { "portable", PortableGridResponseDb } };
    double out[kGridPoints];
    for (const auto& way : ways) {
        for (const SectionCase& s : cases) {
            const BiquadCoefficients k
                = SectionCoefficients(s.kind, s.gain, s.frequency, s.q, s.b, s.c);
            way.response(k, out);
            long double worst = 0.0L;
            for (int i = 0; i < kGridPoints; ++i) {
                // The angle is the one from the grid itself, so the difference measured below is
                // that of the evaluation and not of the frequency.
                const long double w = GridOmega(i);
                const long double c1 = std::cos(w), s1 = std::sin(w);
                const long double c2 = std::cos(2 * w), s2 = std::sin(2 * w);
                // Real and imaginary parts of numerator and denominator. The imaginary parts have
                // their sign flipped compared with exp(-jw), which drops out when they are
                // squared.
                const long double nr = k.b0 + k.b1 * c1 + k.b2 * c2, ni = k.b1 * s1 + k.b2 * s2;
                const long double ar = 1 + k.a1 * c1 + k.a2 * c2, ai = k.a1 * s1 + k.a2 * s2;
                // Ten times the logarithm of a power ratio equals twenty times that of the
                // magnitude ratio, so no square root is needed.
                const long double want = 10 * std::log10((nr * nr + ni * ni) / (ar * ar + ai * ai));
                worst = std::max(worst, std::fabs(want - out[i]));
            }
            EXPECT_LT(worst, 1e-9L) << way.name << " kind " << static_cast<int>(s.kind) << " f "
                                    << s.frequency << " q " << s.q;
        }
    }
}

// Every band and cut section the editor sets goes the table's way on a CPU
// without AVX2; only sections with a zero or pole near the grid do not.
TEST(Plot, PortableWayTakesItsTableForEverySectionTheEditorSets)
{
    for (const SectionCase& s : kSections)
        EXPECT_TRUE(
            PortableTableTakes(SectionCoefficients(s.kind, s.gain, s.frequency, s.q, s.b, s.c)))
            << "kind " << static_cast<int>(s.kind) << " f " << s.frequency;
    // Combines the extremes of the band settings: largest and smallest gain steps of both signs,
    // lowest and highest Q, and the ends and centre of the frequency scale.
    for (SectionKind kind : { SectionKind::Peak, SectionKind::LowShelf, SectionKind::HighShelf })
        for (double gain : { -12.0, -0.5, 0.5, 12.0 })
            for (double q : { 0.4, 128.0 })
                for (double f : { 19.686, 1000.0, 20158.7 })
                    EXPECT_TRUE(PortableTableTakes(SectionCoefficients(kind, gain, f, q, 0, 0)))
                        << "kind " << static_cast<int>(kind) << " gain " << gain << " q " << q
                        << " f " << f;
    // A numerator of zero vanishes at each grid point, the plainest case the table has to decline.
    EXPECT_FALSE(PortableTableTakes(BiquadCoefficients { 0.0, 0.0, 0.0, 0.0, 0.0 }));
}

// A section that is silent everywhere cannot take the fast logarithm: it
// must come out as minus infinity, not as numbers made from its bits.
TEST(Plot, SilentSectionIsMinusInfinityEverywhere)
{
    for (auto response : { GridResponseDb, PortableGridResponseDb }) {
        double out[kGridPoints];
        // The numerator is 0 and the denominator 1, so the ratio is 0 at each point and its
        // logarithm minus infinity.
        response(BiquadCoefficients { 0.0, 0.0, 0.0, 0.0, 0.0 }, out);
        EXPECT_TRUE(
            std::all_of(out, out + kGridPoints, [](double v) { return std::isinf(v) && v < 0; }));
    }
}

TEST(Plot, PeakOfTwelveDbPeaksAtGridPoint2805)
{
    Plot plot;
    plot.SetSlot(0, 12.0, 1000.0, 1.26, SectionKind::Peak);
    const auto& r = plot.Slot(0).response;
    // 1000 Hz lies at grid position 2805.34, so the nearest point is 2805 at 999.15 Hz. It misses
    // the exact centre slightly, hence the small tolerance on the 12 dB.
    EXPECT_EQ(Argmax(r), 2805);
    EXPECT_NEAR(r[2805], 12.0, 0.005);
}

// A boost and a cut with the same settings must cancel at each point, so that stacking the two
// bands leaves the total flat.
TEST(Plot, CutOfSixDbMirrorsBoostOfSixDb)
{
    for (SectionKind kind : { SectionKind::Peak, SectionKind::LowShelf, SectionKind::HighShelf }) {
        Plot plot;
        plot.SetSlot(0, 6.0, 1000.0, 1.26, kind);
        plot.SetSlot(1, -6.0, 1000.0, 1.26, kind);
        for (int i = 0; i < kGridPoints; ++i)
            ASSERT_NEAR(plot.Slot(1).response[i], -plot.Slot(0).response[i], 1e-9)
                << "kind " << static_cast<int>(kind) << " point " << i;
    }
}

TEST(Plot, ShelvesReachTheirGainAtTheFarEnd)
{
    struct Case {
        SectionKind kind;
        double gain;
        double at;
    };
    // A low shelf is measured far below its 1 kHz corner and a high shelf far above it, where each
    // has levelled out at its full gain.
    const Case cases[] = {
        { SectionKind::LowShelf, 6.0, 20.0 },
        { SectionKind::LowShelf, -6.0, 20.0 },
        { SectionKind::HighShelf, 6.0, 20000.0 },
        { SectionKind::HighShelf, -6.0, 20000.0 },
    };
    Plot plot;
    for (const Case& c : cases) {
        plot.SetSlot(2, c.gain, 1000.0, 0.4, c.kind);
        // Evaluated from the slot's stored fields, because 20 Hz and 20 kHz need not fall on grid
        // points.
        EXPECT_NEAR(SlotDbAt(plot.Slot(2), c.at), c.gain, 0.005) << c.gain;
        // Q is not a shelf parameter.
        plot.SetSlot(4, c.gain, 1000.0, 20.0, c.kind);
        // The arrays must be identical, so a Q of 0.4 against 20 may not even alter the rounding.
        EXPECT_EQ(plot.Slot(2).response, plot.Slot(4).response);
    }
}

TEST(Plot, ZeroGainBandsAndUnknownKindsAreFlat)
{
    Plot plot;
    for (SectionKind kind : { SectionKind::Peak, SectionKind::LowShelf, SectionKind::HighShelf })
        plot.SetSlot(0, 0.0, 700.0, 2.0, kind);
    EXPECT_TRUE(AllZero(plot.Slot(0).response));
    // These codes select no section, so the requested 12 dB must leave the slot at exactly 0.
    for (int code : { 0, 6, 9, 17, -3 }) {
        plot.SetSlot(1, 12.0, 700.0, 2.0, static_cast<SectionKind>(code));
        EXPECT_TRUE(AllZero(plot.Slot(1).response)) << code;
    }
}

TEST(Plot, DegenerateSectionsStayFiniteInsteadOfPoisoningTheTotal)
{
    // Zero prototype terms (slots start with b = c = 0) or a zero Q would
    // divide by zero.
    Plot plot;
    plot.SetSlot(0, 6.0, 1000.0, 0.0, SectionKind::Peak);
    plot.SetSlot(1, 0.0, 1000.0, 1.0, SectionKind::LowPass1);
    plot.SetSlot(2, 0.0, 1000.0, 1.0, SectionKind::LowPass2Pair);
    // One non-finite value in a slot would spoil that point of the total, so checking the sum
    // covers all three slots.
    plot.SumSlots();
    EXPECT_TRUE(std::all_of(
        plot.Total().begin(), plot.Total().end(), [](double v) { return std::isfinite(v); }));
}

TEST(Plot, ShortSetSlotKeepsPrototypeTerms)
{
    Plot plot;
    plot.SetSlot(5, 0.0, 400.0, 0.05, SectionKind::HighPass2Pair, 1.3617f, 0.618f);
    // The five-argument form keeps b and c from the earlier call, so the corner moves from 400 to
    // 800 Hz with the filter's shape unchanged. The level of -3.01 dB at 800 Hz depends on both
    // terms being kept.
    plot.SetSlot(5, 0.0, 800.0, 0.05, SectionKind::HighPass2Pair);
    EXPECT_EQ(plot.Slot(5).b, 1.3617f);
    EXPECT_EQ(plot.Slot(5).c, 0.618f);
    EXPECT_NEAR(SlotDbAt(plot.Slot(5), 800.0), -3.01, 0.005);
}

TEST(Plot, OutOfRangeSlotsAreIgnored)
{
    RecordingCanvas canvas;
    Plot plot(&canvas);
    // The total has a slot number too, but it is a result and cannot be set like a band.
    plot.SetSlot(kTotalSlot, 12.0, 1000.0, 1.0, SectionKind::Peak);
    plot.SetSlot(-1, 12.0, 1000.0, 1.0, SectionKind::Peak);
    plot.SetSlot(99, 12.0, 1000.0, 1.0, SectionKind::Peak);
    plot.DrawSlotMarker(kTotalSlot, 0.0, MarkerShape::Square);
    plot.DrawSlotMarker(-1, 0.0, MarkerShape::Square);
    plot.DrawTotal(0);
    EXPECT_TRUE(canvas.markers.empty());
    EXPECT_TRUE(AllZero(plot.Total()));
    // Setting or marking a bad slot is quietly ignored, whereas reading one throws, starting with
    // the first number past the end.
    EXPECT_THROW(plot.Slot(kSlotCount), std::out_of_range);
}

TEST(Plot, MarkerSitsAtLogFrequencyInSlotColour)
{
    RecordingCanvas canvas;
    Plot plot(&canvas);
    const Rgb colours[] = { { 255, 0, 0 }, { 255, 255, 0 }, { 255, 0, 255 }, { 0, 255, 255 },
        { 0, 255, 0 }, { 0, 0, 255 }, { 166, 202, 240 }, { 128, 0, 128 }, { 0, 128, 128 } };
    for (int slot = 0; slot < kBandSlots; ++slot) {
        // The slot is set before its marker is drawn because the marker takes its frequency from
        // the slot; the caller supplies just the height and shape.
        plot.SetSlot(slot, -3.5, 1000.0, 1.0, SectionKind::Peak);
        plot.DrawSlotMarker(slot, -3.5, MarkerShape::Square);
        ASSERT_EQ(canvas.markers.size(), static_cast<std::size_t>(slot + 1));
        const Marker& m = canvas.markers.back();
        EXPECT_EQ(m.block, slot);
        EXPECT_EQ(m.colour, colours[slot]) << slot;
        EXPECT_EQ(m.shape, MarkerShape::Square);
        EXPECT_FALSE(m.hidden);
        EXPECT_EQ(m.y, -3.5);
        // log10(1000) / log10(24000) * 4096 = 2805.34. The position stays fractional and is not
        // rounded to a grid point.
        EXPECT_NEAR(m.x, 3.0 / std::log10(24000.0) * 4096.0, 1e-9);
    }
    // Slots above the bands have colours as well; slot 20, the high cut's marker, has the same
    // blue as band slot 5.
    EXPECT_EQ(Plot::MarkerColour(9), (Rgb { 128, 0, 0 }));
    EXPECT_EQ(Plot::MarkerColour(14), (Rgb { 255, 251, 240 }));
    EXPECT_EQ(Plot::MarkerColour(20), (Rgb { 0, 0, 255 }));
}

TEST(Plot, WithoutCanvasItOnlyComputes)
{
    Plot plot;
    plot.SetCutFilter(CutSide::LowCut, 3, 100.0);
    plot.DrawSlotMarker(0, 0.0, MarkerShape::Square);
    // DrawTotal still adds up the slots without a canvas, so the total can be read afterwards. At
    // 1 Hz, two decades below the corner, a 12 dB per octave cut is near -80 dB.
    plot.DrawTotal(0);
    EXPECT_LT(plot.Total()[0], -70.0);
}

// Expected shape of one cut type: its level at the corner and its order. One filter of -3.01 dB is
// at half power there; the Linkwitz-Riley types chain two equal ones, which doubles the figure to
// -6.02.
struct CutCase {
    int type;
    double cornerDb;
    int order;
};

// BYPASS, the Butterworth and Bessel types, then the Linkwitz-Riley types.
const CutCase kCutCases[] = {
    { 0, 0.0, 0 },
    { 1, -3.01, 1 },
    { 2, -3.01, 1 },
    { 3, -3.01, 2 },
    { 4, -3.01, 2 },
    { 5, -6.02, 2 },
    { 6, -3.01, 3 },
    { 7, -3.01, 3 },
    { 8, -3.01, 4 },
    { 9, -3.01, 4 },
    { 10, -6.02, 4 },
};

TEST(Plot, CutFiltersAtTheirCornerAndInTheStopBand)
{
    // A corner on a grid point, so the total is read exactly there.
    constexpr int kCorner = 2048;
    constexpr double kStepsPerOctave = 282.3; // grid steps per doubling
    // The middle of the grid is the square root of 24000, about 155 Hz, which leaves room for five
    // octaves on either side.
    const double corner = GridFrequency(kCorner);
    for (CutSide side : { CutSide::LowCut, CutSide::HighCut }) {
        // Four and five octaves into the stop band, where each order adds
        // about 6 dB per octave (a little more near Nyquist, from the warping).
        const int dir = side == CutSide::LowCut ? -1 : 1;
        // Point 919 for the low cut and 3177 for the high cut; a further octave out is still on
        // the grid.
        const int four = kCorner + dir * static_cast<int>(std::lround(4 * kStepsPerOctave));
        const int five = kCorner + dir * static_cast<int>(std::lround(5 * kStepsPerOctave));
        for (const CutCase& c : kCutCases) {
            RecordingCanvas canvas;
            Plot plot(&canvas);
            plot.SetCutFilter(side, c.type, corner);
            EXPECT_TRUE(canvas.curves.empty()) << "the caller draws the total";
            plot.DrawTotal(4);
            EXPECT_NEAR(plot.Total()[kCorner], c.cornerDb, 0.005) << "type " << c.type;
            // The two points are one octave apart, so their difference is the slope: order 4
            // should give about 24 dB, and BYPASS gives 0.
            EXPECT_NEAR(plot.Total()[four] - plot.Total()[five], 6.02 * c.order, 1.5)
                << "type " << c.type;

            // The single marker comes from SetCutFilter, which draws it at once although it leaves
            // the total to the caller.
            ASSERT_EQ(canvas.markers.size(), 1u);
            const Marker& m = canvas.markers[0];
            EXPECT_EQ(m.block, FirstSlot(side) + 5);
            EXPECT_EQ(m.y, 0.0);
            EXPECT_EQ(m.shape, MarkerShape::Circle);
            EXPECT_NEAR(m.x, kCorner, 1e-6);
            EXPECT_EQ(
                m.colour, side == CutSide::LowCut ? (Rgb { 255, 251, 240 }) : (Rgb { 0, 0, 255 }));
        }
    }
}

TEST(Plot, ButterworthTwelveLowCutSlope)
{
    Plot plot;
    plot.SetCutFilter(CutSide::LowCut, 3, 100.0);
    const ResponseSlot& s = plot.Slot(14);
    // A second-order Butterworth filter loses 10 * log10(1 + r^4) dB at r times below its corner:
    // r = 2 gives 12.3 and r = 4 gives 24.1.
    EXPECT_NEAR(SlotDbAt(s, 50.0), -12.3, 0.05);
    EXPECT_NEAR(SlotDbAt(s, 25.0), -24.1, 0.05);
}

// One expected section. The low and high cut differ in kind alone and share the terms b and c, so
// one table serves both sides.
struct Section {
    int offset; // from the chain's first slot
    SectionKind lowKind;
    SectionKind highKind;
    float b;
    float c;
};

// The sections that should be live for a type. Offset 5 appears in each entry, and types with two
// sections add offset 0 or 1. BYPASS lists it too, as a flat section that still stores the corner
// frequency.
struct LayoutCase {
    int type;
    std::vector<Section> live;
};

// Where each type's sections end up; every other slot of the chain adds 0.
const LayoutCase kLayouts[] = {
    { 0, { { 5, SectionKind::Flat, SectionKind::Flat, 0, 0 } } },
    { 1, { { 5, SectionKind::HighPass1, SectionKind::LowPass1, 1.0f, 0 } } },
    { 2, { { 5, SectionKind::HighPass1, SectionKind::LowPass1, 1.0f, 0 } } },
    { 3, { { 5, SectionKind::HighPass2, SectionKind::LowPass2, 1.4142f, 0 } } },
    { 4, { { 5, SectionKind::HighPass2Pair, SectionKind::LowPass2Pair, 1.3617f, 0.618f } } },
    { 5,
        { { 0, SectionKind::HighPass1, SectionKind::LowPass1, 1.0f, 0 },
            { 5, SectionKind::HighPass1, SectionKind::LowPass1, 1.0f, 0 } } },
    { 6,
        { { 0, SectionKind::HighPass1, SectionKind::LowPass1, 1.0f, 0 },
            { 5, SectionKind::HighPass2, SectionKind::LowPass2, 1.0f, 0 } } },
    { 7,
        { { 0, SectionKind::HighPass1, SectionKind::LowPass1, 0.756f, 0 },
            { 5, SectionKind::HighPass2Pair, SectionKind::LowPass2Pair, 0.9996f, 0.4772f } } },
    { 8,
        { { 1, SectionKind::HighPass2, SectionKind::LowPass2, 0.7654f, 0 },
            { 5, SectionKind::HighPass2, SectionKind::LowPass2, 1.8478f, 0 } } },
    { 9,
        { { 1, SectionKind::HighPass2Pair, SectionKind::LowPass2Pair, 1.3397f, 0.4889f },
            { 5, SectionKind::HighPass2Pair, SectionKind::LowPass2Pair, 0.7743f, 0.389f } } },
    { 10,
        { { 0, SectionKind::HighPass2, SectionKind::LowPass2, 1.4142f, 0 },
            { 5, SectionKind::HighPass2, SectionKind::LowPass2, 1.4142f, 0 } } },
};

TEST(Plot, CutFilterSlotLayout)
{
    for (CutSide side : { CutSide::LowCut, CutSide::HighCut }) {
        const int first = FirstSlot(side);
        for (const LayoutCase& c : kLayouts) {
            Plot plot;
            // Start from the widest layout so leftovers would show.
            plot.SetCutFilter(side, 9, 5000.0);
            plot.SetCutFilter(side, c.type, 440.0);
            std::vector<bool> live(kCutChainSlots, false);
            for (const Section& s : c.live) {
                const ResponseSlot& slot = plot.Slot(first + s.offset);
                // Slots not marked here are checked further down, so a section placed at an
                // unexpected offset is caught.
                live[s.offset] = true;
                EXPECT_EQ(slot.kind, side == CutSide::LowCut ? s.lowKind : s.highKind)
                    << "type " << c.type << " offset " << s.offset;
                EXPECT_EQ(slot.b, s.b);
                EXPECT_EQ(slot.c, s.c);
                EXPECT_EQ(slot.frequency, 440.0);
                // BYPASS keeps its frequency but has no filter to evaluate, so the curve
                // comparison is left out for it.
                if (slot.kind != SectionKind::Flat) {
                    // Spot check near 138 Hz that the stored curve belongs to the new settings and
                    // not to the earlier 5000 Hz call.
                    EXPECT_NEAR(slot.response[2000], SlotDbAt(slot, GridFrequency(2000)), 1e-6);
                }
            }
            // For the unused slots only the curve matters; their kind and frequency are left open.
            for (int offset = 0; offset < kCutChainSlots; ++offset) {
                if (!live[offset]) {
                    EXPECT_TRUE(AllZero(plot.Slot(first + offset).response))
                        << "type " << c.type << " offset " << offset;
                }
            }
        }
    }
}

TEST(Plot, CutTypeChangeLeavesNoStaleSection)
{
    // The reference plot has known nothing but type 1, so any trace of type 8 in the other plot
    // shows as a difference.
    Plot fresh;
    fresh.SetCutFilter(CutSide::LowCut, 1, 150.0);
    fresh.SumSlots();

    Plot plot;
    plot.SetCutFilter(CutSide::LowCut, 8, 150.0);
    plot.SetCutFilter(CutSide::LowCut, 1, 150.0);
    plot.SumSlots();
    for (int slot = kLowCutFirstSlot; slot < kLowCutFirstSlot + 5; ++slot)
        EXPECT_TRUE(AllZero(plot.Slot(slot).response)) << slot;
    // Exact equality: the result may not depend on the path taken to reach the setting.
    EXPECT_EQ(plot.Total(), fresh.Total());
}

TEST(Plot, BesselAndButterworthSixDbAreTheSameCurve)
{
    Plot bessel;
    Plot butterworth;
    bessel.SetCutFilter(CutSide::HighCut, 2, 3000.0);
    butterworth.SetCutFilter(CutSide::HighCut, 1, 3000.0);
    bessel.SumSlots();
    butterworth.SumSlots();
    // A first-order filter has a single possible shape, so both types use one section with b = 1
    // and the totals must match bit for bit.
    EXPECT_EQ(bessel.Total(), butterworth.Total());
}

TEST(Plot, DamagedCutTypeIsLaidOutAsBypass)
{
    // -1 and 11 lie just outside the valid types 0 to 10.
    for (int type : { -1, 11, 255 }) {
        RecordingCanvas canvas;
        Plot plot(&canvas);
        // Starts from a type with two live sections, so a call that simply returned on a bad type
        // would leave their curves and the 200 Hz behind.
        plot.SetCutFilter(CutSide::LowCut, 10, 200.0);
        plot.SetCutFilter(CutSide::LowCut, type, 300.0);
        plot.SumSlots();
        EXPECT_TRUE(AllZero(plot.Total())) << type;
        EXPECT_EQ(plot.Slot(14).kind, SectionKind::Flat);
        EXPECT_EQ(plot.Slot(14).frequency, 300.0);
        // One marker for each SetCutFilter call: the bad type still gets its marker, at 0 dB like
        // BYPASS.
        ASSERT_EQ(canvas.markers.size(), 2u);
        EXPECT_EQ(canvas.markers[1].y, 0.0);
    }
}

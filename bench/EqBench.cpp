// Response calculator against the same maths evaluated point by point with no
// tables: one slot update, one cut filter change, one whole page rebuild; the
// slot update also against the plain scalar loop of one sin, one cos and one
// log10 a point. A summary after the runs gives the speed-ups and the page
// rebuild time. bench_eq_portable is the same with the slot kernel built for
// the default x86-64 only, as on a CPU without AVX2.

#include "eq/ChannelCurves.h"
#include "eq/FreqScale.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Response = std::array<double, kGridPoints>;

// The plot control keeps its own copy of every curve it is given.
class CopyingCanvas : public PlotCanvas {
public:
    void DrawCurve(const double* y, int count, int, Rgb, PlotStyle) override
    {
        curve.assign(y, y + count);
    }
    void DrawMarker(double y, double x, Rgb, int, bool, MarkerShape) override
    {
        lastMarker = x + y;
    }
    std::vector<double> curve;
    double lastMarker = 0.0;
};

// Baseline: per point one power for the grid frequency, then the complex
// formula with its own cosines, sines, square roots and logarithm.
void NaiveResponse(const BiquadCoefficients& k, Response& out)
{
    const double logNyquist = std::log10(kNyquist);
    for (int i = 0; i < kGridPoints; ++i) {
        const double f = std::pow(10.0, logNyquist * i / kGridPoints);
        out[static_cast<std::size_t>(i)] = SectionResponseDb(k, kPi * f / kNyquist);
    }
}

// The strongest plain loop: per point one sine and one cosine of the grid
// angle (the double angle follows from them) and one log10 of the squared
// magnitude ratio. The angles are the fixed grid, worked out once.
const std::vector<double>& GridAngles()
{
    static const std::vector<double> angles = [] {
        std::vector<double> w(kGridPoints);
        for (int i = 0; i < kGridPoints; ++i)
            w[static_cast<std::size_t>(i)] = GridOmega(i);
        return w;
    }();
    return angles;
}

void ScalarResponse(const BiquadCoefficients& k, Response& out)
{
    const std::vector<double>& angles = GridAngles();
    for (int i = 0; i < kGridPoints; ++i) {
        const double w = angles[static_cast<std::size_t>(i)];
        const double s1 = std::sin(w);
        const double c1 = std::cos(w);
        const double c2 = c1 * c1 - s1 * s1;
        const double s2 = 2.0 * s1 * c1;
        const double nr = k.b0 + k.b1 * c1 + k.b2 * c2;
        const double ni = k.b1 * s1 + k.b2 * s2;
        const double ar = 1.0 + k.a1 * c1 + k.a2 * c2;
        const double ai = k.a1 * s1 + k.a2 * s2;
        out[static_cast<std::size_t>(i)]
            = 10.0 * std::log10((nr * nr + ni * ni) / (ar * ar + ai * ai));
    }
}

struct NaiveSlot {
    SectionKind kind = SectionKind::Flat;
    double gain = 0.0;
    double frequency = 1000.0;
    double q = 0.05;
    float b = 0.0f;
    float c = 0.0f;
    Response response {};

    void Set(SectionKind k, double g, double f, double qq, float bb, float cc)
    {
        kind = k;
        gain = g;
        frequency = f;
        q = qq;
        b = bb;
        c = cc;
        NaiveResponse(SectionCoefficients(kind, gain, frequency, q, b, c), response);
    }
};

struct NaivePlot {
    std::vector<NaiveSlot> responseSlots = std::vector<NaiveSlot>(kSlotCount);
    CopyingCanvas canvas;

    // Bessel -24 low cut, the layout of the heaviest type spelt out.
    void BesselLowCut(double f)
    {
        for (int s = 9; s < 14; ++s)
            responseSlots[s].Set(SectionKind::Flat, 0, 1000.0, 0.05, 0, 0);
        responseSlots[10].Set(SectionKind::HighPass2Pair, 0, f, 0.05, 1.3397f, 0.4889f);
        responseSlots[11].Set(SectionKind::HighPass2Pair, 0, f, 0.05, 0.7743f, 0.389f);
        responseSlots[14] = responseSlots[11];
        responseSlots[11].response.fill(0.0);
    }

    void DrawTotal()
    {
        Response& total = responseSlots[kTotalSlot].response;
        total.fill(0.0);
        for (int s = 0; s < kSummedSlots; ++s)
            for (int i = 0; i < kGridPoints; ++i)
                total[i] += responseSlots[s].response[i];
        canvas.DrawCurve(total.data(), kGridPoints, kTotalSlot, {}, PlotStyle::Line);
    }
};

// The microphone page's nine bands with some boosts and cuts.
const std::vector<PeqBandRaw> kMicBands = {
    { 30, 48, 22, 0 },
    { 18, 80, 22, 1 },
    { 28, 110, 22, 0 },
    { 24, 130, 22, 0 },
    { 34, 160, 40, 0 },
    { 12, 188, 22, 3 },
    { 26, 213, 10, 0 },
    { 40, 250, 22, 2 },
    { 20, 278, 22, 4 },
};
const CutFilterRaw kMicLowCut { 9, 31 };

void PointCounter(benchmark::State& state, int pointsPerIteration)
{
    state.counters["per_point"] = benchmark::Counter(pointsPerIteration,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A drag: the frequency moves one scale step per mouse move.
double DragFrequency(int step)
{
    return IndexToFreq(100 + step % 150);
}

void BM_SlotUpdate(benchmark::State& state)
{
    Plot plot;
    int step = 0;
    for (auto _ : state) {
        plot.SetSlot(4, 6.0, DragFrequency(step++), 1.26, SectionKind::Peak);
        benchmark::DoNotOptimize(plot.Slot(4).response.data());
    }
    PointCounter(state, kGridPoints);
}
BENCHMARK(BM_SlotUpdate);

void BM_SlotUpdateBaseline(benchmark::State& state)
{
    NaiveSlot slot;
    int step = 0;
    for (auto _ : state) {
        slot.Set(SectionKind::Peak, 6.0, DragFrequency(step++), 1.26, 0, 0);
        benchmark::DoNotOptimize(slot.response.data());
    }
    PointCounter(state, kGridPoints);
}
BENCHMARK(BM_SlotUpdateBaseline);

void BM_SlotUpdateScalar(benchmark::State& state)
{
    Response response {};
    int step = 0;
    for (auto _ : state) {
        ScalarResponse(
            SectionCoefficients(SectionKind::Peak, 6.0, DragFrequency(step++), 1.26, 0, 0),
            response);
        benchmark::DoNotOptimize(response.data());
    }
    PointCounter(state, kGridPoints);
}
BENCHMARK(BM_SlotUpdateScalar);

void BM_SetCutFilter(benchmark::State& state)
{
    Plot plot;
    int step = 0;
    for (auto _ : state) {
        plot.SetCutFilter(CutSide::LowCut, 9, DragFrequency(step++));
        benchmark::DoNotOptimize(plot.Slot(14).response.data());
    }
    PointCounter(state, kGridPoints * kCutChainSlots);
}
BENCHMARK(BM_SetCutFilter);

void BM_SetCutFilterBaseline(benchmark::State& state)
{
    NaivePlot plot;
    int step = 0;
    for (auto _ : state) {
        plot.BesselLowCut(DragFrequency(step++));
        benchmark::DoNotOptimize(plot.responseSlots[14].response.data());
    }
    PointCounter(state, kGridPoints * kCutChainSlots);
}
BENCHMARK(BM_SetCutFilterBaseline);

void BM_PageRebuild(benchmark::State& state)
{
    CopyingCanvas canvas;
    Plot plot(&canvas);
    for (auto _ : state) {
        RefreshPeqCurves(plot, 0, kMicBands);
        RefreshLowCut(plot, 0, kMicLowCut);
        benchmark::DoNotOptimize(canvas.curve.data());
    }
    PointCounter(state, kGridPoints * (kBandSlots + kCutChainSlots));
}
BENCHMARK(BM_PageRebuild);

void BM_PageRebuildBaseline(benchmark::State& state)
{
    NaivePlot plot;
    for (auto _ : state) {
        for (int row = 0; row < kBandSlots; ++row) {
            const PeqBandRaw& b = kMicBands[static_cast<std::size_t>(row)];
            plot.responseSlots[row].Set(BandKind(b.type), BandGain(b.gainIndex),
                BandFrequency(b.freqIndex), BandQ(b.qIndex), 0, 0);
        }
        plot.DrawTotal();
        plot.BesselLowCut(IndexToFreq(static_cast<int>(kMicLowCut.freqIndex)));
        plot.DrawTotal();
        benchmark::DoNotOptimize(plot.canvas.curve.data());
    }
    PointCounter(state, kGridPoints * (kBandSlots + kCutChainSlots));
}
BENCHMARK(BM_PageRebuildBaseline);

// Console output as usual, plus the mean time of each benchmark kept by name.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the mean stands for the benchmark.
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if ((single || mean) && !run.error_occurred && run.iterations > 0)
                nanoseconds[run.run_name.function_name]
                    = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> nanoseconds;
};

void PrintSummary(const std::map<std::string, double>& ns)
{
    std::printf("\nsummary\n");
    for (const char* name : { "BM_SlotUpdate", "BM_SetCutFilter", "BM_PageRebuild" }) {
        const auto fast = ns.find(name);
        const auto slow = ns.find(std::string(name) + "Baseline");
        if (fast == ns.end() || slow == ns.end())
            continue;
        std::printf("  %-16s %10.1f us  baseline %10.1f us  speed-up %6.1fx\n", name,
            fast->second / 1e3, slow->second / 1e3, slow->second / fast->second);
    }
    const auto slot = ns.find("BM_SlotUpdate");
    const auto scalar = ns.find("BM_SlotUpdateScalar");
    if (slot != ns.end() && scalar != ns.end()) {
        const double ratio = scalar->second / slot->second;
        std::printf("  slot update %.1f us against the plain scalar loop (one sin, one cos, "
                    "one log10 a point) %.1f us: %.1fx, goal >= 20x: %s\n",
            slot->second / 1e3, scalar->second / 1e3, ratio, ratio >= 20.0 ? "met" : "not met");
    }
    const auto page = ns.find("BM_PageRebuild");
    if (page != ns.end())
        std::printf("  page rebuild goal < 0.5 ms: %.3f ms, %s\n", page->second / 1e6,
            page->second < 0.5e6 ? "met" : "not met");
}

} // namespace

int main(int argc, char** argv)
{
#ifdef TUNSORA_NO_WIDE_CLONES
    std::printf("slot kernel: the default x86-64 build only, no AVX2 clone\n");
#else
    std::printf("slot kernel: the loader's pick of the x86-64-v3 (AVX2) and default clones\n");
#endif
#if defined(__GNUC__) && defined(__x86_64__)
    std::printf("this CPU has AVX2: %s\n", __builtin_cpu_supports("avx2") ? "yes" : "no");
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter.nanoseconds);
    benchmark::Shutdown();
    return 0;
}

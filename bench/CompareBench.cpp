// A compare switch between two working sets that differ in five values, with
// the software processor at the pace of a 9600-baud line: from the switch to
// the last ACK, against the time the five frames and their answers alone take
// on that line. A file equal to the unit is applied by difference as well, and
// must send nothing.

#include "BenchSupport.h"
#include "catalog/Commands.h"
#include "session/DeviceSession.h"
#include "session/SessionView.h"
#include "sim/SimServer.h"
#include "sim/Simulator.h"
#include "unit/LUnitControl.h"
#include "unit/PresetRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace {

using bench::Clock;
using bench::kByteMs;
using bench::Ms;
using bench::RunUntil;

constexpr double kGoalRatio = 1.1;
constexpr int kDiffering = 5;

// Two sets five values apart: a gain, a band, the echo, a delay, a polarity.
std::pair<PresetRecord, PresetRecord> TwoSets()
{
    PresetRecord a = DefaultPreset();
    a.name = MakePresetName("Set A");
    PresetRecord b = a;
    b.inAGain = 60;
    b.inAPeq[3].gain = 36;
    b.echoRepeat = 20;
    b.out2Delay = 480;
    b.polarity5 = 1;
    return { a, b };
}

void BM_CompareSwitchAtWireSpeed(benchmark::State& state)
{
    SimOptions options;
    options.wireSpeed = true;
    SimServer sim(std::move(options));
    bench::CountingView view;
    DeviceSession session(view);
    QString error;
    if (!sim.Start(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    session.SetIdlePollEnabled(false);
    session.ConnectClick({ sim.SlavePath() });
    const auto idle = [&session] {
        return session.PendingFrameCount() == 0
            && session.PendingAfterAck() == DeviceSession::AckNone;
    };
    if (!RunUntil([&] { return view.refreshes >= 1 && idle(); })) {
        state.SkipWithError("no connection");
        return;
    }
    const auto [a, b] = TwoSets();
    LUnitControl& unit = session.Unit();
    unit.ApplyDifference(a);
    double elapsed = 0.0;
    double wire = 0.0;
    int runs = 0;
    for (auto _ : state) {
        // Right after a limiter answer the line is ours for a whole interval.
        const int seen = view.limitAnswers;
        if (!RunUntil([&] { return view.limitAnswers > seen && idle(); })) {
            state.SkipWithError("the link did not settle");
            break;
        }
        Simulator before;
        sim.WithDevice([&before](Simulator& u) { before = u; });
        const std::size_t mark = sim.ReceivedCount();
        const int acks = view.acks;
        const Clock::time_point start = Clock::now();
        const std::size_t sent = unit.ApplyDifference(runs % 2 == 0 ? b : a);
        if (sent != kDiffering || !RunUntil([&] { return view.acks >= acks + kDiffering; })) {
            state.SkipWithError("the switch did not send and see acknowledged five commands");
            break;
        }
        const double ms = Ms(view.lastAck - start);
        state.SetIterationTime(ms / 1000.0);
        const std::vector<ReceivedFrame> frames = sim.ReceivedFrames();
        std::size_t bytes = 0;
        for (std::size_t i = mark; i < mark + kDiffering && i < frames.size(); ++i)
            bytes += frames[i].bytes.size() + before.HandleFrame(frames[i].bytes).size();
        elapsed += ms;
        wire += static_cast<double>(bytes) * kByteMs;
        ++runs;
    }
    if (wire > 0.0) {
        state.counters["ratio"] = benchmark::Counter(elapsed / wire);
        state.counters["ms_per_switch"] = benchmark::Counter(elapsed / runs);
        state.counters["wire_ms_per_switch"] = benchmark::Counter(wire / runs);
        std::printf("compare switch of %d differing values: %.1f ms against %.1f ms of wire, "
                    "ratio %.3f (goal at most %.2f: %s)\n",
            kDiffering, elapsed / runs, wire / runs, elapsed / wire, kGoalRatio,
            elapsed / wire <= kGoalRatio ? "met" : "not met");
    }
    // A file equal to the unit, applied by difference.
    const std::size_t mark = sim.ReceivedCount();
    const std::size_t equal = unit.ApplyDifference(unit.Record());
    state.counters["equal_file_commands"] = benchmark::Counter(static_cast<double>(equal));
    std::printf("equal set applied by difference: %zu commands, %zu frames reached the unit\n",
        equal, sim.ReceivedCount() - mark);
}
BENCHMARK(BM_CompareSwitchAtWireSpeed)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

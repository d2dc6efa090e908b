// Speed of the serial link. Round trips over a pseudo-terminal with the software
// processor answering at once; then applying a preset and uploading sixteen user
// presets with the processor at the pace of a 9600-baud line, each against the time
// the same bytes alone take on that line. A summary after the runs gives the ratios.

#include "BenchSupport.h"
#include "catalog/Commands.h"
#include "link/Bytes.h"
#include "link/LCmd.h"
#include "link/LComm.h"
#include "link/LCommProc.h"
#include "session/DeviceSession.h"
#include "session/SessionView.h"
#include "sim/SimServer.h"
#include "sim/Simulator.h"
#include "unit/ChannelIndex.h"
#include "unit/DeviceBlock.h"
#include "unit/LUnitControl.h"
#include "unit/PresetRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using bench::Clock;
using bench::kByteMs;
using bench::Ms;
using bench::RunUntil;

// 8N1 carries a start bit, eight data bits and a stop bit per byte.
constexpr double kGoalRatio = 1.05;
constexpr int kPresetCommands = 67;
constexpr int kUploadExchanges = kUserPresetCount * (1 + kBlockPieces);

// Shows nothing; notes the moments the figures are taken at.
struct QuietView : bench::CountingView {
    int hides = 0;
    int saves = 0;
    Clock::time_point hidden;
    Clock::time_point saved;
    QString message;

    void ShowMessage(const QString& text, const QString& detail) override
    {
        message = text + QLatin1Char(' ') + detail;
    }
    void HideProgress() override
    {
        ++hides;
        hidden = Clock::now();
    }
    void SaveUnitFile(const LUnitControl&) override
    {
        ++saves;
        saved = Clock::now();
    }
};

// A session connected to a software processor on a pseudo-terminal.
class Rig {
public:
    explicit Rig(SimOptions options)
        : sim(std::move(options))
        , session(view)
    {
    }

    // Empty on success, else what went wrong.
    std::string Connect()
    {
        QString error;
        if (!sim.Start(&error))
            return "simulator: " + error.toStdString();
        // As the command-line tool runs: every answer belongs to a frame of ours.
        session.SetIdlePollEnabled(false);
        session.ConnectClick({ sim.SlavePath() });
        if (!RunUntil([this] { return view.refreshes >= 1 && Idle(); }))
            return "no connection: " + view.message.toStdString();
        return {};
    }

    bool Idle() const
    {
        return session.PendingFrameCount() == 0
            && session.PendingAfterAck() == DeviceSession::AckNone;
    }

    // Right after a limiter query has been answered the next one is a whole interval
    // away, so a run started now has the line to itself.
    bool WaitQuiet()
    {
        const int seen = view.limitAnswers;
        return RunUntil([this, seen] { return view.limitAnswers > seen && Idle(); });
    }

    // The unit as it stands, to work its answers out again afterwards.
    Simulator Snapshot()
    {
        Simulator copy;
        sim.WithDevice([&copy](Simulator& unit) { copy = unit; });
        return copy;
    }

    SimServer sim;
    QuietView view;
    DeviceSession session;
};

// Bytes on the line for host frames [from, from + count) and the unit's answers to
// them, the answers worked out again on a copy of the unit from before the run.
struct WireCount {
    std::size_t frames = 0;
    std::size_t bytes = 0;
    bool onlyExpected = true;

    double Ms() const { return static_cast<double>(bytes) * kByteMs; }
};

WireCount CountWire(Simulator unit, const std::vector<ReceivedFrame>& frames, std::size_t from,
    std::size_t count, std::initializer_list<std::uint8_t> expected)
{
    WireCount wire;
    for (std::size_t i = from; i < from + count && i < frames.size(); ++i) {
        const ReceivedFrame& frame = frames[i];
        ++wire.frames;
        wire.bytes += frame.bytes.size() + unit.HandleFrame(frame.bytes).size();
        bool known = false;
        for (std::uint8_t code : expected)
            known = known || frame.command.code == code;
        wire.onlyExpected = wire.onlyExpected && known;
    }
    return wire;
}

PresetImage AppliedImage(const char* name, std::uint8_t gain)
{
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName(name);
    record.inAGain = gain;
    record.out3Comp.release = 700;
    return ToPresetImage(record);
}

// What the summary is made of; each benchmark fills its part.
struct LineFigures {
    int runs = 0;
    double elapsedMs = 0.0; // summed over the runs
    double wireMs = 0.0;
    double fixedElapsedMs = 0.0; // up to the end of the fixed waits
};

struct Figures {
    double linkExchangesPerSecond = 0.0;
    double sessionExchangesPerSecond = 0.0;
    int bareExchanges = 0;
    double bareElapsedMs = 0.0;
    double bareWireMs = 0.0;
    LineFigures apply;
    LineFigures upload;
} figures;

void SetLineCounters(benchmark::State& state, const LineFigures& f, const char* per, int perCount)
{
    if (f.runs == 0)
        return;
    const double runs = f.runs;
    state.counters[std::string("ms_per_") + per]
        = benchmark::Counter(f.elapsedMs / runs / perCount);
    state.counters[std::string("wire_ms_per_") + per]
        = benchmark::Counter(f.wireMs / runs / perCount);
    state.counters["ratio"] = benchmark::Counter(f.elapsedMs / f.wireMs);
}

// Answers from the link alone.
struct CountingReceiver : LinkReceiver {
    int frames = 0;
    int errors = 0;
    void OnLinkFrame(const LCmd&, const ByteVector&, std::uint32_t) override { ++frames; }
    void OnLinkError(LinkError, std::uint8_t) override { ++errors; }
};

// Identify and its ID TYPE answer through the paced queue, the unit answering at once:
// what the host itself adds to every exchange.
void BM_LinkRoundTrip(benchmark::State& state)
{
    SimServer sim;
    QString error;
    if (!sim.Start(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    CountingReceiver receiver;
    LCommProc link(&receiver);
    link.SetPollSuspended(true);
    if (!link.Open(sim.SlavePath())) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    const ByteVector identify = EncodeFrame(LCmd(1, Cmd::Identify));
    for (auto _ : state) {
        const int seen = receiver.frames;
        link.Send(identify, true);
        if (!RunUntil([&] { return receiver.frames > seen || receiver.errors > 0; })
            || receiver.errors > 0) {
            state.SkipWithError("no answer");
            break;
        }
    }
    link.Close();
    state.counters["exchanges_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LinkRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A live gain change and its ACK through a connected session: the road of every fader
// move, handler to answer.
void BM_SessionRoundTrip(benchmark::State& state)
{
    Rig rig({});
    const std::string failed = rig.Connect();
    if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    std::uint8_t gain = 0;
    for (auto _ : state) {
        const int seen = rig.view.acks;
        rig.session.Unit().SetGain(Channel::InA, gain);
        gain = static_cast<std::uint8_t>((gain + 1) % 64);
        if (!RunUntil([&] { return rig.view.acks > seen; })) {
            state.SkipWithError("no ACK");
            break;
        }
    }
    state.counters["exchanges_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SessionRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A plain raw client on the simulator's line at 9600-baud pace: one gain command, its
// ACK read straight off the pseudo-terminal. What this takes above the wire is the
// simulator's own share of the figures below.
class RawClient {
public:
    explicit RawClient(const QString& path)
        : fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        termios raw {};
        if (fd >= 0 && ::tcgetattr(fd, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(fd, TCSANOW, &raw);
        }
    }
    ~RawClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool IsOpen() const { return fd >= 0; }

    // Writes frame and reads one whole answer frame; empty on failure.
    ByteVector Exchange(const ByteVector& frame, int guardMs)
    {
        if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
            return {};
        ByteVector answer;
        QElapsedTimer guard;
        guard.start();
        while (answer.size() < 5 || answer.size() < std::size_t { answer[4] } + kFrameOverhead) {
            pollfd p { fd, POLLIN, 0 };
            if (guard.hasExpired(guardMs) || (::poll(&p, 1, 100) < 0 && errno != EINTR))
                return {};
            std::uint8_t chunk[64];
            const ssize_t n = (p.revents & POLLIN) != 0 ? ::read(fd, chunk, sizeof chunk) : 0;
            if (n > 0)
                answer.insert(answer.end(), chunk, chunk + n);
        }
        return answer;
    }

private:
    int fd;
};

void BM_BareLineAtWireSpeed(benchmark::State& state)
{
    SimOptions options;
    options.wireSpeed = true;
    SimServer sim(std::move(options));
    QString error;
    if (!sim.Start(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    RawClient client(sim.SlavePath());
    // The simulator notices a new client within a few milliseconds; not timed.
    if (!client.IsOpen() || client.Exchange(EncodeFrame(LCmd(1, Cmd::Identify)), 2000).empty()) {
        state.SkipWithError("no answer on the raw line");
        return;
    }
    double elapsed = 0.0;
    double wire = 0.0;
    std::uint8_t gain = 0;
    for (auto _ : state) {
        const ByteVector frame = EncodeFrame(CM_MCS_GAIN(1, 0, 0, gain));
        gain = static_cast<std::uint8_t>((gain + 1) % 64);
        const Clock::time_point start = Clock::now();
        const ByteVector answer = client.Exchange(frame, 2000);
        const double ms = Ms(Clock::now() - start);
        if (answer.empty()) {
            state.SkipWithError("no ACK on the raw line");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        elapsed += ms;
        wire += static_cast<double>(frame.size() + answer.size()) * kByteMs;
    }
    if (wire > 0.0) {
        state.counters["ratio"] = benchmark::Counter(elapsed / wire);
        state.counters["above_wire_ms"]
            = benchmark::Counter((elapsed - wire) / static_cast<double>(state.iterations()));
        figures.bareElapsedMs = elapsed;
        figures.bareWireMs = wire;
        figures.bareExchanges = static_cast<int>(state.iterations());
    }
}
BENCHMARK(BM_BareLineAtWireSpeed)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// The 67 commands of a preset file, unit at line pace: from the call to the last ACK.
void BM_ApplyPresetAtWireSpeed(benchmark::State& state)
{
    SimOptions options;
    options.wireSpeed = true;
    Rig rig(std::move(options));
    const std::string failed = rig.Connect();
    if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    const PresetImage images[] = { AppliedImage("Apply A", 30), AppliedImage("Apply B", 40) };
    LineFigures f;
    for (auto _ : state) {
        if (!rig.WaitQuiet()) {
            state.SkipWithError("the link did not settle");
            break;
        }
        const Simulator before = rig.Snapshot();
        const std::size_t mark = rig.sim.ReceivedCount();
        const int acks = rig.view.acks;
        const PresetImage& image = images[f.runs % 2];
        const Clock::time_point start = Clock::now();
        rig.session.Unit().ApplyPresetImage(image.data(), image.size());
        if (!RunUntil([&] { return rig.view.acks >= acks + kPresetCommands; })) {
            state.SkipWithError("the preset was not acknowledged");
            break;
        }
        const double elapsed = Ms(rig.view.lastAck - start);
        state.SetIterationTime(elapsed / 1000.0);
        // The limiter queries of the meantime queue behind the preset.
        const WireCount wire = CountWire(before, rig.sim.ReceivedFrames(), mark, kPresetCommands,
            { Cmd::PresetName, Cmd::Polarity, Cmd::Fbt, Cmd::HighPass, Cmd::Gain, Cmd::Peq,
                Cmd::Limit, Cmd::Echo, Cmd::RvbPredly, Cmd::RvbTime, Cmd::Rvb, Cmd::RvbExciter,
                Cmd::LowPass, Cmd::Effect, Cmd::Bal, Cmd::Delay, Cmd::Comp, Cmd::MicEffect,
                Cmd::Agc });
        if (wire.frames != kPresetCommands || !wire.onlyExpected) {
            state.SkipWithError("another frame went out within the preset");
            break;
        }
        ++f.runs;
        f.elapsedMs += elapsed;
        f.wireMs += wire.Ms();
    }
    SetLineCounters(state, f, "cmd", kPresetCommands);
    figures.apply = f;
}
BENCHMARK(BM_ApplyPresetAtWireSpeed)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

UserSlot StoredSlot(int userIndex)
{
    PresetRecord record = DefaultPreset();
    const std::string name = "User " + std::to_string(userIndex + 1);
    record.name = MakePresetName(name);
    record.inAGain = static_cast<std::uint8_t>(20 + userIndex);
    return MakeUserSlot(userIndex + kFirstUserPreset, ToDeviceBlock(record));
}

// Upload of sixteen stored presets, unit at line pace: from the click to the last ROM
// DATA piece, and on to the save that the 300 ms upload timer brings.
void BM_UploadSixteenAtWireSpeed(benchmark::State& state)
{
    SimOptions options;
    options.wireSpeed = true;
    Rig rig(std::move(options));
    // Stored before connecting, so the handshake reads their flags.
    rig.sim.WithDevice([](Simulator& unit) {
        for (int i = 0; i < kUserPresetCount; ++i)
            unit.LoadUserSlot(StoredSlot(i));
    });
    const std::string failed = rig.Connect();
    if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    LineFigures f;
    for (auto _ : state) {
        if (!rig.WaitQuiet()) {
            state.SkipWithError("the link did not settle");
            break;
        }
        const Simulator before = rig.Snapshot();
        const std::size_t mark = rig.sim.ReceivedCount();
        const int saves = rig.view.saves;
        const Clock::time_point start = Clock::now();
        rig.session.UploadClick();
        if (!RunUntil([&] { return rig.view.saves > saves; })) {
            state.SkipWithError("the upload did not finish");
            break;
        }
        const double elapsed = Ms(rig.view.hidden - start);
        state.SetIterationTime(elapsed / 1000.0);
        const WireCount wire = CountWire(before, rig.sim.ReceivedFrames(), mark, kUploadExchanges,
            { Cmd::SelectStored, Cmd::ReadStoredBlock });
        if (wire.frames != kUploadExchanges || !wire.onlyExpected) {
            state.SkipWithError("another frame went out within the upload");
            break;
        }
        ++f.runs;
        f.elapsedMs += elapsed;
        f.fixedElapsedMs += Ms(rig.view.saved - start);
        f.wireMs += wire.Ms();
    }
    SetLineCounters(state, f, "exchange", kUploadExchanges);
    figures.upload = f;
}
BENCHMARK(BM_UploadSixteenAtWireSpeed)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

const char* Verdict(double ratio)
{
    return ratio <= kGoalRatio ? "met" : "not met";
}

void PrintRate(const char* what, double perSecond)
{
    if (perSecond > 0.0)
        std::printf("  %s: %.0f exchanges/s, %.3f ms each\n", what, perSecond, 1000.0 / perSecond);
}

// Set against a raw client on the same simulated line, which runs no editor code.
void PrintAbove(double above, double bareAbove)
{
    if (bareAbove > 0.0)
        std::printf(
            "    above the wire: %.2f ms per exchange (raw client on the same line: %.2f)\n", above,
            bareAbove);
    else
        std::printf("    above the wire: %.2f ms per exchange\n", above);
}

void PrintSummary()
{
    std::printf("\nsummary (9600 baud 8N1, %.4f ms a byte)\n", kByteMs);
    PrintRate("link round trip, unit answering at once", figures.linkExchangesPerSecond);
    PrintRate("session round trip, unit answering at once", figures.sessionExchangesPerSecond);
    const double bareAbove = figures.bareExchanges > 0
        ? (figures.bareElapsedMs - figures.bareWireMs) / figures.bareExchanges
        : 0.0;
    if (figures.bareExchanges > 0)
        std::printf("  raw client at line pace: ratio %.3f, %.2f ms per exchange above the wire "
                    "(the simulator's own pacing, no editor code)\n",
            figures.bareElapsedMs / figures.bareWireMs, bareAbove);

    const LineFigures& a = figures.apply;
    if (a.runs > 0) {
        const double ratio = a.elapsedMs / a.wireMs;
        const double above = (a.elapsedMs - a.wireMs) / a.runs / kPresetCommands;
        std::printf("  apply per command: %.2f ms, wire %.2f ms, ratio %.3f, goal <= %.2f: %s\n",
            a.elapsedMs / a.runs / kPresetCommands, a.wireMs / a.runs / kPresetCommands, ratio,
            kGoalRatio, Verdict(ratio));
        std::printf("    whole preset %.0f ms against %.0f ms on the wire; no fixed waits in this "
                    "chain\n",
            a.elapsedMs / a.runs, a.wireMs / a.runs);
        PrintAbove(above, bareAbove);
    }

    const LineFigures& u = figures.upload;
    if (u.runs > 0) {
        const double ratio = u.elapsedMs / u.wireMs;
        const double above = (u.elapsedMs - u.wireMs) / u.runs / kUploadExchanges;
        std::printf("  upload of 16 presets (%d exchanges): %.0f ms, wire %.0f ms, ratio %.3f "
                    "without fixed waits, goal <= %.2f: %s\n",
            kUploadExchanges, u.elapsedMs / u.runs, u.wireMs / u.runs, ratio, kGoalRatio,
            Verdict(ratio));
        std::printf("    up to the save, with the %d ms upload timer: %.0f ms, ratio %.3f (the "
                    "timer alone is %.1f %% of the wire time)\n",
            DeviceSession::kUploadSaveMs, u.fixedElapsedMs / u.runs, u.fixedElapsedMs / u.wireMs,
            100.0 * DeviceSession::kUploadSaveMs * u.runs / u.wireMs);
        PrintAbove(above, bareAbove);
    }
    std::printf("  fixed intervals: upload timer %d ms before the save; limiter query every %d ms "
                "(stopped while uploading, queued behind a preset); idle poll %u ms (off here, as "
                "in the command-line tool); answer time-outs only when an answer is lost\n",
        DeviceSession::kUploadSaveMs, DeviceSession::kLimitFlagMs, LCommProc::kPollIntervalMs);
}

// Console output as usual, and the round-trip rates kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0 || run.real_accumulated_time <= 0.0)
                continue;
            const double rate = static_cast<double>(run.iterations) / run.real_accumulated_time;
            if (run.run_name.function_name == "BM_LinkRoundTrip")
                figures.linkExchangesPerSecond = rate;
            else if (run.run_name.function_name == "BM_SessionRoundTrip")
                figures.sessionExchangesPerSecond = rate;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The link hands frames over through the event loop of this thread.
    QCoreApplication app(argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}

// tunsora-cli as a script runs it, against tunsora-sim --wire-speed (9600
// baud pace): `apply` from process start to exit, and `upload -o` from
// process start until the unit file is on disk, each against the wire time of
// the bytes that went over the line (counted on the same command against the
// same processor in this process). Then each workflow against the least
// exchange it needs (LeastExchange.h): save, apply --changed of an equal file
// and of one with five differences, a download with its backup and
// read-back, a factory default and a store over a stored preset, each with
// its backup. Then the memory of a tunsora-sim process over many applies.
//
//     bench_cli [--runs N] [--applies N] [--least]

#include "BenchSupport.h"
#include "LeastExchange.h"
#include "catalog/Commands.h"
#include "link/Bytes.h"
#include "session/DeviceSession.h"
#include "session/SessionView.h"
#include "sim/SimServer.h"
#include "sim/Simulator.h"
#include "unit/DeviceBlock.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::kByteMs;
using bench::RunUntil;

// 8N1: a start bit, eight data bits and a stop bit per byte.
constexpr double kApplyGoal = 1.15;
constexpr double kUploadGoal = 1.05;
constexpr double kSimGrowthGoalMb = 1.0;
constexpr int kPresetCommands = 67;
constexpr int kGuardMs = 120000; // only against a hung run

const char* Verdict(bool met)
{
    return met ? "met" : "not met";
}

// Bytes of every frame the unit took in and of its answers, the answers
// worked out again on a copy of the unit from before the run.
struct Wire {
    double allMs = 0.0;
    double handshakeMs = 0.0; // identify and version
    double lockMs = 0.0;
    double goodbyeMs = 0.0; // end of link, no answer
    double otherMs = 0.0; // everything else: the command's own exchanges
    int frames = 0;

    static Wire Count(Simulator unit, const std::vector<ReceivedFrame>& frames)
    {
        Wire wire;
        for (const ReceivedFrame& frame : frames) {
            const double ms
                = static_cast<double>(frame.bytes.size() + unit.HandleFrame(frame.bytes).size())
                * kByteMs;
            ++wire.frames;
            wire.allMs += ms;
            const std::uint8_t code = frame.command.code;
            if (code == Cmd::Identify || code == Cmd::VersionQuery)
                wire.handshakeMs += ms;
            else if (code == Cmd::LockParamQuery)
                wire.lockMs += ms;
            else if (code == Cmd::EndLink)
                wire.goodbyeMs += ms;
            else
                wire.otherMs += ms;
        }
        return wire;
    }
};

Simulator Snapshot(SimServer& sim)
{
    Simulator copy;
    sim.WithDevice([&copy](Simulator& unit) { copy = unit; });
    return copy;
}

QString CliPath()
{
    return QCoreApplication::applicationDirPath() + "/tunsora-cli";
}

struct Timed {
    bool ok = false;
    double ms = 0.0;
    QString error;
};

// From the start of the process to its exit, or to the moment the file
// `until` exists (a QSaveFile appears whole, by rename) if one is given.
Timed RunCli(const QStringList& args, const QString& until = {},
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess cli;
    cli.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    cli.start(CliPath(), args);
    Timed t;
    bool seen = false;
    while (!cli.waitForFinished(1)) {
        if (!until.isEmpty() && !seen && QFileInfo::exists(until)) {
            seen = true;
            t.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
        if (clock.hasExpired(kGuardMs)) {
            cli.kill();
            cli.waitForFinished();
            t.error = "hung";
            return t;
        }
    }
    const double exitMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (until.isEmpty())
        t.ms = exitMs;
    else if (!seen && QFileInfo::exists(until))
        t.ms = exitMs; // appeared within the last poll
    t.ok = cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0
        && (until.isEmpty() || QFileInfo::exists(until));
    if (!t.ok)
        t.error = QString::fromLocal8Bit(cli.readAllStandardError()).trimmed();
    return t;
}

struct Sums {
    int runs = 0;
    double measuredMs = 0.0;
    Wire wire;

    void Add(double ms, const Wire& w)
    {
        ++runs;
        measuredMs += ms;
        wire.allMs += w.allMs;
        wire.handshakeMs += w.handshakeMs;
        wire.lockMs += w.lockMs;
        wire.goodbyeMs += w.goodbyeMs;
        wire.otherMs += w.otherMs;
        wire.frames += w.frames;
    }
};

// tunsora-sim at line pace, started as a user starts it; ready once it has
// printed its port.
class SimProcess {
public:
    explicit SimProcess(const QStringList& args)
    {
        process.start(QCoreApplication::applicationDirPath() + "/tunsora-sim",
            QStringList { "--wire-speed" } + args);
        if (process.waitForStarted(5000) && process.waitForReadyRead(5000))
            port = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~SimProcess()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    QProcess process;
    QString port;
};

// The bytes of a run, counted on the same command against the same unit
// served in this process (unpaced, as the frames do not depend on the pace):
// its record of received frames and a copy of the unit to answer them again.
bool CountRun(const SimOptions& options, const QStringList& args, Wire& wire, QString& error)
{
    SimServer sim(options);
    if (!sim.Start(&error))
        return false;
    const Simulator before = Snapshot(sim);
    const Timed t = RunCli(args + QStringList { "--port", sim.SlavePath() });
    if (!t.ok) {
        error = t.error;
        return false;
    }
    wire = Wire::Count(before, sim.ReceivedFrames());
    return true;
}

bool BenchApply(int runs)
{
    QTemporaryDir dir;
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName("Bench");
    record.inAGain = 40;
    const QString file = dir.filePath("in.prs");
    if (!ReplaceFile(file, BuildPresetFile(ToPresetImage(record))).isEmpty()) {
        std::printf("apply: cannot write %s\n", qPrintable(file));
        return false;
    }
    Sums sums;
    for (int r = 0; r < runs; ++r) {
        Wire wire;
        QString error;
        if (!CountRun({}, { "apply", file }, wire, error)) {
            std::printf("apply: the counting run failed: %s\n", qPrintable(error));
            return false;
        }
        SimProcess sim({});
        if (sim.port.isEmpty()) {
            std::printf("apply: tunsora-sim did not start\n");
            return false;
        }
        const Timed t = RunCli({ "apply", file, "--port", sim.port });
        if (!t.ok) {
            std::printf("apply: run %d failed: %s\n", r + 1, qPrintable(t.error));
            return false;
        }
        sums.Add(t.ms, wire);
    }
    const double n = sums.runs;
    const Wire& w = sums.wire;
    const double base = (w.handshakeMs + w.otherMs) / n;
    const double measured = sums.measuredMs / n;
    const double ratio = measured / base;
    std::printf("apply, process start to exit against tunsora-sim --wire-speed, mean of %d "
                "runs:\n",
        sums.runs);
    std::printf("  %.0f frames to the unit a run: identify/version %.1f ms, lock state %.1f ms, "
                "the preset's commands %.1f ms, goodbye %.1f ms of wire time\n",
        w.frames / n, w.handshakeMs / n, w.lockMs / n, w.otherMs / n, w.goodbyeMs / n);
    std::printf("  measured %.1f ms against %.1f ms (identify/version + %d commands): ratio %.3f, "
                "goal <= %.2f: %s\n",
        measured, base, kPresetCommands, ratio, kApplyGoal, Verdict(ratio <= kApplyGoal));
    std::printf("  against every byte on the wire (%.1f ms, with the lock query and the goodbye): "
                "ratio %.3f\n",
        w.allMs / n, measured / (w.allMs / n));
    return ratio <= kApplyGoal;
}

UserSlot StoredSlot(int userIndex)
{
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName("User " + std::to_string(userIndex + 1));
    record.inAGain = static_cast<std::uint8_t>(20 + userIndex);
    return MakeUserSlot(userIndex + kFirstUserPreset, ToDeviceBlock(record));
}

bool BenchUpload(int runs)
{
    QTemporaryDir dir;
    SimOptions options;
    ByteVector unitFile(kUnitFileMagic, kUnitFileMagic + kUnitMagicSize);
    for (int i = 0; i < kUserPresetCount; ++i) {
        const UserSlot slot = StoredSlot(i);
        options.preload.push_back(slot);
        unitFile.insert(unitFile.end(), slot.begin(), slot.end());
        unitFile.push_back('\r');
        unitFile.push_back('\n');
    }
    const QString stored = dir.filePath("stored.unt");
    if (!ReplaceFile(stored, unitFile).isEmpty()) {
        std::printf("upload: cannot write %s\n", qPrintable(stored));
        return false;
    }
    Sums sums;
    for (int r = 0; r < runs; ++r) {
        Wire wire;
        QString error;
        const QString counted = dir.filePath(QString("counted%1.unt").arg(r));
        if (!CountRun(options, { "upload", "-o", counted }, wire, error)) {
            std::printf("upload: the counting run failed: %s\n", qPrintable(error));
            return false;
        }
        SimProcess sim({ "--load", stored });
        if (sim.port.isEmpty()) {
            std::printf("upload: tunsora-sim did not start\n");
            return false;
        }
        const QString out = dir.filePath(QString("room%1.unt").arg(r));
        const Timed t = RunCli({ "upload", "-o", out, "--port", sim.port }, out);
        if (!t.ok) {
            std::printf("upload: run %d failed: %s\n", r + 1, qPrintable(t.error));
            return false;
        }
        if (ReadRegularFile(out, kUnitFileSize).bytes != unitFile) {
            std::printf("upload: run %d wrote another file than the unit holds\n", r + 1);
            return false;
        }
        // Any frame after the file appeared counts too, which only makes the
        // ratio stricter.
        sums.Add(t.ms, wire);
    }
    const double n = sums.runs;
    const Wire& w = sums.wire;
    const double wireMs = w.allMs / n;
    const double measured = sums.measuredMs / n;
    const double ratio = measured / wireMs;
    std::printf("upload -o of 16 stored presets against tunsora-sim --wire-speed, process "
                "start until the file is on disk, mean of %d runs:\n",
        sums.runs);
    std::printf("  %.0f frames to the unit a run, %.1f ms of wire time (the connect's reads "
                "included)\n",
        w.frames / n, wireMs);
    std::printf("  measured %.1f ms: ratio %.3f, goal <= %.2f: %s\n", measured, ratio, kUploadGoal,
        Verdict(ratio <= kUploadGoal));
    return ratio <= kUploadGoal;
}

// A workflow against the least exchange it needs.
struct LeastCase {
    const char* label;
    QStringList args; // without --port
    QStringList simArgs; // besides --wire-speed
    std::vector<UserSlot> preload; // what --load gives the sim
    // The frames the workflow cannot do without, worked out on a copy of the
    // unit as it starts; returns their time at the sim's pace.
    std::function<least::Timing(Simulator& unit, least::Exchange& exchange)> needs;
    double goalMs = 0.0; // a ceiling of its own besides the ratio; 0 for none
};

constexpr double kLeastGoal = 1.10;

// Frames the unit took in on one run, the goodbyes (nobody waits for them) left out.
int CountedFrames(const SimOptions& options, const QStringList& args,
    const QProcessEnvironment& env, QString& error)
{
    SimServer sim(options);
    if (!sim.Start(&error))
        return -1;
    const Timed t = RunCli(args + QStringList { "--port", sim.SlavePath() }, {}, env);
    if (!t.ok) {
        error = t.error;
        return -1;
    }
    int frames = 0;
    for (const ReceivedFrame& frame : sim.ReceivedFrames())
        frames += frame.command.code != Cmd::EndLink ? 1 : 0;
    return frames;
}

bool BenchLeast(const LeastCase& c, int runs)
{
    QTemporaryDir home;
    // Backups and step records of these runs only.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    SimOptions options;
    options.preload = c.preload;
    Simulator unit;
    for (const UserSlot& slot : c.preload)
        unit.LoadUserSlot(slot);
    least::Exchange exchange;
    const least::Timing need = c.needs(unit, exchange);
    QString error;
    const int frames = CountedFrames(options, c.args, env, error);
    if (frames < 0) {
        std::printf("%s: the counting run failed: %s\n", c.label, qPrintable(error));
        return false;
    }
    double sum = 0.0;
    for (int r = 0; r < runs; ++r) {
        SimProcess sim(c.simArgs);
        if (sim.port.isEmpty()) {
            std::printf("%s: tunsora-sim did not start\n", c.label);
            return false;
        }
        const Timed t = RunCli(c.args + QStringList { "--port", sim.port }, {}, env);
        if (!t.ok) {
            std::printf("%s: run %d failed: %s\n", c.label, r + 1, qPrintable(t.error));
            return false;
        }
        sum += t.ms;
    }
    const double measured = sum / runs;
    const double ratio = measured / need.ms;
    const bool met = ratio <= kLeastGoal && (c.goalMs <= 0 || measured <= c.goalMs);
    std::printf("%s:\n", c.label);
    std::printf("  least exchange %d frames, %zu bytes both ways (%s): %.1f ms at the sim's pace\n",
        need.frames, need.bytes, qPrintable(exchange.what), need.ms);
    std::printf("  the tool sent %d frames (goodbyes left out); process start to exit %.1f ms, "
                "mean of %d\n",
        frames, measured, runs);
    const QString ceiling = c.goalMs > 0 ? QString(" and <= %1 ms").arg(c.goalMs) : QString();
    std::printf(
        "  ratio %.3f, goal <= %.2f%s: %s\n", ratio, kLeastGoal, qPrintable(ceiling), Verdict(met));
    std::fflush(stdout);
    return met;
}

// The running preset with five values changed: its name and four gains.
PresetRecord FiveChanged(const PresetRecord& running)
{
    PresetRecord record = running;
    record.name = MakePresetName("Five");
    record.inAGain = static_cast<std::uint8_t>(running.inAGain == 40 ? 41 : 40);
    record.inBGain = static_cast<std::uint8_t>(running.inBGain == 40 ? 41 : 40);
    record.out1Gain = static_cast<std::uint8_t>(running.out1Gain == 40 ? 41 : 40);
    record.out2Gain = static_cast<std::uint8_t>(running.out2Gain == 40 ? 41 : 40);
    return record;
}

bool BenchLeastRows(int runs)
{
    QTemporaryDir dir;
    const Simulator fresh;
    const std::uint8_t id = fresh.UnitId();
    const QString equal = dir.filePath("equal.prs");
    const QString five = dir.filePath("five.prs");
    const PresetImage fiveImage = ToPresetImage(FiveChanged(fresh.Running()));
    const std::vector<UserSlot> stored = bench::RoomSlots(0);
    const std::vector<UserSlot> other = bench::RoomSlots(60);
    const QString storedFile = dir.filePath("stored.unt");
    const QString otherFile = dir.filePath("other.unt");
    UnitSlots otherSlots {};
    for (UserSlot& slot : otherSlots)
        slot.fill(kUnitEmptyLineByte);
    std::copy(other.begin(), other.end(), otherSlots.begin());
    for (const auto& [path, bytes] :
        { std::pair { equal, BuildPresetFile(ToPresetImage(fresh.Running())) },
            std::pair { five, BuildPresetFile(fiveImage) },
            std::pair { storedFile, bench::UnitFileOf(stored) },
            std::pair { otherFile, bench::UnitFileOf(other) } }) {
        if (!ReplaceFile(path, bytes).isEmpty()) {
            std::printf("cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    const auto handshakeAndWorkingSet = [id](Simulator& unit, least::Exchange& e) {
        e.Add(least::Handshake(id), "identify, version, lock state");
        e.Add(least::WorkingSetRead(id), "6 running-preset pieces");
        return least::Time(unit, e);
    };
    const LeastCase cases[] = {
        { "save -o", { "save", "-o", dir.filePath("saved.prs") }, {}, {}, handshakeAndWorkingSet,
            450.0 },
        { "apply --changed of a file equal to the unit", { "apply", equal, "--changed" }, {}, {},
            handshakeAndWorkingSet, 450.0 },
        { "apply --changed of a file with five differences", { "apply", five, "--changed" }, {}, {},
            [id, fiveImage](Simulator& unit, least::Exchange& e) {
                e.Add(least::Handshake(id), "identify, version, lock state");
                e.Add(least::WorkingSetRead(id), "6 running-preset pieces");
                const std::vector<LCmd> changes = least::DifferenceCommands(unit, fiveImage);
                e.Add(changes, QString("%1 commands for the differences").arg(changes.size()));
                return least::Time(unit, e);
            },
            0.0 },
        { "download of 16 presets over 16 stored, with its backup and read-back",
            { "download", otherFile }, { "--load", storedFile }, stored,
            [id, otherSlots](Simulator& unit, least::Exchange& e) {
                // Each step's reads worked out on the unit as that step finds it.
                least::Exchange backup;
                backup.Add(least::Handshake(id), "identify, version, lock state once");
                backup.Add(least::StoredFlagsRead(id), "stored flags");
                backup.Add(least::StoredPresetsRead(unit), "the stored presets (backup)");
                least::Timing t = least::Time(unit, backup);
                least::Exchange write;
                write.Add(least::UnitFileWrite(id, otherSlots), "reset and the file's pieces");
                const least::Timing w = least::Time(unit, write);
                least::Exchange check;
                check.Add(least::StoredFlagsRead(id), "stored flags");
                check.Add(least::StoredPresetsRead(unit), "the stored presets (read-back)");
                const least::Timing r = least::Time(unit, check);
                for (const least::Exchange* part : { &backup, &write, &check })
                    e.Add(part->frames, part->what);
                t.ms += w.ms + r.ms;
                t.frames += w.frames + r.frames;
                t.bytes += w.bytes + r.bytes;
                return t;
            },
            0.0 },
        { "factory-default over 16 stored, with its backup", { "factory-default", "--yes" },
            { "--load", storedFile }, stored,
            [id](Simulator& unit, least::Exchange& e) {
                e.Add(least::Handshake(id), "identify, version, lock state once");
                e.Add(least::StoredFlagsRead(id), "stored flags");
                e.Add(least::StoredPresetsRead(unit), "the stored presets (backup)");
                e.Add(least::FactoryReset(id), "the reset");
                return least::Time(unit, e);
            },
            0.0 },
        { "store over a stored preset of 16, with its backup", { "store", "U05", "Again" },
            { "--load", storedFile }, stored,
            [id](Simulator& unit, least::Exchange& e) {
                e.Add(least::Handshake(id), "identify, version, lock state once");
                e.Add(least::StoredFlagsRead(id), "stored flags");
                e.Add(least::StoredPresetsRead(unit), "the stored presets (backup)");
                e.Add(least::WorkingSetRead(id), "6 running-preset pieces");
                e.Add(least::StoreRunning(unit, 4, "Again"), "the name and the store");
                return least::Time(unit, e);
            },
            0.0 },
    };
    std::printf("each workflow against the least exchange it needs, at line speed (tunsora-sim "
                "--wire-speed):\n");
    bool met = true;
    for (const LeastCase& c : cases)
        met = BenchLeast(c, runs) && met;
    return met;
}

// Resident memory of another process, from /proc.
double ResidentMb(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

struct AckCounter : NullSessionView {
    const QString ackName = QString::fromLatin1(MessageLogName(Msg::Ack));
    int acks = 0;
    int refreshes = 0;
    void AddLogLine(const QString& name) override
    {
        if (name == ackName)
            ++acks;
    }
    void RefreshPages() override { ++refreshes; }
};

// A tunsora-sim process with a session of ours applying presets into it as
// fast as it answers; its resident memory read after the first hundred (the
// record of received frames is full by then) and at the end.
bool BenchSimMemory(int applies)
{
    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + "/tunsora-sim", {});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::printf("tunsora-sim did not start\n");
        return false;
    }
    const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
    AckCounter view;
    DeviceSession session(view);
    session.SetIdlePollEnabled(false);
    session.ConnectClick({ port });
    if (!RunUntil([&] { return view.refreshes > 0; }, 20000)) {
        std::printf("tunsora-sim: no connection on %s\n", qPrintable(port));
        return false;
    }
    PresetRecord other = DefaultPreset();
    other.inAGain = 50;
    const PresetImage images[] = { ToPresetImage(DefaultPreset()), ToPresetImage(other) };
    const qint64 pid = sim.processId();
    const double startMb = ResidentMb(pid);
    double afterWarmMb = -1;
    int applied = 0;
    const int warm = std::min(100, applies);
    for (; applied < applies; ++applied) {
        if (applied == warm)
            afterWarmMb = ResidentMb(pid);
        const int acks = view.acks;
        const PresetImage& image = images[applied % 2];
        session.Unit().ApplyPresetImage(image.data(), image.size());
        if (!RunUntil([&] { return view.acks >= acks + kPresetCommands; }, 20000)) {
            std::printf("tunsora-sim: apply %d was not acknowledged\n", applied + 1);
            break;
        }
    }
    const double endMb = ResidentMb(pid);
    session.Shutdown();
    sim.terminate();
    sim.waitForFinished(5000);
    if (afterWarmMb < 0)
        afterWarmMb = endMb;
    const double growth = endMb - afterWarmMb;
    const bool met = applied == applies && growth <= kSimGrowthGoalMb;
    std::printf("tunsora-sim resident memory over %d applies (%d commands each, unit answering "
                "at once):\n",
        applied, kPresetCommands);
    std::printf("  connected %.1f MB, after %d applies %.1f MB, after %d applies %.1f MB\n",
        startMb, warm, afterWarmMb, applied, endMb);
    std::printf("  growth after the first %d: %.2f MB, goal <= %.1f MB: %s\n", warm, growth,
        kSimGrowthGoalMb, Verdict(met));
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runs { "runs", "Runs of apply and of upload.", "N", "3" };
    const QCommandLineOption applies { "applies", "Applies into tunsora-sim.", "N", "1000" };
    const QCommandLineOption leastOnly { "least",
        "Only the workflows against their least exchange." };
    parser.addOptions({ runs, applies, leastOnly });
    parser.addHelpOption();
    parser.process(app);
    const int runCount = std::max(1, parser.value(runs).toInt());
    const int applyCount = std::max(1, parser.value(applies).toInt());

    std::printf("wire time: 10 bits a byte at 9600 baud, every frame to the unit and every "
                "answer (%.4f ms a byte)\n",
        kByteMs);
    std::fflush(stdout);
    if (parser.isSet(leastOnly)) {
        const bool met = BenchLeastRows(runCount);
        std::printf("all goals: %s\n", Verdict(met));
        return 0;
    }
    bool met = BenchApply(runCount);
    std::fflush(stdout);
    met = BenchUpload(runCount) && met;
    std::fflush(stdout);
    met = BenchLeastRows(runCount) && met;
    std::fflush(stdout);
    met = BenchSimMemory(applyCount) && met;
    std::printf("all goals: %s\n", Verdict(met));
    return 0;
}

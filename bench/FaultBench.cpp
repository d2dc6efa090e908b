// tunsora-cli against a unit that loses and damages its answers: apply, save,
// upload and download over twelve seeds each, first with the software
// processor dropping and corrupting answers, then with the full mix (late,
// repeated and resized answers as well). Every success must read back
// exactly (checked on the processor's own state, not through the faulty
// line), every failure must exit non-zero with a message. Prints one row per
// command: successes, exact read-backs, failures, the slowest and the median
// run, and the goal.
//
//     bench_faults [--drop P] [--corrupt P] [--late P] [--duplicate P] [--short P]
//                  [--seeds N] [--mix lossy|full|both]

#include "BenchSupport.h"
#include "sim/FactoryPresets.h"
#include "sim/SimServer.h"
#include "unit/DeviceBlock.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::RoomSlots;
using bench::UnitFileOf;

constexpr int kGuardMs = 120000; // only against a hung run
constexpr double kGoalSeconds = 30.0;

ByteVector ReadBytes(const QString& path)
{
    return ReadRegularFile(path, kUnitFileSize).bytes;
}

bool WriteBytes(const QString& path, const ByteVector& bytes)
{
    return ReplaceFile(path, bytes).isEmpty();
}

struct Job {
    const char* command;
    // Sets the unit up, gives the tool's arguments (file paths in dir).
    std::function<QStringList(SimOptions&, const QString& dir)> prepare;
    // After exit 0: does the unit or the written file hold exactly what it should?
    std::function<bool(SimServer&, const QString& dir)> exact;
    // Whole transfers of the user presets the command makes; the time goal is
    // for each one.
    int transfers = 1;
};

std::vector<Job> Jobs()
{
    return {
        { "apply",
            [](SimOptions&, const QString& dir) {
                PresetRecord record;
                ReadDeviceBlock(FactoryPresetBlock(2).data(), kDeviceBlockSize, record);
                record.name = MakePresetName("Applied");
                WriteBytes(dir + "/in.prs", BuildPresetFile(ToPresetImage(record)));
                return QStringList { "apply", dir + "/in.prs" };
            },
            [](SimServer& sim, const QString& dir) {
                const PresetFileResult want = ParsePresetFile(ReadBytes(dir + "/in.prs"));
                PresetImage running {};
                sim.WithDevice([&](Simulator& d) { running = ToPresetImage(d.Running()); });
                return want.ok && running == want.image;
            } },
        { "save",
            [](SimOptions& options, const QString& dir) {
                options.preload = RoomSlots(0);
                return QStringList { "save", "-o", dir + "/out.prs" };
            },
            [](SimServer& sim, const QString& dir) {
                PresetImage running {};
                sim.WithDevice([&](Simulator& d) { running = ToPresetImage(d.Running()); });
                return ReadBytes(dir + "/out.prs") == BuildPresetFile(running);
            } },
        { "upload",
            [](SimOptions& options, const QString& dir) {
                options.preload = RoomSlots(0);
                return QStringList { "upload", "-o", dir + "/out.unt" };
            },
            [](SimServer&, const QString& dir) {
                return ReadBytes(dir + "/out.unt") == UnitFileOf(RoomSlots(0));
            } },
        { "download",
            [](SimOptions& options, const QString& dir) {
                options.preload = RoomSlots(0);
                WriteBytes(dir + "/in.unt", UnitFileOf(RoomSlots(40)));
                // The backup before it is an upload, which has its own row; the
                // read-back after it is a second transfer in this run.
                return QStringList { "download", dir + "/in.unt", "--no-backup" };
            },
            [](SimServer& sim, const QString&) {
                const std::vector<UserSlot> want = RoomSlots(40);
                bool same = true;
                sim.WithDevice([&](Simulator& d) {
                    for (int k = 0; k < kUserPresetCount; ++k) {
                        // A download carries block bytes 0..219; the last two stay the unit's.
                        const DeviceBlock& got = d.PresetBlock(k + kFirstUserPreset);
                        same = same
                            && std::equal(got.begin(), got.begin() + 220, want[k].begin() + 1);
                    }
                });
                return same;
            },
            2 },
    };
}

// What the line does to the unit's answers in one set of rows.
struct Mix {
    const char* title;
    double drop = 0;
    double corrupt = 0;
    double late = 0;
    double duplicate = 0;
    double resize = 0;
    // The whole run of a command, a download with its read-back included.
    bool wholeRunGoal = false;
};

struct Run {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SimServer> sim;
    std::unique_ptr<QProcess> cli;
    QElapsedTimer clock;
    double seconds = 0;
};

struct Row {
    int successes = 0;
    int exact = 0;
    int failuresWithMessage = 0;
    int failures = 0;
    double slowest = 0;
    double median = 0;
    std::vector<std::string> notes;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Row RunJob(const Job& job, const QString& cli, int seeds, const Mix& mix)
{
    std::vector<Run> runs(static_cast<std::size_t>(seeds));
    for (int s = 0; s < seeds; ++s) {
        Run& run = runs[static_cast<std::size_t>(s)];
        run.dir = std::make_unique<QTemporaryDir>();
        SimOptions options;
        options.device.seed = static_cast<std::uint32_t>(s + 1);
        options.dropProbability = mix.drop;
        options.corruptProbability = mix.corrupt;
        options.lateProbability = mix.late;
        options.duplicateProbability = mix.duplicate;
        options.resizeProbability = mix.resize;
        const QStringList args = job.prepare(options, run.dir->path());
        run.sim = std::make_unique<SimServer>(options);
        QString error;
        if (!run.sim->Start(&error)) {
            std::fprintf(stderr, "cannot start the processor: %s\n", qPrintable(error));
            std::exit(1);
        }
        run.cli = std::make_unique<QProcess>();
        // Timed at its own end: the runs finish in any order.
        QObject::connect(run.cli.get(), &QProcess::finished, run.cli.get(),
            [&run] { run.seconds = run.clock.elapsed() / 1000.0; });
        run.clock.start();
        run.cli->start(cli, args + QStringList { "--port", run.sim->SlavePath() });
    }
    const auto allFinished = [&runs] {
        return std::all_of(runs.begin(), runs.end(),
            [](const Run& run) { return run.cli->state() == QProcess::NotRunning; });
    };
    bench::RunUntil(allFinished, kGuardMs);
    Row row;
    std::vector<double> times;
    for (int s = 0; s < seeds; ++s) {
        Run& run = runs[static_cast<std::size_t>(s)];
        if (run.cli->state() != QProcess::NotRunning) {
            run.cli->kill();
            run.cli->waitForFinished();
            run.seconds = run.clock.elapsed() / 1000.0;
        }
        times.push_back(run.seconds);
        row.slowest = std::max(row.slowest, run.seconds);
        const bool ok = run.cli->exitStatus() == QProcess::NormalExit && run.cli->exitCode() == 0;
        const QByteArray err = run.cli->readAllStandardError().trimmed();
        const std::string seed = "seed " + std::to_string(s + 1) + ": ";
        if (ok) {
            ++row.successes;
            if (job.exact(*run.sim, run.dir->path()))
                ++row.exact;
            else
                row.notes.push_back(seed + "success, NOT exact");
            continue;
        }
        ++row.failures;
        const QByteArray last = err.mid(err.lastIndexOf('\n') + 1);
        if (!err.isEmpty())
            ++row.failuresWithMessage;
        row.notes.push_back(seed + "exit " + std::to_string(run.cli->exitCode()) + " after "
            + std::to_string(static_cast<int>(run.seconds)) + " s: " + last.toStdString());
    }
    row.median = Median(times);
    return row;
}

// One row per command; true when every row met its goal.
bool RunMix(const Mix& mix, const QString& cli, int seedCount)
{
    std::printf("\n%s: tunsora-cli at --drop %.2f --corrupt %.2f --late %.2f --duplicate %.2f "
                "--short %.2f, seeds 1..%d, all seeds of a command at once\n",
        mix.title, mix.drop, mix.corrupt, mix.late, mix.duplicate, mix.resize, seedCount);
    std::printf("%-9s %9s %6s %8s %11s %8s %8s  %s\n", "command", "succeeded", "exact", "failed",
        "with text", "slowest", "median", "goal");
    bool allMet = true;
    for (const Job& job : Jobs()) {
        const Row row = RunJob(job, cli, seedCount, mix);
        const double limit = kGoalSeconds * (mix.wholeRunGoal ? 1 : job.transfers);
        const bool met = row.successes * 12 >= seedCount * 11 && row.exact == row.successes
            && row.failuresWithMessage == row.failures && row.slowest < limit;
        allMet = allMet && met;
        std::printf("%-9s %6d/%-2d %6d %8d %7d/%-3d %7.1fs %7.1fs  %s%s\n", job.command,
            row.successes, seedCount, row.exact, row.failures, row.failuresWithMessage,
            row.failures, row.slowest, row.median, met ? "met" : "NOT met",
            job.transfers > 1 && !mix.wholeRunGoal
                ? " (the download and its read-back: two transfers)"
                : "");
        for (const std::string& note : row.notes)
            std::printf("          %s\n", note.c_str());
        std::fflush(stdout);
    }
    if (mix.wholeRunGoal)
        std::printf("goal: at least 11 of 12 succeed, every success exact, every failure says "
                    "why, no run over %.0f s: %s\n",
            kGoalSeconds, allMet ? "met" : "NOT met");
    else
        std::printf("goal: at least 11 of 12 succeed, every success exact, every failure says "
                    "why, no run over %.0f s a transfer: %s\n",
            kGoalSeconds, allMet ? "met" : "NOT met");
    return allMet;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption drop { "drop", "Probability of a lost answer.", "P", "0.05" };
    const QCommandLineOption corrupt { "corrupt", "Probability of a damaged answer.", "P", "0.05" };
    const QCommandLineOption late { "late", "Full mix: probability of a late answer.", "P",
        "0.02" };
    const QCommandLineOption duplicate { "duplicate",
        "Full mix: probability of an answer sent twice.", "P", "0.02" };
    const QCommandLineOption resize { "short",
        "Full mix: probability of an answer too short or one byte too long.", "P", "0.02" };
    const QCommandLineOption seeds { "seeds", "Seeds per command.", "N", "12" };
    const QCommandLineOption which { "mix",
        "Which rows: lossy (drop and corrupt), full (every kind of fault) or both.", "WHICH",
        "both" };
    parser.addOptions({ drop, corrupt, late, duplicate, resize, seeds, which });
    parser.addHelpOption();
    parser.process(app);
    const QString cli = QCoreApplication::applicationDirPath() + "/tunsora-cli";
    const int seedCount = std::max(1, parser.value(seeds).toInt());
    const QString rows = parser.value(which);
    if (rows != "lossy" && rows != "full" && rows != "both") {
        std::fprintf(stderr, "--mix takes lossy, full or both\n");
        return 1;
    }

    Mix lossy { "lost and damaged answers" };
    lossy.drop = parser.value(drop).toDouble();
    lossy.corrupt = parser.value(corrupt).toDouble();
    Mix full = lossy;
    full.title = "the full mix";
    full.late = parser.value(late).toDouble();
    full.duplicate = parser.value(duplicate).toDouble();
    full.resize = parser.value(resize).toDouble();
    full.wholeRunGoal = true;

    bool met = true;
    if (rows != "full")
        met = RunMix(lossy, cli, seedCount) && met;
    if (rows != "lossy")
        met = RunMix(full, cli, seedCount) && met;
    std::printf("\nall goals: %s\n", met ? "met" : "NOT met");
    return 0;
}

// tunsora-cli against a tunsora-sim that dies in the middle of a transfer or
// loses and garbles its answers: the tool fails with status 2 and leaves
// every file as it was, or it writes exactly what the unit holds.

#include "../support/TestFiles.h"
#include "sim/FactoryPresets.h"
#include "sim/SimServer.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace {

// Only a guard against a hung program. It is far below the tool's own
// watchdog, so a tool that needs its watchdog to notice a dead unit fails.
constexpr int kSafetyMs = 30000;

// Hidden ones too: QSaveFile leaves its temporary beside the target.
QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray Bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// All sixteen user presets stored, each with a gain and name of its own.
QByteArray FullUnitFile()
{
    QByteArray file(kUnitFileMagic, kUnitMagicSize);
    for (int k = 0; k < kUserPresetCount; ++k) {
        PresetRecord record = DefaultPreset();
        record.name = MakePresetName("Room" + std::to_string(k));
        record.inAGain = static_cast<std::uint8_t>(k + 1);
        const UserSlot slot = MakeUserSlot(k + kFirstUserPreset, ToDeviceBlock(record));
        file += Bytes(slot.data(), slot.size()) + "\r\n";
    }
    return file;
}

// What save must write for a unit that runs F01.
QByteArray F01PresetFile()
{
    const DeviceBlock block = FactoryPresetBlock(0);
    PresetImage image {};
    std::copy(block.begin() + kBlockImageOffset, block.begin() + kBlockImageOffset + image.size(),
        image.begin());
    const ByteVector file = BuildPresetFile(image);
    return Bytes(file.data(), file.size());
}

// Frames of one code the unit has logged so far.
int LoggedCount(const QString& log, const char* code)
{
    int count = 0;
    for (const QByteArray& line : ReadAll(log).split('\n')) {
        if (line.split(' ').value(1) == code)
            ++count;
    }
    return count;
}

struct Exit {
    int code = -1; // -1: crashed or hung
    QString err;
};

Exit WaitForExit(QProcess& p)
{
    if (!p.waitForFinished(kSafetyMs)) {
        p.kill();
        p.waitForFinished();
        return { -1, QString::fromUtf8(p.readAllStandardError()) };
    }
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardError()) };
}

// A tunsora-sim of its own; its port is the first line it prints.
class Sim {
public:
    explicit Sim(const QStringList& args)
    {
        process.start(TUNSORA_SIM, args);
        if (process.waitForStarted(kSafetyMs) && process.waitForReadyRead(kSafetyMs)
            && process.canReadLine())
            port = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~Sim()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(kSafetyMs))
            process.kill();
        process.waitForFinished();
    }
    QString Port() const { return port; }
    // Stopped, the unit holds its port open and answers nothing until resumed.
    void Pause() { ::kill(static_cast<pid_t>(process.processId()), SIGSTOP); }
    void Resume() { ::kill(static_cast<pid_t>(process.processId()), SIGCONT); }
    // No goodbye and no clean-up: the unit is simply gone.
    void Kill()
    {
        process.kill();
        process.waitForFinished(kSafetyMs);
    }

private:
    QProcess process;
    QString port;
};

} // namespace

namespace {

struct KillCase {
    const char* command;
    bool oldOutput; // upload: a unit file is already there
    const char* trigger; // the unit dies once it has seen this
    const char* step; // the frame the transfer repeats
    int steps; // how many of them a whole transfer takes
};

// Returns early when the transfer cannot be caught in the middle.
void ExpectKillLeavesTheFiles(const KillCase& c)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("in") && QDir(dir.path()).mkdir("out"));
    const QString input = dir.filePath("in/room.unt");
    const QString output = dir.filePath("out/F.unt");
    const QString log = dir.filePath("sim.log");
    const QByteArray unitFile = FullUnitFile();
    const QByteArray oldFile = "an older unit file\r\n";
    ASSERT_TRUE(WriteAll(input, unitFile));
    if (c.oldOutput) {
        ASSERT_TRUE(WriteAll(output, oldFile));
    }

    // At the pace of a real line, so that the transfer takes a while.
    Sim sim({ "--load", input, "--wire-speed", "--log", log });
    ASSERT_FALSE(sim.Port().isEmpty());
    QProcess cli;
    const QString command = c.command;
    cli.start(TUNSORA_CLI,
        QStringList { command }
            + (command == "upload" ? QStringList { "-o", output } : QStringList { input })
            + QStringList { "--port", sim.Port() });
    ASSERT_TRUE(cli.waitForStarted(kSafetyMs));
    for (int waited = 0; LoggedCount(log, c.trigger) == 0; waited += 10) {
        ASSERT_LT(waited, kSafetyMs) << "the transfer never started";
        ASSERT_FALSE(cli.waitForFinished(10)) << cli.readAllStandardError().toStdString();
    }
    sim.Kill();
    ASSERT_LT(LoggedCount(log, c.step), c.steps) << "the transfer was over before the kill";

    const Exit exit = WaitForExit(cli);
    EXPECT_EQ(exit.code, 2) << exit.err.toStdString();
    EXPECT_TRUE(exit.err.contains("the connection to the unit ended")) << exit.err.toStdString();
    if (command == "download") {
        // The user learns what the unit holds now.
        EXPECT_TRUE(exit.err.contains("The download was interrupted."));
        EXPECT_TRUE(exit.err.contains("user presets were cleared"));
        EXPECT_TRUE(exit.err.contains("Not written: U")) << exit.err.toStdString();
    }
    EXPECT_EQ(Entries(dir.filePath("in")), QStringList { "room.unt" });
    EXPECT_EQ(ReadAll(input), unitFile);
    EXPECT_EQ(Entries(dir.filePath("out")), c.oldOutput ? QStringList { "F.unt" } : QStringList {});
    if (c.oldOutput) {
        EXPECT_EQ(ReadAll(output), oldFile);
    }
}

} // namespace

TEST(CliFaults, UnitKilledMidTransferLeavesTheFilesAsTheyWere)
{
    const KillCase cases[] = {
        { "upload", false, "0x28", "0x24", 16 },
        { "upload", true, "0x28", "0x24", 16 },
        { "download", false, "0x25", "0x25", 16 * 6 },
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.oldOutput ? " over an old file" : ""));
        ExpectKillLeavesTheFiles(c);
    }
}

namespace {

// The lock file Qt's serial port keeps for port while it is open, in the
// first of the usual folders that holds one; empty when none does.
QString HeldLockFile(const QString& port)
{
    QString name = QFileInfo(port).canonicalFilePath().mid(5); // past "/dev/"
    name.replace('/', '_');
    for (const QString& folder :
        { QString("/var/lock"), QString("/run/lock"), QString("/tmp"), QDir::tempPath() }) {
        const QString path = folder + "/LCK.." + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

struct SignalCase {
    const char* command;
    int signal;
    const char* name;
    const char* step; // the frame that shows the transfer is under way
    int steps; // how many of them to wait for
    const char* left; // what the last line says is left
};

// Returns early when the transfer cannot be caught in the middle.
void ExpectSignalEndsTheRun(const SignalCase& c)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = dir.filePath("room.unt");
    const QString output = dir.filePath("out");
    const QString log = dir.filePath("sim.log");
    ASSERT_TRUE(WriteAll(input, FullUnitFile()));
    const QString command = c.command;
    // A download needs an empty unit, or it first takes a backup.
    Sim sim(QStringList { "--wire-speed", "--log", log }
        + (command == "download" ? QStringList {} : QStringList { "--load", input }));
    ASSERT_FALSE(sim.Port().isEmpty());
    QProcess cli;
    cli.start(TUNSORA_CLI,
        QStringList { command }
            + (command == "download" ? QStringList { input } : QStringList { "-o", output })
            + QStringList { "--port", sim.Port() });
    ASSERT_TRUE(cli.waitForStarted(kSafetyMs));
    for (int waited = 0; LoggedCount(log, c.step) < c.steps; waited += 10) {
        ASSERT_LT(waited, kSafetyMs) << "the transfer never got going";
        ASSERT_FALSE(cli.waitForFinished(10)) << cli.readAllStandardError().toStdString();
    }
    // A unit that stops answering keeps the run in the middle, whatever the pace.
    sim.Pause();
    const QString lock = HeldLockFile(sim.Port());
    ::kill(static_cast<pid_t>(cli.processId()), c.signal);
    const Exit exit = WaitForExit(cli);
    sim.Resume();

    EXPECT_EQ(exit.code, 128 + c.signal) << exit.err.toStdString();
    const QString last = exit.err.trimmed().split('\n').last();
    EXPECT_TRUE(last.startsWith(QString("tunsora-cli: interrupted by ") + c.name + "; "))
        << exit.err.toStdString();
    EXPECT_TRUE(last.contains(c.left)) << exit.err.toStdString();
    EXPECT_EQ(exit.err.count("interrupted by"), 1) << exit.err.toStdString();
    EXPECT_EQ(Entries(dir.path()), (QStringList { "room.unt", "sim.log" }));
    // Where no lock folder can be written, the port takes no lock file.
    if (!lock.isEmpty()) {
        EXPECT_FALSE(QFileInfo::exists(lock)) << lock.toStdString();
    }
}

} // namespace

// SIGINT, SIGTERM and SIGHUP in the middle of a transfer: the port is closed
// the normal way, one line says what is left, and the status is 128 + signal.
TEST(CliFaults, SignalEndsATransferWithWhatIsLeft)
{
    const char* const downloadLeft = "Written from the file: U01. Not written: U02, U03";
    const SignalCase cases[] = {
        { "save", SIGINT, "SIGINT", "0x27", 1, "no file was written" },
        { "save", SIGTERM, "SIGTERM", "0x27", 1, "no file was written" },
        { "save", SIGHUP, "SIGHUP", "0x27", 1, "no file was written" },
        { "upload", SIGINT, "SIGINT", "0x28", 8, "no file was written" },
        { "upload", SIGTERM, "SIGTERM", "0x28", 8, "no file was written" },
        { "upload", SIGHUP, "SIGHUP", "0x28", 8, "no file was written" },
        { "download", SIGINT, "SIGINT", "0x25", 8, downloadLeft },
        { "download", SIGTERM, "SIGTERM", "0x25", 8, downloadLeft },
        { "download", SIGHUP, "SIGHUP", "0x25", 8, downloadLeft },
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.name);
        ExpectSignalEndsTheRun(c);
    }
}

namespace {

// save -o against a unit that runs F01 and has these faults.
void ExpectSaveRightOrNothing(const QStringList& faults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    Sim sim(faults);
    ASSERT_FALSE(sim.Port().isEmpty());
    QProcess cli;
    cli.start(TUNSORA_CLI, { "save", "-o", dir.filePath("out/P"), "--port", sim.Port() });
    ASSERT_TRUE(cli.waitForStarted(kSafetyMs));
    const Exit exit = WaitForExit(cli);
    const QStringList written = Entries(dir.filePath("out"));
    if (exit.code == 0) {
        EXPECT_EQ(written, QStringList { "P.prs" });
        EXPECT_EQ(ReadAll(dir.filePath("out/P.prs")), F01PresetFile());
    } else {
        EXPECT_EQ(exit.code, 2) << exit.err.toStdString();
        EXPECT_EQ(written, QStringList {});
    }
}

} // namespace

TEST(CliFaults, SaveThroughLostAnswersIsRightOrWritesNothing)
{
    const QStringList cases[] = {
        { "--drop", "0.05", "--seed", "36" }, // the identify answer: no unit found
        { "--drop", "0.02", "--seed", "2" }, // a preset name, asked for again
    };
    for (const QStringList& faults : cases) {
        SCOPED_TRACE(faults.join(' ').toStdString());
        ExpectSaveRightOrNothing(faults);
    }
}

TEST(CliFaults, SaveThroughDamagedAnswersIsRightOrWritesNothing)
{
    const QStringList cases[] = {
        // Each damaged answer costs an answer time-out before its re-send.
        { "--corrupt", "0.05", "--seed", "1" },
        { "--corrupt", "0.05", "--seed", "2" },
        { "--corrupt", "0.05", "--seed", "3" },
    };
    for (const QStringList& faults : cases) {
        SCOPED_TRACE(faults.join(' ').toStdString());
        ExpectSaveRightOrNothing(faults);
    }
}

namespace {

// The unit answers its identify (and, for a longer stall, the first steps of a
// transfer) and then nothing, with its port still open.
struct StallCase {
    QStringList args; // the tool's, without --port
    int answered; // frames the unit answers before it falls silent
    const char* step; // the request left unanswered, as the message names it
    const char* also; // more the message must say, or null
};

} // namespace

// A unit that stops answering is not a connection that ended: the message names
// the step left unanswered, and the tool gives up in well under the time a new
// scan would add (a unit that answered its identify is not searched for again).
TEST(CliFaults, AUnitThatStopsAnsweringIsGivenUpOnWithTheStepItLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString unitFile = dir.filePath("room.unt");
    ASSERT_TRUE(WriteAll(unitFile, FullUnitFile()));
    const StallCase cases[] = {
        { { "info" }, 1, "VERSION QUERY", nullptr },
        { { "upload", "-o", dir.filePath("out.unt") }, 40, "READ ROM DATA", nullptr },
        { { "download", unitFile, "--no-backup" }, 60, "CM_MCS_DOWNLOAD",
            "The download was interrupted. The unit's user presets were cleared." },
    };
    // All at once: each takes the link's whole patience.
    std::vector<std::unique_ptr<Sim>> sims;
    std::vector<std::unique_ptr<QProcess>> runs;
    std::vector<QString> logs;
    for (const StallCase& c : cases) {
        logs.push_back(dir.filePath(QString("sim%1.log").arg(logs.size())));
        sims.push_back(std::make_unique<Sim>(QStringList { "--load", unitFile, "--stall-after",
            QString::number(c.answered), "--log", logs.back() }));
        ASSERT_FALSE(sims.back()->Port().isEmpty());
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(TUNSORA_CLI, c.args + QStringList { "--port", sims.back()->Port() });
    }
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const StallCase& c = cases[i];
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Exit exit = WaitForExit(*runs[i]);
        EXPECT_EQ(exit.code, 2) << exit.err.toStdString();
        EXPECT_TRUE(exit.err.contains(QString("the unit on %1 stopped answering: no answer to %2")
                                          .arg(sims[i]->Port(), c.step)))
            << exit.err.toStdString();
        EXPECT_FALSE(exit.err.contains("the connection to the unit ended"))
            << exit.err.toStdString();
        if (c.also != nullptr) {
            EXPECT_TRUE(exit.err.contains(c.also)) << exit.err.toStdString();
        }
        EXPECT_EQ(LoggedCount(logs[i], "0x10"), 1) << "the unit was searched for again";
    }
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.unt")));
}

namespace {

// One command against a unit with every kind of fault at the rates of the
// benchmark; exact says whether what the command did is exactly right.
struct MixCase {
    const char* command;
    std::uint32_t seed;
    std::function<QStringList(const QString& dir)> args;
    std::function<bool(SimServer& unit, const QString& dir)> exact;
    const char* output; // the file the command writes, or null
};

SimOptions FullMix(std::uint32_t seed, const QByteArray& unitFile)
{
    SimOptions options;
    options.device.seed = seed;
    options.dropProbability = 0.05;
    options.corruptProbability = 0.05;
    options.lateProbability = 0.02;
    options.duplicateProbability = 0.02;
    options.resizeProbability = 0.02;
    const UnitFileResult parsed = ParseUnitFile(ByteVector(unitFile.begin(), unitFile.end()));
    for (const UserSlot& line : parsed.userSlots)
        options.preload.push_back(line);
    return options;
}

QByteArray RunningPresetFile(SimServer& unit)
{
    PresetImage running {};
    unit.WithDevice([&](Simulator& d) { running = ToPresetImage(d.Running()); });
    const ByteVector file = BuildPresetFile(running);
    return Bytes(file.data(), file.size());
}

} // namespace

// The full mix of faults (lost, damaged, late, repeated and resized answers):
// every success is exact, every failure says why and writes nothing. The
// twelve-seed sweep with its times is bench_faults.
TEST(CliFaults, FullMixOfFaultsEndsExactOrSaysWhy)
{
    const QByteArray unitFile = FullUnitFile();
    const MixCase cases[] = {
        { "apply", 1,
            [](const QString& dir) {
                return QStringList { "apply", dir + "/in.prs" };
            },
            [](SimServer& unit, const QString& dir) {
                return RunningPresetFile(unit) == ReadAll(dir + "/in.prs");
            },
            nullptr },
        { "save", 2,
            [](const QString& dir) {
                return QStringList { "save", "-o", dir + "/out.prs" };
            },
            [](SimServer& unit, const QString& dir) {
                return ReadAll(dir + "/out.prs") == RunningPresetFile(unit);
            },
            "out.prs" },
        { "upload", 3,
            [](const QString& dir) {
                return QStringList { "upload", "-o", dir + "/out.unt" };
            },
            [&unitFile](
                SimServer&, const QString& dir) { return ReadAll(dir + "/out.unt") == unitFile; },
            "out.unt" },
        { "download", 4,
            [](const QString& dir) {
                return QStringList { "download", dir + "/in.unt", "--no-backup" };
            },
            [](SimServer& unit, const QString& dir) {
                const QByteArray sent = ReadAll(dir + "/in.unt");
                const UnitFileResult file = ParseUnitFile(ByteVector(sent.begin(), sent.end()));
                bool same = file.ok;
                unit.WithDevice([&](Simulator& d) {
                    for (int k = 0; k < kUserPresetCount; ++k) {
                        // Block bytes 0..219 travel; the last two stay the unit's.
                        const DeviceBlock& got = d.PresetBlock(k + kFirstUserPreset);
                        same = same
                            && std::equal(got.begin(), got.begin() + 220,
                                file.userSlots[static_cast<std::size_t>(k)].begin() + 1);
                    }
                });
                return same;
            },
            nullptr },
    };
    struct Run {
        QTemporaryDir dir;
        std::unique_ptr<SimServer> unit;
        QProcess cli;
    };
    // All at once: each run waits out its late answers.
    std::vector<std::unique_ptr<Run>> runs;
    for (const MixCase& c : cases) {
        auto run = std::make_unique<Run>();
        ASSERT_TRUE(run->dir.isValid());
        const QString dir = run->dir.path();
        // The applied preset and the downloaded file differ from what the unit holds.
        PresetRecord applied = DefaultPreset();
        applied.name = MakePresetName("Applied");
        applied.inAGain = 33;
        const ByteVector prs = BuildPresetFile(ToPresetImage(applied));
        ASSERT_TRUE(WriteAll(dir + "/in.prs", Bytes(prs.data(), prs.size())));
        QByteArray other = unitFile;
        other.replace("Room", "Hall");
        ASSERT_TRUE(WriteAll(dir + "/in.unt", other));
        run->unit = std::make_unique<SimServer>(FullMix(c.seed, unitFile));
        QString error;
        ASSERT_TRUE(run->unit->Start(&error)) << error.toStdString();
        run->cli.start(TUNSORA_CLI, c.args(dir) + QStringList { "--port", run->unit->SlavePath() });
        runs.push_back(std::move(run));
    }
    FaultCounts seen;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const MixCase& c = cases[i];
        Run& run = *runs[i];
        SCOPED_TRACE(std::string(c.command) + " seed " + std::to_string(c.seed));
        const Exit exit = WaitForExit(run.cli);
        if (exit.code == 0) {
            EXPECT_TRUE(c.exact(*run.unit, run.dir.path()));
        } else {
            EXPECT_EQ(exit.code, 2) << exit.err.toStdString();
            EXPECT_TRUE(exit.err.contains("tunsora-cli: ") || exit.err.contains("!!"))
                << exit.err.toStdString();
            if (c.output != nullptr) {
                EXPECT_FALSE(QFile::exists(run.dir.filePath(c.output)));
            }
        }
        const FaultCounts counts = run.unit->Faults();
        seen.dropped += counts.dropped;
        seen.corrupted += counts.corrupted;
        seen.late += counts.late;
        seen.duplicated += counts.duplicated;
        seen.resized += counts.resized;
    }
    // Every kind of fault was in the way somewhere.
    EXPECT_GT(seen.dropped, 0u);
    EXPECT_GT(seen.corrupted, 0u);
    EXPECT_GT(seen.late, 0u);
    EXPECT_GT(seen.duplicated, 0u);
    EXPECT_GT(seen.resized, 0u);
}

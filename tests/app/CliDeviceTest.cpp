// tunsora-cli against a running tunsora-sim, as a user runs them.

#include "../support/CliProcess.h"
#include "../support/Ser2NetFixture.h"
#include "../support/TestFiles.h"
#include "unit/PresetFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/types.h>

namespace {

using Sim = SimProcess;

class CliDevice : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<Sim> sim;

    void StartSim(const QStringList& args = {})
    {
        sim = std::make_unique<Sim>(args);
        ASSERT_FALSE(sim->Port().isEmpty());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    CliRun OnSim(QStringList args, const QByteArray& input = {}) const
    {
        args << "--port" << sim->Port();
        return Cli(args, input);
    }

    // The signal reaches the tool once it waits at the password prompt. Returns
    // early if the prompt never comes: there is then no waiting tool to signal.
    void ExpectPromptEndsOn(int signal)
    {
        const QString log = Path(QString("sim-%1.log").arg(signal));
        StartSim({ "--locked", "12AB", "--log", log });
        QProcess cli;
        cli.start(TUNSORA_CLI, { "info", "--port", sim->Port() });
        ASSERT_TRUE(cli.waitForStarted(kProgramSafetyMs));
        // stdin stays open: the tool waits for a line once it knows the unit is locked.
        for (int waited = 0; !ReadAll(log).contains(" 0x2C "); waited += 10) {
            ASSERT_LT(waited, kProgramSafetyMs) << "the unit was never asked for its lock";
            ASSERT_FALSE(cli.waitForFinished(10));
        }
        // The prompt follows the lock answer after a short delay.
        ASSERT_FALSE(cli.waitForFinished(500));
        ::kill(static_cast<pid_t>(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(5000)) << "still waiting after the signal";
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), 128 + signal);
        EXPECT_TRUE(cli.readAllStandardError().contains("interrupted"));
        EXPECT_FALSE(ReadAll(log).contains(" 0x2D ")) << "a password was sent";
    }
};

} // namespace

TEST_F(CliDevice, InfoShowsTheUnit)
{
    StartSim();
    const CliRun run = OnSim({ "info" });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("version 4CHTUNSORA D010M\n"));
    EXPECT_TRUE(run.out.contains("lock off\n"));
    EXPECT_TRUE(run.out.contains("preset F01 "));
    EXPECT_TRUE(run.out.contains("U16 empty"));
    EXPECT_TRUE(run.err.contains("Scaning Port " + sim->Port() + " ......"));

    const CliRun scan = OnSim({ "scan" });
    ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    EXPECT_EQ(scan.out, sim->Port() + " 4CHTUNSORA D010M\n");
}

TEST_F(CliDevice, SaveAndApplyRoundTrip)
{
    StartSim();
    ASSERT_EQ(OnSim({ "save", "-o", Path("running") }).exitCode, 0);
    QByteArray file = ReadAll(Path("running.prs"));
    ASSERT_EQ(file.size(), 217);
    EXPECT_EQ(file.right(2), QByteArray("\r\n"));

    // A different InA gain and name, applied and read back.
    file[12] = 40;
    file.replace(0, 7, "Applied");
    ASSERT_TRUE(WriteAll(Path("changed.prs"), file));
    const CliRun apply = OnSim({ "apply", Path("changed.prs") });
    ASSERT_EQ(apply.exitCode, 0) << apply.err.toStdString();
    ASSERT_EQ(OnSim({ "save", "-o", Path("back.prs") }).exitCode, 0);
    EXPECT_EQ(ReadAll(Path("back.prs")), file);
}

TEST_F(CliDevice, ApplyChangedSendsOnlyWhatDiffers)
{
    const QString log = Path("sim.log");
    StartSim({ "--log", log });
    ASSERT_EQ(OnSim({ "save", "-o", Path("running") }).exitCode, 0);
    QByteArray file = ReadAll(Path("running.prs"));
    ASSERT_EQ(file.size(), 217);
    // Frames the unit took in, by code, from the log's line form "time 0xCC NAME ...".
    const auto frames
        = [&log](const char* code) { return ReadAll(log).count(QByteArray(" 0x") + code + " "); };
    const qsizetype gainsAtStart = frames("34");
    const qsizetype bandsAtStart = frames("33");

    // A file equal to the unit: no parameter command at all.
    const CliRun same = OnSim({ "apply", Path("running.prs"), "--changed" });
    ASSERT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_TRUE(same.err.contains("0 changed value commands sent")) << same.err.toStdString();
    EXPECT_EQ(frames("34"), gainsAtStart);
    EXPECT_EQ(frames("33"), bandsAtStart);

    // Another InA gain and name: two commands, and the unit reads back as the file.
    file[12] = 40;
    file.replace(0, 7, "Changed");
    ASSERT_TRUE(WriteAll(Path("changed.prs"), file));
    const CliRun changed = OnSim({ "apply", Path("changed.prs"), "--changed" });
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    EXPECT_TRUE(changed.err.contains("2 changed value commands sent")) << changed.err.toStdString();
    EXPECT_EQ(frames("34"), gainsAtStart + 1);
    EXPECT_EQ(frames("33"), bandsAtStart);
    ASSERT_EQ(OnSim({ "save", "-o", Path("back.prs") }).exitCode, 0);
    EXPECT_EQ(ReadAll(Path("back.prs")), file);

    // A plain apply still sends every band.
    ASSERT_EQ(OnSim({ "apply", Path("changed.prs") }).exitCode, 0);
    EXPECT_EQ(frames("33"), bandsAtStart + 28); // 9 + 5 + 5 + 3 + 3 + 3
}

// Applying asks the unit for nothing but who and how locked it is: no names,
// no running preset, no stored flags, no limiter flags; unlocking the same.
TEST_F(CliDevice, ApplyAndUnlockReadNothingMoreFromTheUnit)
{
    struct Case {
        const char* name;
        QStringList simArgs;
        QStringList cliArgs;
        QByteArray input;
    };
    StartSim();
    ASSERT_EQ(OnSim({ "save", "-o", Path("running") }).exitCode, 0);
    sim.reset();
    const QList<Case> cases {
        { "apply", {}, { "apply", Path("running.prs") }, {} },
        { "apply locked", { "--locked", "12AB" }, { "apply", Path("running.prs") }, "12AB\n" },
        { "unlock", { "--locked", "12AB" }, { "unlock" }, "12AB\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString log = Path(QString("%1.log").arg(c.name));
        StartSim(c.simArgs + QStringList { "--log", log });
        const CliRun run = OnSim(c.cliArgs, c.input);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray lines = ReadAll(log);
        EXPECT_TRUE(lines.contains(" 0x13 ")) << "no version asked";
        EXPECT_TRUE(lines.contains(" 0x2C ")) << "no lock state asked";
        for (const char* code : { " 0x14 ", " 0x22 ", " 0x27 ", " 0x29 ", " 0x41 " })
            EXPECT_FALSE(lines.contains(code)) << code << " was asked";
        sim.reset();
    }
}

// Each command reads, once, only what it uses of the unit after the
// handshake: stored flags (0x22), the preset number (0x14), the sixteen
// names (0x29) and the running preset's six pieces (0x27).
TEST_F(CliDevice, EachCommandReadsOnlyWhatItUses)
{
    StartSim();
    ASSERT_EQ(OnSim({ "save", "-o", Path("running") }).exitCode, 0);
    ASSERT_EQ(OnSim({ "store", "U02", "Two", "--no-backup" }).exitCode, 0);
    ASSERT_EQ(OnSim({ "upload", "-o", Path("room") }).exitCode, 0);
    sim.reset();
    ASSERT_TRUE(WriteAll(Path("pin"), "12AB\n"));
    struct Case {
        const char* name;
        QStringList args;
        int flags, number, names, pieces;
        QStringList simArgs = {};
    };
    // A unit with U02 stored, for the steps that back it up first.
    const QStringList loaded { "--load", Path("room.unt") };
    const QList<Case> cases {
        { "info", { "info" }, 1, 1, 16, 6 },
        { "save", { "save", "-o", Path("again.prs") }, 0, 0, 0, 6 },
        { "apply --changed", { "apply", Path("running.prs"), "--changed" }, 0, 0, 0, 6 },
        { "apply", { "apply", Path("running.prs") }, 0, 0, 0, 0 },
        // The running preset read back after the apply, on its connection.
        { "apply --verify", { "apply", Path("running.prs"), "--verify" }, 0, 0, 0, 6 },
        { "apply --changed --verify", { "apply", Path("running.prs"), "--changed", "--verify" }, 0,
            0, 0, 12 },
        { "store", { "store", "U03", "Three", "--no-backup" }, 0, 0, 0, 6 },
        // The stored flags for the backup, then the running preset the store sends.
        { "store over a stored preset with its backup", { "store", "U02", "Again" }, 1, 0, 0, 6,
            loaded },
        // Nothing again after a step: nobody here sees it.
        { "recall", { "recall", "U01" }, 0, 0, 0, 0 },
        { "factory-default", { "factory-default", "--yes", "--no-backup" }, 0, 0, 0, 0 },
        { "factory-default with its backup", { "factory-default", "--yes" }, 1, 0, 0, 0, loaded },
        // The read-back's stored flags; the download itself reads nothing.
        { "download", { "download", Path("room.unt"), "--no-backup" }, 1, 0, 0, 0 },
        // The stored flags for the backup and for the read-back, on one connection.
        { "download with its backup", { "download", Path("room.unt") }, 2, 0, 0, 0 },
        { "levels", { "levels", "--count", "1" }, 0, 0, 0, 0 },
        { "lock", { "lock", "--new-password-file", Path("pin") }, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString log = Path(QString("%1.log").arg(c.name));
        StartSim(c.simArgs + QStringList { "--log", log });
        const CliRun run = OnSim(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        if (!c.simArgs.isEmpty()) {
            EXPECT_TRUE(run.err.contains("tunsora-cli: backup ")) << run.err.toStdString();
        }
        sim.reset();
        const QByteArray lines = ReadAll(log);
        const auto count
            = [&lines](const char* code) { return lines.count(QByteArray(" 0x") + code + " "); };
        EXPECT_EQ(count("22"), c.flags);
        EXPECT_EQ(count("14"), c.number);
        EXPECT_EQ(count("29"), c.names);
        EXPECT_EQ(count("27"), c.pieces);
        EXPECT_EQ(count("10"), 1) << "one connection";
    }
}

TEST_F(CliDevice, StoreRecallAndWholeUnitTransfer)
{
    StartSim();
    const CliRun store = OnSim({ "store", "U02", "Two" });
    ASSERT_EQ(store.exitCode, 0) << store.err.toStdString();
    EXPECT_TRUE(OnSim({ "info" }).out.contains("U02 stored Two\n"));

    const CliRun recall = OnSim({ "recall", "F03" });
    ASSERT_EQ(recall.exitCode, 0) << recall.err.toStdString();
    EXPECT_TRUE(OnSim({ "info" }).out.contains("preset F03 "));

    const CliRun upload = OnSim({ "upload", "-o", Path("room") });
    ASSERT_EQ(upload.exitCode, 0) << upload.err.toStdString();
    const QByteArray unitFile = ReadAll(Path("room.unt"));
    ASSERT_EQ(unitFile.size(), 3600);
    EXPECT_EQ(unitFile.left(16), QByteArray("***TunsoraFile**"));
    EXPECT_EQ(static_cast<std::uint8_t>(unitFile[16 + 224]), 5);
    EXPECT_EQ(static_cast<std::uint8_t>(unitFile[16 + 224 + 1]), 255);

    // Into a fresh unit.
    sim.reset();
    StartSim();
    const CliRun download = OnSim({ "download", Path("room.unt") });
    ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();
    const CliRun info = OnSim({ "info" });
    EXPECT_TRUE(info.out.contains("U02 stored Two\n")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("preset F01 "));

    ASSERT_EQ(OnSim({ "factory-default", "--yes" }).exitCode, 0);
    EXPECT_TRUE(OnSim({ "info" }).out.contains("U02 empty"));
    // Nothing stored: nothing to upload, and no file.
    const CliRun empty = OnSim({ "upload", "-o", Path("none.unt") });
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.err.contains("No Saving Preset Exist!!"));
    EXPECT_FALSE(QFile::exists(Path("none.unt")));
}

TEST_F(CliDevice, LockedUnitWantsItsPasswordFromStdinOrAFile)
{
    StartSim({ "--locked", "12AB" });
    const CliRun none = OnSim({ "info" });
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains("locked"));

    const CliRun wrong = OnSim({ "info" }, "9999\n");
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("Password Error!!"));

    const CliRun right = OnSim({ "info" }, "12ab\n");
    ASSERT_EQ(right.exitCode, 0) << right.err.toStdString();
    EXPECT_TRUE(right.out.contains("lock on\n"));
    EXPECT_FALSE(right.err.contains("12ab")) << "a password is never shown";

    ASSERT_TRUE(WriteAll(Path("pin"), "12AB\n"));
    EXPECT_EQ(OnSim({ "unlock", "--password-file", Path("pin") }).exitCode, 0);
    // The new password twice, then the old one to get in.
    ASSERT_EQ(OnSim({ "lock", "--password-file", Path("pin") }, "77\n77\n").exitCode, 0);
    EXPECT_EQ(OnSim({ "unlock" }, "12AB\n").exitCode, 2);
    EXPECT_EQ(OnSim({ "unlock" }, "77\n").exitCode, 0);
}

// A password file that holds no good password is the file's fault: status 3
// before the port is opened, the file named.
TEST_F(CliDevice, ABadlyFormedPasswordFileIsAFileError)
{
    const QString log = Path("sim.log");
    StartSim({ "--locked", "12AB", "--log", log });
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const struct {
        const char* option;
        const char* file;
        QByteArray contents; // null: the file is not written
    } cases[] = {
        { "--password-file", "empty", "" },
        { "--password-file", "long", "12ABC\n" },
        { "--password-file", "wide", QByteArray("\xe5\xaf\x86\n") },
        { "--password-file", "missing", QByteArray() },
        { "--password-file", "folder", QByteArray() },
        { "--new-password-file", "long", "12ABC\n" },
        { "--new-password-file", "empty", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.file);
        if (!c.contents.isNull()) {
            ASSERT_TRUE(WriteAll(Path(c.file), c.contents));
        }
        const bool lock = QString(c.option) == "--new-password-file";
        const CliRun run = OnSim({ lock ? "lock" : "unlock", c.option, Path(c.file) });
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(Path(c.file))) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(log) && !ReadAll(log).isEmpty()) << "the unit heard of it";
}

// A typed new password is asked twice; a file holds it once.
TEST_F(CliDevice, LockWantsTheNewPasswordTwiceWhenTyped)
{
    const QString log = Path("sim.log");
    StartSim({ "--log", log });
    for (const QByteArray& input : { QByteArray("12AB\n12AC\n"), QByteArray("12AB\n") }) {
        SCOPED_TRACE(input.constData());
        const CliRun differ = OnSim({ "lock" }, input);
        EXPECT_EQ(differ.exitCode, 1);
        EXPECT_TRUE(differ.err.endsWith('\n'));
    }
    EXPECT_TRUE(OnSim({ "info" }).out.contains("lock off\n"));
    // Refused before any port was opened: the unit heard nothing of it.
    EXPECT_FALSE(ReadAll(log).contains(" 0x2F "));

    const CliRun typed = OnSim({ "lock" }, "5a\n5A\n");
    ASSERT_EQ(typed.exitCode, 0) << typed.err.toStdString();
    EXPECT_EQ(OnSim({ "unlock" }, "5A\n").exitCode, 0);

    ASSERT_TRUE(WriteAll(Path("new"), "66\n"));
    const CliRun fromFile = OnSim({ "lock", "--new-password-file", Path("new") }, "5A\n");
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    EXPECT_EQ(OnSim({ "unlock" }, "66\n").exitCode, 0);
}

// Messages keep to their own lines, and the scan's retries stay quiet: each
// port is named once, and "no device" is said once, at the end.
TEST_F(CliDevice, ScanStatusIsPrintedOncePerPort)
{
    StartSim({ "--locked", "1234" });
    const CliRun locked = OnSim({ "info" });
    EXPECT_EQ(locked.exitCode, 2);
    EXPECT_EQ(locked.err.count("Scaning Port "), 1) << locked.err.toStdString();
    EXPECT_TRUE(locked.err.endsWith('\n'));
    const CliRun unlocked = OnSim({ "info" }, "1234\n");
    ASSERT_EQ(unlocked.exitCode, 0) << unlocked.err.toStdString();
    EXPECT_EQ(unlocked.err, "Scaning Port " + sim->Port() + " ......\n");

    sim->Signal(SIGSTOP);
    const CliRun silent = OnSim({ "info" });
    sim->Signal(SIGCONT);
    EXPECT_EQ(silent.exitCode, 2);
    EXPECT_EQ(silent.err, "Scaning Port " + sim->Port() + " ......\nNo Device found.\n");
}

// Ctrl-C, SIGTERM or SIGHUP while the tool waits for a password ends it at once:
// nothing of a password reaches the unit.
TEST_F(CliDevice, InterruptedPasswordPromptEndsAtOnceAndSendsNothing)
{
    for (const int signal : { SIGINT, SIGTERM, SIGHUP }) {
        SCOPED_TRACE(signal);
        ExpectPromptEndsOn(signal);
    }
}

TEST_F(CliDevice, LevelsPrintOneLinePerReading)
{
    StartSim();
    const CliRun run = OnSim({ "levels", "--count", "2" });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        const QStringList fields = line.split(' ');
        EXPECT_EQ(fields.size(), 9);
        for (const QString& f : fields) {
            bool ok = false;
            const int position = f.toInt(&ok);
            EXPECT_TRUE(ok && position >= 0 && position <= 8) << line.toStdString();
        }
    }
}

TEST_F(CliDevice, UnitBehindADeviceServer)
{
    if (!Ser2Net::Installed())
        GTEST_SKIP() << "ser2net is not installed";
    for (const Ser2Net::Mode mode : { Ser2Net::Raw, Ser2Net::Rfc2217 }) {
        SCOPED_TRACE(mode == Ser2Net::Raw ? "raw" : "rfc2217");
        StartSim();
        Ser2Net server;
        QString error;
        ASSERT_TRUE(server.Start(sim->Port(), mode, &error)) << error.toStdString();
        const QStringList port { "--port", server.PortName() };

        ASSERT_EQ(Cli(QStringList { "save", "-o", Path("running") } + port).exitCode, 0);
        QByteArray file = ReadAll(Path("running.prs"));
        ASSERT_EQ(file.size(), 217);
        file[12] = 0x10; // the frame marker as a value
        ASSERT_TRUE(WriteAll(Path("changed.prs"), file));
        const CliRun apply = Cli(QStringList { "apply", Path("changed.prs") } + port);
        ASSERT_EQ(apply.exitCode, 0) << apply.err.toStdString();
        ASSERT_EQ(Cli(QStringList { "save", "-o", Path("back.prs") } + port).exitCode, 0);
        EXPECT_EQ(ReadAll(Path("back.prs")), file);

        ASSERT_EQ(Cli(QStringList { "store", "U02", "Two" } + port).exitCode, 0);
        const CliRun upload = Cli(QStringList { "upload", "-o", Path("room") } + port);
        ASSERT_EQ(upload.exitCode, 0) << upload.err.toStdString();
        const QByteArray unitFile = ReadAll(Path("room.unt"));
        ASSERT_EQ(unitFile.size(), 3600);
        EXPECT_EQ(static_cast<std::uint8_t>(unitFile[16 + 224]), 5);
        // The line of U02: its number, 255, then the preset as in the .prs file.
        EXPECT_EQ(static_cast<std::uint8_t>(unitFile[16 + 224 + 1]), 255);
        EXPECT_EQ(unitFile.mid(16 + 224 + 2, 7), QByteArray("Two    "));
        EXPECT_EQ(static_cast<std::uint8_t>(unitFile[16 + 224 + 2 + 12]), 0x10);
        QFile::remove(Path("room.unt"));
    }
}

TEST_F(CliDevice, DeviceServerThatGoesAwayEndsTheRunWithTheReason)
{
    if (!Ser2Net::Installed())
        GTEST_SKIP() << "ser2net is not installed";
    StartSim();
    Ser2Net server;
    QString error;
    ASSERT_TRUE(server.Start(sim->Port(), Ser2Net::Raw, &error)) << error.toStdString();
    QProcess cli;
    cli.start(TUNSORA_CLI, { "levels", "--count", "100000", "--port", server.PortName() });
    ASSERT_TRUE(cli.waitForStarted(kProgramSafetyMs));
    ASSERT_TRUE(cli.waitForReadyRead(kProgramSafetyMs)); // the first reading: the link is up
    server.Stop();
    ASSERT_TRUE(cli.waitForFinished(kProgramSafetyMs));
    EXPECT_EQ(cli.exitCode(), 2);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(err.contains(
        QString("the connection to the unit ended: 127.0.0.1:%1: ").arg(server.Port())))
        << err.toStdString();
}

TEST_F(CliDevice, DeviceServerThatIsNotThereIsAUnitProblemWithTheReason)
{
    quint16 closed = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closed = probe.serverPort();
    }
    const CliRun run = Cli({ "info", "--port", QString("tcp://127.0.0.1:%1").arg(closed) });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(
        QString("COM Port Error!!: 127.0.0.1:%1: Connection refused.").arg(closed)))
        << run.err.toStdString();
}

TEST_F(CliDevice, ExitStatusNamesTheTrouble)
{
    const CliRun noPort = Cli({ "info", "--port", Path("no-such-port") });
    EXPECT_EQ(noPort.exitCode, 2);
    EXPECT_TRUE(noPort.err.contains("COM Port Error!!"));

    ASSERT_TRUE(WriteAll(Path("short.prs"), QByteArray(216, 'x')));
    const CliRun shortFile = Cli({ "apply", Path("short.prs"), "--port", Path("no-such-port") });
    EXPECT_EQ(shortFile.exitCode, 3);
    EXPECT_TRUE(shortFile.err.contains(" The unit type is unmatched!! "));

    // A unit file whose line for U01 holds U05 is refused before any port is opened.
    QByteArray unit("***TunsoraFile**");
    for (int k = 0; k < 16; ++k) {
        QByteArray line(222, 'd');
        if (k == 0) {
            line[0] = 8;
            line[1] = static_cast<char>(255);
        }
        unit += line + "\r\n";
    }
    ASSERT_TRUE(WriteAll(Path("moved.unt"), unit));
    const CliRun moved = Cli({ "download", Path("moved.unt"), "--port", Path("no-such-port") });
    EXPECT_EQ(moved.exitCode, 3);
    EXPECT_TRUE(moved.err.contains(" The file not match the machine !! "));
    EXPECT_FALSE(moved.err.contains("COM Port Error!!"));

    // Nothing stored in the file: restoring it would only erase the unit.
    QByteArray empty("***TunsoraFile**");
    for (int k = 0; k < 16; ++k)
        empty += QByteArray(222, '\0') + "\r\n";
    ASSERT_TRUE(WriteAll(Path("empty.unt"), empty));
    const CliRun nothing = Cli({ "download", Path("empty.unt"), "--port", Path("no-such-port") });
    EXPECT_EQ(nothing.exitCode, 3);
    EXPECT_TRUE(nothing.err.contains("nothing to restore")) << nothing.err.toStdString();
    EXPECT_FALSE(nothing.err.contains("COM Port Error!!"));

    const QStringList usage[] = {
        { "recall", "X09" },
        { "recall", "U17" },
        { "store", "U03", "EightChr" },
        { "store", "F01", "Name" },
        { "save" },
        { "factory-default" },
        { "levels", "--count", "0" },
    };
    for (const QStringList& args : usage)
        EXPECT_EQ(Cli(args).exitCode, 1) << args.join(' ').toStdString();

    StartSim({ "--version-text", "4CHTUNSORA D011M" });
    const CliRun foreign = OnSim({ "info" });
    EXPECT_EQ(foreign.exitCode, 2);
    EXPECT_TRUE(foreign.err.contains("The Control Unit's Version is UnMatched!!"));
}

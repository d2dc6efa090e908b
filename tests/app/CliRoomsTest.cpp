// tunsora-cli --rooms against several running tunsora-sim units.

#include "../support/CliProcess.h"
#include "../support/TestFiles.h"
#include "unit/Backups.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Starts simulated units for each test, runs the command line tool on a rooms file that names
// their ports, and checks the exit code, the printed lines and table, and the files left behind.
// SetUp stores a different preset in each unit, so a backup's contents show which unit it came
// from. The tests write the rooms file with WriteRooms or ThreeRooms, pass its path to Cli and
// look up table rows with HasRow. WriteRooms reuses one path, so a second call in a test replaces
// the file that an earlier path still names.
class CliRooms : public ::testing::Test {
protected:
    // Removed with its contents when the fixture goes, after both units, because members are
    // destroyed in reverse order.
    QTemporaryDir dir;
    std::unique_ptr<SimProcess> first;
    std::unique_ptr<SimProcess> second;

    // A failed ASSERT here keeps the test body from running, so the tests can rely on two live
    // units with known presets. The fixture is built anew for each test, so presets erased in one
    // do not affect the next.
    void SetUp() override
    {
        first = std::make_unique<SimProcess>();
        second = std::make_unique<SimProcess>();
        ASSERT_FALSE(first->Port().isEmpty());
        ASSERT_FALSE(second->Port().isEmpty());
        // Each unit holds a preset of its own, so the files tell them apart.
        ASSERT_EQ(Cli({ "store", "U01", "FIRST", "--port", first->Port() }).exitCode, 0);
        ASSERT_EQ(Cli({ "store", "U02", "SECOND", "--port", second->Port() }).exitCode, 0);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // EXPECT is used because ASSERT needs a function that returns void, so a failed write is
    // reported but the test goes on.
    QString WriteRooms(const QByteArray& text) const
    {
        const QString path = Path("rooms.txt");
        EXPECT_TRUE(WriteAll(path, text));
        return path;
    }
    // Two rooms with a unit and, between them, one whose port is not there.
    QString ThreeRooms() const
    {
        // The comment line checks that such lines are skipped, and the slash in VIP/2 cannot stay
        // in a file name. Gone points into the temporary folder, at a name that no test creates.
        return WriteRooms("# venue\nRoom 1 = " + first->Port().toUtf8() + "\nGone = "
            + Path("no-such-port").toUtf8() + "\nVIP/2 = " + second->Port().toUtf8() + "\n");
    }
};

// The table row of a room: its name, port and result.
bool HasRow(const QString& out, const QString& room, const QString& port, const QString& result)
{
    for (const QString& line : out.split('\n')) {
        // Columns are parted by two or more spaces, so single spaces stay inside a cell. "Room 1
        // /dev/x  ok  0.4 s" splits into "Room 1", " /dev/x", "ok" and "0.4 s"; the odd space left
        // in the second cell is why cells are trimmed.
        const QStringList cells = line.split("  ", Qt::SkipEmptyParts);
        // The result is matched by its start, so a caller can give just the stable part of an
        // error text. The last cell is a time, of which only the unit can be known.
        if (cells.size() == 4 && cells[0].trimmed() == room && cells[1].trimmed() == port
            && cells[2].trimmed().startsWith(result) && cells[3].trimmed().endsWith(" s"))
            return true;
    }
    return false;
}

TEST_F(CliRooms, UploadBacksUpEveryRoomThatAnswersAndTablesTheOneThatDoesNot)
{
    const QString rooms = ThreeRooms();
    const CliRun run = Cli({ "--rooms", rooms, "upload", "-o", Path("backups") });
    // One failed room out of three gives 2, although the other two were backed up.
    EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << run.err.toStdString();

    const QByteArray firstFile = ReadAll(Path("backups/Room 1.unt"));
    // The file is named after the room, with the slash turned into an underscore.
    const QByteArray secondFile = ReadAll(Path("backups/VIP_2.unt"));
    ASSERT_EQ(firstFile.size(), 3600);
    ASSERT_EQ(secondFile.size(), 3600);
    EXPECT_TRUE(firstFile.contains("FIRST") && !firstFile.contains("SECOND"));
    EXPECT_TRUE(secondFile.contains("SECOND") && !secondFile.contains("FIRST"));
    // A room that failed must not leave an empty or partial file.
    EXPECT_EQ(QDir(Path("backups")).entryList(QDir::Files).size(), 2);

    // A line per room as it ends, then the table.
    EXPECT_TRUE(run.out.contains("Room 1: ok ("));
    EXPECT_TRUE(run.out.contains("VIP/2: ok ("));
    EXPECT_TRUE(run.out.contains("  " + Path("backups/VIP_2.unt") + "\n"));
    EXPECT_TRUE(run.out.contains("Gone: COM Port Error!!"));
    EXPECT_TRUE(run.out.contains("\nROOM "));
    EXPECT_TRUE(HasRow(run.out, "Room 1", first->Port(), "ok"));
    EXPECT_TRUE(HasRow(run.out, "VIP/2", second->Port(), "ok"));
    // The system's reason follows the tool's own error text in the same cell.
    EXPECT_TRUE(HasRow(run.out, "Gone", Path("no-such-port"), "COM Port Error!!: No such file"));
    EXPECT_TRUE(run.out.endsWith("2 of 3 rooms succeeded\n"));
}

TEST_F(CliRooms, PickedRoomsOnlyOneAtATime)
{
    const QString rooms = ThreeRooms();
    // "vip/2" picks the room written as VIP/2, so letter case does not matter in --room.
    const CliRun run
        = Cli({ "--rooms", rooms, "--room", "vip/2", "--room", "Room 1", "--jobs", "1", "info" });
    // Zero is possible only because Gone is not picked; the summary likewise counts the picked
    // rooms, not the three in the file.
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("  port " + second->Port() + "\n  version 4CHTUNSORA D010M\n"));
    EXPECT_TRUE(run.out.contains("  U02 stored SECOND\n"));
    EXPECT_TRUE(run.out.contains("  U01 stored FIRST\n"));
    EXPECT_FALSE(run.out.contains("Gone"));
    EXPECT_TRUE(run.out.endsWith("2 of 2 rooms succeeded\n"));

    const CliRun recall = Cli({ "--rooms", rooms, "--room", "Room 1", "recall", "U01" });
    ASSERT_EQ(recall.exitCode, 0) << recall.out.toStdString() << recall.err.toStdString();
    // Asked over the unit's own port, so the recall is confirmed by the unit and not just by the
    // rooms report.
    EXPECT_TRUE(Cli({ "info", "--port", first->Port() }).out.contains("preset U01 FIRST\n"));

    // Each room's readings under its own line.
    const CliRun levels = Cli({ "--rooms", rooms, "--room", "VIP/2", "levels", "--count", "2" });
    ASSERT_EQ(levels.exitCode, 0) << levels.out.toStdString() << levels.err.toStdString();
    const QStringList lines = levels.out.split('\n');
    // The status line and two readings must be there before they are indexed below.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("VIP/2: ok ("));
    for (const QString& reading : lines.mid(1, 2)) {
        EXPECT_TRUE(reading.startsWith("  "));
        // The split keeps empty parts, so a doubled space would also break the count of nine.
        EXPECT_EQ(reading.trimmed().split(' ').size(), 9) << reading.toStdString();
    }
}

// Each room is backed up before its presets are erased, and a venue's worth
// of backups does not push out each other's.
TEST_F(CliRooms, FactoryDefaultBacksUpEveryRoomFirst)
{
    const QString rooms = ThreeRooms();
    const CliRun run = Cli(
        { "--rooms", rooms, "--room", "Room 1", "--room", "VIP/2", "factory-default", "--yes" });
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    const std::vector<BackupInfo> backups = ListBackups(BackupFolder());
    // An exact count, so the backup folder must hold nothing from other tests.
    ASSERT_EQ(backups.size(), 2u);
    QStringList held;
    for (const BackupInfo& b : backups) {
        EXPECT_EQ(b.reason, "factory-default");
        EXPECT_TRUE(run.out.contains("  backup " + b.path + "\n")) << run.out.toStdString();
        const QByteArray bytes = ReadAll(b.path);
        // Both names are looked for, so a backup that mixed the units would read
        // "port=FIRSTSECOND" and match neither expected entry.
        held.append(b.port + "=" + (bytes.contains("FIRST") ? "FIRST" : "")
            + (bytes.contains("SECOND") ? "SECOND" : ""));
    }
    // Ports are known only at run time and the listing order is not under test, so both lists are
    // sorted before comparing.
    held.sort();
    QStringList expected { first->Port() + "=FIRST", second->Port() + "=SECOND" };
    expected.sort();
    EXPECT_EQ(held, expected);
    // The preset is gone from the unit yet present in its backup, so the backup was taken before
    // the erase.
    EXPECT_FALSE(Cli({ "info", "--port", first->Port() }).out.contains("stored FIRST"));
}

// A room's backup, step and read-back go on one connection: one handshake each run.
TEST_F(CliRooms, EachRoomsBackupStepAndReadBackShareOneConnection)
{
    const QString log = Path("room.log");
    SimProcess logged({ "--log", log });
    ASSERT_FALSE(logged.Port().isEmpty());
    ASSERT_EQ(Cli({ "upload", "-o", Path("venue.unt"), "--port", first->Port() }).exitCode, 0);
    ASSERT_EQ(Cli({ "store", "U03", "THIRD", "--port", logged.Port() }).exitCode, 0);
    const QString rooms = WriteRooms("Logged = " + logged.Port().toUtf8() + "\n");
    // Reads the log again at each call and counts the entries with code 0x10, the identify
    // request.
    const auto handshakes = [&log] { return ReadAll(log).count(" 0x10 "); };
    // The store above made the one connection so far; the upload went to another unit, which does
    // not write to this log.
    ASSERT_EQ(handshakes(), 1);
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        { "download", { "download", Path("venue.unt") } },
        { "factory-default", { "factory-default", "--yes" } },
    };
    qsizetype expected = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Cli(QStringList { "--rooms", rooms } + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        // Without this, a run that skipped its backup would also show a single handshake.
        EXPECT_TRUE(run.out.contains("  backup ")) << run.out.toStdString();
        // The count must be 2 after the download and 3 after the factory default. EXPECT_EQ
        // evaluates its arguments once, so the increment happens once per case.
        EXPECT_EQ(handshakes(), ++expected) << "one connection for the room's run";
    }
}

// A download is read back room by room: the room whose unit kept a preset
// wrongly fails with the values, the other succeeds.
TEST_F(CliRooms, DownloadIsReadBackInEachRoom)
{
    // This unit accepts the download but keeps a wrong value in U01, which only reading back can
    // reveal.
    SimProcess faulty({ "--misstore", "U01" });
    ASSERT_FALSE(faulty.Port().isEmpty());
    ASSERT_EQ(Cli({ "upload", "-o", Path("venue.unt"), "--port", first->Port() }).exitCode, 0);
    const QString rooms = WriteRooms(
        "Good = " + second->Port().toUtf8() + "\nFaulty = " + faulty.Port().toUtf8() + "\n");
    const CliRun run = Cli({ "--rooms", rooms, "download", Path("venue.unt"), "--no-backup" });
    EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(HasRow(run.out, "Good", second->Port(), "ok")) << run.out.toStdString();
    EXPECT_TRUE(HasRow(run.out, "Faulty", faulty.Port(), "read back, 1 value differs"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("  U01  Mic  gain  ")) << run.out.toStdString();
    EXPECT_TRUE(ListBackups(BackupFolder()).empty()); // --no-backup
}

TEST_F(CliRooms, RefusedBeforeAnyRoomIsTouched)
{
    const QString rooms = ThreeRooms();
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Exit code 1 stands for a command line that cannot be run on rooms, 3 for a rooms file that
    // cannot be read or parsed. The messages are matched as parts of stderr.
    const Case cases[] = {
        { { "--rooms", rooms, "store", "U01", "X" }, 1, "'store' is not run on rooms" },
        { { "--rooms", rooms, "unlock" }, 1, "'unlock' is not run on rooms" },
        { { "--rooms", rooms, "levels" }, 1, "needs --count N for rooms" },
        { { "--rooms", rooms, "info", "--port", "/dev/null" }, 1, "Unknown option 'port'" },
        { { "--rooms", rooms, "--room", "Lobby", "info" }, 1, "no room 'Lobby' in" },
        { { "--rooms", rooms, "--jobs", "0", "info" }, 1, "--jobs needs a number" },
        { { "--rooms", rooms }, 1, "needs a command" },
        { { "--rooms", Path("missing.txt"), "info" }, 3, "cannot read" },
        { { "--rooms", rooms, "upload" }, 1, "needs -o FOLDER" },
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // The summary closes a run over rooms, so its absence shows that none was carried out.
        EXPECT_FALSE(run.out.contains("rooms succeeded")) << c.args.join(' ').toStdString();
    }

    // This overwrites the file that the cases above still needed, so it has to come after their
    // loop.
    const QString bad = WriteRooms("A = " + first->Port().toUtf8() + "\nB\n");
    const CliRun badFile = Cli({ "--rooms", bad, "info" });
    EXPECT_EQ(badFile.exitCode, 3);
    EXPECT_TRUE(badFile.err.contains(bad + ":2: expected NAME = PORT, found B"));

    // Two rooms whose file names would be the same.
    const QString clash = WriteRooms(
        "A/B = " + first->Port().toUtf8() + "\nA_B = " + second->Port().toUtf8() + "\n");
    const CliRun clashed = Cli({ "--rooms", clash, "upload", "-o", Path("out") });
    EXPECT_EQ(clashed.exitCode, 1);
    EXPECT_TRUE(clashed.err.contains("rooms 'A/B' and 'A_B' would both be saved as A_B.unt"));
    // A folder that was never created also lists as empty, so this holds whether or not the tool
    // made it.
    EXPECT_TRUE(QDir(Path("out")).entryList(QDir::Files).isEmpty());
}

} // namespace

// Backups before erasing steps, read-back checks, diff and presets as text,
// through tunsora-cli and tunsora-sim as a user runs them.

#include "../support/CliProcess.h"
#include "../support/TestFiles.h"
#include "editor/PresetText.h"
#include "sim/FactoryPresets.h"
#include "unit/PresetFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The pointer and size constructor of QByteArray makes a deep copy, so the result outlives bytes,
// which may be a temporary such as the one UnitFile passes in.
QByteArray ToQBytes(const ByteVector& bytes)
{
    return QByteArray(
        reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Factory presets stored in the given user slots.
QByteArray UnitFile(std::initializer_list<int> stored, int gainStep = 0)
{
    // Every slot starts out filled with the empty-line byte, so a slot left out of stored goes
    // into the file as empty. The same arguments build the same bytes, which lets the tests
    // compare whole files against a fresh UnitFile call.
    UnitSlots userSlots {};
    for (UserSlot& slot : userSlots)
        slot.fill(kUnitEmptyLineByte);
    // The numbers count from 0 while the slot labels count from 1: UnitFile({ 1, 6 }) fills U02
    // and U07 and names them Slot2 and Slot7.
    for (int k : stored) {
        // The remainder keeps the index within the factory presets for whatever user slot k is.
        const DeviceBlock block = FactoryPresetBlock(k % kFirstUserPreset);
        PresetRecord record = DefaultPreset();
        ReadDeviceBlock(block.data(), block.size(), record);
        // The sum is an int and is cut back to one byte. A gainStep of 1 yields a file that
        // differs from the plain one in this gain alone, in each stored slot.
        record.inAGain = static_cast<std::uint8_t>(record.inAGain + gainStep);
        record.name = MakePresetName(QString("Slot%1").arg(k + 1).toStdString());
        userSlots[static_cast<std::size_t>(k)] = RecordSlot(k, record);
    }
    return ToQBytes(BuildUnitFile(userSlots));
}

// Gives each test its own temporary folder, its own data home for the programs it starts, and at
// most one simulated unit at a time. Member order matters: dataHome is built from dir, so dir must
// come first, and sim comes last so that the simulator is gone before the folder is removed.
class CliBackups : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString dataHome = dir.filePath("data");
    QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    std::unique_ptr<SimProcess> sim;

    // The programs started here inherit it.
    void SetUp() override { qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit()); }
    // The variable belongs to the whole test process, so it is put back for the tests that run
    // after this one.
    void TearDown() override { qputenv("XDG_DATA_HOME", savedHome); }

    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Folder() const { return dataHome + "/tunsora/backups"; }
    QStringList Backups() const
    {
        // Sorted by name, and the tests take [0] as the oldest, so backup names have to sort in
        // the order they were taken. A folder that was never made gives an empty list.
        return QDir(Folder()).entryList({ "*.unt" }, QDir::Files, QDir::Name);
    }

    // Takes args by value so that the port can be appended. StartSim must have run first, since
    // sim is null until then.
    CliRun OnSim(QStringList args) const { return Cli(args << "--port" << sim->Port()); }

    // A unit that starts with the presets of file name.
    void StartSim(const QString& loaded, QStringList args = {})
    {
        // An empty name starts the unit without --load.
        if (!loaded.isEmpty())
            args << "--load" << Path(loaded);
        sim = std::make_unique<SimProcess>(args);
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_FALSE(sim->Port().isEmpty());
    }
    // What the unit holds now.
    QByteArray Held()
    {
        // Without this, a failed upload could leave the file of an earlier call to be read as the
        // present state.
        QFile::remove(Path("held.unt"));
        const CliRun upload = OnSim({ "upload", "-o", Path("held.unt") });
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(upload.exitCode, 0) << upload.err.toStdString();
        return ReadAll(Path("held.unt"));
    }
};

} // namespace

// Follows one unit through four erasing steps and checks after each what was kept. It holds U02
// and U07, then U01 from the download, then nothing after the factory default, then the restored
// room, then U01 again.
TEST_F(CliBackups, DownloadAndFactoryDefaultFirstKeepWhatTheUnitHeld)
{
    ASSERT_TRUE(WriteAll(Path("room.unt"), UnitFile({ 1, 6 })));
    ASSERT_TRUE(WriteAll(Path("other.unt"), UnitFile({ 0 })));
    StartSim("room.unt");

    const CliRun download = OnSim({ "download", Path("other.unt") });
    ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();
    EXPECT_TRUE(download.err.contains("read back, every user preset as sent"));
    ASSERT_EQ(Backups().size(), 1);
    // The backup must hold the state before the download, byte for byte, and not the file that was
    // sent.
    EXPECT_EQ(ReadAll(Folder() + "/" + Backups()[0]), UnitFile({ 1, 6 }));
    EXPECT_TRUE(download.err.contains("backup " + Folder() + "/" + Backups()[0]));

    ASSERT_EQ(OnSim({ "factory-default", "--yes" }).exitCode, 0);
    ASSERT_EQ(Backups().size(), 2);
    // The second backup holds what the first download had put there.
    EXPECT_EQ(ReadAll(Folder() + "/" + Backups()[1]), UnitFile({ 0 }));

    const CliRun list = Cli({ "backups", "--json" });
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QJsonArray entries = QJsonDocument::fromJson(list.out.toUtf8()).array();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]["reason"].toString(), "download");
    // Indexes 1 and 6 of the file come out as slot labels.
    EXPECT_EQ(entries[0]["stored"].toArray(), QJsonArray({ "U02", "U07" }));
    EXPECT_EQ(entries[1]["reason"].toString(), "factory-default");
    EXPECT_EQ(entries[1]["port"].toString(), sim->Port());
    EXPECT_EQ(entries[1]["version"].toString(), "4CHTUNSORA D010M");

    // Getting the room back is one command; the restore keeps a backup too,
    // unless the unit holds nothing.
    const CliRun restore = OnSim({ "download", "--backup", Backups()[0] });
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.err.contains("no backup needed"));
    EXPECT_EQ(Held(), UnitFile({ 1, 6 }));
    // This time the unit holds the room, so the step takes a third backup. LATEST must still mean
    // the second one, the newest before this step; had it picked the step's own backup, the unit
    // would hold U02 and U07 again.
    ASSERT_EQ(OnSim({ "download", "--backup", "LATEST" }).exitCode, 0);
    EXPECT_EQ(Held(), UnitFile({ 0 }));
    EXPECT_EQ(Backups().size(), 3);

    const CliRun unknown = OnSim({ "download", "--backup", "no-such" });
    EXPECT_EQ(unknown.exitCode, 3);
    EXPECT_TRUE(unknown.err.contains("no backup no-such"));
}

// A download killed in the middle (kill -9, or the host losing power) is told
// of on the next run on that port, with the backup that holds what the unit
// had, until a download to it ends well.
TEST_F(CliBackups, AKilledDownloadIsToldOfUntilOneEndsWell)
{
    ASSERT_TRUE(WriteAll(Path("room.unt"), UnitFile({ 1, 6 })));
    ASSERT_TRUE(WriteAll(Path("other.unt"), UnitFile({ 0, 3, 9 })));
    const QString log = Path("sim.log");
    StartSim("room.unt", { "--wire-speed", "--log", log });
    // Run by hand and not through Cli, which returns only with an exit code: the test needs the
    // tool while it is still running.
    QProcess cli;
    cli.start(TUNSORA_CLI, { "download", Path("other.unt"), "--port", sim->Port() });
    ASSERT_TRUE(cli.waitForStarted(kProgramSafetyMs));
    // U01's six pieces are in, U04's are going.
    const auto pieces = [&log] { return ReadAll(log).count(" 0x25 "); };
    // Six pieces make a preset and the file stores U01, U04 and U10, so the eighth piece is the
    // second one of U04. Killing there makes U04 the slot to be named.
    for (int waited = 0; pieces() < 8; waited += 10) {
        ASSERT_LT(waited, kProgramSafetyMs) << "the download never got going";
        // Serves both as the 10 ms pause between two looks at the log and as the check that the
        // download has not already ended.
        ASSERT_FALSE(cli.waitForFinished(10)) << cli.readAllStandardError().toStdString();
    }
    // On Unix this is SIGKILL, so the tool gets no chance to tidy up: the backup and the record of
    // the download must already be on disk.
    cli.kill();
    ASSERT_TRUE(cli.waitForFinished(kProgramSafetyMs));
    ASSERT_EQ(Backups().size(), 1);
    const QString backup = Backups()[0];

    // The time is matched by form only, since it changes from run to run. The backup's name is
    // escaped because its dots would otherwise match any character.
    const QRegularExpression told(
        "The last download to this unit was interrupted at U04 \\(\\d{4}-\\d\\d-\\d\\d "
        "\\d\\d:\\d\\d:\\d\\d\\); the backup "
        + QRegularExpression::escape(backup) + " holds what the unit had before\\.");
    const QString restore = "tunsora-cli download --backup " + backup + " --port " + sim->Port();
    const CliRun info = OnSim({ "info" });
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.err.contains(told)) << info.err.toStdString();
    EXPECT_TRUE(info.err.contains(restore)) << info.err.toStdString();
    // The room had no U01, so this preset can only have come from the interrupted download.
    EXPECT_TRUE(info.out.contains("U01 stored")) << info.out.toStdString();

    // A rooms run says so in the room's row, and beneath it.
    ASSERT_TRUE(WriteAll(Path("rooms.txt"), "Bar = " + sim->Port().toUtf8() + "\n"));
    const CliRun rooms = Cli({ "--rooms", Path("rooms.txt"), "info" });
    ASSERT_EQ(rooms.exitCode, 0) << rooms.err.toStdString();
    EXPECT_TRUE(rooms.out.contains(told)) << rooms.out.toStdString();
    // The row has the short form, with a digit of the time right after the slot; the full sentence
    // is checked just above. Both are looked for in the standard output here, while a run on a
    // single port tells of it on standard error.
    EXPECT_TRUE(rooms.out.contains(QRegularExpression("\nBar +"
        + QRegularExpression::escape(sim->Port()) + " +ok; last download interrupted at U04 +\\d")))
        << rooms.out.toStdString();

    // The restore that it names ends well, and with it the record.
    const CliRun restored = OnSim({ "download", "--backup", backup });
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_EQ(Held(), UnitFile({ 1, 6 }));
    const CliRun after = OnSim({ "info" });
    ASSERT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_FALSE(after.err.contains("interrupted")) << after.err.toStdString();
    // Looks at the disk as well as the message: no record may stay behind once a download has
    // ended well.
    EXPECT_TRUE(QDir(dataHome + "/tunsora/unfinished").isEmpty());
}

// Each step that would erase something must end before it touches the unit when its backup can't
// be written.
TEST_F(CliBackups, AFailedBackupStopsTheStepAndNoBackupSkipsIt)
{
    ASSERT_TRUE(WriteAll(Path("room.unt"), UnitFile({ 1, 6 })));
    ASSERT_TRUE(WriteAll(Path("other.unt"), UnitFile({ 0 })));
    StartSim("room.unt");
    // A file where the data folder should be: no backup can be written.
    ASSERT_TRUE(WriteAll(dataHome, "x"));
    // The store goes to U02 because that slot is stored; a store to an empty slot takes no backup
    // and would go through.
    for (const QStringList& step : { QStringList { "download", Path("other.unt") },
             QStringList { "factory-default", "--yes" }, QStringList { "store", "U02", "New" } }) {
        const CliRun run = OnSim(step);
        EXPECT_EQ(run.exitCode, 3) << step.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("Cannot make the backup folder")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("the unit was not changed"));
    }
    EXPECT_EQ(Held(), UnitFile({ 1, 6 }));

    // The data folder is still unusable here, so this passes only if the option keeps the tool
    // from needing a backup.
    ASSERT_EQ(OnSim({ "download", Path("other.unt"), "--no-backup" }).exitCode, 0);
    EXPECT_EQ(Held(), UnitFile({ 0 }));
}

TEST_F(CliBackups, OnlyAStoreOverAStoredSlotIsBackedUp)
{
    ASSERT_TRUE(WriteAll(Path("room.unt"), UnitFile({ 1 })));
    StartSim("room.unt");
    ASSERT_EQ(OnSim({ "store", "U03", "Empty" }).exitCode, 0);
    EXPECT_TRUE(Backups().isEmpty());
    // Read from the unit and not built with UnitFile, because the store to U03 has added a preset
    // that UnitFile({ 1 }) lacks.
    const QByteArray before = Held();
    ASSERT_EQ(OnSim({ "store", "U02", "Over" }).exitCode, 0);
    ASSERT_EQ(Backups().size(), 1);
    const CliRun list = Cli({ "backups" });
    EXPECT_TRUE(list.out.contains("store U02  U02")) << list.out.toStdString();
    EXPECT_EQ(ReadAll(Folder() + "/" + Backups()[0]), before);
}

TEST_F(CliBackups, ReadBackFindsASlotTheUnitStoredWrongly)
{
    ASSERT_TRUE(WriteAll(Path("room.unt"), UnitFile({ 1, 6 })));
    // Starts with nothing stored, so the download needs no backup, and has the simulator store U07
    // wrongly.
    StartSim({}, { "--misstore", "U07" });
    const CliRun download = OnSim({ "download", Path("room.unt") });
    // A difference found by the read-back counts as trouble with the unit, status 2, although the
    // transfer itself ran to its end.
    EXPECT_EQ(download.exitCode, 2);
    EXPECT_TRUE(download.err.contains("read back, 1 value differs"));
    EXPECT_TRUE(download.err.contains("  U07  Mic  gain  ")) << download.err.toStdString();
    // The slot that was stored correctly must not be listed.
    EXPECT_FALSE(download.err.contains("U02  "));

    // The running preset is fine: apply --verify passes, and diff sees the unit.
    ASSERT_EQ(Cli({ "new", Path("a.prs") }).exitCode, 0);
    const CliRun apply = OnSim({ "apply", Path("a.prs"), "--verify" });
    ASSERT_EQ(apply.exitCode, 0) << apply.err.toStdString();
    EXPECT_TRUE(apply.err.contains("read back, the running preset as sent"));
    EXPECT_EQ(OnSim({ "diff", "running", Path("a.prs") }).exitCode, 0);
    // Compares one slot of the unit with the same slot of the file. Unlike the read-back, diff
    // reports differences with status 4.
    const CliRun slot = OnSim({ "diff", "U07", Path("room.unt"), "--slot", "U07" });
    EXPECT_EQ(slot.exitCode, 4);
    EXPECT_TRUE(slot.out.startsWith("U07  Mic  gain  ")) << slot.out.toStdString();
}

TEST_F(CliBackups, ExportAndImportRoundTripExactly)
{
    // Takes in the first slot, the last and one between, with empty slots around them, so the text
    // form has to carry the gaps too.
    ASSERT_TRUE(WriteAll(Path("room.unt"), UnitFile({ 0, 3, 15 })));
    ASSERT_EQ(Cli({ "new", Path("a.prs") }).exitCode, 0);
    for (const QString& name : { QString("a.prs"), QString("room.unt") }) {
        const CliRun out = Cli({ "export", Path(name) });
        ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
        ASSERT_EQ(Cli({ "export", Path(name), "-o", Path(name + ".json") }).exitCode, 0);
        EXPECT_EQ(ReadAll(Path(name + ".json")), out.out.toUtf8());
        // Keeps the extension, so that a.prs comes back as back.prs and room.unt as back.unt.
        const QString back = "back." + name.section('.', -1);
        const CliRun import = Cli({ "import", Path(name + ".json"), "-o", Path(back) });
        ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
        EXPECT_EQ(ReadAll(Path(back)), ReadAll(Path(name))) << name.toStdString();
    }

    // Refused with the key and its range, and nothing written or replaced.
    QByteArray text = ReadAll(Path("a.prs.json"));
    // Puts a 1 before the digits of the raw value: 50, say, would become 150, above the limit of
    // 102. This relies on the new preset's value having at least two digits; a 5 would become 15
    // and be accepted.
    text.replace("\"lr.gain\": { \"raw\": ", "\"lr.gain\": { \"raw\": 1");
    ASSERT_TRUE(WriteAll(Path("bad.json"), text));
    ASSERT_TRUE(WriteAll(Path("kept.prs"), "old"));
    // One target does not exist and the other does, to show that a refused import neither creates
    // a file nor overwrites one.
    for (const QString& target : { QString("new.prs"), QString("kept.prs") }) {
        const CliRun bad = Cli({ "import", Path("bad.json"), "-o", Path(target) });
        EXPECT_EQ(bad.exitCode, 3);
        EXPECT_TRUE(bad.err.contains("\n  lr.gain: 1"));
        EXPECT_TRUE(bad.err.contains(", expected 0..102\n")) << bad.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("new.prs")));
    EXPECT_EQ(ReadAll(Path("kept.prs")), "old");
    // Without -o the command line itself is wrong, so the status is 1 and not the 3 of a bad file.
    EXPECT_EQ(Cli({ "import", Path("bad.json") }).exitCode, 1);
}

// Covers the four statuses of diff: 0 for no difference, 4 for differences, 1 for wrong usage and
// 3 for a file or slot that can't be compared.
TEST_F(CliBackups, DiffListsEachDifferenceAndExitsByWhatItFound)
{
    ASSERT_EQ(Cli({ "new", Path("a.prs") }).exitCode, 0);
    QByteArray b = ReadAll(Path("a.prs"));
    // Raised by 2, which the JSON check at the end finds again as the distance between the two raw
    // values.
    b[12] = static_cast<char>(b[12] + 2); // mic gain
    ASSERT_TRUE(WriteAll(Path("b.prs"), b));
    ASSERT_EQ(Cli({ "export", Path("b.prs"), "-o", Path("b.json") }).exitCode, 0);
    ASSERT_TRUE(WriteAll(Path("room.unt"), UnitFile({ 1, 6 })));
    ASSERT_TRUE(WriteAll(Path("louder.unt"), UnitFile({ 1, 6 }, 1)));
    ASSERT_TRUE(WriteAll(Path("fewer.unt"), UnitFile({ 1 })));
    const CliRun gain = Cli({ "diff", Path("a.prs"), Path("b.prs") });
    ASSERT_EQ(gain.exitCode, 4);
    // Kept as the expected line for the a.prs and b.json case below: a preset given as text must
    // yield the same line as the binary one.
    const QString gainLine = gain.out;

    // Each row holds the arguments, the status and the start of each expected line. With --slot
    // U07, fewer.unt gives status 3 because that slot is empty there, while the same pair without
    // --slot lists it as a difference. A unit file against a single preset is a usage error.
    const struct {
        QStringList args;
        int exit;
        QStringList lines;
    } cases[] = {
        { { "a.prs", "a.prs" }, 0, {} },
        { { "b.json", "b.prs" }, 0, {} },
        { { "a.prs", "b.json" }, 4, { gainLine.trimmed() } },
        { { "room.unt", "louder.unt" }, 4, { "U02  Mic  gain  ", "U07  Mic  gain  " } },
        { { "room.unt", "fewer.unt" }, 4,
            { QString::fromUtf8("U07  Preset  stored  stored → empty") } },
        { { "room.unt", "louder.unt", "--slot", "U07" }, 4, { "U07  Mic  gain  " } },
        { { "room.unt", "fewer.unt", "--slot", "U02" }, 0, {} },
        { { "room.unt", "fewer.unt", "--slot", "U07" }, 3, {} },
        { { "room.unt", "a.prs" }, 1, {} },
        { { "a.prs", "missing.prs" }, 3, {} },
        { { "a.prs" }, 1, {} },
    };
    for (const auto& c : cases) {
        QStringList args { "diff" };
        // Only file names contain a dot, so they get the test folder in front, while --slot and
        // U07 pass through unchanged.
        for (const QString& a : c.args)
            args << (a.contains('.') ? Path(a) : a);
        const CliRun run = Cli(args);
        const QString what = c.args.join(' ');
        EXPECT_EQ(run.exitCode, c.exit) << what.toStdString() << ": " << run.err.toStdString();
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // Fatal, because the loop below uses the index of one list on the other.
        ASSERT_EQ(lines.size(), c.lines.size())
            << what.toStdString() << ": " << run.out.toStdString();
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.lines[i]))
                << what.toStdString() << ": " << lines[i].toStdString();
    }
    EXPECT_TRUE(gainLine.startsWith("Mic  gain  ")) << gainLine.toStdString();
    EXPECT_TRUE(gainLine.contains(QString::fromUtf8(" → "))) << gainLine.toStdString();

    const CliRun json = Cli({ "diff", Path("a.prs"), Path("b.prs"), "--json" });
    EXPECT_EQ(json.exitCode, 4);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_FALSE(object["equal"].toBool());
    const QJsonObject first = object["differences"].toArray()[0].toObject();
    EXPECT_EQ(first["key"].toString(), "mic.gain");
    // The differences give raw values for both sides, so this checks the direction too: b is the
    // second file, the louder one by 2.
    EXPECT_EQ(first["b"].toObject()["raw"].toInt(), first["a"].toObject()["raw"].toInt() + 2);
}

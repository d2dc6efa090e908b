// Files and units holding values outside their range, through every command
// that reads them: those that send refuse before any port is opened, those
// that show mark each value, and a unit's own values are kept as it has them.

#include "../support/CliProcess.h"
#include "../support/TestFiles.h"
#include "editor/PresetText.h"
#include "unit/PresetFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A value written at a DeviceBlock offset (the image is one byte earlier);
// offsets are those of the file layout, the ranges those of the controls.
struct OutOfRange {
    const char* key;
    int blockOffset;
    int width; // 1, or 2 high byte first
    std::uint32_t value;
    const char* expected;
};

constexpr int kFirstDeviceOnly = 216;

// Each kind of field at its first value outside the range, and at 255
// (65535 for the two-byte values) where that is outside too.
const OutOfRange kRows[] = {
    { "mic.inv", 8, 1, 2, "0..1" },
    { "mic.inv", 8, 1, 255, "0..1" },
    { "mic.fbt", 9, 1, 7, "0..6" },
    { "mic.fbt", 9, 1, 255, "0..6" },
    { "mic.lowcut.type", 10, 1, 11, "0..10" },
    { "mic.lowcut.type", 10, 1, 255, "0..10" },
    { "mic.lowcut.freq", 11, 2, 301, "0..300" },
    { "mic.lowcut.freq", 11, 2, 65535, "0..300" },
    { "mic.gain", 13, 1, 115, "0..114" },
    { "mic.gain", 13, 1, 255, "0..114" },
    { "mic.peq1.gain", 14, 1, 49, "0..48" },
    { "mic.peq1.gain", 14, 1, 200, "0..48" },
    { "mic.peq1.gain", 14, 1, 255, "0..48" },
    { "mic.peq1.freq", 15, 2, 301, "0..300" },
    { "mic.peq1.freq", 15, 2, 65535, "0..300" },
    { "mic.peq1.q", 17, 1, 101, "0..100" },
    { "mic.peq1.q", 17, 1, 255, "0..100" },
    { "mic.peq1.type", 18, 1, 5, "0..4" },
    { "mic.peq1.type", 18, 1, 255, "0..4" },
    { "mic.limit", 84, 1, 115, "0..114" },
    { "effect.limit", 85, 1, 101, "0..100" },
    { "effect.limit", 85, 1, 255, "0..100" },
    { "effect.echo.delay", 86, 2, 401, "0..400" },
    { "effect.echo.delay", 86, 2, 65535, "0..400" },
    { "effect.echo.repeat", 88, 1, 101, "0..100" },
    { "effect.echo.level", 89, 1, 255, "0..100" },
    { "effect.reverb.predelay", 92, 1, 251, "0..250" },
    { "effect.reverb.predelay", 92, 1, 255, "0..250" },
    { "effect.reverb.time", 93, 1, 201, "0..200" },
    { "effect.reverb.exciter", 95, 1, 51, "0..50" },
    { "effect.highcut.type", 97, 1, 1, "2..2" },
    { "effect.highcut.type", 97, 1, 3, "2..2" },
    { "effect.highcut.type", 97, 1, 255, "2..2" },
    { "effect.highcut.freq", 98, 2, 199, "200..300" },
    { "effect.highcut.freq", 98, 2, 301, "200..300" },
    { "effect.level", 100, 1, 101, "0..100" },
    { "lr.balance", 131, 1, 201, "0..200" },
    { "lr.balance", 131, 1, 255, "0..200" },
    { "lr.gain", 147, 1, 103, "0..102" },
    { "lr.delay.left", 148, 2, 4801, "0..4800" },
    { "lr.delay.left", 148, 2, 65535, "0..4800" },
    { "lr.comp.ratio", 153, 1, 16, "0..15" },
    { "lr.comp.ratio", 153, 1, 255, "0..15" },
    { "lr.comp.attack", 154, 1, 200, "0..199" },
    { "lr.comp.attack", 154, 1, 255, "0..199" },
    { "lr.comp.release", 155, 2, 999, "0..998" },
    { "lr.comp.release", 155, 2, 65535, "0..998" },
    { "lr.comp.threshold", 157, 1, 99, "100..220" },
    { "lr.comp.threshold", 157, 1, 221, "100..220" },
    { "lr.comp.threshold", 157, 1, 255, "100..220" },
    { "woofer.peq1.freq", 185, 2, 119, "0..118" },
    { "woofer.lowcut.type", 199, 1, 0, "1..10" },
    { "woofer.lowcut.type", 199, 1, 11, "1..10" },
    { "woofer.lowcut.freq", 200, 2, 62, "0..61" },
    { "woofer.highcut.freq", 203, 2, 102, "0..101" },
    { "woofer.agc", 205, 1, 61, "0..60" },
    { "woofer.agc", 205, 1, 255, "0..60" },
    // Only in a unit's block, so only in unit files.
    { "music.source", 216, 1, 3, "0..2" },
    { "music.source", 216, 1, 255, "0..2" },
    { "mute", 217, 1, 2, "0..1" },
    { "music.dvdgain", 218, 1, 91, "0..90" },
    { "music.bgmgain", 219, 1, 255, "0..90" },
    { "backup", 220, 1, 2, "0..1" },
};

// The issue's own example.
const OutOfRange kPeqGain200 { "mic.peq1.gain", 14, 1, 200, "0..48" };

constexpr int kBadSlot = 2; // U03
constexpr std::size_t kLineStart = 16; // after the magic
constexpr std::size_t kLineStride = 224;

QByteArray ToQBytes(const ByteVector& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

void Put(QByteArray& bytes, std::size_t at, const OutOfRange& row)
{
    if (row.width == 2) {
        bytes[static_cast<qsizetype>(at)] = static_cast<char>(row.value >> 8);
        bytes[static_cast<qsizetype>(at + 1)] = static_cast<char>(row.value & 0xFF);
    } else {
        bytes[static_cast<qsizetype>(at)] = static_cast<char>(row.value);
    }
}

QByteArray GoodPresetFile()
{
    return ToQBytes(BuildPresetFile(ToPresetImage(DefaultPreset())));
}

// U01 and U03 stored, the default preset in both.
QByteArray GoodUnitFile()
{
    UnitSlots lines {};
    for (UserSlot& slot : lines)
        slot.fill('d');
    lines[0] = RecordSlot(0, DefaultPreset());
    lines[kBadSlot] = RecordSlot(kBadSlot, DefaultPreset());
    return ToQBytes(BuildUnitFile(lines));
}

void PutInPreset(QByteArray& bytes, const OutOfRange& row)
{
    Put(bytes, static_cast<std::size_t>(row.blockOffset - 1), row);
}

QByteArray BadPresetFile(const OutOfRange& row)
{
    QByteArray bytes = GoodPresetFile();
    PutInPreset(bytes, row);
    return bytes;
}

QByteArray BadUnitFile(const OutOfRange& row, int userIndex = kBadSlot)
{
    QByteArray bytes = GoodUnitFile();
    // A line is the preset number, then the block.
    Put(bytes,
        kLineStart + kLineStride * static_cast<std::size_t>(userIndex) + 1
            + static_cast<std::size_t>(row.blockOffset),
        row);
    return bytes;
}

QString Fault(const OutOfRange& row)
{
    return QString("%1: %2, expected %3").arg(row.key).arg(row.value).arg(row.expected);
}

QString SlotFault(const OutOfRange& row, int userIndex = kBadSlot)
{
    return UserSlotCode(userIndex) + " " + Fault(row);
}

class CliRanges : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString dataHome = dir.filePath("data");
    QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    std::unique_ptr<SimProcess> sim;
    QString log = dir.filePath("sim.log");

    void SetUp() override { qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit()); }
    void TearDown() override { qputenv("XDG_DATA_HOME", savedHome); }

    QString Path(const QString& name) const { return dir.filePath(name); }
    void StartSim(QStringList args = {})
    {
        sim = std::make_unique<SimProcess>(args << "--log" << log);
        ASSERT_FALSE(sim->Port().isEmpty());
    }
    // The unit's frame log holds a line for every frame it took in.
    void ExpectNothingReachedTheUnit(const char* what) const
    {
        EXPECT_TRUE(ReadAll(log).isEmpty()) << what << ": the unit got\n"
                                            << ReadAll(log).left(300).toStdString();
    }
};

} // namespace

TEST_F(CliRanges, EveryReaderNamesTheValueAndNothingReachesTheUnit)
{
    StartSim();
    ASSERT_TRUE(WriteAll(Path("good.prs"), GoodPresetFile()));
    for (const OutOfRange& row : kRows) {
        SCOPED_TRACE(Fault(row).toStdString());
        const bool inImage = row.blockOffset < kFirstDeviceOnly;
        const QString prs = Path("bad.prs");
        const QString unt = Path("bad.unt");
        ASSERT_TRUE(WriteAll(prs, inImage ? BadPresetFile(row) : GoodPresetFile()));
        ASSERT_TRUE(WriteAll(unt, BadUnitFile(row)));
        QFile::remove(Path("back.prs"));
        QFile::remove(Path("back.unt"));

        // Shown as it is, each value marked.
        const CliRun showUnit = Cli({ "show", unt });
        EXPECT_EQ(showUnit.exitCode, 0) << showUnit.err.toStdString();
        EXPECT_TRUE(showUnit.err.contains(SlotFault(row))) << showUnit.err.toStdString();
        EXPECT_TRUE(showUnit.out.contains("u03 = stored  preset 6  \"KTV1   \"  (1 value outside"))
            << showUnit.out.toStdString();
        const CliRun sheet = Cli({ "sheet", unt, "-o", Path("sheet.pdf") });
        EXPECT_EQ(sheet.exitCode, 0) << sheet.err.toStdString();
        EXPECT_TRUE(sheet.err.contains(SlotFault(row))) << sheet.err.toStdString();

        // export writes the raw value; import refuses it in the same words.
        const CliRun exportUnit = Cli({ "export", unt, "-o", Path("bad-unit.json") });
        ASSERT_EQ(exportUnit.exitCode, 0) << exportUnit.err.toStdString();
        const QByteArray unitText = ReadAll(Path("bad-unit.json"));
        EXPECT_TRUE(unitText.contains(
            QString("\"%1\": { \"raw\": %2, ").arg(row.key).arg(row.value).toUtf8()));
        EXPECT_TRUE(
            unitText.contains(QString("\"expected\": \"%1\" }").arg(row.expected).toUtf8()));
        const CliRun importUnit = Cli({ "import", Path("bad-unit.json"), "-o", Path("back.unt") });
        EXPECT_EQ(importUnit.exitCode, 3);
        EXPECT_TRUE(importUnit.err.contains(SlotFault(row))) << importUnit.err.toStdString();
        EXPECT_FALSE(QFile::exists(Path("back.unt")));

        // Refused before any port is opened.
        const CliRun download = Cli({ "download", unt, "--no-backup", "--port", sim->Port() });
        EXPECT_EQ(download.exitCode, 3);
        EXPECT_TRUE(download.err.contains(SlotFault(row))) << download.err.toStdString();
        EXPECT_TRUE(download.err.contains("nothing was sent"));

        if (!inImage)
            continue;
        const CliRun show = Cli({ "show", prs });
        EXPECT_EQ(show.exitCode, 0);
        EXPECT_TRUE(show.out.contains(QString("\n%1 = %2  ").arg(row.key).arg(row.value)));
        EXPECT_TRUE(
            show.out.contains(QString("  (outside its range, expected %1)\n").arg(row.expected)));
        EXPECT_TRUE(show.err.contains(Fault(row))) << show.err.toStdString();
        const CliRun response = Cli({ "response", prs, "--channel", "mic" });
        EXPECT_EQ(response.exitCode, 0);
        EXPECT_TRUE(response.err.contains(Fault(row))) << response.err.toStdString();
        const CliRun diff = Cli({ "diff", prs, Path("good.prs") });
        EXPECT_EQ(diff.exitCode, 4);
        EXPECT_TRUE(diff.err.contains(Fault(row))) << diff.err.toStdString();

        const CliRun exported = Cli({ "export", prs, "-o", Path("bad.json") });
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        const CliRun imported = Cli({ "import", Path("bad.json"), "-o", Path("back.prs") });
        EXPECT_EQ(imported.exitCode, 3);
        EXPECT_TRUE(imported.err.contains("\n  " + Fault(row) + "\n"))
            << imported.err.toStdString();
        EXPECT_FALSE(QFile::exists(Path("back.prs")));

        const CliRun apply = Cli({ "apply", prs, "--port", sim->Port() });
        EXPECT_EQ(apply.exitCode, 3);
        EXPECT_TRUE(apply.err.contains("\n  " + Fault(row) + "\n")) << apply.err.toStdString();
    }
    ExpectNothingReachedTheUnit("apply and download");
    // The log does record what reaches the unit.
    ASSERT_EQ(Cli({ "info", "--port", sim->Port() }).exitCode, 0);
    EXPECT_FALSE(ReadAll(log).isEmpty());
}

TEST_F(CliRanges, EveryValueIsNamedAtOnce)
{
    QByteArray bytes = BadPresetFile(OutOfRange { "mic.inv", 8, 1, 255, "0..1" });
    PutInPreset(bytes, kPeqGain200);
    ASSERT_TRUE(WriteAll(Path("two.prs"), bytes));
    const CliRun apply = Cli({ "apply", Path("two.prs"), "--port", Path("no-such-port") });
    EXPECT_EQ(apply.exitCode, 3);
    EXPECT_EQ(apply.err,
        Path("two.prs")
            + ": 2 values outside their range; nothing was sent:\n"
              "  mic.inv: 255, expected 0..1\n"
              "  mic.peq1.gain: 200, expected 0..48\n");
}

// The rooms runner and a backup to restore read the file the same way.
TEST_F(CliRanges, RoomsAndBackupsAreRefusedBeforeAnyRoomIsTouched)
{
    StartSim();
    const OutOfRange& row = kPeqGain200;
    ASSERT_TRUE(WriteAll(Path("bad.prs"), BadPresetFile(row)));
    ASSERT_TRUE(WriteAll(Path("bad.unt"), BadUnitFile(row)));
    const QString rooms = Path("rooms.txt");
    ASSERT_TRUE(WriteAll(rooms, "Room 1 = " + sim->Port().toUtf8() + "\n"));
    for (const QStringList& args :
        { QStringList { "apply", Path("bad.prs") }, QStringList { "download", Path("bad.unt") } }) {
        const CliRun run = Cli(QStringList { "--rooms", rooms } + args);
        EXPECT_EQ(run.exitCode, 3) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(row.key + QString(": 200, expected 0..48")))
            << run.err.toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(dataHome + "/tunsora/backups"));
    ASSERT_TRUE(
        WriteAll(dataHome + "/tunsora/backups/2026-12-31T10-15-00-ttyUSB0.unt", BadUnitFile(row)));
    const CliRun restore = Cli({ "download", "--backup", "LATEST", "--port", sim->Port() });
    EXPECT_EQ(restore.exitCode, 3);
    EXPECT_TRUE(restore.err.contains(SlotFault(row))) << restore.err.toStdString();
    ExpectNothingReachedTheUnit("rooms and backup");
}

// A unit of another firmware: its files are copies, warned about per value.
TEST_F(CliRanges, AUnitsOwnValuesAreKeptAsItHasThem)
{
    const OutOfRange& peq = kPeqGain200;
    const OutOfRange source { "music.source", 216, 1, 255, "0..2" };
    QByteArray loaded = BadUnitFile(peq, 0);
    Put(loaded, kLineStart + 1 + static_cast<std::size_t>(source.blockOffset), source);
    ASSERT_TRUE(WriteAll(Path("loaded.unt"), loaded));
    StartSim({ "--load", Path("loaded.unt") });

    const CliRun upload = Cli({ "upload", "-o", Path("up.unt"), "--port", sim->Port() });
    ASSERT_EQ(upload.exitCode, 0) << upload.err.toStdString();
    const QByteArray uploaded = ReadAll(Path("up.unt"));
    EXPECT_EQ(uploaded.mid(kLineStart, kUserSlotSize), loaded.mid(kLineStart, kUserSlotSize));
    EXPECT_TRUE(upload.err.contains("the unit answered 2 values outside their range"));
    EXPECT_TRUE(upload.err.contains("  " + SlotFault(peq, 0) + "\n")) << upload.err.toStdString();
    EXPECT_TRUE(upload.err.contains("  " + SlotFault(source, 0) + "\n"));

    // A rooms run shows the same lines under the room.
    const QString rooms = Path("rooms.txt");
    ASSERT_TRUE(WriteAll(rooms, "Room 1 = " + sim->Port().toUtf8() + "\n"));
    const CliRun roomsUpload = Cli({ "--rooms", rooms, "upload", "-o", Path("rooms") });
    ASSERT_EQ(roomsUpload.exitCode, 0) << roomsUpload.err.toStdString();
    EXPECT_TRUE(roomsUpload.out.contains("    " + SlotFault(peq, 0) + "\n"))
        << roomsUpload.out.toStdString();
    EXPECT_EQ(ReadAll(Path("rooms/Room 1.unt")), uploaded);

    ASSERT_EQ(Cli({ "recall", "U01", "--port", sim->Port() }).exitCode, 0);
    const CliRun save = Cli({ "save", "-o", Path("running.prs"), "--port", sim->Port() });
    ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
    EXPECT_EQ(ReadAll(Path("running.prs")).left(215), loaded.mid(kLineStart + 2, 215));
    EXPECT_TRUE(save.err.contains("the unit answered 1 value outside its range"));
    EXPECT_TRUE(save.err.contains("  " + Fault(peq) + "\n")) << save.err.toStdString();
}

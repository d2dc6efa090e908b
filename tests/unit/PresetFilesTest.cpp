#include "unit/PresetFiles.h"

#include "unit/LUnitControl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

ByteVector ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return ByteVector(data.begin(), data.end());
}

void WriteAll(const QString& path, const ByteVector& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

TEST(PresetFileName, ExtensionOfTheFileNameIsReplaced)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        { "/tmp/room", "/tmp/room.prs" },
        { "/tmp/room.prs", "/tmp/room.prs" },
        { "/tmp/room.txt", "/tmp/room.prs" },
        { "/tmp/a.b.prs", "/tmp/a.b.prs" },
        { "/tmp/my.rooms/room", "/tmp/my.rooms/room.prs" },
        { "C:\\my.rooms\\room", "C:\\my.rooms\\room.prs" },
        { "room.", "room.prs" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameWithExtension(QString::fromLatin1(c.chosen), QStringLiteral(".prs")),
            QString::fromLatin1(c.written))
            << c.chosen;
    EXPECT_EQ(FileNameWithExtension(QStringLiteral("/x/u1.prs"), QStringLiteral(".unt")),
        QStringLiteral("/x/u1.unt"));
}

TEST(PresetFileBytes, ImageThenCrLfAndBack)
{
    PresetRecord r = DefaultPreset();
    r.name = { 'A', 13, 10, 0, 'B', ' ', ' ' }; // CR, LF and 0 are plain data
    const PresetImage image = ToPresetImage(r);
    const ByteVector file = BuildPresetFile(image);
    ASSERT_EQ(file.size(), kPresetFileSize);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), file.begin()));
    EXPECT_EQ(file[215], 13);
    EXPECT_EQ(file[216], 10);

    const PresetFileResult read = ParsePresetFile(file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.image, image);
}

TEST(PresetFileBytes, WrongLengthIsRefused)
{
    const ByteVector file = BuildPresetFile(ToPresetImage(DefaultPreset()));
    for (std::size_t size :
        { std::size_t { 0 }, std::size_t { 215 }, std::size_t { 216 }, std::size_t { 218 } }) {
        ByteVector bytes = file;
        bytes.resize(size, 0);
        const PresetFileResult r = ParsePresetFile(bytes);
        EXPECT_FALSE(r.ok) << size;
        EXPECT_EQ(r.message, QStringLiteral(" The unit type is unmatched!! ")) << size;
    }
    EXPECT_FALSE(ParsePresetFile(nullptr, kPresetFileSize).ok);
}

class FilesOnDisk : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(FilesOnDisk, SavedDefaultPresetReopensToThe67Commands)
{
    ASSERT_TRUE(dir.isValid());
    LUnitControl unit;
    const SaveResult saved = SavePresetFile(Path("room"), unit.ToPresetImage());
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    EXPECT_EQ(saved.path, Path("room.prs"));
    EXPECT_EQ(ReadAll(saved.path).size(), kPresetFileSize);

    const PresetFileResult opened = OpenPresetFile(saved.path);
    ASSERT_TRUE(opened.ok);
    LUnitControl other;
    other.SetRefreshing(true);
    other.SetMute(1);
    other.SetRefreshing(false);
    int commands = 0;
    other.SetCommandSink([&commands](const LCmd&, bool) { ++commands; });
    other.ApplyPresetImage(opened.image.data(), opened.image.size());
    EXPECT_EQ(commands, 67);
    EXPECT_EQ(other.ToPresetImage(), unit.ToPresetImage());
    EXPECT_EQ(other.Mute(), 1);
}

TEST_F(FilesOnDisk, SaveReplacesAnOldFileWhole)
{
    ASSERT_TRUE(dir.isValid());
    WriteAll(Path("old.prs"), ByteVector(5000, 'x'));
    ASSERT_TRUE(SavePresetFile(Path("old.prs"), ToPresetImage(DefaultPreset())).ok);
    EXPECT_EQ(ReadAll(Path("old.prs")), BuildPresetFile(ToPresetImage(DefaultPreset())));
}

TEST_F(FilesOnDisk, FailedSaveIsReportedAndEmptyNameWritesNothing)
{
    ASSERT_TRUE(dir.isValid());
    const SaveResult missingFolder
        = SavePresetFile(Path("no/such/folder/room"), ToPresetImage(DefaultPreset()));
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_FALSE(missingFolder.message.isEmpty());

    const SaveResult empty = SavePresetFile(QString(), ToPresetImage(DefaultPreset()));
    EXPECT_FALSE(empty.ok);
    EXPECT_TRUE(empty.message.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FilesOnDisk, UnreadableAndWrongSizedPresetFiles)
{
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(OpenPresetFile(Path("missing.prs")).message,
        QStringLiteral(" The unit type is unmatched!! "));
    WriteAll(Path("long.prs"), ByteVector(218, 0));
    EXPECT_FALSE(OpenPresetFile(Path("long.prs")).ok);
    WriteAll(Path("short.prs"), ByteVector(216, 0));
    EXPECT_FALSE(OpenPresetFile(Path("short.prs")).ok);
}

// A unit with only U02 uploaded.
class UnitFileTest : public FilesOnDisk {
protected:
    void SetUp() override
    {
        DeviceBlock block = ToDeviceBlock(DefaultPreset());
        block[221] = 0x5A;
        bool complete = false;
        for (int n = 0; n < kBlockPieces; ++n) {
            const std::size_t start = kPieceSize * static_cast<std::size_t>(n);
            ByteVector piece { static_cast<std::uint8_t>(n) };
            for (std::size_t i = start; i < start + kPieceSize && i < block.size(); ++i)
                piece.push_back(block[i]);
            complete = unit.ReceiveRomData(5, piece);
        }
        ASSERT_TRUE(complete);
        unit.MarkStored(1);
    }

    LUnitControl unit;
};

TEST_F(UnitFileTest, OnlyStoredPresetsAreWritten)
{
    const ByteVector file = BuildUnitFile(unit);
    ASSERT_EQ(file.size(), kUnitFileSize);
    EXPECT_EQ(ByteVector(file.begin(), file.begin() + 16),
        ByteVector(kUnitFileMagic, kUnitFileMagic + 16));
    for (int k = 0; k < kUserPresetCount; ++k) {
        SCOPED_TRACE(k);
        const auto line = file.begin() + 16 + 224 * k;
        if (k == 1) {
            EXPECT_EQ(line[0], 5);
            EXPECT_EQ(line[1], 255);
            const UserSlot& slot = unit.GetUserSlot(1);
            EXPECT_TRUE(std::equal(slot.begin(), slot.end(), line));
        } else {
            EXPECT_EQ(std::count(line, line + 222, 'd'), 222);
        }
        EXPECT_EQ(line[222], 13);
        EXPECT_EQ(line[223], 10);
    }
}

TEST_F(UnitFileTest, WrittenFileReadsBackIntoTheDownloadStore)
{
    ASSERT_TRUE(dir.isValid());
    const SaveResult saved = SaveUnitFile(Path("room7.prs"), unit);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.path, Path("room7.unt"));

    ByteVector bytes = ReadAll(saved.path);
    bytes.insert(bytes.end(), { 1, 2, 3, 4, 5 }); // trailing bytes change nothing
    WriteAll(saved.path, bytes);

    const UnitFileResult read = OpenUnitFile(saved.path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.userSlots[1], unit.GetUserSlot(1));
    UserSlot letters;
    letters.fill('d');
    EXPECT_EQ(read.userSlots[0], letters);
    EXPECT_EQ(read.userSlots[15], letters);
}

TEST_F(UnitFileTest, ShortOrForeignFilesAreRefused)
{
    const ByteVector file = BuildUnitFile(unit);
    struct Case {
        std::size_t size;
        bool ok;
    };
    // The last line ends at byte 3598; anything shorter cannot hold all 16.
    for (const Case c : { Case { 0, false }, Case { 3567, false }, Case { 3568, false },
             Case { 3597, false }, Case { 3598, true }, Case { 3600, true } }) {
        const UnitFileResult r = ParseUnitFile(file.data(), c.size);
        EXPECT_EQ(r.ok, c.ok) << c.size;
        if (!c.ok) {
            EXPECT_EQ(r.message, QStringLiteral(" The file can not be loaded all presets !! "))
                << c.size;
        }
    }

    ByteVector foreign = file;
    foreign[3] = '#';
    const UnitFileResult r = ParseUnitFile(foreign);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral(" The file not match the machine !! "));

    EXPECT_EQ(OpenUnitFile(Path("missing.unt")).message,
        QStringLiteral(" The file can not be loaded all presets !! "));
}

} // namespace

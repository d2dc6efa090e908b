/*
 * Checks how presets and whole units are turned into file bytes, written, read back and refused.
 * The tests start with names and bytes in memory, go on to round trips in a temporary folder, and
 * end with saves and reads that must fail. The failing ones mostly run in a forked child, which
 * can be given a file size limit and a time limit without touching the test process; its answer
 * comes back through a pipe. Comparing the folder before and after then shows whether a refused
 * save left a trace. The child, the limits and the FIFO need a POSIX system.
 */
#include "unit/PresetFiles.h"

#include "unit/LUnitControl.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened gives empty bytes, just as an empty file does, so callers compare
// the size or contents rather than rely on the read alone.
ByteVector ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return ByteVector(data.begin(), data.end());
}

// The assertion returns from this helper only: after a failed open the calling test is marked as
// failed but runs on. The bytes are flushed when f is destroyed, so the file is complete once the
// call returns.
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
    // Only a dot after the last slash or backslash starts an extension, so my.rooms/room gains
    // .prs and the folder keeps its name. In a.b.prs just the last part counts, a trailing dot is
    // replaced rather than doubled, and an empty name stays empty.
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
    // The line ending bytes inside the name show that reading goes by position: a reader that
    // stopped at the first CR would cut the image short.
    r.name = { 'A', 13, 10, 0, 'B', ' ', ' ' }; // CR, LF and 0 are plain data
    const PresetImage image = ToPresetImage(r);
    const ByteVector file = BuildPresetFile(image);
    ASSERT_EQ(file.size(), kPresetFileSize);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), file.begin()));
    // The image fills bytes 0 to 214, so CR and LF land at 215 and 216 and the file has 217 bytes.
    EXPECT_EQ(file[215], 13);
    EXPECT_EQ(file[216], 10);

    const PresetFileResult read = ParsePresetFile(file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.image, image);
}

TEST(PresetFileBytes, WrongLengthIsRefused)
{
    const ByteVector file = BuildPresetFile(ToPresetImage(DefaultPreset()));
    // 215 is the image without its line ending, 216 lacks only the LF and 218 has one byte too
    // many; 217 alone is accepted.
    for (std::size_t size :
        { std::size_t { 0 }, std::size_t { 215 }, std::size_t { 216 }, std::size_t { 218 } }) {
        ByteVector bytes = file;
        bytes.resize(size, 0);
        const PresetFileResult r = ParsePresetFile(bytes);
        EXPECT_FALSE(r.ok) << size;
        EXPECT_EQ(r.message, QStringLiteral(" The unit type is unmatched!! ")) << size;
    }
    // A null pointer is refused even when the length given with it is right.
    EXPECT_FALSE(ParsePresetFile(nullptr, kPresetFileSize).ok);
}

// Gives each test a temporary folder of its own, removed with everything in it when the fixture is
// destroyed.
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
    // Mute is set before the sink is attached, so it is not counted. It must still be 1 at the
    // end, which shows that applying an image leaves it alone.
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
    // The old file is far longer than the 217 bytes that replace it, so a tail left over from it
    // would show in the comparison.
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

    // An empty name is refused without a message, unlike the missing folder above, so a caller
    // that shows only the message would show nothing here.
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
    // One byte more and one byte less than the 217 of a preset file.
    WriteAll(Path("long.prs"), ByteVector(218, 0));
    EXPECT_FALSE(OpenPresetFile(Path("long.prs")).ok);
    WriteAll(Path("short.prs"), ByteVector(216, 0));
    EXPECT_FALSE(OpenPresetFile(Path("short.prs")).ok);
}

// A unit with only U02 uploaded.
class UnitFileTest : public FilesOnDisk {
protected:
    // Feeds the block to the unit the way it would arrive, in numbered pieces, and then marks the
    // slot as stored. The preset goes in under number 5 and comes out as slot index 1.
    void SetUp() override
    {
        DeviceBlock block = ToDeviceBlock(DefaultPreset());
        block[221] = 0x5A;
        bool complete = false;
        for (int n = 0; n < kBlockPieces; ++n) {
            const std::size_t start = kPieceSize * static_cast<std::size_t>(n);
            // Each piece starts with its own number, followed by up to kPieceSize bytes of the
            // block; the check against block.size() lets the last piece be shorter.
            ByteVector piece { static_cast<std::uint8_t>(n) };
            for (std::size_t i = start; i < start + kPieceSize && i < block.size(); ++i)
                piece.push_back(block[i]);
            // Overwritten on each round, so the assertion after the loop looks at the answer to
            // the last piece.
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
        // A line takes 222 bytes plus CR and LF. Slot 1 starts at 16 + 224 = 240 and slot 15 at 16
        // + 224 * 15 = 3376, which puts the end of the file at 3600.
        const auto line = file.begin() + 16 + 224 * k;
        if (k == 1) {
            EXPECT_EQ(line[0], 5);
            EXPECT_EQ(line[1], 255);
            const UserSlot& slot = unit.GetUserSlot(1);
            EXPECT_TRUE(std::equal(slot.begin(), slot.end(), line));
        } else {
            // A slot that is not stored is written as 222 letters d, so each line keeps its place
            // in the file.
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
    // Slots that were not stored come back as the letters found in the file, not as zeros or as a
    // default preset, so whoever uses them has to tell them apart.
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
        // Just the first c.size bytes are offered. 3568 is 16 + 16 * 222, which would be enough if
        // the lines had no CR and LF; with them the last line runs from 3376 to 3598. The final CR
        // and LF may be absent.
        const UnitFileResult r = ParseUnitFile(file.data(), c.size);
        EXPECT_EQ(r.ok, c.ok) << c.size;
        if (!c.ok) {
            EXPECT_EQ(r.message, QStringLiteral(" The file can not be loaded all presets !! "))
                << c.size;
        }
    }

    // Full length with a single changed byte in the mark, so the length check passes and the other
    // message is the one expected.
    ByteVector foreign = file;
    foreign[3] = '#';
    const UnitFileResult r = ParseUnitFile(foreign);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral(" The file not match the machine !! "));

    EXPECT_EQ(OpenUnitFile(Path("missing.unt")).message,
        QStringLiteral(" The file can not be loaded all presets !! "));
}

} // namespace

namespace {

// Takes the reason from the system, so the expected messages follow the platform's own wording.
QString Sys(int error)
{
    return QString::fromUtf8(std::strerror(error));
}

// Runs work in a forked child where a write past fileLimit bytes fails with
// EFBIG (SIGXFSZ ignored), as on a full disk, under a watchdog so a read that
// blocks fails the test instead of hanging it. Nothing when the child did not
// finish.
std::optional<QByteArray> RunInChild(
    const std::function<QByteArray()>& work, rlim_t fileLimit = RLIM_INFINITY)
{
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    // If the fork fails, pid is -1 and the parent's path below runs: with the write end closed the
    // read ends at once, and the test on pid returns nothing before waitpid could wait for some
    // other child.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        // Set in the child, where it ends with the process. The limit applies to files and not to
        // pipes, so even with 0 the answer still gets through.
        const rlimit limit { fileLimit, fileLimit };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
        ::alarm(10);
        // Runs on the child's copy of memory. Changes it makes to variables are lost to the
        // parent; only the returned bytes and the files on disk remain.
        const QByteArray answer = work();
        // A partial write counts as failure. The child leaves through _exit, which runs no
        // destructors; otherwise its copy of the fixture could remove the temporary folder that
        // the parent still needs.
        const bool sent
            = ::write(out[1], answer.constData(), static_cast<std::size_t>(answer.size()))
            == answer.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(out[1]);
    QByteArray answer;
    char buffer[4096];
    // Reads until 0, which comes once no write end is open; that is why the parent closes its own
    // first. An interrupted read is tried again, and another error ends the loop.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            answer.append(buffer, n);
        else if (errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    // A child stopped by the alarm did not exit normally, so WIFEXITED is false and the caller
    // gets nothing.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

// Flattens the result into bytes that fit through the pipe, with the first word telling success
// from refusal.
QByteArray Outcome(const SaveResult& saved)
{
    return (saved.ok ? QByteArray("saved ") : QByteArray("refused ")) + saved.message.toUtf8();
}

// Every entry under root with its contents, so a failed save can be shown to
// have changed nothing, not even left a temporary file behind.
std::map<std::string, std::string> Snapshot(const QString& root)
{
    std::map<std::string, std::string> entries;
    // Hidden brings in dot files, a common form for temporary names, and System brings in the
    // FIFO; without them such entries would go unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Only regular files are opened, since opening the FIFO for reading would block. A link to
        // a file is recorded with empty contents, and its target counts under its own name.
        const ByteVector bytes = info.isFile() && !info.isSymLink() ? ReadAll(path) : ByteVector();
        const std::string kind = info.isDir() ? "<folder>" : "<other>";
        entries[path.toStdString()]
            = info.isFile() ? std::string(bytes.begin(), bytes.end()) : kind;
    }
    return entries;
}

// A folder with an old preset file in it, a folder, a folder named like a
// preset file and a FIFO.
class SaveFailures : public ::testing::Test {
protected:
    struct Case {
        const char* what;
        const char* chosen; // under the folder
        rlim_t fileLimit;
        const char* shown; // the name in the message, under the folder
        QString reason;
    };

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WriteAll(Path("old.prs"), ByteVector(5000, 'x'));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("box.prs")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.prs")).constData(), 0644), 0);
    }

    QString Path(const char* name) const { return dir.path() + '/' + QString::fromUtf8(name); }

    // Saves in the child under the limit of the case, then expects the exact message and an
    // unchanged folder. Its assertions return to the caller, so later cases still run.
    void ExpectRefused(const Case& c) const
    {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot(dir.path());
        const QString chosen = Path(c.chosen);
        const std::optional<QByteArray> outcome = RunInChild(
            [&chosen] { return Outcome(SavePresetFile(chosen, ToPresetImage(DefaultPreset()))); },
            c.fileLimit);
        ASSERT_TRUE(outcome.has_value());
        // Both values go in with one arg call, so a percent sign in the path is not taken for a
        // place marker.
        const QString expected
            = QStringLiteral("refused Cannot save %1: %2").arg(Path(c.shown), c.reason);
        EXPECT_EQ(outcome->toStdString(), expected.toStdString());
        EXPECT_EQ(Snapshot(dir.path()), before);
    }

    QTemporaryDir dir;
};

TEST_F(SaveFailures, NothingIsWrittenAndTheReasonIsGiven)
{
    // A preset file needs 217 bytes, so a limit of 100 stops the write part way and 0 stops it at
    // the first byte. An existing folder is named as it was typed, while "box" first becomes
    // box.prs and then meets the folder of that name.
    const Case cases[] = {
        { "full disk, old file", "old", 100, "old.prs", Sys(EFBIG) },
        { "full disk, new file", "new", 0, "new.prs", Sys(EFBIG) },
        { "a folder", "folder", RLIM_INFINITY, "folder", Sys(EISDIR) },
        { "the folder itself", ".", RLIM_INFINITY, ".", Sys(EISDIR) },
        { "a folder named like the file", "box", RLIM_INFINITY, "box.prs", Sys(EISDIR) },
        { "trailing slash", "folder/", RLIM_INFINITY, "folder/",
            QStringLiteral("no file name after the folder") },
        { "only an extension", ".prs", RLIM_INFINITY, ".prs",
            QStringLiteral("the file name is only an extension") },
        { "only an extension, in a folder", "folder/.txt", RLIM_INFINITY, "folder/.txt",
            QStringLiteral("the file name is only an extension") },
        { "missing folder", "gone/room", RLIM_INFINITY, "gone/room.prs", Sys(ENOENT) },
        { "a file taken for a folder", "old.prs/room", RLIM_INFINITY, "old.prs/room.prs",
            Sys(ENOTDIR) },
        { "a FIFO in the way", "pipe", RLIM_INFINITY, "pipe.prs",
            QStringLiteral("not a regular file") },
    };
    for (const Case& c : cases)
        ExpectRefused(c);
}

TEST_F(SaveFailures, ReadOnlyFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may create files in a folder without write permission";
    const QByteArray folder = QFile::encodeName(Path("folder"));
    // Mode 0555 still lets the folder be listed, so Snapshot works while creating a file in it is
    // denied.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    ExpectRefused(
        { "read-only folder", "folder/room", RLIM_INFINITY, "folder/room.prs", Sys(EACCES) });
    ::chmod(folder.constData(), 0755);
}

TEST_F(SaveFailures, TheCheckAloneGivesThePathToWrite)
{
    struct Case {
        const char* chosen;
        FileKind kind;
        const char* path;
    };
    // An existing regular file such as old.prs is no obstacle, and for a unit the .prs that was
    // typed turns into .unt.
    const Case cases[] = {
        { "room", FileKind::Preset, "room.prs" },
        { "old.prs", FileKind::Preset, "old.prs" },
        { "folder/room.prs", FileKind::Unit, "folder/room.unt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The check must leave the disk as it was, without even an empty file at the path it
        // approves.
        const auto before = Snapshot(dir.path());
        const SaveResult checked = CheckOutputPath(Path(c.chosen), c.kind);
        EXPECT_TRUE(checked.ok) << checked.message.toStdString();
        EXPECT_EQ(checked.path.toStdString(), Path(c.path).toStdString());
        EXPECT_EQ(Snapshot(dir.path()), before);
    }
    // Here the empty name does get a message, whereas SavePresetFile refuses it silently.
    const SaveResult empty = CheckOutputPath(QString(), FileKind::Preset);
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.message.toStdString(), "Cannot save: no file name");
}

TEST_F(SaveFailures, ReplacingKeepsALinkAndTheOldMode)
{
    // 0640 is unlike the 0644 a new file commonly gets, so a mode that was not carried over would
    // show.
    ASSERT_EQ(::chmod(QFile::encodeName(Path("old.prs")).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(Path("old.prs"), Path("folder/link.prs")));
    const SaveResult saved = SavePresetFile(Path("folder/link"), ToPresetImage(DefaultPreset()));
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    // Moving a new file onto the link's name would have replaced the link; it must survive, with
    // the new bytes in the file it points to.
    EXPECT_TRUE(QFileInfo(Path("folder/link.prs")).isSymLink());
    EXPECT_EQ(ReadAll(Path("old.prs")), BuildPresetFile(ToPresetImage(DefaultPreset())));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(Path("old.prs")).constData(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The fixed text stays as it was; the detail says which file and why.
TEST_F(SaveFailures, UnreadFilesNameThePathAndTheReason)
{
    // The first two are too short, by 1 byte of 217 and by 31 of 3598. The third has the full
    // length but no mark, so it gets past the length check.
    WriteAll(Path("short.prs"), ByteVector(216, 1));
    WriteAll(Path("short.unt"), ByteVector(3567, 'd'));
    WriteAll(Path("foreign.unt"), ByteVector(kUnitFileSize, 'd'));
    const QString unmatched = QString::fromLatin1(kMsgPresetFileUnmatched);
    const QString unitShort = QString::fromLatin1(kMsgUnitFileShort);
    struct Case {
        const char* name;
        bool unitFile;
        QString message;
        QString reason;
    };
    // A preset file that is too long is reported without its size: old.prs has 5000 bytes, but the
    // reason says only that there are more than 217.
    const Case cases[] = {
        { "pipe.prs", false, unmatched, QStringLiteral("not a regular file") },
        { "pipe.prs", true, unitShort, QStringLiteral("not a regular file") },
        { "folder", false, unmatched, Sys(EISDIR) },
        { "gone.prs", false, unmatched, Sys(ENOENT) },
        { "old.prs/x.prs", true, unitShort, Sys(ENOTDIR) },
        { "short.prs", false, unmatched, QStringLiteral("216 bytes, not 217") },
        { "old.prs", false, unmatched, QStringLiteral("more than 217 bytes") },
        { "short.unt", true, unitShort, QStringLiteral("3567 bytes, not at least 3598") },
        { "foreign.unt", true, QString::fromLatin1(kMsgUnitFileForeign),
            QStringLiteral("it does not start with the unit file mark") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        // Reading the FIFO could block for good, so each case runs under the child's alarm. The
        // file is opened twice, once for the bare message and once for the full text, and a line
        // break joins the two into one answer.
        const std::optional<QByteArray> shown = RunInChild([&] {
            const bool unit = c.unitFile;
            const QString message
                = unit ? OpenUnitFile(path).message : OpenPresetFile(path).message;
            const QString text
                = unit ? ErrorText(OpenUnitFile(path)) : ErrorText(OpenPresetFile(path));
            return (message + '\n' + text).toUtf8();
        });
        ASSERT_TRUE(shown.has_value()) << "the read did not return";
        const QString text
            = c.message + QStringLiteral(": ") + path + QStringLiteral(": ") + c.reason;
        EXPECT_EQ(shown->toStdString(), (c.message + '\n' + text).toStdString());
    }
}

} // namespace

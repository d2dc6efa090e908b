// The Windows file writer and reader: wide names, the atomic replace, and the faults a
// user meets (a folder, a read-only file, a missing folder), with the Linux texts.
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <windows.h>
#undef ReplaceFile // ours, from DiskFiles.h

namespace {

// Each test gets its own temporary folder, deleted with the fixture, so the file counts below
// start from zero.
class WindowsFiles : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The terminating zero is left out, so the result equals the file's content byte for byte.
ByteVector Bytes(const char* text)
{
    return ByteVector(text, text + std::strlen(text));
}

TEST_F(WindowsFiles, NamesOutsideTheCodePageAreWrittenReadAndReplaced)
{
    // Chinese, Japanese and Korean, an emoji (a surrogate pair) and an accent.
    for (const QString& name : { QStringLiteral(u"包厢一号.prs"), QStringLiteral(u"カラオケ.unt"),
             QStringLiteral(u"노래방 🎤 café.prs") }) {
        SCOPED_TRACE(name.toStdString());
        const QString path = Path(name);
        // An empty string means success. The first call creates the file and the second replaces
        // it, so both paths run for each name.
        ASSERT_EQ(ReplaceFile(path, Bytes("first")), QString());
        ASSERT_EQ(ReplaceFile(path, Bytes("second, longer")), QString());
        const FileRead read = ReadRegularFile(path, 1000);
        ASSERT_TRUE(read.ok) << read.reason.toStdString();
        EXPECT_EQ(read.bytes, Bytes("second, longer"));
        // The system sees the very same name: Qt's own wide calls find it.
        EXPECT_TRUE(QFile::exists(path));
    }
    // Nothing left behind: only the three files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(WindowsFiles, FaultsKeepTheOldFileAndSayWhyAsOnLinux)
{
    const QString kept = Path(QStringLiteral("kept.prs"));
    ASSERT_EQ(ReplaceFile(kept, Bytes("old")), QString());
    // Set through the wide system call, so the refusal comes from Windows itself. The attribute is
    // cleared again after the attempt.
    ASSERT_TRUE(::SetFileAttributesW(kept.toStdWString().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ReplaceFile(kept, Bytes("new")), QStringLiteral("Permission denied"));
    ::SetFileAttributesW(kept.toStdWString().c_str(), FILE_ATTRIBUTE_NORMAL);
    // A refused replace must leave the old content whole.
    EXPECT_EQ(ReadRegularFile(kept, 100).bytes, Bytes("old"));

    EXPECT_EQ(ReplaceFile(Path(QStringLiteral("no such folder/x.prs")), Bytes("x")),
        QStringLiteral("No such file or directory"));
    EXPECT_EQ(ReplaceFile(dir.path(), Bytes("x")), QStringLiteral("Is a directory"));
    EXPECT_EQ(ReadRegularFile(dir.path(), 10).reason, QStringLiteral("Is a directory"));
    EXPECT_EQ(ReadRegularFile(Path(QStringLiteral("missing.prs")), 10).reason,
        QStringLiteral("No such file or directory"));
    // Only kept.prs remains: the failed writes left no temporary file, hidden ones included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(WindowsFiles, FoldersAndSameFilesWithEitherSlash)
{
    EXPECT_EQ(FolderOf(QStringLiteral("C:\\rooms\\a.prs")), QStringLiteral("C:\\rooms"));
    EXPECT_EQ(FolderOf(QStringLiteral("C:/rooms/a.prs")), QStringLiteral("C:/rooms"));
    // The root keeps its backslash, because "C:" alone means the current folder of that drive.
    EXPECT_EQ(FolderOf(QStringLiteral("C:\\a.prs")), QStringLiteral("C:\\"));
    // A bare name lies in the current folder, so the result is "." and not an empty path.
    EXPECT_EQ(FolderOf(QStringLiteral("a.prs")), QStringLiteral("."));
    EXPECT_EQ(ProbeWritableFolder(dir.path()), QString());
    EXPECT_TRUE(IsFolder(dir.path()));

    const QString a = Path(QStringLiteral("a.prs"));
    ASSERT_EQ(ReplaceFile(a, Bytes("a")), QString());
    ASSERT_EQ(ReplaceFile(Path(QStringLiteral("b.prs")), Bytes("a")), QString());
    // The path is copied first because replace changes the string in place; only the slashes
    // differ, so both spellings name one file.
    EXPECT_TRUE(SameFile(a, QString(a).replace(u'/', u'\\')));
    // Both files hold the same byte, so equal content must not count as the same file.
    EXPECT_FALSE(SameFile(a, Path(QStringLiteral("b.prs"))));
    // A path with no file behind it matches nothing.
    EXPECT_FALSE(SameFile(a, Path(QStringLiteral("none.prs"))));
}

TEST_F(WindowsFiles, APresetFileUnderACjkNameOpensAgain)
{
    const PresetRecord record = DefaultPreset();
    const PresetImage image = ToPresetImage(record);
    // The name is given without an extension; saving adds .prs and reports the final path, which
    // is the one opened below.
    const SaveResult saved = SavePresetFile(Path(QStringLiteral(u"房间 12")), image);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    EXPECT_TRUE(saved.path.endsWith(QStringLiteral(u"房间 12.prs")));
    const PresetFileResult opened = OpenPresetFile(saved.path);
    ASSERT_TRUE(opened.ok) << opened.message.toStdString();
    // Comparing whole images shows that the preset survives the round trip, not just that the file
    // opens.
    EXPECT_EQ(opened.image, image);
}

} // namespace

// tunsora-sim as a program: started, spoken to through its printed path, stopped.

#include "catalog/Commands.h"
#include "link/LCmd.h"
#include "sim/DeviceFrames.h"
#include "sim/FactoryPresets.h"
#include "unit/DeviceBlock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kSafetyMs = 5000;

// Sends one frame and returns at most answerSize bytes of what comes back. A failed open or a
// partial write gives an empty vector and a timeout gives what arrived so far, so callers see
// either as a mismatch with the frame they expect. The size is that of the whole frame: 8 bytes
// around the code and payload, so a bare answer takes 9.
ByteVector Exchange(const QString& path, std::uint8_t code, ByteVector payload,
    std::size_t answerSize, std::uint8_t unit = 1)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return {};
    LCmd cmd(unit, code);
    cmd.payload = std::move(payload);
    const ByteVector frame = EncodeFrame(cmd);
    ByteVector out;
    if (::write(fd, frame.data(), frame.size()) == static_cast<ssize_t>(frame.size())) {
        // A terminal may hand over an answer in several parts, so reading goes on until the size
        // is reached. Asking for no more than the missing bytes leaves any later ones unread.
        while (out.size() < answerSize) {
            pollfd p { fd, POLLIN, 0 };
            std::uint8_t buffer[512];
            if (::poll(&p, 1, kSafetyMs) <= 0)
                break;
            const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, answerSize - out.size()));
            if (n <= 0)
                break;
            out.insert(out.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    return out;
}

// Builds the expected answer as a whole frame, so a comparison also covers the unit number, the
// length and the frame's ending.
ByteVector Answer(std::uint8_t unit, std::uint8_t code, ByteVector payload = {})
{
    LCmd message(unit, code);
    message.payload = std::move(payload);
    return EncodeDeviceFrame(message);
}

class SimMainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt allows one application object at a time. If one exists already, app_ stays empty and
        // the reset at the end of the suite does nothing to it.
        if (QCoreApplication::instance() == nullptr)
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

    // Starts the program and returns the path from its first line.
    QString Start(const QStringList& arguments)
    {
        sim_.start(QStringLiteral(TUNSORA_SIM_BINARY), arguments);
        if (!sim_.waitForStarted(kSafetyMs))
            return {};
        // One wait can end with only part of a line, so this repeats until a newline is in. A
        // timeout or an early exit ends it too, and the path returned is then empty unless part of
        // a line had come.
        while (!sim_.canReadLine() && sim_.waitForReadyRead(kSafetyMs)) { }
        return QString::fromLocal8Bit(sim_.readLine()).trimmed();
    }

    // SIGTERM, as a service manager would stop it.
    bool StopsCleanly()
    {
        sim_.terminate();
        // A process that SIGTERM simply kills reports CrashExit. Passing here needs a program that
        // catches the signal, winds up and returns 0 itself.
        return sim_.waitForFinished(kSafetyMs) && sim_.exitStatus() == QProcess::NormalExit
            && sim_.exitCode() == 0;
    }

    // This runs after a failed ASSERT as well, so a test that left early does not leave the
    // program running.
    void TearDown() override
    {
        if (sim_.state() != QProcess::NotRunning) {
            sim_.kill();
            sim_.waitForFinished(kSafetyMs);
        }
    }

    QProcess sim_;

private:
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // are static rather than local to the set-up.
    static inline int argc_ = 1;
    static inline char arg0_[] = "test_sim";
    static inline char* argv_[] = { arg0_, nullptr };
    static inline std::unique_ptr<QCoreApplication> app_;
};

TEST_F(SimMainTest, PrintsItsPathServesItAndCleansUpOnSigterm)
{
    QTemporaryDir dir;
    const QString link = dir.filePath("ttySIM");
    const QString path
        = Start({ "--link", link, "--unit-id", "3", "--version-text", "4CHTUNSORA D011M" });
    ASSERT_TRUE(path.startsWith("/dev/pts/")) << path.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path);

    // The first request goes through the link and the next through the printed path, so both names
    // must lead to the same unit 3.
    EXPECT_EQ(Exchange(link, Cmd::Identify, {}, 9, 3), Answer(3, Msg::IdType));
    const std::string text = "4CHTUNSORA D011M";
    EXPECT_EQ(Exchange(path, Cmd::VersionQuery, {}, 8 + 17, 3),
        Answer(3, Msg::Version, ByteVector(text.begin(), text.end())));

    EXPECT_TRUE(StopsCleanly());
    // isSymLink looks at the link itself. A check that followed the link would also say "gone" for
    // one left pointing at a closed terminal.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST_F(SimMainTest, StartsLockedWithTheGivenPassword)
{
    const QString path = Start({ "--locked", "ab12" });
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(Exchange(path, Cmd::LockParamQuery, {}, 15),
        Answer(1, Msg::LockParam, { 0, 0, 0, 0, 0, 1 }));
    // The editor sends what was typed in upper case.
    EXPECT_EQ(Exchange(path, Cmd::PassSubmit, { 0, 'A', 'B', '1', '2' }, 11),
        Answer(1, Msg::Password, { 0, 1 }));
    EXPECT_TRUE(StopsCleanly());
}

TEST_F(SimMainTest, LoadsTheStoredPresetsOfAUnitFile)
{
    QTemporaryDir dir;
    DeviceBlock block = FactoryPresetBlock(2);
    // Byte 0 of a block is the stored mark and the name starts at byte 1, so "KTV3" becomes "QTV3"
    // and cannot be mistaken for the factory preset.
    block[1] = 'Q';
    QByteArray file("***TunsoraFile**");
    for (int k = 0; k < kUserPresetCount; ++k) {
        // Only the second record holds a preset; the others are filled with 'd' and must load as
        // empty. That is why flag 1 alone is expected to be 255 further down.
        if (k == 1) {
            const UserSlot slot = MakeUserSlot(kFirstUserPreset + k, block);
            file.append(
                reinterpret_cast<const char*>(slot.data()), static_cast<qsizetype>(slot.size()));
        } else {
            file.append(QByteArray(kUserSlotSize, 'd'));
        }
        file.append("\r\n");
    }
    QFile out(dir.filePath("room.unt"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing flushes the buffered bytes to disk before the program is started to read them.
    out.close();

    const QString path = Start({ "--load", out.fileName() });
    ASSERT_FALSE(path.isEmpty());
    ByteVector flags(16, 0);
    flags[1] = 255;
    EXPECT_EQ(Exchange(path, Cmd::StoredFlagsQuery, {}, 8 + 17), Answer(1, Msg::SaveFlag, flags));
    // ReadName counts user presets from 0, so 1 means the second one. The answer repeats that
    // index before the seven name characters: 8 + 9 bytes with the code.
    EXPECT_EQ(Exchange(path, Cmd::ReadName, { 1 }, 8 + 9),
        Answer(1, Msg::PresetName, { 1, 'Q', 'T', 'V', '3', ' ', ' ', ' ' }));
    EXPECT_TRUE(StopsCleanly());
}

// Returns void because the ASSERT macros need it. A failure here ends this helper only, and the
// calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SimMainTest, StartsLockedFromAFileAndLogsNoPassword)
{
    QTemporaryDir dir;
    const QString pinFile = dir.filePath("pin");
    // Just the first line is the password. Were the line ending or the second line taken in, the
    // submitted "AB12" would not match.
    WriteFile(pinFile, "ab12\r\nsecond line\n");
    const QString log = dir.filePath("frames.log");
    const QString path = Start({ "--locked-file", pinFile, "--log", log });
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(Exchange(path, Cmd::LockParamQuery, {}, 15),
        Answer(1, Msg::LockParam, { 0, 0, 0, 0, 0, 1 }));
    EXPECT_EQ(Exchange(path, Cmd::PassSubmit, { 0, 'A', 'B', '1', '2' }, 11),
        Answer(1, Msg::Password, { 0, 1 }));
    // The program has ended before the log is read, so no line can still be on its way to the
    // file.
    EXPECT_TRUE(StopsCleanly());

    const QByteArray text = ReadFile(log);
    EXPECT_TRUE(text.contains("CM_MCS_PASS_SUBMIT 00 ** ** ** **\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("41 42 31 32")) << text.toStdString();
    // Qt also reports what the current user may do, which repeats the owner's rights here. With
    // those bits masked out, any right for group or others makes the comparison fail.
    EXPECT_EQ(QFileInfo(log).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
        QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(SimMainTest, RefusesToLogOverAFileItReads)
{
    QTemporaryDir dir;
    const QString unit = dir.filePath("room.unt");
    QByteArray content("***TunsoraFile**");
    for (int k = 0; k < kUserPresetCount; ++k)
        content.append(QByteArray(kUserSlotSize, 'd')).append("\r\n");
    WriteFile(unit, content);
    const QString pinFile = dir.filePath("pin");
    WriteFile(pinFile, "1234\n");
    ASSERT_TRUE(QFile::link(unit, dir.filePath("link.unt")));
    // A hard link has no target to resolve: it is a second name for the same file. Comparing
    // resolved paths would miss it, so the program has to recognise the file itself.
    ASSERT_EQ(::link(QFile::encodeName(unit).constData(),
                  QFile::encodeName(dir.filePath("hard.unt")).constData()),
        0);

    const std::vector<QStringList> cases = {
        { "--load", unit, "--log", unit },
        { "--load", unit, "--log", dir.path() + "/./room.unt" },
        { "--load", unit, "--log", dir.filePath("link.unt") },
        { "--load", dir.filePath("link.unt"), "--log", dir.filePath("hard.unt") },
        { "--locked-file", pinFile, "--log", pinFile },
    };
    for (const QStringList& args : cases) {
        QProcess sim;
        sim.start(QStringLiteral(TUNSORA_SIM_BINARY), args);
        // The program must end by itself. Had it accepted the options it would go on serving, and
        // this wait would time out.
        ASSERT_TRUE(sim.waitForFinished(kSafetyMs)) << args.join(' ').toStdString();
        EXPECT_NE(sim.exitCode(), 0) << args.join(' ').toStdString();
        EXPECT_TRUE(sim.readAllStandardError().contains("--log")) << args.join(' ').toStdString();
        EXPECT_TRUE(sim.readAllStandardOutput().isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(ReadFile(unit), content);
    EXPECT_EQ(ReadFile(pinFile), "1234\n");
}

TEST_F(SimMainTest, RefusesBadOptionsWithAnError)
{
    QTemporaryDir dir;
    const QString pinFile = dir.filePath("pin");
    // This password is valid, so the first case below can fail only because both ways of giving
    // one are used together.
    WriteFile(pinFile, "1234");
    const QString emptyPin = dir.filePath("empty");
    WriteFile(emptyPin, "\n");
    const QString longPin = dir.filePath("long");
    WriteFile(longPin, "12345\n");
    const QString hugeLine = dir.filePath("huge");
    WriteFile(hugeLine, QByteArray(100000, 'x'));
    const QString userFile = dir.filePath("notes.txt");
    WriteFile(userFile, "mine");

    // The passwords "12345" are one character too long, and the numbers 2, -0.1 and 1.5 lie
    // outside the range 0 to 1 of a probability. Nothing may appear on standard output, where a
    // caller expects the path.
    const std::vector<QStringList> cases = {
        { "--locked", "12", "--locked-file", pinFile },
        { "--locked-file", emptyPin },
        { "--locked-file", longPin },
        { "--locked-file", hugeLine },
        { "--locked-file", dir.filePath("missing") },
        { "--late", "2" },
        { "--duplicate", "-0.1" },
        { "--short", "x" },
        { "--link", userFile },
        { "--unit-id", "255" },
        { "--drop", "1.5" },
        { "--corrupt", "x" },
        { "--locked", "12345" },
        { "--port", "/dev/null", "--link", "/tmp/x" },
        { "--load", "/nonexistent.unt" },
        { "--bogus" },
    };
    for (const QStringList& args : cases) {
        QProcess sim;
        sim.start(QStringLiteral(TUNSORA_SIM_BINARY), args);
        ASSERT_TRUE(sim.waitForFinished(kSafetyMs)) << args.join(' ').toStdString();
        EXPECT_NE(sim.exitCode(), 0) << args.join(' ').toStdString();
        EXPECT_TRUE(sim.readAllStandardOutput().isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(ReadFile(userFile), "mine");
}

} // namespace

#include "sim/SimServer.h"

#include "link/LCmd.h"
#include "protocol/Commands.h"
#include "sim/DeviceFrames.h"
#include "sim/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace {

// Only a guard against a hung test; nothing here measures time.
constexpr int kSafetyMs = 5000;

ByteVector HostFrame(std::uint8_t unit, std::uint8_t code, ByteVector payload = {})
{
    LCmd cmd(unit, code);
    cmd.payload = std::move(payload);
    return EncodeFrame(cmd);
}

ByteVector Answer(std::uint8_t code, ByteVector payload = {})
{
    LCmd message(1, code);
    message.payload = std::move(payload);
    return EncodeDeviceFrame(message);
}

ByteVector Join(ByteVector a, const ByteVector& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A serial port is served by the test's own event loop.
class SerialSimServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance() == nullptr)
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

private:
    static inline int argc_ = 1;
    static inline char arg0_[] = "test_sim";
    static inline char* argv_[] = { arg0_, nullptr };
    static inline std::unique_ptr<QCoreApplication> app_;
};

// The client's end, with plain POSIX I/O as any serial program would use.
class Client {
public:
    explicit Client(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY))
    {
    }
    explicit Client(int fd)
        : fd_(fd)
        , owned_(false)
    {
    }
    ~Client()
    {
        if (fd_ >= 0 && owned_)
            ::close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }

    void Write(const ByteVector& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EAGAIN) {
                pollfd p { fd_, POLLOUT, 0 };
                ::poll(&p, 1, kSafetyMs);
                continue;
            }
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
    }

    ByteVector Read(std::size_t count)
    {
        ByteVector out;
        while (out.size() < count) {
            pollfd p { fd_, POLLIN, 0 };
            if (::poll(&p, 1, kSafetyMs) <= 0)
                break;
            std::uint8_t buffer[512];
            const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - out.size()));
            if (n <= 0 && errno != EAGAIN)
                break;
            if (n > 0)
                out.insert(out.end(), buffer, buffer + n);
        }
        return out;
    }

    ByteVector Ask(const ByteVector& frame, std::size_t answerSize)
    {
        Write(frame);
        return Read(answerSize);
    }

private:
    int fd_;
    bool owned_ = true;
};

TEST(SimServer, AnswersIdentifyOverAPseudoTerminal)
{
    SimServer server;
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    ASSERT_TRUE(server.SlavePath().startsWith("/dev/pts/"));
    Client client(server.SlavePath());
    ASSERT_TRUE(client.IsOpen());

    EXPECT_EQ(client.Ask({ 0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11 }, 9),
        (ByteVector { 0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11 }));
}

TEST(SimServer, RecordsTheExactCommandSequence)
{
    SimServer server;
    ASSERT_TRUE(server.Start());
    Client client(server.SlavePath());
    ASSERT_TRUE(client.IsOpen());

    // Noise, a frame split in two writes, and a frame for another unit that
    // is recorded but not answered.
    const ByteVector version = HostFrame(1, Cmd::VersionQuery);
    client.Write({ 0xFF, 0x10, 0x55 });
    client.Write(ByteVector(version.begin(), version.begin() + 4));
    client.Write(ByteVector(version.begin() + 4, version.end()));
    const ByteVector text(kDefaultVersionText, kDefaultVersionText + 16);
    EXPECT_EQ(client.Read(8 + 17), Answer(Msg::Version, text));

    client.Write(HostFrame(2, Cmd::Identify));
    EXPECT_EQ(client.Ask(HostFrame(1, Cmd::Gain, { 0, 0, 80 }), 9), Answer(Msg::Ack));
    EXPECT_EQ(client.Ask(HostFrame(1, Cmd::ReadWorkingBlock, { 0 }), 8 + 42).size(), 50u);

    const std::vector<ReceivedFrame> frames = server.ReceivedFrames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].bytes, version);
    const std::vector<LCmd> commands = server.ReceivedCommands();
    EXPECT_EQ(commands[1].unitId, 2);
    EXPECT_EQ(commands[1].code, Cmd::Identify);
    EXPECT_EQ(commands[2].code, Cmd::Gain);
    EXPECT_EQ(commands[2].payload, (ByteVector { 0, 0, 80 }));
    EXPECT_EQ(commands[3].code, Cmd::ReadWorkingBlock);

    server.WithDevice([](Simulator& sim) { EXPECT_EQ(sim.Running().inAGain, 80); });

    // Bytes a terminal would cook (CR, LF, XON, XOFF, ^C, DEL) pass unchanged
    // both ways.
    const ByteVector raw = { '\r', '\n', 0x11, 0x13, 0x03, 0x7F, 0x1C };
    ByteVector name = raw;
    name.resize(14, 0);
    EXPECT_EQ(client.Ask(HostFrame(1, Cmd::PresetName, name), 9), Answer(Msg::Ack));
    EXPECT_EQ(client.Ask(HostFrame(1, Cmd::Store, { 4 }), 9), Answer(Msg::Ack));
    ByteVector named = { 0 };
    named.insert(named.end(), raw.begin(), raw.end());
    EXPECT_EQ(
        client.Ask(HostFrame(1, Cmd::ReadName, { 0 }), 8 + 9), Answer(Msg::PresetName, named));
    server.ClearReceived();
    EXPECT_EQ(server.ReceivedCount(), 0u);
}

TEST(SimServer, ServesTheNextClientAfterOneHangsUp)
{
    SimServer server;
    ASSERT_TRUE(server.Start());
    for (int round = 0; round < 3; ++round) {
        Client client(server.SlavePath());
        ASSERT_TRUE(client.IsOpen());
        // Half a frame left behind must not spoil the next client's first frame.
        EXPECT_EQ(client.Ask(HostFrame(1, Cmd::Identify), 9), Answer(Msg::IdType)) << round;
        client.Write({ 0x10, 0x02, 0x00, 0x01, 0x05 });
    }
    EXPECT_TRUE(server.WaitForReceived(3, kSafetyMs));
}

TEST(SimServer, MakesAndRemovesTheLinkAndWritesTheLog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SimOptions options;
    options.linkPath = dir.filePath("tty-sim");
    options.logPath = dir.filePath("sim.log");
    {
        SimServer server(options);
        QString error;
        ASSERT_TRUE(server.Start(&error)) << error.toStdString();
        EXPECT_EQ(QFileInfo(options.linkPath).symLinkTarget(), server.SlavePath());
        Client client(options.linkPath);
        ASSERT_TRUE(client.IsOpen());
        EXPECT_EQ(client.Ask(HostFrame(1, Cmd::Gain, { 1, 2, 0x5A }), 9), Answer(Msg::Ack));
        EXPECT_EQ(client.Ask(HostFrame(1, Cmd::Poll), 9), Answer(Msg::Ack));
    }
    EXPECT_FALSE(QFileInfo::exists(options.linkPath));
    EXPECT_FALSE(QFileInfo(options.linkPath).isSymLink());

    QFile log(options.logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" 0x34 CM_MCS_GAIN 01 02 5A")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" 0x12 POLL")) << lines[1].toStdString();
}

TEST(SimServer, RefusesToReplaceAFileWithItsLink)
{
    QTemporaryDir dir;
    SimOptions options;
    options.linkPath = dir.filePath("taken");
    QFile file(options.linkPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SimServer server(options);
    QString error;
    EXPECT_FALSE(server.Start(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(server.IsRunning());
    EXPECT_TRUE(QFileInfo(options.linkPath).isFile());
}

TEST(SimServer, AnswersAlikeAtWireSpeed)
{
    SimOptions options;
    options.wireSpeed = true;
    SimServer server(options);
    ASSERT_TRUE(server.Start());
    Client client(server.SlavePath());
    ASSERT_TRUE(client.IsOpen());
    client.Write(Join(HostFrame(1, Cmd::Identify), HostFrame(1, Cmd::PresetNumberQuery)));
    EXPECT_EQ(client.Read(9 + 10), Join(Answer(Msg::IdType), Answer(Msg::PresetNumber, { 0 })));
}

TEST_F(SerialSimServerTest, ServesASerialPortOnTheCallersEventLoop)
{
    // The test holds the far end of the "cable": another pseudo-terminal.
    PseudoTerminal cable;
    QString error;
    ASSERT_TRUE(cable.Open(&error)) << error.toStdString();
    SimOptions options;
    options.port = cable.SlavePath();
    SimServer server(options);
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    EXPECT_EQ(server.SlavePath(), cable.SlavePath());

    const ByteVector request = HostFrame(1, Cmd::LockParamQuery);
    ASSERT_EQ(::write(cable.MasterFd(), request.data(), request.size()),
        static_cast<ssize_t>(request.size()));
    const ByteVector expected = Answer(Msg::LockParam, { 0, 0, 0, 0, 0, 0 });
    ByteVector got;
    QDeadlineTimer guard(kSafetyMs);
    while (got.size() < expected.size() && !guard.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::uint8_t buffer[64];
        const ssize_t n = ::read(cable.MasterFd(), buffer, sizeof buffer);
        if (n > 0)
            got.insert(got.end(), buffer, buffer + n);
    }
    EXPECT_EQ(got, expected);
}

TEST(SimServer, DamagesAnswersWhenAsked)
{
    SimOptions options;
    options.corruptProbability = 1.0;
    SimServer server(options);
    ASSERT_TRUE(server.Start());
    Client client(server.SlavePath());
    const ByteVector got = client.Ask(HostFrame(1, Cmd::Identify), 9);
    ASSERT_EQ(got.size(), 9u);
    EXPECT_NE(got, Answer(Msg::IdType));
    EXPECT_EQ(server.CorruptedAnswers(), 1u);
}

} // namespace

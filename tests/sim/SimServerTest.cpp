/*
 * Runs SimServer against a real terminal device and checks both what a client reads and what the
 * server recorded, logged or left on disk. On a pseudo-terminal the tests block in plain POSIX
 * calls while the server answers; on a serial port it works only while the test runs the event
 * loop. HostFrame and Answer build the two directions of traffic, and Client carries them. A
 * server must be started before its path is used, and several tests let it go out of scope first
 * because the link and the log are checked after it has ended.
 */
#include "sim/SimServer.h"

#include "catalog/Commands.h"
#include "link/LCmd.h"
#include "sim/DeviceFrames.h"
#include "sim/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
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

// Expected answers come from unit 1, the unit that the requests here address unless a test names
// another.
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
        // The serial port needs an application object for its events. One that already exists is
        // used as it is and is not destroyed by this suite.
        if (QCoreApplication::instance() == nullptr)
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

private:
    // These outlive the application object, which goes on referring to them after its constructor
    // returns.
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
    // Wraps a descriptor that belongs to someone else, so the destructor leaves it open.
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

    // Repeats until the whole vector is out, since a terminal may take only part of it at once. A
    // full buffer on a non-blocking descriptor shows as EAGAIN and is waited for. Any other
    // failure is reported by the ASSERT, which ends this method but not the test.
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

    // Returns fewer bytes than asked for when nothing arrives for kSafetyMs or the other end is
    // gone, so callers compare the result instead of checking an error. It never reads past count,
    // which leaves a following answer intact for the next call.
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

    // One frame by its length byte, whatever that says.
    ByteVector ReadFrame()
    {
        // The first five bytes end with the length, which counts the code and the payload; three
        // more bytes close the frame. An answer with a bare code has length 1 and so takes 5 + 1 +
        // 3 = 9 bytes.
        ByteVector frame = Read(5);
        if (frame.size() < 5)
            return frame;
        const ByteVector rest = Read(std::size_t { frame[4] } + 3);
        frame.insert(frame.end(), rest.begin(), rest.end());
        return frame;
    }

    // answerSize is the size of the whole answer frame. If it is too small, the rest stays in the
    // terminal and is read as the start of the next answer.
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

    // Written out as bytes so that the frame encoders are not used to check themselves. The
    // request carries the unit as 00 01, and the answer carries it as 01 00.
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
    // The 0x10 here looks like the start of a frame, but 0x55 follows it. The reader must drop it
    // and still find the real start after it.
    client.Write({ 0xFF, 0x10, 0x55 });
    // The cut falls just before the length byte, so the server cannot yet know how long the frame
    // will be.
    client.Write(ByteVector(version.begin(), version.begin() + 4));
    client.Write(ByteVector(version.begin() + 4, version.end()));
    const ByteVector text(kDefaultVersionText, kDefaultVersionText + 16);
    EXPECT_EQ(client.Read(8 + 17), Answer(Msg::Version, text));

    // An answer to this frame would be read by the next Ask in place of its Ack, so the silence of
    // unit 1 is checked without waiting for a timeout.
    client.Write(HostFrame(2, Cmd::Identify));
    EXPECT_EQ(client.Ask(HostFrame(1, Cmd::Gain, { 0, 0, 80 }), 9), Answer(Msg::Ack));
    // A full piece is the code, the piece number and 40 data bytes, which makes 42 and, with the 8
    // bytes around them, 50.
    EXPECT_EQ(client.Ask(HostFrame(1, Cmd::ReadWorkingBlock, { 0 }), 8 + 42).size(), 50u);

    const std::vector<ReceivedFrame> frames = server.ReceivedFrames();
    // Version, Identify, Gain and ReadWorkingBlock. The noise leaves no entry and the split frame
    // counts once.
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
    // The name command carries 14 bytes, of which the unit keeps the first seven as the name. raw
    // has exactly seven, so each of them comes back below.
    name.resize(14, 0);
    EXPECT_EQ(client.Ask(HostFrame(1, Cmd::PresetName, name), 9), Answer(Msg::Ack));
    // Preset numbers 0 to 3 are the factory presets, so 4 is the first user preset, and ReadName
    // calls that one 0.
    EXPECT_EQ(client.Ask(HostFrame(1, Cmd::Store, { 4 }), 9), Answer(Msg::Ack));
    ByteVector named = { 0 };
    named.insert(named.end(), raw.begin(), raw.end());
    EXPECT_EQ(
        client.Ask(HostFrame(1, Cmd::ReadName, { 0 }), 8 + 9), Answer(Msg::PresetName, named));
    server.ClearReceived();
    EXPECT_EQ(server.ReceivedCount(), 0u);
}

// A unit left running keeps only the newest frames, but counts them all.
TEST(SimServer, KeepsTheNewestFramesOnly)
{
    SimOptions options;
    options.frameRecordLimit = 3;
    SimServer server(options);
    ASSERT_TRUE(server.Start());
    Client client(server.SlavePath());
    ASSERT_TRUE(client.IsOpen());
    for (std::uint8_t gain = 1; gain <= 5; ++gain)
        EXPECT_EQ(client.Ask(HostFrame(1, Cmd::Gain, { 0, 0, gain }), 9), Answer(Msg::Ack));
    EXPECT_EQ(server.ReceivedCount(), 5u);
    // The wait goes by the running count, not by the frames kept. With only three in store, it
    // would otherwise time out on five.
    EXPECT_TRUE(server.WaitForReceived(5, kSafetyMs));
    const std::vector<LCmd> kept = server.ReceivedCommands();
    ASSERT_EQ(kept.size(), 3u);
    // Gains 1 to 5 were sent and the limit is 3, so 3, 4 and 5 remain, oldest first.
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].payload, (ByteVector { 0, 0, static_cast<std::uint8_t>(3 + i) }));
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
        // The header announces five more bytes of content that never come. If they were still
        // awaited in the next round, the start of that client's Identify would be swallowed and
        // its answer would not come. Leaving the loop body closes the client's end.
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
    // exists() follows a link and is false for one whose terminal has gone, so the second check is
    // needed to show that the link itself was removed.
    EXPECT_FALSE(QFileInfo::exists(options.linkPath));
    EXPECT_FALSE(QFileInfo(options.linkPath).isSymLink());

    QFile log(options.logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Only the end of the line is compared because it starts with the time. After it come the
    // code, the command's name and the payload in hex; POLL has no payload and ends with its name.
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
    // Both requests arrive in one write, so the server must split them and answer in order: 9
    // bytes, then 10 for the one with a payload byte.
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
        // The server works inside this call, on the test's own thread. Waiting in poll for the
        // answer would stop the very loop that has to produce it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::uint8_t buffer[64];
        // Having nothing to read yet is normal here and just leads to another turn. This read must
        // not block, or the event loop would stand still and the guard would never be checked.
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
    // The damage changes bytes but not the number of them, so a full 9 bytes still arrive and
    // differ from the proper answer.
    ASSERT_EQ(got.size(), 9u);
    EXPECT_NE(got, Answer(Msg::IdType));
    EXPECT_EQ(server.CorruptedAnswers(), 1u);
}

TEST(SimServer, HoldsALateAnswerAndSendsTheNextBehindIt)
{
    SimOptions options;
    options.lateProbability = 1.0;
    options.lateDelayMs = 300;
    SimServer server(options);
    ASSERT_TRUE(server.Start());
    Client client(server.SlavePath());
    ASSERT_TRUE(client.IsOpen());
    QElapsedTimer clock;
    // Started before the first write, so a slow machine can only make the measured time longer and
    // cannot break the lower limit of 300 ms.
    clock.start();
    // As a host that gave up waiting would: the same request again.
    client.Write(HostFrame(1, Cmd::Identify));
    client.Write(HostFrame(1, Cmd::Identify));
    EXPECT_TRUE(server.WaitForReceived(2, kSafetyMs));
    EXPECT_EQ(client.ReadFrame(), Answer(Msg::IdType));
    EXPECT_GE(clock.elapsed(), options.lateDelayMs);
    EXPECT_EQ(client.ReadFrame(), Answer(Msg::IdType));
    // With a probability of 1.0 the second answer is drawn as late too, although it also has to
    // wait behind the first.
    EXPECT_EQ(server.Faults().late, 2u);
}

// Pairs an option with the counter it should raise. Pointers to members let one loop set and check
// both by name.
struct ShapeCase {
    const char* what;
    double SimOptions::*probability;
    std::size_t FaultCounts::*counter;
};

TEST(SimServer, SendsDuplicatedAndResizedAnswersWhenAsked)
{
    const std::vector<ShapeCase> cases = {
        { "duplicate", &SimOptions::duplicateProbability, &FaultCounts::duplicated },
        { "resize", &SimOptions::resizeProbability, &FaultCounts::resized },
    };
    const ByteVector expected = Answer(Msg::PresetNumber, { 0 });
    for (const ShapeCase& c : cases) {
        SimOptions options;
        // The member access in c.probability binds tighter than .*, so this sets the option that
        // the case points to. Each case has its own server, and its counters start at zero.
        options.*c.probability = 1.0;
        SimServer server(options);
        ASSERT_TRUE(server.Start()) << c.what;
        Client client(server.SlavePath());
        client.Write(HostFrame(1, Cmd::PresetNumberQuery));
        const ByteVector first = client.ReadFrame();
        HostFrameReader reader;
        // The resized answer must still be a well-formed frame whose length byte agrees with its
        // real size. A host can therefore notice it only by comparing the size with the one it
        // expects, here 10 bytes.
        EXPECT_EQ(reader.Feed(first), std::vector<ByteVector> { first }) << c.what;
        if (c.counter == &FaultCounts::duplicated) {
            EXPECT_EQ(first, expected) << c.what;
            EXPECT_EQ(client.ReadFrame(), expected) << c.what;
        } else {
            EXPECT_NE(first.size(), expected.size()) << c.what;
        }
        EXPECT_EQ(server.Faults().*c.counter, 1u) << c.what;
    }
}

// Returns the permission bits without the file type. A file that cannot be examined gives 0, which
// does not match the 0600 expected below.
mode_t ModeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(SimServer, LogsPasswordsHiddenInAFileOnlyItsOwnerReads)
{
    QTemporaryDir dir;
    // A log left by an earlier run, readable by all, is taken over as well.
    for (const bool existed : { false, true }) {
        SimOptions options;
        options.logPath = dir.filePath(existed ? "old.log" : "new.log");
        if (existed) {
            QFile old(options.logPath);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier run\n");
            old.close();
            // The mode given to a new file depends on the umask, so it is set outright to be sure
            // that others can read the old log.
            ASSERT_EQ(::chmod(QFile::encodeName(options.logPath).constData(), 0644), 0);
        }
        {
            SimServer server(options);
            ASSERT_TRUE(server.Start()) << existed;
            EXPECT_EQ(ModeOf(options.logPath), mode_t { 0600 }) << existed;
            Client client(server.SlavePath());
            client.Write(HostFrame(1, Cmd::PassSubmit, { 0, 'A', 'B', '1', '2' }));
            client.Write(HostFrame(1, Cmd::SetLock, { 'W', 'X', 'Y', 'Z' }));
            // The answers are not read, so this wait makes sure that both frames are in before the
            // server goes out of scope.
            EXPECT_TRUE(server.WaitForReceived(2, kSafetyMs));
        }
        QFile log(options.logPath);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        const QList<QByteArray> lines = text.trimmed().split('\n');
        // Exactly two lines also shows that the text of the earlier run was replaced, not added
        // to.
        ASSERT_EQ(lines.size(), 2) << text.toStdString();
        // Whole lines after the time: nothing else of the frames is there.
        EXPECT_EQ(lines[0].mid(12), " 0x2D CM_MCS_PASS_SUBMIT 00 ** ** ** **") << existed;
        EXPECT_EQ(lines[1].mid(12), " 0x2F CM_MCS_SET_LOCK ** ** ** **") << existed;
    }
}

// What stands at the link's place before the server starts.
struct LinkCase {
    // make puts something at the link's path before the start and is also given the path of a
    // terminal in use. replaced says whether the server may take that place, and so whether Start
    // must succeed.
    const char* what;
    std::function<void(const QString& link, const QString& livePty)> make;
    bool replaced;
};

QString LinkTarget(const QString& path)
{
    char target[256];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    // readlink adds no terminating zero, so the length comes from n. A result that fills the
    // buffer may have been cut off and counts as a failure. Anything that is not a link, such as a
    // directory, gives an empty string.
    return n > 0 && static_cast<std::size_t>(n) < sizeof target
        ? QFile::decodeName(QByteArray(target, static_cast<qsizetype>(n)))
        : QString();
}

TEST(SimServer, ReplacesOnlyAStaleLinkOfItsOwn)
{
    QTemporaryDir dir;
    const QString userFile = dir.filePath("notes.txt");
    {
        QFile notes(userFile);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("mine");
    }
    // Stays open for the whole test, so its path is a terminal in use and the link to it must be
    // kept.
    PseudoTerminal other;
    ASSERT_TRUE(other.Open(nullptr));
    const auto linkTo = [](const QString& target) {
        // The target is captured by copy because the returned function runs later, when the
        // argument given to linkTo no longer exists.
        return [target](
                   const QString& link, const QString&) { ASSERT_TRUE(QFile::link(target, link)); };
    };
    const std::vector<LinkCase> cases = {
        { "a link to a pseudo-terminal that is gone", linkTo("/dev/pts/987654"), true },
        { "a link to the user's file", linkTo(userFile), false },
        { "a link to a missing file", linkTo(dir.filePath("gone")), false },
        { "a link to a pseudo-terminal in use",
            [](const QString& link, const QString& live) { ASSERT_TRUE(QFile::link(live, link)); },
            false },
        { "a directory",
            [](const QString& link, const QString&) { ASSERT_TRUE(QDir().mkdir(link)); }, false },
    };
    int n = 0;
    for (const LinkCase& c : cases) {
        SimOptions options;
        // Each case gets a fresh name, so what an earlier one left behind cannot affect it.
        options.linkPath = dir.filePath(QStringLiteral("tty%1").arg(n++));
        c.make(options.linkPath, other.SlavePath());
        const QString before = LinkTarget(options.linkPath);
        SimServer server(options);
        QString error;
        EXPECT_EQ(server.Start(&error), c.replaced) << c.what;
        if (c.replaced) {
            EXPECT_EQ(LinkTarget(options.linkPath), server.SlavePath()) << c.what;
            server.Stop();
            EXPECT_FALSE(QFileInfo(options.linkPath).isSymLink()) << c.what;
            continue;
        }
        EXPECT_TRUE(error.contains(options.linkPath)) << c.what << ": " << error.toStdString();
        EXPECT_FALSE(server.IsRunning()) << c.what;
        EXPECT_EQ(LinkTarget(options.linkPath), before) << c.what;
        // For the directory LinkTarget is empty before and after, which alone would also hold if
        // it had been deleted. This checks that something is still there.
        EXPECT_TRUE(QFileInfo(options.linkPath).isSymLink() || QFileInfo(options.linkPath).isDir())
            << c.what;
    }
    QFile notes(userFile);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    // A server that wrote through the link instead of refusing it would have changed this text.
    EXPECT_EQ(notes.readAll(), "mine");
}

} // namespace

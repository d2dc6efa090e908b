/*
 * Runs LComm over real loopback connections, as raw TCP and as Telnet with COM port control. Raw
 * connections end at a socket the test holds, which checks the bytes in both directions, the
 * re-sends and the report of a lost peer. For Telnet, scripted or stalling servers refuse, stay
 * silent or agree late, with the open either blocking the caller or running in the background.
 * Results come back through a LinkRecorder, and the tests spin the event loop until it or the
 * server shows the expected state.
 */
#include "../support/LinkTestSupport.h"
#include "../support/StallingDeviceServer.h"

#include "link/LComm.h"
#include "link/LinkTransport.h"
#include "link/TelnetComPort.h"

#include <QElapsedTimer>
#include <QTimer>

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString Address(const char* scheme, quint16 port)
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(port);
}

// Listening on port 0 makes the system pick a free port, so the number is a real one that nothing
// listens on once the probe is gone.
quint16 ClosedPort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort(); // closed again when probe goes
}

// A device server on the test's side of the connection.
class LCommPeerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0)); }

    // Opens the link on tcp:// and takes the connection it made.
    void OpenRaw()
    {
        // Open can succeed before the server object takes the connection: the system completes it
        // in the listen queue, and the event loop run by SpinUntil then makes it pending.
        ASSERT_TRUE(link.Open(Address("tcp", server.serverPort())))
            << link.OpenFailure().toStdString();
        ASSERT_TRUE(SpinUntil([&] { return server.hasPendingConnections(); }, 5000));
        peer.reset(server.nextPendingConnection());
    }

    QTcpServer server;
    // The server is the parent of the sockets it hands out. Declared after it, peer is destroyed
    // first and takes itself off the server's children, so the socket is not deleted twice.
    std::unique_ptr<QTcpSocket> peer;
    LinkRecorder recorder;
    // Declared last, so the link goes before the recorder it points to.
    LComm link { &recorder };
};

TEST(LCommNetworkOpen, ConnectionThatCannotBeMadeGivesTheSystemReason)
{
    // The first two get as far as a refused connection, the third fails on the host name, and the
    // last has no port, so the message must show the form to write.
    const struct {
        QString port;
        const char* reason;
    } cases[] = {
        { Address("tcp", ClosedPort()), "refused" },
        { Address("rfc2217", ClosedPort()), "refused" },
        { QStringLiteral("tcp://nosuch.invalid:4001"), "nosuch.invalid:4001: " },
        { QStringLiteral("tcp://127.0.0.1"), "write tcp://HOST:PORT" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        LinkRecorder recorder;
        LComm link(&recorder);
        EXPECT_FALSE(link.Open(c.port));
        EXPECT_FALSE(link.IsOpen());
        EXPECT_TRUE(link.OpenFailure().contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << link.OpenFailure().toStdString();
    }
}

TEST_F(LCommPeerTest, RawConnectionCarriesEveryByteUnchanged)
{
    OpenRaw();
    // 0x10 is the frame marker and 0xFF Telnet's command byte: plain bytes on raw TCP.
    const ByteVector frame = EncodeFrame(CM_MCS_CMD(255, 0x10, 0xFF));
    link.WriteBuffer(frame);
    QByteArray got;
    // TCP may deliver the frame in pieces, so each pass adds what has come so far.
    ASSERT_TRUE(SpinUntil(
        [&] {
            got += peer->readAll();
            return got.size() >= static_cast<qsizetype>(frame.size());
        },
        5000));
    EXPECT_EQ(ByteVector(got.begin(), got.end()), frame);

    // Not a whole frame, and it need not be: the link hands up bytes here, without waiting for a
    // frame to be complete.
    const ByteVector answer { 0x10, 0x02, 0xFF, 0xFF, 0x10, 0x03 };
    peer->write(reinterpret_cast<const char*>(answer.data()), static_cast<qint64>(answer.size()));
    EXPECT_TRUE(SpinUntil([&] { return recorder.bytes.size() >= answer.size(); }, 5000));
    EXPECT_EQ(recorder.bytes, answer);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(LCommPeerTest, SilentPeerGetsTheReSendsThenATimeout)
{
    OpenRaw();
    link.SetTimeout(50);
    const ByteVector frame = EncodeFrame(CM_MCS_CMD(7, 0x20, 0x05));
    link.WriteBuffer(frame);
    ASSERT_TRUE(SpinUntil([&] { return !recorder.errors.empty(); }, 5000));
    EXPECT_EQ(recorder.errors.front().first, LinkError::Timeout);
    const QByteArray got = peer->readAll();
    const QByteArray once(
        reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
    // The first send and then each re-send, all with the same bytes: a limit of N puts N + 1
    // copies on the wire.
    EXPECT_EQ(got, once.repeated(1 + static_cast<qsizetype>(LComm::kDefaultResendLimit)));
    EXPECT_TRUE(link.IsOpen()); // a quiet unit is not a broken connection
}

TEST_F(LCommPeerTest, PeerThatGoesAwayIsAPortFailureWithTheReason)
{
    const struct {
        const char* what;
        bool reset;
    } cases[] = { { "closed", false }, { "reset", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder serves both rounds. An error left from the first would end the wait below
        // before the second peer has gone.
        recorder.errors.clear();
        OpenRaw();
        if (c.reset) {
            // No lingering: the close sends a reset instead of an orderly end.
            const linger hard { 1, 0 };
            ::setsockopt(static_cast<int>(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
                sizeof hard);
        }
        peer->close();
        ASSERT_TRUE(SpinUntil([&] { return !recorder.errors.empty(); }, 5000));
        EXPECT_EQ(recorder.errors.front().first, LinkError::PortFailed);
        EXPECT_TRUE(link.FailureReason().startsWith(QStringLiteral("127.0.0.1:")))
            << link.FailureReason().toStdString();
        // The report may come before the link counts as closed, so this waits instead of checking
        // once.
        EXPECT_TRUE(SpinUntil([&] { return !link.IsOpen(); }, 5000));
        // Reported once, and the link can be opened again.
        SpinFor(50);
        EXPECT_EQ(recorder.errors.size(), 1u);
        link.Close();
    }
}

// A Telnet server that answers the client's greeting with fixed bytes. On a thread of
// its own: the link's open waits for the answer with the test's thread blocked.
class ScriptedTelnetServer {
public:
    explicit ScriptedTelnetServer(QByteArray answer)
        : answer(std::move(answer))
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // Port 0 in the zeroed address lets the system choose, and getsockname reads the choice
        // back. If any step fails, port stays 0 and no thread starts. The socket already listens
        // when the thread does, so a client may connect before accept is reached.
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::listen(listener, 1) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port = ntohs(address.sin_port);
        serving = std::thread([this] { Serve(); });
    }
    // The shutdown wakes a thread still blocked in accept when no client came. If one did, the
    // join waits until that client disconnects, so the link must be closed or destroyed before the
    // server; the test declares it after the server for that order. The listener is closed only
    // after the join, while no thread can be using it.
    ~ScriptedTelnetServer()
    {
        ::shutdown(listener, SHUT_RDWR);
        if (serving.joinable())
            serving.join();
        ::close(listener);
    }

    // 0 when the server could not be set up.
    quint16 Port() const { return port; }

private:
    void Serve()
    {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        ::write(client, answer.constData(), static_cast<size_t>(answer.size()));
        // What the client sends is read and dropped until it hangs up. Closing with unread bytes
        // could reset the connection and lose the answer before the client has read it.
        char sink[256];
        while (::read(client, sink, sizeof sink) > 0) { }
        ::close(client);
    }

    QByteArray answer;
    int listener = -1;
    quint16 port = 0;
    std::thread serving;
};

TEST(LCommNetworkOpen, DeviceServerThatRefusesComPortControlIsNotOpened)
{
    // Telnet's IAC DONT for option 44, the COM port option of RFC 2217.
    const char refuse[] = { '\xFF', '\xFE', 44 };
    ScriptedTelnetServer server(QByteArray(refuse, sizeof refuse));
    ASSERT_NE(server.Port(), 0);
    LinkRecorder recorder;
    LComm link(&recorder);
    EXPECT_FALSE(link.Open(Address("rfc2217", server.Port())));
    EXPECT_TRUE(link.OpenFailure().contains(QLatin1String("refused COM port control")))
        << link.OpenFailure().toStdString();
}

// Counts the ticks of a timer on the test's thread: they only come while
// that thread is free to run its events.
struct Ticker {
    Ticker()
    {
        timer.setInterval(20);
        // The timer is also the context object, so the connection ends with it and the lambda
        // cannot run after the Ticker is gone.
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { ++ticks; });
        timer.start();
    }
    QTimer timer;
    int ticks = 0;
};

TEST(LCommBackgroundOpen, DeviceServerThatNeverAgreesFailsWhileTheCallerRunsOn)
{
    // The two servers stop the open at different stages: one never answers the offer of COM port
    // control, the other gets past that but never confirms the line settings.
    const struct {
        StallingDeviceServer::Mode mode;
        const char* failure;
    } cases[] = {
        { StallingDeviceServer::Mode::Silent, "did not take up COM port control" },
        { StallingDeviceServer::Mode::EndlessSubnegotiation, "did not confirm the line settings" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        StallingDeviceServer server(c.mode);
        ASSERT_TRUE(server.IsListening());
        LinkRecorder recorder;
        LComm link(&recorder);
        link.SetOpenInBackground(true);
        Ticker ticker;
        // In the background, true means only that the open has started; its failure arrives later
        // as an OpenFailed error.
        ASSERT_TRUE(link.Open(server.Address()));
        EXPECT_TRUE(link.IsOpen()); // still opening
        // The server lives on this thread: it takes the connection only if Open let go.
        EXPECT_TRUE(SpinUntil([&] { return server.Accepted(); }, kNetworkOpenMs));
        // The open fails only after using up its time limit, so the wait has to be well beyond
        // kNetworkOpenMs.
        ASSERT_TRUE(SpinUntil([&] { return !recorder.errors.empty(); }, 3 * kNetworkOpenMs));
        ASSERT_EQ(recorder.errors.size(), 1u);
        EXPECT_EQ(recorder.errors[0].first, LinkError::OpenFailed);
        EXPECT_FALSE(link.IsOpen());
        EXPECT_TRUE(link.OpenFailure().contains(QLatin1String(c.failure)))
            << link.OpenFailure().toStdString();
        EXPECT_EQ(link.FailureReason(), link.OpenFailure());
        // About 250 in the five seconds; a caller held by the open would see none.
        EXPECT_GT(ticker.ticks, 50);
        // A failed open must also drop its connection, or the device server would stay occupied.
        EXPECT_TRUE(SpinUntil([&] { return server.PeerGone(); }, kNetworkOpenMs));
    }
}

TEST(LCommBackgroundOpen, CloseEndsAnOpenUnderWayAtOnceAndReportsNothing)
{
    StallingDeviceServer server(StallingDeviceServer::Mode::EndlessSubnegotiation);
    LinkRecorder recorder;
    LComm link(&recorder);
    link.SetOpenInBackground(true);
    ASSERT_TRUE(link.Open(server.Address()));
    // Without this wait Close could come before there is a connection, and the negotiation would
    // not be what it interrupts.
    ASSERT_TRUE(SpinUntil([&] { return server.Accepted(); }, kNetworkOpenMs));
    SpinFor(200); // well into the negotiation
    QElapsedTimer clock;
    clock.start();
    link.Close();
    // Not a measurement: a Close that waited for the open would take the whole five seconds.
    EXPECT_LT(clock.elapsed(), kNetworkOpenMs / 2);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(SpinUntil([&] { return server.PeerGone(); }, kNetworkOpenMs / 2));
    // Gives a late report from the abandoned open time to arrive before the recorder is checked.
    SpinFor(100);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(LCommBackgroundOpen, FrameWrittenWhileTheServerAgreesGoesOutOnceTheLineIsSet)
{
    StallingDeviceServer server(StallingDeviceServer::Mode::AgreesLater, 300);
    LinkRecorder recorder;
    LComm link(&recorder);
    link.SetOpenInBackground(true);
    // Nothing answers the frame, so re-sends would add further copies and the exact comparison
    // below would fail.
    link.SetResendLimit(0);
    ASSERT_TRUE(link.Open(server.Address()));
    const ByteVector frame = EncodeFrame(CM_MCS_CMD(1, 0x13));
    // Written while the link is still opening: it has to be held back, since the line is not set
    // yet, and not dropped.
    link.WriteBuffer(frame);
    ASSERT_TRUE(SpinUntil([&] { return server.LineConfirmed(); }, kNetworkOpenMs));
    // Telnet sends a data byte of 0xFF doubled, so the comparison is with the escaped form. This
    // frame, 10 02 00 01 01 13 10 03 12, has no such byte.
    const QByteArray wire = TelnetComPort::Escape(
        reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    ASSERT_TRUE(SpinUntil([&] { return server.LineBytes().size() >= wire.size(); }, 3000));
    EXPECT_EQ(server.LineBytes(), wire);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(recorder.errors.empty());
}

} // namespace

/*
 * Carries a unit's line over TCP, either raw or wrapped in Telnet COM port control, and picks the
 * transport that suits a port name. Open connects and, for Telnet, negotiates the line in a local
 * event loop; only then are the lasting handlers attached that pass received bytes on and report a
 * lost connection. The pointer telnet, set only for COM port control, decides whether bytes go
 * through the codec or straight to the socket. The flag broken is set by the first error after
 * opening and stops later writes, reads and reports. NegotiateComPort does the same negotiation
 * with blocking waits on a socket passed in.
 */
#include "link/NetworkTransport.h"

#include "link/Doorbell.h"
#include "link/LinkTransport.h"
#include "link/NetworkPort.h"
#include "link/SocketTuning.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QObject>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

std::unique_ptr<LinkTransport> MakeSerialTransport(const QString& portName);
std::unique_ptr<LinkTransport> MakeServiceTransport(const QString& portName);

namespace {

class NetworkTransport : public LinkTransport {
public:
    explicit NetworkTransport(const QString& portName)
        : address(ParseNetworkPort(portName, &nameProblem))
    {
    }
    ~NetworkTransport() override { NetworkTransport::Close(); }

    bool Open(const PortSettings& settings, QString& failure) override
    {
        if (address.kind == NetworkPort::None) {
            failure = nameProblem;
            return false;
        }
        if (address.kind == NetworkPort::ComPortControl)
            telnet = std::make_unique<TelnetComPort>(TelnetComPort::Line {
                settings.baudRate, settings.byteSize, settings.parity, settings.stopBits });
        const Outcome outcome = ConnectAndNegotiate();
        if (outcome != Outcome::Ready) {
            // The text is built before abort, because it depends on whether the socket is still
            // connected.
            failure = OpenFailure(outcome);
            socket.abort();
            return false;
        }
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { OnReadyRead(); });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &socket,
            [this](QAbstractSocket::SocketError) { OnError(); });
        // Nothing was asked yet, so whatever came is noise, as a serial port's buffers
        // are cleared on open.
        early.clear();
        return true;
    }

    void Write(const ByteVector& bytes) override
    {
        if (bytes.empty() || broken)
            return;
        const char* data = reinterpret_cast<const char*>(bytes.data());
        const auto size = static_cast<qint64>(bytes.size());
        // Telnet reads a data byte 0xFF as the start of a command, so the bytes must be escaped
        // first.
        if (telnet)
            socket.write(TelnetComPort::Escape(data, size));
        else
            socket.write(data, size);
        socket.flush();
    }

    void Close() override
    {
        // Disconnected first, so that the peer's closing is not reported through OnError as a
        // failure.
        QObject::disconnect(&socket, nullptr, nullptr, nullptr);
        CloseGently(socket);
    }

private:
    enum class Outcome { Ready, Failed, TimedOut, Stopped };

    // Driven by the socket's signals in a loop of its own rather than by blocking waits,
    // so that a server which accepts and then says nothing (or talks without end) costs
    // at most kNetworkOpenMs, and a Close ends the attempt at once.
    Outcome ConnectAndNegotiate()
    {
        std::optional<Outcome> outcome;
        QEventLoop wait;
        // Declared after outcome and wait, so it is destroyed before them and no handler can run
        // on locals that are gone.
        QObject context; // every connection below ends with it
        // The first result stands: an error that follows a refusal or a timeout changes nothing.
        const auto finish = [&](Outcome result) {
            if (!outcome) {
                outcome = result;
                wait.quit();
            }
        };
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &context, [&] { finish(Outcome::TimedOut); });
        // A raw connection is ready as soon as it stands; with Telnet only the greeting goes out
        // here, and the server's answers decide in NegotiationBytes.
        QObject::connect(&socket, &QTcpSocket::connected, &context, [&] {
            DetectDeadPeer(socket);
            if (!telnet) {
                finish(Outcome::Ready);
                return;
            }
            socket.write(telnet->Greeting());
            socket.flush();
        });
        QObject::connect(&socket, &QTcpSocket::readyRead, &context, [&] {
            if (!outcome && telnet)
                NegotiationBytes(finish);
        });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &context,
            [&](QAbstractSocket::SocketError) { finish(Outcome::Failed); });
        std::unique_ptr<QSocketNotifier> stop;
        if (abortBell != nullptr && abortBell->IsValid()) {
            stop = std::make_unique<QSocketNotifier>(abortBell->ReadFd(), QSocketNotifier::Read);
            QObject::connect(stop.get(), &QSocketNotifier::activated, &context, [&] {
                // A send request rings the same bell; the worker looks for it after the open.
                abortBell->Drain();
                if (AbortWanted())
                    finish(Outcome::Stopped);
            });
        }
        if (AbortWanted())
            return Outcome::Stopped;
        // A device server on the venue's network is reached directly, never
        // through a desktop proxy setting.
        socket.setProxy(QNetworkProxy::NoProxy);
        deadline.start(kNetworkOpenMs);
        // Qt's look-up thread gets a name of its own: a share of ours would be freed there,
        // in a library the race checker cannot see into.
        socket.connectToHost(QString(address.host.constData(), address.host.size()), address.port);
        // connectToHost may already have failed through finish. A quit before exec is lost, and
        // finish acts only once, so not even the deadline could then end the loop.
        if (!outcome)
            wait.exec();
        return *outcome;
    }

    // Line bytes mixed in with the negotiation go to early. The reply is sent before the state is
    // looked at, so the answer that completes the negotiation still goes out.
    template <typename Finish> void NegotiationBytes(const Finish& finish)
    {
        const QByteArray chunk = socket.readAll();
        QByteArray reply;
        telnet->Receive(chunk.constData(), chunk.size(), early, reply);
        if (!reply.isEmpty()) {
            socket.write(reply);
            socket.flush();
        }
        switch (telnet->Negotiation()) {
        case TelnetComPort::State::Ready: finish(Outcome::Ready); break;
        case TelnetComPort::State::Refused: finish(Outcome::Failed); break;
        case TelnetComPort::State::Negotiating: break;
        }
    }

    // The codec's own result is used only when telnet is set and the socket is still connected:
    // the server was reached but refused or did not finish. The last return can therefore use
    // telnet without a test.
    QString OpenFailure(Outcome outcome) const
    {
        const bool connected = socket.state() == QAbstractSocket::ConnectedState;
        switch (outcome) {
        case Outcome::Stopped: return QStringLiteral("the attempt was stopped");
        case Outcome::TimedOut:
            if (!connected || !telnet)
                return QStringLiteral("%1:%2: no connection within %3 s.")
                    .arg(address.host)
                    .arg(address.port)
                    .arg(kNetworkOpenMs / 1000);
            break;
        case Outcome::Failed:
            if (!connected || !telnet)
                return SocketFailure(socket, address.host, address.port);
            break;
        case Outcome::Ready: return QString();
        }
        return QStringLiteral("%1:%2: %3.")
            .arg(address.host)
            .arg(address.port)
            .arg(telnet->Result());
    }

    void OnReadyRead()
    {
        while (!broken && socket.bytesAvailable() > 0) {
            const QByteArray chunk = socket.read(4096);
            if (chunk.isEmpty())
                break;
            if (!telnet) {
                if (!received(chunk.constData(), chunk.size()))
                    break;
                continue;
            }
            QByteArray data;
            QByteArray reply;
            telnet->Receive(chunk.constData(), chunk.size(), data, reply);
            if (!reply.isEmpty())
                socket.write(reply);
            if (!data.isEmpty() && !received(data.constData(), data.size()))
                break;
        }
    }

    void OnError()
    {
        if (broken)
            return;
        // Set before Fail, so the failure is reported once and anything run from there already
        // finds writing stopped.
        broken = true;
        Fail(SocketFailure(socket, address.host, address.port));
    }

    // Must stay declared above address: members are built in this order, and parsing the address
    // writes its error text here.
    QString nameProblem;
    const NetworkPort address;
    QTcpSocket socket;
    std::unique_ptr<TelnetComPort> telnet;
    QByteArray early;
    bool broken = false;
};

} // namespace

// Returns Negotiating when the time ran out or the socket failed, so a caller can tell that from a
// refusal.
TelnetComPort::State NegotiateComPort(
    QTcpSocket& socket, TelnetComPort& codec, int timeoutMs, QByteArray& early)
{
    const QDeadlineTimer deadline(timeoutMs);
    socket.write(codec.Greeting());
    socket.flush();
    while (codec.Negotiation() == TelnetComPort::State::Negotiating && !deadline.hasExpired()) {
        // Bytes already buffered are taken without waiting. The wait is at least 1 ms, as the
        // deadline may pass between the loop's test and this one.
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(
                static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        const QByteArray chunk = socket.readAll();
        QByteArray reply;
        codec.Receive(chunk.constData(), chunk.size(), early, reply);
        if (!reply.isEmpty()) {
            socket.write(reply);
            socket.flush();
        }
    }
    return codec.Negotiation();
}

QString SocketFailure(const QTcpSocket& socket, const QString& host, quint16 port)
{
    if (socket.error() == QAbstractSocket::UnknownSocketError && socket.errorString().isEmpty())
        return QStringLiteral("%1:%2: the connection ended.").arg(host).arg(port);
    return QStringLiteral("%1:%2: %3.").arg(host).arg(port).arg(socket.errorString());
}

std::unique_ptr<LinkTransport> MakeTransport(const QString& portName)
{
    if (IsNetworkPortName(portName)) {
        // A network name that does not parse has kind None and goes to NetworkTransport too, whose
        // Open then fails with the parser's message.
        if (ParseNetworkPort(portName).kind == NetworkPort::Service)
            return MakeServiceTransport(portName);
        return std::make_unique<NetworkTransport>(portName);
    }
    return MakeSerialTransport(portName);
}

void CloseGently(QTcpSocket& socket)
{
    if (socket.state() == QAbstractSocket::ConnectedState) {
        socket.flush();
        socket.disconnectFromHost();
        // disconnectFromHost may finish at once when nothing is left to send; otherwise the wait
        // is capped at 200 ms and abort drops what remains.
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(200);
    }
    socket.abort();
}

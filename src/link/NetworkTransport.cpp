#include "link/NetworkTransport.h"

#include "link/LinkTransport.h"
#include "link/NetworkPort.h"
#include "link/SocketTuning.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QObject>
#include <QTcpSocket>

std::unique_ptr<LinkTransport> MakeSerialTransport(const QString& portName);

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
        const QDeadlineTimer deadline(kNetworkOpenMs);
        // A device server on the venue's network is reached directly, never
        // through a desktop proxy setting.
        socket.setProxy(QNetworkProxy::NoProxy);
        socket.connectToHost(address.host, address.port);
        if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            failure = SocketFailure(socket, address.host, address.port);
            socket.abort();
            return false;
        }
        DetectDeadPeer(socket);
        if (address.kind == NetworkPort::ComPortControl
            && !Negotiate(settings, deadline, failure)) {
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
        if (telnet)
            socket.write(TelnetComPort::Escape(data, size));
        else
            socket.write(data, size);
        socket.flush();
    }

    void Close() override
    {
        QObject::disconnect(&socket, nullptr, nullptr, nullptr);
        if (socket.state() == QAbstractSocket::ConnectedState) {
            socket.flush();
            socket.disconnectFromHost();
            if (socket.state() != QAbstractSocket::UnconnectedState)
                socket.waitForDisconnected(200);
        }
        socket.abort();
    }

private:
    bool Negotiate(const PortSettings& settings, const QDeadlineTimer& deadline, QString& failure)
    {
        telnet = std::make_unique<TelnetComPort>(TelnetComPort::Line {
            settings.baudRate, settings.byteSize, settings.parity, settings.stopBits });
        const int left = static_cast<int>(qMax<qint64>(1, deadline.remainingTime()));
        if (NegotiateComPort(socket, *telnet, left, early) == TelnetComPort::State::Ready)
            return true;
        failure = socket.state() == QAbstractSocket::ConnectedState
            ? QStringLiteral("%1:%2: %3.").arg(address.host).arg(address.port).arg(telnet->Result())
            : SocketFailure(socket, address.host, address.port);
        return false;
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
        broken = true;
        Fail(SocketFailure(socket, address.host, address.port));
    }

    QString nameProblem;
    const NetworkPort address;
    QTcpSocket socket;
    std::unique_ptr<TelnetComPort> telnet;
    QByteArray early;
    bool broken = false;
};

} // namespace

TelnetComPort::State NegotiateComPort(
    QTcpSocket& socket, TelnetComPort& codec, int timeoutMs, QByteArray& early)
{
    const QDeadlineTimer deadline(timeoutMs);
    socket.write(codec.Greeting());
    socket.flush();
    while (codec.Negotiation() == TelnetComPort::State::Negotiating && !deadline.hasExpired()) {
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
    if (IsNetworkPortName(portName))
        return std::make_unique<NetworkTransport>(portName);
    return MakeSerialTransport(portName);
}

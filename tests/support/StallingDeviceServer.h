#pragma once

// A device server on 127.0.0.1 that runs on the test's own thread, so it
// only gets anywhere while that thread keeps its event loop going. It
// accepts the connection and then, by its mode, says nothing, agrees to COM
// port control and talks one subnegotiation that never ends, or agrees and
// confirms the line only after a while, as a slow server does.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <initializer_list>
#include <memory>

class StallingDeviceServer {
public:
    enum class Mode { Silent, EndlessSubnegotiation, AgreesLater };

    // port 0: any free port.
    explicit StallingDeviceServer(Mode mode, int agreeAfterMs = 0, quint16 port = 0)
        : mode(mode)
        , agreeAfterMs(agreeAfterMs)
    {
        server.listen(QHostAddress::LocalHost, port);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { Accept(); });
        chatter.setInterval(5);
        QObject::connect(&chatter, &QTimer::timeout, &chatter, [this] { Chatter(); });
        agree.setSingleShot(true);
        QObject::connect(&agree, &QTimer::timeout, &agree, [this] { ConfirmLine(); });
    }

    bool IsListening() const { return server.isListening(); }
    QString Address() const
    {
        return QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.serverPort());
    }
    bool Accepted() const { return peer != nullptr; }
    // Connections taken so far (a probe that only looks counts too).
    int Connections() const { return connections; }
    // The client has let go of the connection.
    bool PeerGone() const { return peer != nullptr && closed; }
    bool LineConfirmed() const { return confirmed; }
    // What the client sent after the line was confirmed: its line bytes.
    QByteArray LineBytes() const { return afterConfirm; }

private:
    static QByteArray Bytes(std::initializer_list<int> values)
    {
        QByteArray out;
        for (const int v : values)
            out.append(static_cast<char>(v));
        return out;
    }

    void Accept()
    {
        peer.reset(server.nextPendingConnection());
        if (!peer)
            return;
        ++connections;
        closed = false;
        QObject::connect(peer.get(), &QTcpSocket::readyRead, peer.get(), [this] { Read(); });
        QObject::connect(
            peer.get(), &QTcpSocket::disconnected, peer.get(), [this] { closed = true; });
        if (mode == Mode::Silent)
            return;
        // DO COM-PORT-OPTION: the client may go on to set the line.
        peer->write(Bytes({ 0xFF, 0xFD, 44 }));
        if (mode == Mode::EndlessSubnegotiation) {
            peer->write(Bytes({ 0xFF, 0xFA, 44, 106 }));
            chatter.start();
        }
    }

    void Read()
    {
        const QByteArray bytes = peer->readAll();
        if (confirmed) {
            afterConfirm += bytes;
            return;
        }
        seen += bytes;
        // The last of the client's settings is its flow control.
        if (mode == Mode::AgreesLater && !agree.isActive()
            && seen.contains(Bytes({ 0xFF, 0xFA, 44, 5 })))
            agree.start(agreeAfterMs);
    }

    // Line state notices that run on and on, never closed by IAC SE.
    void Chatter()
    {
        if (peer && !closed)
            peer->write(QByteArray(64, 'x'));
    }

    // 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control.
    void ConfirmLine()
    {
        confirmed = true;
        peer->write(Bytes({ 0xFF, 0xFA, 44, 101, 0, 0, 0x25, 0x80, 0xFF, 0xF0, //
            0xFF, 0xFA, 44, 102, 8, 0xFF, 0xF0, //
            0xFF, 0xFA, 44, 103, 1, 0xFF, 0xF0, //
            0xFF, 0xFA, 44, 104, 1, 0xFF, 0xF0, //
            0xFF, 0xFA, 44, 105, 1, 0xFF, 0xF0 }));
    }

    const Mode mode;
    const int agreeAfterMs;
    QTcpServer server;
    std::unique_ptr<QTcpSocket> peer;
    QTimer chatter;
    QTimer agree;
    QByteArray seen;
    QByteArray afterConfirm;
    int connections = 0;
    bool closed = false;
    bool confirmed = false;
};

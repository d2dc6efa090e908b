/*
 * Reaches a room's unit over a WebSocket spoken on a plain QTcpSocket. The WebSocketWire functions
 * code and decode single frames, and ServiceTransport builds the conversation from them. Open
 * reads the token, then ConnectAndAdmit connects, upgrades and waits in a local event loop for the
 * ready message. After that the socket's signals drive OnReadyRead, which cuts frames from inbox
 * and passes them to OnFrame. Both phases share inbox, so bytes that arrive early are kept for the
 * second. A failure after opening goes through Broken, whose flag ends reading and makes Write do
 * nothing.
 */
#include "link/ServiceTransport.h"

#include "link/Doorbell.h"
#include "link/LinkTransport.h"
#include "link/NetworkPort.h"
#include "link/NetworkTransport.h"
#include "link/SocketTuning.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QObject>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace WebSocketWire {

QByteArray EncodeClientFrame(Opcode opcode, const QByteArray& payload, quint32 mask)
{
    QByteArray out;
    // 14 is the longest header: 2 fixed bytes, 8 of extended length and 4 of mask key.
    out.reserve(payload.size() + 14);
    out.append(static_cast<char>(0x80 | opcode));
    const qint64 size = payload.size();
    // The length takes the shortest of three forms. 5 bytes give 0x85 alone; 300 bytes give 0xFE
    // 0x01 0x2C, the mask bit with 126 and then the size, high byte first.
    if (size < 126) {
        out.append(static_cast<char>(0x80 | size));
    } else if (size <= 0xFFFF) {
        out.append(static_cast<char>(0x80 | 126));
        out.append(static_cast<char>(size >> 8));
        out.append(static_cast<char>(size & 0xFF));
    } else {
        out.append(static_cast<char>(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            out.append(static_cast<char>((size >> shift) & 0xFF));
    }
    // The key goes out high byte first, and the payload is XORed with the same four bytes in turn,
    // so byte 5 uses key[1].
    const char key[4] = { static_cast<char>(mask >> 24), static_cast<char>(mask >> 16),
        static_cast<char>(mask >> 8), static_cast<char>(mask) };
    out.append(key, 4);
    for (qint64 i = 0; i < size; ++i)
        out.append(static_cast<char>(payload[i] ^ key[i % 4]));
    return out;
}

// Until a frame is complete, buffer and frame stay untouched, so the caller can append more bytes
// and call again from the same start. Bytes behind the frame stay in buffer for the next call.
Parse TakeFrame(QByteArray& buffer, Frame& frame, qint64 maxPayload)
{
    if (buffer.size() < 2)
        return Parse::NeedMore;
    const auto byte = [&buffer](qsizetype i) { return static_cast<quint8>(buffer[i]); };
    // No extension is agreed on, so the reserved bits must be clear.
    if ((byte(0) & 0x70) != 0)
        return Parse::Broken;
    const bool masked = (byte(1) & 0x80) != 0;
    // The low seven bits are the size itself up to 125; 126 and 127 announce 2 or 8 further length
    // bytes. After 126, the bytes 0x01 0x2C make 300.
    qint64 size = byte(1) & 0x7F;
    qsizetype at = 2;
    if (size == 126) {
        if (buffer.size() < 4)
            return Parse::NeedMore;
        size = (qint64(byte(2)) << 8) | byte(3);
        at = 4;
    } else if (size == 127) {
        if (buffer.size() < 10)
            return Parse::NeedMore;
        size = 0;
        for (int i = 0; i < 8; ++i)
            size = (size << 8) | byte(2 + i);
        at = 10;
    }
    // Checked before waiting for the payload, so an oversized length is refused from the header
    // alone instead of filling the buffer. An 8-byte length with its top bit set shows up here as
    // negative.
    if (size < 0 || size > maxPayload)
        return Parse::Broken;
    const qsizetype keyAt = at;
    if (masked)
        at += 4;
    if (buffer.size() < at + size)
        return Parse::NeedMore;
    frame.fin = (byte(0) & 0x80) != 0;
    // The four bits may hold a value the enum does not name; OnFrame passes over such frames.
    frame.opcode = static_cast<Opcode>(byte(0) & 0x0F);
    frame.payload = buffer.mid(at, static_cast<qsizetype>(size));
    if (masked) {
        for (qsizetype i = 0; i < frame.payload.size(); ++i)
            frame.payload[i] = static_cast<char>(frame.payload[i] ^ buffer[keyAt + i % 4]);
    }
    buffer.remove(0, at + static_cast<qsizetype>(size));
    return Parse::Done;
}

// The hash covers the Base64 text of the key, not the 16 bytes behind it. The raw 20-byte digest
// is encoded, which gives 28 characters.
QByteArray AcceptFor(const QByteArray& key)
{
    return QCryptographicHash::hash(
        key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
        .toBase64();
}

} // namespace WebSocketWire

QByteArray ReadServiceToken(QString* problem)
{
    // A variable that is set but empty counts as unset and leads to the default file.
    QString path = qEnvironmentVariable(kServiceTokenFileVariable);
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/tunsora/token");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem != nullptr)
            *problem = QStringLiteral("no token for the service: %1 cannot be read (%2); give "
                                      "--token-file FILE or set %3")
                           .arg(path, file.errorString(), QLatin1String(kServiceTokenFileVariable));
        return {};
    }
    // Only the first line counts: a blank one yields an empty token even when text follows.
    // Trimming removes the line end, which would otherwise break the Authorization header.
    const QByteArray token = file.readLine(4096).trimmed();
    if (token.isEmpty() && problem != nullptr)
        *problem = QStringLiteral("no token for the service: %1 is empty").arg(path);
    return token;
}

// Slashes are encoded too, so the name stays one path segment: "Hall 2/B" gives
// /api/rooms/Hall%202%2FB/line.
QByteArray ServiceLinePath(const QString& room)
{
    return "/api/rooms/" + QUrl::toPercentEncoding(room) + "/line";
}

namespace {

using namespace WebSocketWire;

// Answers are a frame of at most a few hundred bytes; anything far beyond is not ours.
constexpr qint64 kMaxMessageBytes = 64 * 1024;
// Bounds what is collected while the blank line that ends the HTTP answer has not turned up.
constexpr qsizetype kMaxHeaderBytes = 16 * 1024;

class ServiceTransport : public LinkTransport {
public:
    explicit ServiceTransport(const QString& portName)
        : address(ParseNetworkPort(portName, &nameProblem))
    {
    }
    ~ServiceTransport() override { ServiceTransport::Close(); }

    // The service does the waiting and resending on the line, with the figures from SetPacing, and
    // reports a timeout as a text message.
    bool PacedElsewhere() const override { return true; }

    // Sends a message only when one of the three figures it carries has changed. sentPacing starts
    // out empty, so the first call does not compare equal to anything.
    void SetPacing(const Pacing& pacing) override
    {
        if (sentPacing && pacing.answerTimeoutMs == sentPacing->answerTimeoutMs
            && pacing.resendLimit == sentPacing->resendLimit
            && pacing.firstResendWaitMs == sentPacing->firstResendWaitMs)
            return;
        sentPacing = pacing;
        const QJsonObject pace { { "timeout", static_cast<qint64>(pacing.answerTimeoutMs) },
            { "resends", static_cast<qint64>(pacing.resendLimit) },
            { "firstResend", static_cast<qint64>(pacing.firstResendWaitMs) } };
        SendMessage(
            Text, QJsonDocument(QJsonObject { { "pace", pace } }).toJson(QJsonDocument::Compact));
    }

    // The port settings are not used. On failure the reason is in failure and the socket has no
    // handlers of this class left on it.
    bool Open(const PortSettings&, QString& failure) override
    {
        if (address.kind != NetworkPort::Service) {
            failure = nameProblem;
            return false;
        }
        QString tokenProblem;
        token = ReadServiceToken(&tokenProblem);
        if (token.isEmpty()) {
            failure = tokenProblem;
            return false;
        }
        const std::optional<QString> problem = ConnectAndAdmit();
        // The upgrade request is the only use of the token, so it is dropped here whichever way
        // the attempt ended.
        token.fill('\0');
        token.clear();
        if (problem) {
            failure = *problem;
            socket.abort();
            return false;
        }
        // The handlers of ConnectAndAdmit went with its context object, so only these now read the
        // socket. Bytes already moved to inbox raise no new readyRead, hence the timer below,
        // which also lets Open return before anything is delivered.
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { OnReadyRead(); });
        QObject::connect(
            &socket, &QTcpSocket::errorOccurred, &socket, [this](QAbstractSocket::SocketError) {
                Broken(SocketFailure(socket, address.host, address.port));
            });
        // Messages that came with the welcome are handled at once.
        if (!inbox.isEmpty())
            QTimer::singleShot(0, &socket, [this] { OnReadyRead(); });
        return true;
    }

    void Write(const ByteVector& bytes) override
    {
        // An empty request would still make a message of its own, so it is not sent.
        if (bytes.empty() || broken)
            return;
        SendMessage(Binary,
            QByteArray(
                reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }

    void Close() override
    {
        // Handlers go first, so that closing the socket is not reported as a failure through
        // Broken.
        QObject::disconnect(&socket, nullptr, nullptr, nullptr);
        if (socket.state() == QAbstractSocket::ConnectedState && !broken)
            SendMessage(WebSocketWire::Close, QByteArray("\x03\xe8", 2)); // 1000: normal
        CloseGently(socket);
    }

private:
    void SendMessage(Opcode opcode, const QByteArray& payload)
    {
        socket.write(EncodeClientFrame(opcode, payload, QRandomGenerator::global()->generate()));
        socket.flush();
    }

    // Needs key and token set: ConnectAndAdmit makes the key before it connects, and Open loads
    // the token before that. The host name is put in its ASCII form, as a header requires.
    QByteArray Handshake() const
    {
        return "GET " + ServiceLinePath(address.room) + " HTTP/1.1\r\nHost: "
            + QUrl::toAce(address.host) + ':' + QByteArray::number(address.port)
            + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
              "Sec-WebSocket-Key: "
            + key + "\r\nAuthorization: Bearer " + token + "\r\n\r\n";
    }

    // Connects, upgrades and waits for the service to let us in; the reason when not.
    // Driven by the socket's signals in a loop of its own, as the device servers are, so
    // that a Close ends the attempt at once and a silent service costs kNetworkOpenMs.
    std::optional<QString> ConnectAndAdmit()
    {
        // The outer optional tells whether the attempt has ended, the inner one whether it ended
        // with a problem. An engaged outer with an empty inner means admitted.
        std::optional<std::optional<QString>> outcome;
        QEventLoop wait;
        // Receiver of the connections below. Their lambdas refer to locals of this function, so
        // they must be cut when it returns, and destroying context does that.
        QObject context;
        // The first result stands; a later timeout or socket error cannot overwrite it.
        const auto finish = [&](std::optional<QString> result) {
            if (!outcome) {
                outcome = std::move(result);
                wait.quit();
            }
        };
        // A new key for each attempt: 16 random bytes become 24 Base64 characters, and
        // CheckUpgrade ties the answer to them.
        QByteArray keyBytes(16, '\0');
        for (char& c : keyBytes)
            c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        key = keyBytes.toBase64();
        bool upgraded = false;

        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &context, [&] {
            finish(QStringLiteral("%1:%2: the service did not let us in within %3 s.")
                       .arg(address.host)
                       .arg(address.port)
                       .arg(kNetworkOpenMs / 1000));
        });
        QObject::connect(&socket, &QTcpSocket::connected, &context, [&] {
            DetectDeadPeer(socket);
            socket.write(Handshake());
            socket.flush();
        });
        QObject::connect(&socket, &QTcpSocket::readyRead, &context, [&] {
            inbox.append(socket.readAll());
            if (!upgraded) {
                // The HTTP head may come in pieces, so nothing is judged before its blank line.
                // What follows that line in the same read is already WebSocket data and stays in
                // inbox.
                const qsizetype end = inbox.indexOf("\r\n\r\n");
                if (end < 0) {
                    if (inbox.size() > kMaxHeaderBytes)
                        finish(Refusal(QStringLiteral("the answer is not a WebSocket")));
                    return;
                }
                const QByteArray head = inbox.left(end);
                inbox.remove(0, end + 4);
                if (const std::optional<QString> wrong = CheckUpgrade(head)) {
                    finish(*wrong);
                    return;
                }
                upgraded = true;
            }
            WelcomeMessages(finish);
        });
        QObject::connect(
            &socket, &QTcpSocket::errorOccurred, &context, [&](QAbstractSocket::SocketError) {
                finish(upgraded ? Refusal(QStringLiteral("the service closed the line"))
                                : SocketFailure(socket, address.host, address.port));
            });
        std::unique_ptr<QSocketNotifier> stop;
        if (abortBell != nullptr && abortBell->IsValid()) {
            stop = std::make_unique<QSocketNotifier>(abortBell->ReadFd(), QSocketNotifier::Read);
            QObject::connect(stop.get(), &QSocketNotifier::activated, &context, [&] {
                // Draining keeps the notifier from firing again for the same ring. The ring alone
                // does not end the attempt; AbortWanted decides.
                abortBell->Drain();
                if (AbortWanted())
                    finish(QStringLiteral("the attempt was stopped"));
            });
        }
        if (AbortWanted())
            return QStringLiteral("the attempt was stopped");
        socket.setProxy(QNetworkProxy::NoProxy);
        // Started once and before connecting, so the one limit covers name lookup, connection,
        // upgrade and welcome together.
        deadline.start(kNetworkOpenMs);
        socket.connectToHost(QString(address.host.constData(), address.host.size()), address.port);
        // An error raised inside connectToHost may have set the outcome already. A quit before
        // exec has no effect, so entering the loop then would wait for the deadline.
        if (!outcome)
            wait.exec();
        return *outcome;
    }

    // Returns nothing when the upgrade holds. "HTTP/1.1 101 Switching Protocols" has 101 as its
    // second word; value() yields an empty string for a missing word, which falls to the general
    // refusal.
    std::optional<QString> CheckUpgrade(const QByteArray& head) const
    {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
        if (status.value(1) != "101") {
            const QByteArray code = status.value(1);
            if (code == "401" || code == "403")
                return Refusal(QStringLiteral("the token was refused"));
            if (code == "404")
                return Refusal(QStringLiteral("the service has no room \"%1\"").arg(address.room));
            return Refusal(QStringLiteral("the service answered %1")
                               .arg(QString::fromLatin1(lines.value(0).trimmed())));
        }
        // Status 101 is not enough: the accept value must match the key sent. Header names compare
        // without regard to case, the value exactly.
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0
                && line.left(colon).trimmed().compare("Sec-WebSocket-Accept", Qt::CaseInsensitive)
                    == 0
                && line.mid(colon + 1).trimmed() == AcceptFor(key))
                return std::nullopt;
        }
        return Refusal(QStringLiteral("the answer is not a WebSocket"));
    }

    QString Refusal(const QString& why) const
    {
        // Room and reason are filled in by one arg call, so a room name that contains %4 is not
        // itself replaced by the reason.
        return QStringLiteral("%1:%2, room \"%3\": %4.")
            .arg(address.host)
            .arg(address.port)
            .arg(address.room, why);
    }

    // Before the welcome, the service says either ready or why not.
    template <typename Finish> void WelcomeMessages(const Finish& finish)
    {
        Frame frame;
        for (;;) {
            const Parse parse = TakeFrame(inbox, frame, kMaxMessageBytes);
            if (parse == Parse::NeedMore)
                return;
            if (parse == Parse::Broken) {
                finish(Refusal(QStringLiteral("the service sent a broken message")));
                return;
            }
            if (frame.opcode == WebSocketWire::Close) {
                // A close payload starts with a two-byte status code, and the rest is readable
                // text: 03 E8 followed by "bye" shows "bye".
                const QString why = frame.payload.size() > 2
                    ? QString::fromUtf8(frame.payload.mid(2))
                    : QStringLiteral("the service closed the line");
                finish(Refusal(why));
                return;
            }
            if (frame.opcode == Text) {
                const QJsonObject message = QJsonDocument::fromJson(frame.payload).object();
                if (message.value("type").toString() == QLatin1String("ready")) {
                    // Stops right behind the ready message; frames after it stay in inbox for
                    // OnReadyRead.
                    finish(std::nullopt);
                    return;
                }
                if (message.value("type").toString() == QLatin1String("error")) {
                    finish(Refusal(message.value("error").toString()));
                    return;
                }
            }
        }
    }

    void OnReadyRead()
    {
        if (broken)
            return;
        inbox.append(socket.readAll());
        Frame frame;
        // One read may hold several frames or part of one. The flag is tested each round because
        // handling a frame can end in Broken.
        while (!broken) {
            const Parse parse = TakeFrame(inbox, frame, kMaxMessageBytes);
            if (parse == Parse::NeedMore)
                return;
            if (parse == Parse::Broken) {
                Broken(Refusal(QStringLiteral("the service sent a broken message")));
                return;
            }
            if (!OnFrame(frame))
                return;
        }
    }

    // False when the receiver wants no more for now.
    bool OnFrame(const Frame& frame)
    {
        switch (frame.opcode) {
        case Binary:
        // Pieces of a split binary message are passed on as they come, without joining them first.
        case Continuation:
            if (!frame.payload.isEmpty())
                return received(frame.payload.constData(), frame.payload.size());
            return true;
        case Text: {
            // Text that is not JSON gives an empty object, whose type matches nothing, so it is
            // ignored.
            const QJsonObject message = QJsonDocument::fromJson(frame.payload).object();
            if (message.value("type").toString() == QLatin1String("timeout"))
                ReportTimedOut();
            return true;
        }
        case Ping: SendMessage(Pong, frame.payload); return true;
        case Pong: return true;
        case WebSocketWire::Close:
            Broken(
                Refusal(frame.payload.size() > 2 ? QString::fromUtf8(frame.payload.mid(2))
                                                 : QStringLiteral("the service closed the line")));
            return false;
        }
        return true;
    }

    // The flag is set before Fail, so a call that comes back here while the failure is being
    // reported does nothing, and only the first reason is reported.
    void Broken(const QString& reason)
    {
        if (broken)
            return;
        broken = true;
        Fail(reason);
    }

    // Must stay declared before address: members are built in this order, and building address
    // writes the problem into it.
    QString nameProblem;
    const NetworkPort address;
    QTcpSocket socket;
    QByteArray token; // only until the upgrade is sent
    QByteArray key;
    QByteArray inbox;
    std::optional<Pacing> sentPacing;
    bool broken = false;
};

} // namespace

std::unique_ptr<LinkTransport> MakeServiceTransport(const QString& portName)
{
    return std::make_unique<ServiceTransport>(portName);
}

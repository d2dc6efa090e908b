/*
 * Lets WebSocket clients talk to a unit over a room's shared line. Accept checks the path, the
 * token and the room; a refused socket gets an error text and is closed, an accepted one is
 * registered with the room's ServiceLine under an id. From then on binary messages are request
 * frames for the line and its answers come back as binary, while text messages carry JSON for
 * pacing, readiness and time-outs. Drop and the destructor take the id off the line before the
 * socket goes, because the line's callbacks hold a bare pointer to that socket.
 */
#include "service/ServiceLineSockets.h"

#include "service/ServiceLine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// A request frame is at most a few hundred bytes.
constexpr qint64 kMaxLineMessage = 4096;

void Refuse(QWebSocket& socket, const QString& why)
{
    socket.sendTextMessage(QJsonDocument(
        QJsonObject { { "type", "error" },
            { "error", why } }).toJson(QJsonDocument::Compact));
    socket.close(QWebSocketProtocol::CloseCodePolicyViolated, why);
}

// Anything but a JSON number gives the default, and a number is pulled into the range: with 50 to
// 10000, 20 becomes 50 and 60000 becomes 10000. The clamp is done as double, before the cast, so
// negative or huge values cannot overflow it.
std::uint32_t Clamped(
    const QJsonValue& value, std::uint32_t low, std::uint32_t high, std::uint32_t otherwise)
{
    if (!value.isDouble())
        return otherwise;
    return static_cast<std::uint32_t>(std::clamp<double>(value.toDouble(), low, high));
}

} // namespace

ServiceLineSockets::ServiceLineSockets(ServiceVenue& venue, const ServiceTokens& tokens)
    : venue(venue)
    , tokens(tokens)
{
}

ServiceLineSockets::~ServiceLineSockets()
{
    for (auto& client : clients) {
        // Cut first, so that closing the socket during its destruction cannot call Drop while this
        // loop walks the list.
        client->socket->disconnect();
        if (client->line != nullptr)
            client->line->RemoveClient(client->id);
    }
}

std::optional<QString> ServiceLineSockets::LineRoom(const QString& encodedPath)
{
    // Split before decoding: "/api/rooms/Room%201/line" gives five parts, the first empty, and an
    // encoded slash stays inside the room's name.
    const QStringList parts = encodedPath.split(u'/');
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != QLatin1String("api")
        || parts[2] != QLatin1String("rooms") || parts[3].isEmpty()
        || parts[4] != QLatin1String("line"))
        return std::nullopt;
    return QUrl::fromPercentEncoding(parts[3].toUtf8());
}

namespace {

QString RefusalFor(Access access, bool roomKnown)
{
    // The token is judged before the room, so a caller without the full token does not learn which
    // rooms exist.
    if (access == Access::None)
        return QStringLiteral("wrong or missing token");
    if (access == Access::Read)
        return QStringLiteral("the read token cannot reach a unit: the full token is needed");
    if (!roomKnown)
        return QStringLiteral("no such room");
    return {};
}

} // namespace

void ServiceLineSockets::Accept(std::unique_ptr<QWebSocket> socket)
{
    const std::optional<QString> name = LineRoom(socket->requestUrl().path(QUrl::FullyEncoded));
    ServiceRoom* room = name ? venue.Find(*name) : nullptr;
    ServiceLine* line = room != nullptr ? venue.LineOf(*room) : nullptr;
    QWebSocket* s = socket.get();
    // Refused before the client can say anything: no frame of it reaches a unit.
    const Access access = tokens.CheckHeader(s->request().rawHeader("Authorization"));
    const QString refusal = RefusalFor(access, line != nullptr);
    if (!refusal.isEmpty()) {
        Log(QString("line refused for %1: %2").arg(name.value_or("?"), refusal));
        QObject::connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
        // From the event loop: the server is still handing the socket over.
        QTimer::singleShot(0, s, [s, refusal] { Refuse(*s, refusal); });
        // The socket now owns itself: the close in Refuse leads to disconnected, and that to
        // deleteLater.
        socket.release();
        return;
    }
    s->setMaxAllowedIncomingMessageSize(kMaxLineMessage);
    auto client = std::make_unique<Client>();
    // The handlers keep this pointer; it stays valid when the vector grows because each Client has
    // its own allocation.
    Client* c = client.get();
    c->socket = std::move(socket);
    c->line = line;
    c->room = room->Name();
    c->id = line->AddClient({
        [s](const ByteVector& answer) {
            s->sendBinaryMessage(QByteArray(reinterpret_cast<const char*>(answer.data()),
                static_cast<qsizetype>(answer.size())));
        },
        [s] { s->sendTextMessage(QStringLiteral("{\"type\":\"timeout\"}")); },
    });
    QObject::connect(s, &QWebSocket::binaryMessageReceived, [c](const QByteArray& bytes) {
        c->line->ClientFrame(c->id, ByteVector(bytes.begin(), bytes.end()));
    });
    QObject::connect(
        s, &QWebSocket::textMessageReceived, [this, c](const QString& text) { OnText(*c, text); });
    QObject::connect(s, &QWebSocket::disconnected, [this, s] { Drop(s); });
    clients.push_back(std::move(client));
    Log(QString("line client on %1 (%2)").arg(c->room, s->peerAddress().toString()));
    s->sendTextMessage(QStringLiteral("{\"type\":\"ready\"}"));
}

void ServiceLineSockets::OnText(Client& client, const QString& text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonObject pace = message.value("pace").toObject();
    if (pace.isEmpty())
        return;
    // Bounded, so a client cannot hold the line for minutes on one frame.
    LinkTransport::Pacing pacing;
    // A field left out returns to its default instead of keeping its earlier value. Frames already
    // queued keep the pacing they were queued with.
    pacing.answerTimeoutMs = Clamped(pace.value("timeout"), 50, 10000, 2000);
    pacing.resendLimit = Clamped(pace.value("resends"), 0, 5, 2);
    pacing.firstResendWaitMs = Clamped(pace.value("firstResend"), 0, 10000, 0);
    client.line->SetClientPacing(client.id, pacing);
}

void ServiceLineSockets::Drop(QWebSocket* socket)
{
    const auto found = std::find_if(clients.begin(), clients.end(),
        [socket](const std::unique_ptr<Client>& c) { return c->socket.get() == socket; });
    if (found == clients.end())
        return;
    (*found)->line->RemoveClient((*found)->id);
    Log(QString("line client left %1").arg((*found)->room));
    // Nothing more of it reaches the line, even what was already read.
    (*found)->socket->disconnect();
    (*found)->socket.release()->deleteLater();
    clients.erase(found);
}

void ServiceLineSockets::Log(const QString& text) const
{
    if (onLog)
        onLog(text);
}

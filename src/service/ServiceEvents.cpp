/*
 * Keeps the connected event clients and passes room news on to them as JSON text messages. Accept
 * takes a socket over and ties its signals to OnMessage and Drop. Admit marks the client once a
 * token has been accepted, from the request header or from a message; before that no room news
 * reaches it. Watch keeps the rooms' watcher counts in step with the clients' lists, and Drop and
 * the destructor give those counts back.
 */
#include "service/ServiceEvents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>

#include <algorithm>

namespace {

QJsonObject RoomMessage(const ServiceRoom& room)
{
    QJsonObject message = room.Summary();
    message["type"] = "room";
    return message;
}

} // namespace

ServiceEvents::ServiceEvents(ServiceVenue& venue, const ServiceTokens& tokens)
    : venue(venue)
    , tokens(tokens)
{
}

ServiceEvents::~ServiceEvents()
{
    // The signals are cut first: a socket closing as it is destroyed would otherwise call Drop on
    // a list that is being torn down.
    for (auto& client : clients) {
        client->socket->disconnect();
        for (ServiceRoom* room : client->watched)
            room->RemoveWatcher();
    }
}

void ServiceEvents::Accept(std::unique_ptr<QWebSocket> socket)
{
    if (socket->requestUrl().path() != QLatin1String("/api/events")) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, "no events here");
        socket.release()->deleteLater();
        return;
    }
    auto client = std::make_unique<Client>();
    // The handlers keep these raw pointers. They stay good when the vector grows, since it moves
    // the unique_ptrs and not the clients, and Drop disconnects the socket before its client goes.
    Client* c = client.get();
    c->socket = std::move(socket);
    QWebSocket* s = c->socket.get();
    QObject::connect(s, &QWebSocket::textMessageReceived,
        [this, c](const QString& text) { OnMessage(*c, text); });
    QObject::connect(s, &QWebSocket::disconnected, [this, s] { Drop(s); });
    clients.push_back(std::move(client));
    const QByteArray header = s->request().rawHeader("Authorization");
    if (tokens.CheckHeader(header) != Access::None) {
        Admit(*c);
        return;
    }
    // The timer only closes the socket; the client itself leaves the list when disconnected fires
    // and Drop runs.
    c->tokenWait = std::make_unique<QTimer>();
    c->tokenWait->setSingleShot(true);
    QObject::connect(c->tokenWait.get(), &QTimer::timeout,
        [s] { s->close(QWebSocketProtocol::CloseCodePolicyViolated, "no token"); });
    c->tokenWait->start(kTokenWaitMs);
}

void ServiceEvents::Admit(Client& client)
{
    client.admitted = true;
    // Destroying the timer stops it, so an admitted client is not closed when the wait would have
    // ended.
    client.tokenWait.reset();
    QJsonArray rooms;
    for (const auto& room : venue.Rooms())
        rooms.append(room->Summary());
    Send(client, { { "type", "hello" }, { "rooms", rooms } });
}

void ServiceEvents::OnMessage(Client& client, const QString& text)
{
    // Counted in UTF-16 units, before any parsing: 65536 pass, 65537 close the socket.
    if (text.size() > 64 * 1024) {
        client.socket->close(QWebSocketProtocol::CloseCodeTooMuchData, "message too long");
        return;
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (!document.isObject()) {
        Send(client, { { "type", "error" }, { "error", "a message is a JSON object" } });
        return;
    }
    const QJsonObject message = document.object();
    if (!client.admitted) {
        const QJsonValue token = message.value("token");
        if (!token.isString() || tokens.Check(token.toString().toUtf8()) == Access::None) {
            Send(client, { { "type", "error" }, { "error", "wrong or missing token" } });
            client.socket->close(QWebSocketProtocol::CloseCodePolicyViolated, "wrong token");
            return;
        }
        // The token message is used up here: a watch member in it is not read, so the client sends
        // its watch list separately.
        Admit(client);
        return;
    }
    if (message.contains("watch")) {
        if (!message.value("watch").isArray()) {
            Send(client, { { "type", "error" }, { "error", "watch takes a list of room names" } });
            return;
        }
        Watch(client, message.value("watch").toArray());
    }
}

// The list replaces the client's earlier one, and an empty list ends its watching. One unknown
// name refuses the whole list and leaves the earlier one as it was. A name given twice counts
// once, so AddWatcher and RemoveWatcher stay in balance.
void ServiceEvents::Watch(Client& client, const QJsonArray& names)
{
    std::vector<ServiceRoom*> wanted;
    QStringList unknown;
    for (const QJsonValue& name : names) {
        ServiceRoom* room = venue.Find(name.toString());
        if (room == nullptr)
            unknown.append(name.toString());
        else if (std::find(wanted.begin(), wanted.end(), room) == wanted.end())
            wanted.push_back(room);
    }
    if (!unknown.isEmpty()) {
        Send(client, { { "type", "error" }, { "error", "unknown room: " + unknown.join(", ") } });
        return;
    }
    // The new watchers first, so a room watched before and after never stops its poll.
    for (ServiceRoom* room : wanted)
        room->AddWatcher();
    for (ServiceRoom* room : client.watched)
        room->RemoveWatcher();
    client.watched = wanted;
    QJsonArray watching;
    for (ServiceRoom* room : wanted)
        watching.append(room->Name());
    Send(client, { { "type", "watching" }, { "rooms", watching } });
}

// Runs inside the socket's own disconnected signal, so the socket is handed to deleteLater rather
// than destroyed with its client.
void ServiceEvents::Drop(QWebSocket* socket)
{
    const auto it = std::find_if(clients.begin(), clients.end(),
        [socket](const auto& client) { return client->socket.get() == socket; });
    if (it == clients.end())
        return;
    for (ServiceRoom* room : (*it)->watched)
        room->RemoveWatcher();
    (*it)->socket->disconnect();
    (*it)->socket.release()->deleteLater();
    clients.erase(it);
}

void ServiceEvents::RoomChanged(ServiceRoom& room)
{
    const QJsonObject message = RoomMessage(room);
    for (auto& client : clients) {
        if (client->admitted)
            Send(*client, message);
    }
}

void ServiceEvents::Levels(ServiceRoom& room, const LevelPositions& levels)
{
    QJsonArray values;
    for (const int level : levels)
        values.append(level);
    const QJsonObject message { { "type", "levels" }, { "room", room.Name() },
        { "levels", values } };
    for (auto& client : clients) {
        if (client->admitted
            && std::find(client->watched.begin(), client->watched.end(), &room)
                != client->watched.end())
            Send(*client, message);
    }
}

void ServiceEvents::Send(Client& client, const QJsonObject& message)
{
    client.socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

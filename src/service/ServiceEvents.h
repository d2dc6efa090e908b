#pragma once

// The events WebSocket: each client says which rooms it watches and gets
// every room's changes, and the levels of the rooms it watches. Levels are
// asked of a unit only while someone watches its room.

#include "service/ServiceTokens.h"
#include "service/ServiceVenue.h"

#include <QJsonObject>
#include <QList>
#include <QTimer>
#include <QWebSocket>

#include <memory>
#include <vector>

class ServiceEvents {
public:
    // A client that has not shown a token by then is sent away.
    static constexpr int kTokenWaitMs = 10000;

    ServiceEvents(ServiceVenue& venue, const ServiceTokens& tokens);
    ~ServiceEvents();

    // A socket upgraded from an HTTP request.
    void Accept(std::unique_ptr<QWebSocket> socket);
    void RoomChanged(ServiceRoom& room);
    void Levels(ServiceRoom& room, const LevelPositions& levels);
    int ClientCount() const { return static_cast<int>(clients.size()); }

private:
    struct Client {
        std::unique_ptr<QWebSocket> socket;
        bool admitted = false;
        std::vector<ServiceRoom*> watched;
        std::unique_ptr<QTimer> tokenWait;
    };
    void Admit(Client& client);
    void OnMessage(Client& client, const QString& text);
    void Watch(Client& client, const QJsonArray& names);
    void Drop(QWebSocket* socket);
    static void Send(Client& client, const QJsonObject& message);

    ServiceVenue& venue;
    const ServiceTokens& tokens;
    std::vector<std::unique_ptr<Client>> clients;
};

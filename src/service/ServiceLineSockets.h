#pragma once

// The rooms' lines as WebSockets (/api/rooms/NAME/line): the editor and the tool
// reach a unit through the service this way (tunsora://HOST:PORT/ROOM). Only the
// full token lets a client on a line; nothing it sends reaches the unit before.

#include "service/ServiceTokens.h"
#include "service/ServiceVenue.h"

#include <QString>
#include <QWebSocket>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ServiceLineSockets {
public:
    ServiceLineSockets(ServiceVenue& venue, const ServiceTokens& tokens);
    ~ServiceLineSockets();

    // The room's name when path (as the request has it, encoded) is a room's line.
    static std::optional<QString> LineRoom(const QString& encodedPath);
    void Accept(std::unique_ptr<QWebSocket> socket);
    int ClientCount() const { return static_cast<int>(clients.size()); }

    // One line per event, without any token.
    std::function<void(const QString& line)> onLog;

private:
    struct Client {
        std::unique_ptr<QWebSocket> socket;
        ServiceLine* line = nullptr;
        int id = 0;
        QString room;
    };
    void OnText(Client& client, const QString& text);
    void Drop(QWebSocket* socket);
    void Log(const QString& text) const;

    ServiceVenue& venue;
    const ServiceTokens& tokens;
    std::vector<std::unique_ptr<Client>> clients;
};

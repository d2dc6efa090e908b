#pragma once

// The service's HTTP side: the page, the JSON API under /api and the events
// WebSocket at /api/events. Every request is checked (token, size, JSON,
// names, ranges) before a room is asked to do anything.

#include "service/ServiceEvents.h"
#include "service/ServiceLineSockets.h"
#include "service/ServiceTokens.h"
#include "service/ServiceVenue.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

#include <memory>

// Bodies beyond this are refused unread by any room.
constexpr qsizetype kMaxBodyBytes = 64 * 1024;

class ServiceHttp : public QAbstractHttpServer {
public:
    ServiceHttp(ServiceVenue& venue, const ServiceTokens& tokens);
    ~ServiceHttp() override;

    // One line per event, without any token.
    std::function<void(const QString& line)> onLog;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Call;
    void Page(Call& call, const QString& path);
    void Api(Call& call, const QStringList& parts);
    void RoomCall(Call& call, ServiceRoom& room, const QString& action);
    void Write(Call& call, ServiceRoom& room, const QString& action, const QJsonObject& body);
    void ResponsePicture(Call& call, ServiceRoom& room);

    ServiceVenue& venue;
    const ServiceTokens& tokens;
    ServiceEvents events;
    ServiceLineSockets lines;
};

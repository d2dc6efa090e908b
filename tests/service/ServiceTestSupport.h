/*
 * Starts simulated units, puts a venue and its HTTP server on top of them, and lets a test look at
 * both ends. A test calls StartVenue first, which returns once the rooms with a unit are ready;
 * requests then go through the network client, while the simulators show what reached the units.
 * Waiting is done by spinning the event loop, since client, server and venue share the test's
 * process. Rooms and units are matched by position, counted from zero.
 */
#pragma once

// A venue service on a loopback port with software units in process, and a
// client for its API and events.

#include "../support/SimSession.h"
#include "../support/SpinEvents.h"

#include "service/ServiceHttp.h"
#include "service/ServiceTokens.h"
#include "service/ServiceVenue.h"
#include "sim/SimServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

constexpr char kWriteToken[] = "write-token-0123456789abcdef";
constexpr char kReadToken[] = "read-token-0123456789abcdef";

struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QByteArray type;
    // Parsed anew on each call. A body that is not a JSON object gives an empty one, so Error() is
    // then an empty string.
    QJsonObject Object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray Array() const { return QJsonDocument::fromJson(body).array(); }
    QString Error() const { return Object().value("error").toString(); }
};

// One unit behind a symlink, so that it can go away and come back on the same port.
struct TestUnit {
    QString link;
    // Kept outside the simulator, so a restarted unit comes back with the same settings.
    SimOptions options;
    std::unique_ptr<SimServer> sim;

    // Builds a new simulator each time: its device state and recorded commands do not carry over
    // from before a Stop.
    bool Start()
    {
        options.linkPath = link;
        sim = std::make_unique<SimServer>(options);
        return sim->Start();
    }
    void Stop() { sim.reset(); }
};

class ServiceFixture : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the units' links and the backups lie in it, and it
    // must outlast the members below.
    QTemporaryDir dir;
    std::vector<std::unique_ptr<TestUnit>> units;
    std::unique_ptr<ServiceVenue> venue;
    std::unique_ptr<ServiceTokens> tokens;
    std::unique_ptr<ServiceHttp> http;
    // Owned by http, its parent object, so it is not deleted here.
    QTcpServer* server = nullptr;
    quint16 port = 0;
    QNetworkAccessManager network;
    QStringList logLines;
    // The [house] file of each room with a unit, by position; none when empty.
    QStringList housePresets;

    // Units for the first count rooms; one more room whose port is not there.
    void StartVenue(int count, const std::vector<SimOptions>& options = {})
    {
        QList<Room> rooms;
        for (int i = 0; i < count; ++i) {
            auto unit = std::make_unique<TestUnit>();
            unit->link = dir.filePath(QString("unit%1").arg(i + 1));
            // A list shorter than count leaves the remaining units with default options.
            if (static_cast<std::size_t>(i) < options.size())
                unit->options = options[static_cast<std::size_t>(i)];
            ASSERT_TRUE(unit->Start());
            // Names and links count from one: i = 0 gives "Room 1" on "unit1". value(i) yields an
            // empty path when housePresets is shorter than the list of rooms.
            rooms.append(
                { QString("Room %1").arg(i + 1), unit->link, i + 1, housePresets.value(i), 0 });
            units.push_back(std::move(unit));
        }
        // Comes last, so the positions of the rooms with units stay equal to those in units; after
        // StartVenue(2) it is RoomAt(2).
        rooms.append({ "Gone", dir.filePath("no-such-port"), count + 1, {}, 0 });
        venue = std::make_unique<ServiceVenue>(rooms, dir.filePath("backups"));
        venue->onLog = [this](const QString& line) { logLines.append(line); };
        tokens = std::make_unique<ServiceTokens>(kWriteToken, kReadToken);
        http = std::make_unique<ServiceHttp>(*venue, *tokens);
        server = new QTcpServer(http.get());
        // Port 0 lets the system pick a free one, which is read back for Url().
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
        port = server->serverPort();
        http->bind(server);
        venue->Start();
        // Waits for the first count rooms only, as the extra one has no port to become ready on.
        ASSERT_TRUE(SpinUntil(
            [this, count] {
                for (int i = 0; i < count; ++i) {
                    if (!venue->Rooms()[static_cast<std::size_t>(i)]->Ready())
                        return false;
                }
                return true;
            },
            30000));
    }

    // The reference ends with the unit's Stop(), so call this again after a restart.
    SimServer& Sim(int index) { return *units[static_cast<std::size_t>(index)]->sim; }
    ServiceRoom& RoomAt(int index) { return *venue->Rooms()[static_cast<std::size_t>(index)]; }

    QUrl Url(const QString& path) const
    {
        return QUrl(QString("http://127.0.0.1:%1%2").arg(port).arg(path));
    }

    QNetworkReply* Start(const QByteArray& method, const QString& path, const QByteArray& body = {},
        const QByteArray& token = kWriteToken)
    {
        QNetworkRequest request(Url(path));
        // A null token, as from {}, sends no Authorization header at all; an empty but non-null
        // one still sends "Bearer " with nothing behind it.
        if (!token.isNull())
            request.setRawHeader("Authorization", "Bearer " + token);
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return network.sendCustomRequest(request, method, body);
    }

    static HttpAnswer Finish(QNetworkReply* reply)
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. Without an HTTP response the status stays 0.
        EXPECT_TRUE(SpinUntil([reply] { return reply->isFinished(); }, 60000));
        HttpAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        // The answer holds its own copies by now; the reply must not be used after Finish.
        reply->deleteLater();
        return answer;
    }

    HttpAnswer Request(const QByteArray& method, const QString& path, const QByteArray& body = {},
        const QByteArray& token = kWriteToken)
    {
        return Finish(Start(method, path, body, token));
    }
    HttpAnswer Get(const QString& path, const QByteArray& token = kWriteToken)
    {
        return Request("GET", path, {}, token);
    }
    HttpAnswer Post(const QString& path, const QByteArray& body)
    {
        return Request("POST", path, body);
    }
};

// Commands of the given code that reached a unit from position from on.
inline int CountOf(const SimServer& sim, std::uint8_t code, std::size_t from = 0)
{
    int n = 0;
    // Pass a position as from to count only later commands; the default counts the whole record of
    // this simulator.
    for (const LCmd& c : Wire(sim, from))
        n += c.code == code ? 1 : 0;
    return n;
}

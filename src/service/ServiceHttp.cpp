/*
 * Serves the web page and the room API over HTTP and hands WebSocket upgrades on to the events and
 * the room lines. handleRequest wraps a request in a Call and checks it step by step: page or API,
 * token, method allowed by that token, body size. Api then finds the room, RoomCall picks the
 * action and answers the reads, and Write starts the rest. A write is answered through a callback
 * that holds the responder, so the answer may come after the handler has returned. The constructor
 * also ties the venue's change and level callbacks to the events.
 */
#include "service/ServiceHttp.h"

#include "editor/FieldText.h"
#include "editor/PresetText.h"
#include "link/PresetCodes.h"
#include "paint/ResponsePicture.h"
#include "service/WriteChecks.h"
#include "session/DeviceSession.h"
#include "unit/PresetFiles.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

#include <optional>

namespace {

using Status = QHttpServerResponder::StatusCode;

// The page's files, from the program's resources.
struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};
const PageFile kPageFiles[] = {
    { "/", ":/service/page/index.html", "text/html; charset=utf-8" },
    { "/index.html", ":/service/page/index.html", "text/html; charset=utf-8" },
    { "/page.css", ":/service/page/page.css", "text/css; charset=utf-8" },
    { "/page.js", ":/service/page/page.js", "text/javascript; charset=utf-8" },
};

// The channels with a response curve, by the names of their keys.
struct ChannelName {
    const char* name;
    int tag;
};
// The tag is what ShowChannel takes and no index into this table: effect stands at index 5 but has
// tag 6.
const ChannelName kChannels[] = { { "mic", 0 }, { "music", 1 }, { "lr", 2 }, { "center", 3 },
    { "woofer", 4 }, { "effect", 6 } };

constexpr QSize kDefaultPicture(800, 400);
constexpr QSize kSmallestPicture(200, 100);
constexpr QSize kLargestPicture(4000, 4000);

// Accepts 0x20 to 0xFF, so line breaks and tabs are refused although they fit in one byte. "Café"
// passes, "Ω1" (U+03A9) does not. Empty text passes, so the caller has to test for it.
bool IsLatin1(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

// One request on its way: its socket (which may close while a room works)
// and the responder to answer it with, once.
struct ServiceHttp::Call {
    // Good only while the request is being handled; a callback that runs later must not use it.
    const QHttpServerRequest& request;
    QPointer<QTcpSocket> socket;
    // Shared because the responder cannot be copied, while the write callback holds it beyond the
    // life of the Call.
    std::shared_ptr<QHttpServerResponder> responder;
    QString method;

    void Send(const QByteArray& body, const QByteArray& type, int status,
        const QList<QPair<QByteArray, QByteArray>>& extra = {}) const
    {
        Answer(responder, socket, body, type, status, extra);
    }
    void Json(const QJsonValue& value, int status = 200) const
    {
        // A value that is no array is written as an object, so a plain string or number would come
        // out as {}.
        Send(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented)
                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented),
            "application/json", status);
    }
    void Error(int status, const QString& text) const
    {
        Json(QJsonObject { { "error", text } }, status);
    }

    // Static, so a write that ends after its Call is gone can still answer with the responder and
    // socket it kept.
    static void Answer(const std::shared_ptr<QHttpServerResponder>& responder,
        const QPointer<QTcpSocket>& socket, const QByteArray& body, const QByteArray& type,
        int status, const QList<QPair<QByteArray, QByteArray>>& extra)
    {
        // The client gave up meanwhile; the write itself still happened.
        if (!socket || !responder)
            return;
        responder->writeStatusLine(static_cast<Status>(status));
        responder->writeHeader("Content-Type", type);
        responder->writeHeader("Content-Length", QByteArray::number(body.size()));
        responder->writeHeader("Cache-Control", "no-store");
        responder->writeHeader("X-Content-Type-Options", "nosniff");
        for (const auto& [key, value] : extra)
            responder->writeHeader(key, value);
        responder->writeBody(body);
    }
};

ServiceHttp::ServiceHttp(ServiceVenue& venue, const ServiceTokens& tokens)
    : venue(venue)
    , tokens(tokens)
    , events(venue, tokens)
    , lines(venue, tokens)
{
    QObject::connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        // One signal may stand for several waiting sockets, so the queue is emptied each time.
        while (hasPendingWebSocketConnections()) {
            std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
            if (ServiceLineSockets::LineRoom(socket->requestUrl().path(QUrl::FullyEncoded)))
                lines.Accept(std::move(socket));
            else
                events.Accept(std::move(socket));
        }
    });
    // The venue's onLog is looked up for each line, so it may be set after this server is built.
    lines.onLog = [this](const QString& line) {
        if (this->venue.onLog)
            this->venue.onLog(line);
    };
    venue.onChanged = [this](ServiceRoom& room) { events.RoomChanged(room); };
    venue.onLevels
        = [this](ServiceRoom& room, const LevelPositions& levels) { events.Levels(room, levels); };
}

// The callbacks hold this, and the events they call are destroyed right after this body, so both
// are cleared first.
ServiceHttp::~ServiceHttp()
{
    // The rooms may outlive the server by a moment.
    venue.onChanged = nullptr;
    venue.onLevels = nullptr;
}

// Reached when handleRequest returns false, which it does for an upgrade to a path that is neither
// the events nor a room's line.
void ServiceHttp::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Call call { request, socket,
        std::make_shared<QHttpServerResponder>(makeResponder(request, socket)), {} };
    call.Error(404, "nothing here");
}

// True means the request is taken: answered already, or to be answered when a write ends. For an
// upgrade it leaves the socket to the handler connected in the constructor.
bool ServiceHttp::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Qt's server turns an upgrade request that a handler takes, unanswered,
    // into a WebSocket; the events check their own token there (a browser
    // cannot send the header, so it may come as the first message).
    // A room's line checks the token the same way, before the client can send a frame.
    if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return request.url().path() == QLatin1String("/api/events")
            || ServiceLineSockets::LineRoom(request.url().path(QUrl::FullyEncoded)).has_value();
    static const QHash<QHttpServerRequest::Method, QString> kMethods {
        { QHttpServerRequest::Method::Get, "GET" }, { QHttpServerRequest::Method::Post, "POST" },
        { QHttpServerRequest::Method::Put, "PUT" }, { QHttpServerRequest::Method::Head, "HEAD" },
        { QHttpServerRequest::Method::Delete, "DELETE" }
    };
    Call call { request, socket,
        std::make_shared<QHttpServerResponder>(makeResponder(request, socket)),
        kMethods.value(request.method(), "OTHER") };
    const QString path = request.url().path(QUrl::FullyEncoded);
    if (!path.startsWith(QLatin1String("/api/")) && path != QLatin1String("/api")) {
        Page(call, path);
        return true;
    }
    // The token before anything else: a stranger learns not even the room names.
    const Access access = tokens.CheckHeader(request.value("Authorization"));
    if (access == Access::None) {
        call.Send(QJsonDocument(QJsonObject { { "error", "a valid token is needed" } }).toJson(),
            "application/json", 401, { { "WWW-Authenticate", "Bearer" } });
        return true;
    }
    if (access == Access::Read && call.method != QLatin1String("GET")) {
        call.Error(403, "the read token allows GET requests only");
        return true;
    }
    if (request.body().size() > kMaxBodyBytes) {
        call.Error(413, QString("the body is over %1 KiB").arg(kMaxBodyBytes / 1024));
        return true;
    }
    // The path is split while still encoded and each part is decoded afterwards, so an encoded
    // slash stays inside a name: /api/rooms/Hall%2F1/set gives rooms, Hall/1 and set. The 5 is the
    // length of "/api/".
    QStringList parts;
    for (const QString& part : path.mid(5).split('/'))
        parts.append(QUrl::fromPercentEncoding(part.toUtf8()));
    Api(call, parts);
    return true;
}

void ServiceHttp::Page(Call& call, const QString& path)
{
    if (call.method != QLatin1String("GET")) {
        call.Error(405, "the page is only read");
        return;
    }
    // Paths have to match exactly; nothing from the request is used to build a resource name.
    for (const PageFile& file : kPageFiles) {
        if (path != QLatin1String(file.path))
            continue;
        QFile resource(QString::fromLatin1(file.resource));
        if (!resource.open(QIODevice::ReadOnly)) {
            call.Error(500, "the page is missing from the program");
            return;
        }
        // Everything the page needs comes from here; nothing from elsewhere may run.
        call.Send(resource.readAll(), file.type, 200,
            { { "Content-Security-Policy",
                  "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; "
                  "connect-src 'self'; base-uri 'none'; form-action 'none'; "
                  "frame-ancestors 'none'" },
                { "Referrer-Policy", "no-referrer" } });
        return;
    }
    call.Error(404, "nothing here");
}

// Takes one to three parts: rooms, a room name, an action. /api/rooms and /api/rooms/ both give
// the list. Without a third part value(2) is empty, which RoomCall takes as a request for the room
// itself.
void ServiceHttp::Api(Call& call, const QStringList& parts)
{
    if (parts.value(0) == QLatin1String("events") && parts.size() == 1) {
        call.Error(400, "events are a WebSocket: connect with an Upgrade request");
        return;
    }
    if (parts.value(0) != QLatin1String("rooms") || parts.size() > 3) {
        call.Error(404, "no such API: /api/" + parts.join('/'));
        return;
    }
    if (parts.size() == 1 || (parts.size() == 2 && parts[1].isEmpty())) {
        if (call.method != QLatin1String("GET")) {
            call.Error(405, "the list of rooms is only read");
            return;
        }
        QJsonArray rooms;
        for (const auto& room : venue.Rooms())
            rooms.append(room->Summary());
        call.Json(rooms);
        return;
    }
    ServiceRoom* room = venue.Find(parts[1]);
    if (room == nullptr) {
        call.Error(404, "unknown room: " + parts[1]);
        return;
    }
    RoomCall(call, *room, parts.value(2));
}

// Looks the action up first and its method second, so an unknown action gives 404 and a known one
// with the wrong method 405: POST on backups answers "backups takes GET".
void ServiceHttp::RoomCall(Call& call, ServiceRoom& room, const QString& action)
{
    struct Route {
        const char* action;
        const char* method;
    };
    static const Route kRoutes[] = { { "", "GET" }, { "backups", "GET" }, { "response.png", "GET" },
        { "recall", "POST" }, { "set", "POST" }, { "preset", "PUT" }, { "store", "POST" },
        { "backup", "POST" }, { "restore", "POST" }, { "restore-house", "POST" } };
    const Route* route = nullptr;
    for (const Route& r : kRoutes) {
        if (action == QLatin1String(r.action))
            route = &r;
    }
    if (route == nullptr) {
        call.Error(404, "a room has no " + action);
        return;
    }
    if (call.method != QLatin1String(route->method)) {
        call.Error(405,
            QString("%1 takes %2")
                .arg(action.isEmpty() ? "a room" : action, QLatin1String(route->method)));
        return;
    }
    if (action.isEmpty()) {
        call.Json(room.Detail());
        return;
    }
    if (action == QLatin1String("backups")) {
        QJsonArray list;
        for (const BackupInfo& info : room.Backups()) {
            QJsonArray stored;
            for (int i = 0; i < kUserPresetCount; ++i) {
                if (info.stored[static_cast<std::size_t>(i)])
                    stored.append(UserSlotCode(i));
            }
            list.append(QJsonObject { { "name", info.name }, { "room", info.room },
                { "time", info.time.toUTC().toString(Qt::ISODate) }, { "version", info.version },
                { "reason", info.reason }, { "stored", stored } });
        }
        call.Json(list);
        return;
    }
    if (action == QLatin1String("response.png")) {
        ResponsePicture(call, room);
        return;
    }
    // A text preset is checked by its own reader; every other body is an object.
    const QByteArray body = call.request.body();
    QJsonObject object;
    // These two need no data, so a body that is empty or only white space is let through and
    // object stays empty. Any other body has to pass CheckJsonObject, a preset's too, though Write
    // reads that one again from the raw bytes.
    const bool emptyAllowed
        = action == QLatin1String("backup") || action == QLatin1String("restore-house");
    if (!(emptyAllowed && body.trimmed().isEmpty())) {
        const QString problem = CheckJsonObject(body, object);
        if (!problem.isEmpty()) {
            call.Error(400, problem);
            return;
        }
    }
    Write(call, room, action, object);
}

// Checks the body for its action and then starts the room's work. A refused body is answered here
// with an error, before the room is asked to change anything; otherwise done is handed over and
// answers when the room calls it.
void ServiceHttp::Write(
    Call& call, ServiceRoom& room, const QString& action, const QJsonObject& body)
{
    // Copied out because call is a reference and may be gone by the time done runs.
    const auto responder = call.responder;
    const QPointer<QTcpSocket> socket = call.socket;
    // A plain pointer: the room has to outlive its running write.
    ServiceRoom* target = &room;
    const WriteDone done = [responder, socket, target](const WriteResult& result) {
        // The answer starts from result.extra, and room is set last, so it wins over a member of
        // that name. Detail is read when done runs, not when the request came in.
        QJsonObject answer = result.extra;
        if (!result.error.isEmpty())
            answer["error"] = result.error;
        answer["room"] = target->Detail();
        Call::Answer(responder, socket, QJsonDocument(answer).toJson(QJsonDocument::Indented),
            "application/json", result.status, {});
    };
    // Members other than these are a mistake of the client's, not something to skip.
    const auto only = [&call, &body](const QStringList& allowed) {
        // The 400 is sent from here; a caller that gets false just returns, as a second answer
        // must not follow.
        const QString problem = CheckOnlyMembers(body, allowed);
        if (!problem.isEmpty())
            call.Error(400, problem);
        return problem.isEmpty();
    };
    if (action == QLatin1String("recall")) {
        int number = 0;
        const QString problem = CheckRecall(body, number);
        if (!problem.isEmpty()) {
            call.Error(400, problem);
            return;
        }
        room.Recall(number, done);
        return;
    }
    if (action == QLatin1String("set")) {
        const FieldInfo* field = nullptr;
        std::uint32_t raw = 0;
        const QString problem = CheckSet(body, field, raw);
        if (!problem.isEmpty()) {
            call.Error(400, problem);
            return;
        }
        room.Set(*field, raw, done);
        return;
    }
    if (action == QLatin1String("preset")) {
        const TextPreset text = ParsePresetText(call.request.body());
        if (!text.ok) {
            call.Error(400, text.message);
            return;
        }
        if (text.kind != FileKind::Preset) {
            call.Error(400, "a unit's text holds sixteen presets; send one preset");
            return;
        }
        room.ApplyPreset(text.image, done);
        return;
    }
    if (action == QLatin1String("store")) {
        if (!only({ "slot", "name" }))
            return;
        const std::optional<int> number = ParsePresetCode(body.value("slot").toString(), true);
        if (!number) {
            call.Error(400, "slot: U01..U16 expected");
            return;
        }
        const QString name = body.value("name").toString();
        // The size is counted in characters, which equals bytes only because IsLatin1 keeps each
        // of them to one byte.
        if (!body.value("name").isString() || name.isEmpty()
            || name.size() > static_cast<int>(kPresetNameSize) || !IsLatin1(name)) {
            call.Error(400, "name: 1 to 7 single-byte characters expected");
            return;
        }
        // Store counts slots from 0 and ParsePresetCode gives a preset number, so kFirstUserPreset
        // is taken off: U01 becomes 0 and U16 becomes 15.
        room.Store(*number - kFirstUserPreset, name, done);
        return;
    }
    if (action == QLatin1String("backup")) {
        if (!only({}))
            return;
        room.Backup(done);
        return;
    }
    if (action == QLatin1String("restore-house")) {
        if (!only({}))
            return;
        room.RestoreHouse(done);
        return;
    }
    // restore
    if (!only({ "backup" }))
        return;
    const QString which = body.value("backup").toString();
    const std::optional<BackupInfo> found = room.FindBackup(which);
    if (!found) {
        call.Error(404, "unknown backup of this room: " + which);
        return;
    }
    // The file is opened and checked before the room is called, so one that fails any of these
    // tests ends in a 409 and Restore is not started.
    const UnitFileResult file = OpenUnitFile(found->path);
    if (!file.ok) {
        call.Error(409, ErrorText(file));
        return;
    }
    if (!DownloadStoreMatches(file.userSlots) || !DownloadStoreHasPresets(file.userSlots)) {
        call.Error(409, found->name + ": holds no preset that can be restored");
        return;
    }
    room.Restore(found->name, file.userSlots, done);
}

void ServiceHttp::ResponsePicture(Call& call, ServiceRoom& room)
{
    const QUrlQuery query(call.request.url());
    const QString channel = query.queryItemValue("channel");
    // -1 stands for no match, since 0 is the tag of mic.
    int tag = -1;
    for (const ChannelName& c : kChannels) {
        if (channel == QLatin1String(c.name))
            tag = c.tag;
    }
    if (tag < 0) {
        call.Error(400, "channel: mic, music, lr, center, woofer or effect expected");
        return;
    }
    QSize size = kDefaultPicture;
    // ok is shared by both numbers. Height is parsed only when width was good, or its success
    // would hide the failure: width=abc&height=300 must end in 400. A size left out keeps its
    // default, 800 wide or 400 high.
    bool ok = true;
    if (query.hasQueryItem("width"))
        size.setWidth(query.queryItemValue("width").toInt(&ok));
    if (ok && query.hasQueryItem("height"))
        size.setHeight(query.queryItemValue("height").toInt(&ok));
    // The limits themselves are allowed: 200x100 and 4000x4000 pass, 199x100 does not.
    if (!ok || size.width() < kSmallestPicture.width() || size.height() < kSmallestPicture.height()
        || size.width() > kLargestPicture.width() || size.height() > kLargestPicture.height()) {
        call.Error(400, "width and height: 200x100 .. 4000x4000");
        return;
    }
    if (!room.Ready()) {
        call.Error(409, "the room's running preset is not known: it is off line or locked");
        return;
    }
    PlotPicture picture;
    ShowChannel(picture, tag, room.Running());
    const QImage image = PaintedImage(picture, size, PlotLabelFont(), {});
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name to take it from.
    if (!image.save(&buffer, "PNG")) {
        call.Error(500, "the picture could not be made");
        return;
    }
    call.Send(bytes, "image/png", 200);
}

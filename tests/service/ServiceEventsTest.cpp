// The events WebSocket, rooms whose units go away and come back, locked
// units, and the token file.

#include "ServiceTestSupport.h"

#include "../support/Ser2NetFixture.h"
#include "../support/TestFiles.h"
#include "catalog/Commands.h"
#include "service/JsonCheck.h"

#include <QFileInfo>

namespace {

// A client of /api/events that keeps every message it gets.
class EventClient {
public:
    // The handlers are connected before open() runs, so neither the first message nor an early
    // close can be missed. With an empty headerToken no Authorization header goes out, and the
    // client has to show its token in a message instead.
    EventClient(quint16 port, const QByteArray& headerToken)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
        QNetworkRequest request(QUrl(QString("ws://127.0.0.1:%1/api/events").arg(port)));
        if (!headerToken.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + headerToken);
        socket.open(request);
    }
    // An open socket says nothing about the token: a client with a wrong one gets this far too,
    // and is closed afterwards. Tests that need an accepted client wait for "hello" as well.
    bool WaitOpen() const
    {
        return SpinUntil(
            [this] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000);
    }
    void Send(const QJsonObject& message)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson()));
    }
    // Waits for a message of type (and room, when given) after position from.
    std::optional<QJsonObject> WaitFor(
        const QString& type, const QString& room = {}, std::size_t from = 0, int timeoutMs = 10000)
    {
        // Holds the outcome for both ways out of the wait: on a timeout it stays empty, which is
        // why the result of SpinUntil can be ignored.
        std::optional<QJsonObject> found;
        SpinUntil(
            [&] {
                // Each pass scans again from the given position, that position included, so a
                // message that came before the call counts too. To accept new ones alone, pass a
                // messages.size() taken beforehand.
                for (std::size_t i = from; i < messages.size(); ++i) {
                    const QJsonObject& m = messages[i];
                    // Messages name their room under different keys: "levels" uses "room", while
                    // "room" messages use "name". A missing key reads as an empty string and so
                    // cannot match a room that was asked for.
                    if (m["type"].toString() == type
                        && (room.isEmpty() || m["room"].toString() == room
                            || m["name"].toString() == room)) {
                        found = m;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }
    // Counts what has arrived since the client was made and does not wait. A count of zero means
    // something only after the event loop has had time to deliver, or once the socket is closed.
    int Count(const QString& type) const
    {
        int n = 0;
        for (const QJsonObject& m : messages)
            n += m["type"].toString() == type ? 1 : 0;
        return n;
    }

    QWebSocket socket;
    // Kept in order of arrival and only appended to, so an index taken from size() stays good as a
    // mark for "everything after this".
    std::vector<QJsonObject> messages;
    bool closed = false;
};

class ServiceEvents : public ServiceFixture {
protected:
    void SetUp() override { StartVenue(2); }
};

TEST_F(ServiceEvents, AClientWithTheTokenInTheHeaderGetsTheRoomsAndEveryChange)
{
    EventClient client(port, kReadToken);
    ASSERT_TRUE(client.WaitOpen());
    const std::optional<QJsonObject> hello = client.WaitFor("hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ((*hello)["rooms"].toArray().size(), 3);

    // Marked before the request, because the change may arrive while Post is still waiting for its
    // answer.
    const std::size_t before = client.messages.size();
    ASSERT_EQ(Post("/api/rooms/Room%202/recall", R"({"preset": "F04"})").status, 200);
    std::optional<QJsonObject> change;
    // The busy flag comes and goes first; the preset follows.
    ASSERT_TRUE(SpinUntil([&] {
        // Looks for the new preset itself rather than the next "room" message, since an earlier
        // one about the busy flag would still carry the old preset.
        for (std::size_t i = before; i < client.messages.size(); ++i) {
            const QJsonObject& m = client.messages[i];
            if (m["type"] == "room" && m["name"] == "Room 2"
                && m["preset"].toObject()["number"] == "F04")
                change = m;
        }
        return change.has_value();
    }));
    // No levels for a room nobody watches.
    EXPECT_EQ(client.Count("levels"), 0);
}

TEST_F(ServiceEvents, LevelsComeOnlyForWatchedRoomsAndAreAskedForOnlyWhileWatched)
{
    // No header this time: the token goes in the first message, and "hello" must follow just as it
    // does for a token in the header.
    EventClient client(port, {});
    ASSERT_TRUE(client.WaitOpen());
    client.Send({ { "token", kWriteToken } });
    ASSERT_TRUE(client.WaitFor("hello"));
    // Gives a poll that should not happen the time to show up; checked at once, the zero below
    // would prove little.
    SpinFor(700);
    EXPECT_EQ(CountOf(Sim(0), Cmd::LevelQuery), 0) << "nobody watches yet";

    client.Send({ { "watch", QJsonArray { "Room 1" } } });
    ASSERT_TRUE(client.WaitFor("watching"));
    const std::optional<QJsonObject> levels = client.WaitFor("levels", "Room 1");
    ASSERT_TRUE(levels);
    const QJsonArray values = (*levels)["levels"].toArray();
    ASSERT_EQ(values.size(), 9);
    for (const QJsonValue& v : values)
        EXPECT_TRUE(v.toInt() >= 0 && v.toInt() <= 8);
    // More than one query within this second shows that the polling repeats and is not a single
    // reading made when the watch began.
    SpinFor(1000);
    EXPECT_GT(CountOf(Sim(0), Cmd::LevelQuery), 1);
    EXPECT_EQ(CountOf(Sim(1), Cmd::LevelQuery), 0);
    for (const QJsonObject& m : client.messages)
        EXPECT_TRUE(m["type"] != "levels" || m["room"] == "Room 1");

    // Unknown rooms are named; the watch list stays as it was.
    client.Send({ { "watch", QJsonArray { "Room 1", "Nowhere" } } });
    const std::optional<QJsonObject> error = client.WaitFor("error");
    ASSERT_TRUE(error);
    EXPECT_TRUE((*error)["error"].toString().contains("Nowhere"));

    // Nobody watching: the polls stop.
    client.Send({ { "watch", QJsonArray {} } });
    // Lets a poll already under way finish before the count is taken. After that, a further second
    // must leave the count exactly where it was.
    SpinFor(700);
    const int stopped = CountOf(Sim(0), Cmd::LevelQuery);
    SpinFor(1000);
    EXPECT_EQ(CountOf(Sim(0), Cmd::LevelQuery), stopped);

    // A client that goes away stops watching too.
    {
        // The block ends this client's life: leaving it destroys the socket without an empty watch
        // list having been sent, so the service has to notice the lost connection by itself.
        EventClient other(port, kWriteToken);
        ASSERT_TRUE(other.WaitOpen());
        ASSERT_TRUE(other.WaitFor("hello"));
        other.Send({ { "watch", QJsonArray { "Room 2" } } });
        // The levels prove that the watch has taken effect, so the watcher count can be read right
        // after without a wait.
        ASSERT_TRUE(other.WaitFor("levels", "Room 2"));
        EXPECT_EQ(RoomAt(1).Watchers(), 1);
    }
    EXPECT_TRUE(SpinUntil([this] { return RoomAt(1).Watchers() == 0; }, 5000));
}

TEST_F(ServiceEvents, AWrongTokenIsSentAwayAndGetsNothing)
{
    // The wrong header does not stop the socket from opening. A second wrong token, sent as a
    // message, must end in a close, and the counts are read after that, when nothing more can
    // arrive.
    EventClient header(port, "wrong-token-wrong-token");
    ASSERT_TRUE(header.WaitOpen());
    header.Send({ { "token", "still-wrong-still-wrong" } });
    EXPECT_TRUE(SpinUntil([&] { return header.closed; }, 10000));
    EXPECT_EQ(header.Count("hello"), 0);
    EXPECT_EQ(header.Count("room"), 0);

    EventClient silent(port, {});
    ASSERT_TRUE(silent.WaitOpen());
    // Asking to watch before showing a token starts nothing.
    silent.Send({ { "watch", QJsonArray { "Room 1" } } });
    EXPECT_TRUE(SpinUntil([&] { return silent.closed; }, 10000));
    EXPECT_EQ(RoomAt(0).Watchers(), 0);
    EXPECT_EQ(CountOf(Sim(0), Cmd::LevelQuery), 0);
}

TEST_F(ServiceEvents, ARoomWhoseUnitGoesAwayIsOffLineUntilItComesBack)
{
    EventClient client(port, kWriteToken);
    ASSERT_TRUE(client.WaitOpen());
    ASSERT_TRUE(client.WaitFor("hello"));
    // Stops the simulated unit while the service runs on. The service has to find out for itself,
    // hence the long wait for "online" to turn false.
    units[0]->Stop();
    ASSERT_TRUE(SpinUntil([this] { return !RoomAt(0).Summary()["online"].toBool(); }, 30000));
    const HttpAnswer refused = Post("/api/rooms/Room%201/recall", R"({"preset": "F02"})");
    EXPECT_EQ(refused.status, 409);
    EXPECT_TRUE(refused.Error().contains("off line")) << refused.Error().toStdString();
    EXPECT_TRUE(client.WaitFor("room", "Room 1"));
    // The other room carries on.
    EXPECT_EQ(Post("/api/rooms/Room%202/recall", R"({"preset": "F02"})").status, 200);

    // Taken before the unit starts again, so that an "online" message from earlier cannot pass for
    // the news of its return.
    const std::size_t before = client.messages.size();
    ASSERT_TRUE(units[0]->Start());
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).Ready(); }, 30000));
    bool toldOnline = false;
    SpinUntil([&] {
        for (std::size_t i = before; i < client.messages.size(); ++i)
            toldOnline = toldOnline
                || (client.messages[i]["name"] == "Room 1"
                    && client.messages[i]["online"].toBool());
        return toldOnline;
    });
    EXPECT_TRUE(toldOnline);
    EXPECT_EQ(Post("/api/rooms/Room%201/recall", R"({"preset": "F02"})").status, 200);
    // Just the recall made after the return. The one refused with 409 was not held back and sent
    // once the unit was there again.
    EXPECT_EQ(CountOf(Sim(0), Cmd::Recall), 1);
    EXPECT_TRUE(logLines.filter("Room 1: off line").size() >= 1);
    // Twice at least: once when the venue first connected and once when the unit came back.
    EXPECT_TRUE(logLines.filter("Room 1: on line").size() >= 2);
}

class ServiceLocked : public ServiceFixture {
protected:
    // Left empty so that the test can build its own venue around a unit that has a lock PIN before
    // the service first connects.
    void SetUp() override { }
};

TEST_F(ServiceLocked, ALockedUnitIsShownLockedAndNothingIsSentToUnlockOrChangeIt)
{
    SimOptions locked;
    locked.device.lockPin = "AB12";
    QList<Room> rooms;
    auto unit = std::make_unique<TestUnit>();
    unit->link = dir.filePath("locked");
    unit->options = locked;
    ASSERT_TRUE(unit->Start());
    units.push_back(std::move(unit));
    venue = std::make_unique<ServiceVenue>(
        QList<Room> { { "Locked", units[0]->link, 1, {}, 0 } }, dir.filePath("backups"));
    // The empty second argument means there is no read token, which the last check of this test
    // relies on.
    tokens = std::make_unique<ServiceTokens>(kWriteToken, QByteArray());
    http = std::make_unique<ServiceHttp>(*venue, *tokens);
    // The server is a child of the ServiceHttp object, which therefore deletes it; the fixture's
    // pointer does not own it. Port 0 below lets the system pick a free port, so the number is
    // read back after listen().
    server = new QTcpServer(http.get());
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
    port = server->serverPort();
    http->bind(server);
    venue->Start();
    // Waits for the locked flag and not for Ready(), as a locked room still counts as online but
    // refuses commands.
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).Summary()["locked"].toBool(); }, 20000));
    const QJsonObject room = Get("/api/rooms/Locked").Object();
    EXPECT_TRUE(room["online"].toBool());
    EXPECT_TRUE(room["locked"].toBool());
    const HttpAnswer refused = Post("/api/rooms/Locked/recall", R"({"preset": "F02"})");
    EXPECT_EQ(refused.status, 409);
    EXPECT_TRUE(refused.Error().contains("locked"));
    // Leaves time for a late frame to reach the unit before the two zero counts are read.
    SpinFor(500);
    EXPECT_EQ(CountOf(Sim(0), Cmd::PassSubmit), 0);
    EXPECT_EQ(CountOf(Sim(0), Cmd::Recall), 0);
    // Without a read token, the write token's absence still answers 401.
    EXPECT_EQ(Get("/api/rooms", kReadToken).status, 401);
}

class ServiceDeviceServer : public ServiceFixture {
protected:
    void SetUp() override { }
};

TEST_F(ServiceDeviceServer, ARoomBehindADeviceServerThatGoesAwayIsPickedUpWhenItAnswersAgain)
{
    if (!Ser2Net::Installed())
        GTEST_SKIP() << "ser2net is not installed";
    auto unit = std::make_unique<TestUnit>();
    unit->link = dir.filePath("unit");
    ASSERT_TRUE(unit->Start());
    units.push_back(std::move(unit));
    Ser2Net deviceServer;
    QString error;
    ASSERT_TRUE(deviceServer.Start(units[0]->link, Ser2Net::Rfc2217, &error))
        << error.toStdString();
    venue = std::make_unique<ServiceVenue>(
        QList<Room> { { "Far", deviceServer.PortName(), 1, {}, 0 } }, dir.filePath("backups"));
    // Set before Start(), so that the lines logged during the first connection are kept as well.
    venue->onLog = [this](const QString& line) { logLines.append(line); };
    tokens = std::make_unique<ServiceTokens>(kWriteToken, QByteArray());
    http = std::make_unique<ServiceHttp>(*venue, *tokens);
    server = new QTcpServer(http.get());
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
    port = server->serverPort();
    http->bind(server);
    venue->Start();
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).Ready(); }, 30000));
    EXPECT_EQ(Post("/api/rooms/Far/recall", R"({"preset": "F03"})").status, 200);

    // The venue was given a port name that leads to this port. The device server must come back on
    // the same one, or the room would go on trying an address where nothing answers.
    const quint16 at = deviceServer.Port();
    deviceServer.Stop();
    ASSERT_TRUE(SpinUntil([this] { return !RoomAt(0).Summary()["online"].toBool(); }, 30000));
    EXPECT_EQ(Post("/api/rooms/Far/recall", R"({"preset": "F02"})").status, 409);
    // Tried again while it is away, without holding the other work up.
    SpinFor(3000);
    // Answered while the room's unit is still unreachable, which shows that the attempts to
    // reconnect do not block the HTTP side.
    EXPECT_EQ(Get("/api/rooms").status, 200);
    ASSERT_TRUE(deviceServer.Start(units[0]->link, Ser2Net::Rfc2217, &error, at))
        << error.toStdString();
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).Ready(); }, 30000));
    EXPECT_EQ(Post("/api/rooms/Far/recall", R"({"preset": "F02"})").status, 200);
    // Starts at a value no preset has. Presets count from 0 here, so F02 is 1; the earlier recall
    // of F03 would have left 2, so 1 can come only from the recall after the return.
    int current = -1;
    Sim(0).WithDevice([&](Simulator& device) { current = device.CurrentPreset(); });
    EXPECT_EQ(current, 1);
}

class ServiceReadBack : public ServiceFixture {
protected:
    void SetUp() override { }
};

TEST_F(ServiceReadBack, ARestoreTheUnitDoesNotKeepIsAnErrorThatNamesTheValues)
{
    SimOptions faulty;
    // Slots count from 0, so 1 is U02, the very slot the test stores, backs up and restores.
    faulty.device.misstoreSlot = 1; // U02 keeps its mic gain one step off
    StartVenue(1, { faulty });
    ASSERT_EQ(Post("/api/rooms/Room%201/store", R"({"slot": "U02", "name": "KEEP"})").status, 200);
    const HttpAnswer backup = Post("/api/rooms/Room%201/backup", "");
    ASSERT_EQ(backup.status, 200);
    const HttpAnswer answer = Post("/api/rooms/Room%201/restore",
        QJsonDocument(QJsonObject { { "backup", backup.Object()["backup"] } }).toJson());
    // The restore is sent, but reading it back shows a value the unit did not keep. That is
    // reported as a 502 with the differing values listed, not as a success.
    EXPECT_EQ(answer.status, 502) << answer.body.toStdString();
    EXPECT_TRUE(answer.Error().contains("read back, 1 value differs"))
        << answer.Error().toStdString();
    const QJsonArray lines = answer.Object()["differences"].toArray();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].toString().startsWith("U02  Mic  gain"))
        << lines[0].toString().toStdString();
    // The room carries on.
    EXPECT_EQ(Post("/api/rooms/Room%201/recall", R"({"preset": "F01"})").status, 200);
}

TEST(ServiceTokenFile, MadeOnFirstStartReadableByItsOwnerOnlyAndKeptAfterwards)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("token");
    const TokenFile made = ReadTokenFile(path, true);
    ASSERT_TRUE(made.ok) << made.problem.toStdString();
    EXPECT_TRUE(made.created);
    // Two characters of text for each byte of the token.
    EXPECT_EQ(made.token.size(), 2 * kTokenBytes);
    // Masks out the owner's read and write bits. Whatever is left would be a right for the group
    // or others, or a right to execute, so the remainder must be empty.
    EXPECT_EQ(QFileInfo(path).permissions()
            & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
        QFileDevice::Permissions());
    // The flag again allows a file to be made, yet the one already there is read and kept: a
    // restart must not change the token that clients hold.
    const TokenFile again = ReadTokenFile(path, true);
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.token, made.token);
    EXPECT_NE(ReadTokenFile(dir.filePath("other"), true).token, made.token);

    // A read token file is never made, and a short token is refused.
    EXPECT_FALSE(ReadTokenFile(dir.filePath("read"), false).ok);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("read")));
    ASSERT_TRUE(WriteAll(dir.filePath("short"), "abc\n"));
    EXPECT_FALSE(ReadTokenFile(dir.filePath("short"), true).ok);
    // Much longer than "abc", so this case is about the spaces and not the length.
    ASSERT_TRUE(WriteAll(dir.filePath("spaces"), "a token with spaces in it\n"));
    EXPECT_FALSE(ReadTokenFile(dir.filePath("spaces"), true).ok);
}

TEST(ServiceTokenFile, TokensCompareWholeAndTheReadTokenOnlyReads)
{
    EXPECT_TRUE(TokensEqual("0123456789abcdef", "0123456789abcdef"));
    EXPECT_FALSE(TokensEqual("0123456789abcdeF", "0123456789abcdef"));
    EXPECT_FALSE(TokensEqual("0123456789abcde", "0123456789abcdef"));
    // Two empty tokens do not count as equal, so a token that was not set cannot be matched by
    // sending nothing. The last check below shows the same through the header.
    EXPECT_FALSE(TokensEqual("", ""));
    const ServiceTokens tokens(kWriteToken, kReadToken);
    EXPECT_EQ(tokens.CheckHeader("Bearer " + QByteArray(kWriteToken)), Access::Write);
    EXPECT_EQ(tokens.CheckHeader("Bearer " + QByteArray(kReadToken)), Access::Read);
    // The bare token and the "Basic" form below both carry the right secret; without the "Bearer"
    // scheme it grants nothing.
    EXPECT_EQ(tokens.CheckHeader(kWriteToken), Access::None);
    EXPECT_EQ(tokens.CheckHeader("Basic " + QByteArray(kWriteToken)), Access::None);
    EXPECT_EQ(ServiceTokens(kWriteToken, {}).CheckHeader("Bearer "), Access::None);
}

TEST(ServiceJson, DuplicateKeysAreFoundAtAnyDepth)
{
    EXPECT_EQ(DuplicateKey(R"({"a": 1, "b": {"c": 2}})"), "");
    EXPECT_EQ(DuplicateKey(R"({"a": 1, "a": 2})"), "a");
    // The answer is the path to the repeated key: inside "p", the list "x", its element 1 counted
    // from 0, then "y". An empty answer means there is no duplicate.
    EXPECT_EQ(DuplicateKey(R"({"p": {"x": [1, {"y": 1, "y": 2}]}})"), "p.x[1].y");
    // Escapes count as the character they stand for.
    EXPECT_EQ(DuplicateKey(R"({"k": 1, "\u006b": 2})"), "k");
    // The quoted "s" with its colon lies inside a string value behind escaped quotes, so it is
    // text and not a second key.
    EXPECT_EQ(DuplicateKey(R"({"s": "a \" , \"s\": 1", "t": 2})"), "");
    // Keys are compared within one object; the same key in two neighbouring objects is no
    // duplicate.
    EXPECT_EQ(DuplicateKey(R"([{"a": 1}, {"a": 2}])"), "");
}

} // namespace

// House presets in the service: a knob turned on the unit is seen as drift
// by the watch, restore-house sends back only that, and a house file that
// cannot be used is reported and never sent.

#include "ServiceTestSupport.h"

#include "../support/TestFiles.h"

#include "catalog/Commands.h"
#include "service/ServiceHouse.h"
#include "unit/PresetFiles.h"

#include <QDir>

namespace {

// Every message of /api/events, the token in the header.
struct Events {
    QWebSocket socket;
    std::vector<QJsonObject> messages;

    // open() only starts the connection; messages arrive while the test spins the event loop. The
    // handler captures this, so an Events object has to stay where it was built.
    explicit Events(quint16 port)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QNetworkRequest request(QUrl(QString("ws://127.0.0.1:%1/api/events").arg(port)));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kReadToken);
        socket.open(request);
    }
    // A room event for room with this drift, after position from.
    bool WaitDrift(const QString& room, const QJsonValue& drift, std::size_t from)
    {
        // Drift is compared as a whole JSON value, so false and a list of keys are told apart.
        // Starting at from keeps an earlier event with the same drift from counting.
        return SpinUntil(
            [&] {
                for (std::size_t i = from; i < messages.size(); ++i) {
                    if (messages[i]["type"] == "room" && messages[i]["name"] == room
                        && messages[i]["drift"] == drift)
                        return true;
                }
                return false;
            },
            15000);
    }
};

QByteArray PresetFileOf(const PresetRecord& record)
{
    // The same build step gives a usable file or a bad one, depending on the record. The bytes are
    // copied into the QByteArray because the vector ends with this function.
    const ByteVector bytes = BuildPresetFile(ToPresetImage(record));
    return QByteArray(
        reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

PresetRecord RunningOf(SimServer& sim)
{
    PresetRecord record;
    // The record is copied inside the callback, so no reference to the device is used after it
    // returns.
    sim.WithDevice([&](Simulator& device) { record = device.Running(); });
    return record;
}

class ServiceHouseTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        // Only the directory is made. The files stay absent, so both rooms start with a house
        // preset that cannot be read.
        ASSERT_TRUE(QDir(dir.path()).mkpath("house"));
        housePresets = { dir.filePath("house/room1.prs"), dir.filePath("house/room2.prs") };
        StartVenue(2);
        // Made after the venue, which it takes by reference. The tests decide when it looks:
        // WatchNow for one look on the spot, Start to leave it watching.
        house = std::make_unique<ServiceHouse>(*venue, 1);
        // These lines join the fixture's own in logLines, so the tests filter by room and wording
        // instead of counting all lines.
        house->onLog = [this](const QString& line) { logLines.append(line); };
    }
    // Reads the room object directly, so a check on the card does not depend on an HTTP answer.
    QJsonObject Card(int index) const
    {
        return venue->Rooms()[static_cast<std::size_t>(index)]->Summary();
    }

    // A pointer, because the venue exists only after SetUp and because a test can drop the watch
    // half way.
    std::unique_ptr<ServiceHouse> house;
};

TEST_F(ServiceHouseTest, AKnobTurnIsSeenAsDriftAndRestoreHouseSendsOnlyThatBack)
{
    // The files were not there when the rooms started.
    EXPECT_EQ(Card(0)["drift"], QJsonValue(false));
    EXPECT_TRUE(Card(0)["houseProblem"].toString().contains("room1.prs"));
    // Taken before the knob is turned. As the house file it matches the unit exactly, so the later
    // drift can come only from the knob.
    const PresetRecord start = RunningOf(Sim(0));
    ASSERT_TRUE(WriteAll(housePresets[0], PresetFileOf(start)));
    house->WatchNow();
    EXPECT_TRUE(Card(0)["houseProblem"].isNull());
    EXPECT_EQ(Card(0)["housePreset"], "room1.prs");
    EXPECT_EQ(logLines.filter("Room 1: the house preset can be used").size(), 1);

    Events events(port);
    ASSERT_TRUE(SpinUntil([&] { return !events.messages.empty(); }, 10000));
    // The first message shows that the socket is being served; events from this position on belong
    // to the knob turn.
    std::size_t from = events.messages.size();
    Sim(0).WithDevice([](Simulator& device) { device.TurnMicLevelKnob(); });
    // The unit tells no one; the watch finds it.
    EXPECT_EQ(Card(0)["drift"], QJsonValue(false));
    house->Start();
    ASSERT_TRUE(events.WaitDrift("Room 1", QJsonArray { "mic.gain" }, from));
    EXPECT_EQ(Get("/api/rooms").Array()[0].toObject()["drift"], QJsonArray { "mic.gain" });
    EXPECT_EQ(Get("/api/rooms/Room%201").Object()["drift"], QJsonArray { "mic.gain" });
    EXPECT_EQ(logLines.filter("Room 1: differs from its house preset: mic.gain").size(), 1);
    // Room 2 has nothing to compare with and stays quiet.
    EXPECT_EQ(Card(1)["drift"], QJsonValue(false));

    // Moved forward so that the wait below needs a drift-free event sent after the restore, not
    // one from before the knob was turned.
    from = events.messages.size();
    const std::size_t wire = Sim(0).ReceivedCommands().size();
    const HttpAnswer answer = Post("/api/rooms/Room%201/restore-house", {});
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    // One field differs, so one command is sent; the Gain count on the wire below confirms it.
    EXPECT_EQ(answer.Object()["sent"].toInt(), 1);
    EXPECT_EQ(answer.Object()["room"].toObject()["drift"], QJsonValue(false));
    EXPECT_EQ(CountOf(Sim(0), Cmd::Gain, wire), 1);
    EXPECT_EQ(RunningOf(Sim(0)).inAGain, start.inAGain);
    EXPECT_TRUE(events.WaitDrift("Room 1", false, from));
    // Logged when it changes back, and not when the watch first found none.
    EXPECT_TRUE(SpinUntil(
        [this] { return !logLines.filter("Room 1: runs its house preset").isEmpty(); }, 5000));
    // Leaves the watch running for a while with nothing changed; both counts must stay at one, as
    // lines mark changes and not looks.
    SpinFor(1500);
    EXPECT_EQ(logLines.filter("Room 1: runs its house preset").size(), 1);
    EXPECT_EQ(logLines.filter("Room 1: differs from its house preset").size(), 1);

    // Turned after the last watch: restore reads the unit first.
    Sim(0).WithDevice([](Simulator& device) { device.TurnMicLevelKnob(); });
    // With the watch gone, nothing else can notice the second turn. A sent count of 1 therefore
    // has to come from the restore's own reading of the unit.
    house.reset();
    const HttpAnswer again = Post("/api/rooms/Room%201/restore-house", {});
    ASSERT_EQ(again.status, 200) << again.body.toStdString();
    EXPECT_EQ(again.Object()["sent"].toInt(), 1);
    EXPECT_EQ(RunningOf(Sim(0)).inAGain, start.inAGain);
}

TEST_F(ServiceHouseTest, AHouseFileThatCannotBeUsedIsReportedOnceAndNeverSent)
{
    // Starts from a valid record and spoils one field, so the file has the right length and is
    // refused for mic.gain alone.
    PresetRecord outOfRange = RunningOf(Sim(1));
    outOfRange.inAGain = 200;
    const struct {
        const char* what;
        QByteArray bytes; // null: no file
        const char* problem;
    } kFiles[] = {
        { "missing", {}, "cannot be read" },
        { "short", "abc", "3 bytes, not 217" },
        { "out of range", PresetFileOf(outOfRange), "mic.gain" },
    };
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.what);
        QFile::remove(housePresets[1]);
        // Null and empty differ here: the default QByteArray of the first case means no file is
        // written, while "abc" makes a file of three bytes.
        if (!file.bytes.isNull()) {
            ASSERT_TRUE(WriteAll(housePresets[1], file.bytes));
        }
        const qsizetype logged = logLines.size();
        // The second look meets the same problem again and must add no line.
        house->WatchNow();
        house->WatchNow();
        ASSERT_TRUE(SpinUntil([this] { return RoomAt(1).WritesWaiting() == 0; }, 5000));
        EXPECT_TRUE(Card(1)["houseProblem"].toString().contains(file.problem))
            << Card(1)["houseProblem"].toString().toStdString();
        EXPECT_EQ(Card(1)["drift"], QJsonValue(false));
        // One line for the change, none for the same problem again.
        EXPECT_LE(logLines.size() - logged, 1);
        const std::size_t wire = Sim(1).ReceivedCommands().size();
        const HttpAnswer refused = Post("/api/rooms/Room%202/restore-house", {});
        EXPECT_EQ(refused.status, 409);
        EXPECT_TRUE(refused.Error().contains(file.problem)) << refused.Error().toStdString();
        EXPECT_TRUE(Wire(Sim(1), wire).empty());
    }
    EXPECT_EQ(logLines.filter("Room 2: the house preset").size(), 3);

    // A room without a house preset, a body with members, a room off line.
    HttpAnswer answer = Post("/api/rooms/Gone/restore-house", {});
    EXPECT_EQ(answer.status, 404);
    EXPECT_TRUE(answer.Error().contains("no house preset")) << answer.Error().toStdString();
    EXPECT_EQ(Get("/api/rooms/Gone").Object()["housePreset"], QJsonValue());
    answer = Post("/api/rooms/Room%201/restore-house", R"({"preset": "F01"})");
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(Request("GET", "/api/rooms/Room%201/restore-house").status, 405);
    // Room 1 gets a house file that matches its unit, so that being off line is the reason left
    // for the refusal below.
    ASSERT_TRUE(WriteAll(housePresets[0], PresetFileOf(RunningOf(Sim(0)))));
    units[0]->Stop();
    ASSERT_TRUE(SpinUntil([this] { return !RoomAt(0).Summary()["online"].toBool(); }, 30000));
    answer = Post("/api/rooms/Room%201/restore-house", {});
    EXPECT_EQ(answer.status, 409);
    EXPECT_TRUE(answer.Error().contains("off line")) << answer.Error().toStdString();
    EXPECT_EQ(answer.Object()["room"].toObject()["drift"], QJsonValue(false));
}

} // namespace

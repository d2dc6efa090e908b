// The service on a real broker: mosquitto started here on a loopback port,
// a libmosquitto client of the test's own on the other side, software units
// in process (and the service as a program of its own where it has to die).

#include "ServiceTestSupport.h"

#include "catalog/Commands.h"
#include "editor/FieldText.h"
#include "service/ServiceMqtt.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>

#include <mosquitto.h>

#include <csignal>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace {

// findExecutable searches just these directories when given a list. Brokers are often installed in
// an sbin directory that an ordinary user's PATH lacks.
const QStringList kSystemBins { "/usr/sbin", "/usr/bin", "/sbin", "/bin" };

// Listening on port 0 makes the system pick an unused port. The probe closes on return, which
// frees the number for the program that is to listen there; 0 means that no port could be had.
quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// mosquitto on 127.0.0.1 with a config file of its own; with a user, only
// that user gets in.
struct Broker {
    // Declared before the process, so the config and password files are removed after the process
    // object is gone. It also outlives Stop, so the same Broker can be started again.
    QTemporaryDir dir;
    QProcess process;
    quint16 port = 0;

    // Empty when mosquitto is not installed, which the fixtures turn into a skipped test.
    static QString Program() { return QStandardPaths::findExecutable("mosquitto", kSystemBins); }

    // Returns true once the port accepts connections. A port given in on is used as it is, which
    // lets a test restart the broker at an address the service already knows; 0 picks a free one.
    // The text in more is added to the config unchanged.
    bool Start(const QString& user = {}, const QString& password = {}, quint16 on = 0,
        const QString& more = {})
    {
        port = on != 0 ? on : FreePort();
        // As whoever runs the test: started by root, mosquitto would otherwise
        // become its own user and not read the files here.
        const passwd* me = ::getpwuid(::getuid());
        QString config
            = QString("listener %1 127.0.0.1\npersistence false\nlog_type error\nuser %2\n")
                  .arg(port)
                  .arg(me != nullptr ? QString::fromLocal8Bit(me->pw_name) : "nobody");
        if (user.isEmpty()) {
            config += "allow_anonymous true\n";
        } else {
            const QString passwords = dir.filePath("passwords");
            const QString tool = QStandardPaths::findExecutable("mosquitto_passwd", kSystemBins);
            // The tool creates the password file afresh and takes the password as an argument.
            // execute waits for it to end, so the file is complete before the broker reads it.
            if (tool.isEmpty()
                || QProcess::execute(tool, { "-c", "-b", passwords, user, password }) != 0)
                return false;
            config += "allow_anonymous false\npassword_file " + passwords + "\n";
        }
        // Comes last, so that certfile and keyfile lines belong to the listener opened at the top
        // of the config.
        config += more;
        QFile file(dir.filePath("mosquitto.conf"));
        if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
            return false;
        // Closing writes out what is buffered; the broker must not start on a half-written config.
        file.close();
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(Program(), { "-c", file.fileName() });
        if (!process.waitForStarted(10000))
            return false;
        // A started process does not yet listen, so the port is tried until it answers. The state
        // is checked once more at the end, because the wait also stops early when the broker has
        // exited, for example over a config it rejects.
        return SpinUntil(
                   [this] {
                       if (process.state() != QProcess::Running)
                           return true;
                       QTcpSocket probe;
                       probe.connectToHost(QHostAddress::LocalHost, port);
                       return probe.waitForConnected(200);
                   },
                   10000)
            && process.state() == QProcess::Running;
    }

    // Asks the broker to end, and kills it after five seconds if it has not. The destructor calls
    // this too, also for a broker that was never started or is already stopped; there is then no
    // process to end.
    void Stop()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
    ~Broker() { Stop(); }
};

struct Received {
    QString topic;
    QByteArray payload;
    // The broker sets this on a message it had stored before the subscription. A message passed on
    // live to an existing subscriber normally arrives without it, so tests of retention use a
    // client that comes late.
    bool retained = false;
};

// The other side: what it receives is kept, in order, for the test to look at.
class Client {
public:
    // Without an id the library makes up a random one, which requires the clean session asked for
    // here. this is handed over as user data, since the callbacks are plain C functions and have
    // no other way to the object.
    Client()
    {
        mosquitto_lib_init();
        client = mosquitto_new(nullptr, true, this);
        mosquitto_message_callback_set(
            client, [](mosquitto*, void* self, const mosquitto_message* m) {
                auto* me = static_cast<Client*>(self);
                // Callbacks run on the library's own thread once the loop is started, while the
                // test reads the same members from its thread.
                const std::lock_guard<std::mutex> lock(me->lock);
                // The library frees the message after the callback returns, so topic and payload
                // are copied. The length is passed because a payload has no terminating zero.
                me->received.push_back({ QString::fromUtf8(m->topic),
                    QByteArray(static_cast<const char*>(m->payload), m->payloadlen), m->retain });
            });
        mosquitto_connect_callback_set(client, [](mosquitto*, void* self, int rc) {
            auto* me = static_cast<Client*>(self);
            const std::lock_guard<std::mutex> lock(me->lock);
            // Zero means that the broker accepted the connection; a refusal also arrives here,
            // with another code.
            me->connected = rc == 0;
        });
    }
    ~Client()
    {
        // Disconnecting lets the network thread run out, and stopping without force waits for it
        // to end. Only then can the handle be destroyed, as the callbacks use both it and this
        // object.
        mosquitto_disconnect(client);
        mosquitto_loop_stop(client, false);
        mosquitto_destroy(client);
    }

    // A successful mosquitto_connect does not mean that the broker has let the client in. That
    // answer comes to the connect callback on the other thread, so the flag is awaited here.
    bool Connect(quint16 port)
    {
        if (mosquitto_connect(client, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS
            || mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS)
            return false;
        return SpinUntil([this] {
            const std::lock_guard<std::mutex> guard(lock);
            return connected;
        });
    }
    // Does not wait for the broker's acknowledgement. Tests look for a message afterwards and so
    // do not depend on when the subscription takes effect.
    void Subscribe(const char* filter) { mosquitto_subscribe(client, nullptr, filter, 1); }
    // Returns before the broker has the message, so callers wait for an effect or allow some time.
    // With retain the broker keeps the payload for later subscribers; an empty retained payload
    // deletes what it kept.
    void Publish(const QString& topic, const QByteArray& payload, bool retain = false)
    {
        const QByteArray name = topic.toUtf8();
        mosquitto_publish(client, nullptr, name.constData(), static_cast<int>(payload.size()),
            payload.constData(), 1, retain);
    }

    // Returns copies in order of arrival, so the caller can look through them without holding the
    // lock while more come in. An empty topic selects all messages.
    std::vector<Received> All(const QString& topic = {})
    {
        const std::lock_guard<std::mutex> guard(lock);
        std::vector<Received> out;
        for (const Received& r : received) {
            if (topic.isEmpty() || r.topic == topic)
                out.push_back(r);
        }
        return out;
    }
    int Count(const QString& topic) { return static_cast<int>(All(topic).size()); }
    // The last message on topic, once one has come.
    std::optional<Received> Last(const QString& topic, int timeoutMs = 10000)
    {
        std::optional<Received> last;
        SpinUntil(
            [&] {
                const std::vector<Received> all = All(topic);
                if (!all.empty())
                    last = all.back();
                return last.has_value();
            },
            timeoutMs);
        return last;
    }
    // Waits for a message on topic that satisfies what.
    bool WaitFor(const QString& topic, const std::function<bool(const Received&)>& what,
        int timeoutMs = 15000)
    {
        return SpinUntil(
            [&] {
                for (const Received& r : All(topic)) {
                    if (what(r))
                        return true;
                }
                return false;
            },
            timeoutMs);
    }

private:
    mosquitto* client = nullptr;
    // Guards received and connected, which the library's thread writes and the test's thread
    // reads.
    std::mutex lock;
    std::vector<Received> received;
    bool connected = false;
};

// Anything that is not a JSON object gives an empty object, so a check for a particular value then
// fails instead of crashing.
QJsonObject Object(const QByteArray& payload)
{
    return QJsonDocument::fromJson(payload).object();
}

class ServiceMqttTest : public ServiceFixture {
protected:
    std::unique_ptr<Broker> broker;
    std::unique_ptr<ServiceMqtt> mqtt;

    void SetUp() override
    {
        if (Broker::Program().isEmpty())
            GTEST_SKIP() << "mosquitto is not installed (scripts/setup installs it)";
        // The broker has to listen and the venue has to exist before StartMqtt, which uses both.
        broker = std::make_unique<Broker>();
        ASSERT_TRUE(broker->Start());
        StartVenue(1);
        StartMqtt();
    }
    // Called by SetUp, and again by a test that wants a second connect with the same venue and
    // broker. The old ServiceMqtt is reset by that test first.
    void StartMqtt()
    {
        QString problem;
        const MqttSettings settings = ReadMqttSettings(
            QString("mqtt://127.0.0.1:%1").arg(broker->port), {}, "tunsora", {}, problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        mqtt = std::make_unique<ServiceMqtt>(*venue, settings);
        // Set before Start so that lines from the first connect are kept as well.
        mqtt->onLog = [this](const QString& line) { logLines.append(line); };
        ASSERT_TRUE(mqtt->Start(problem)) << problem.toStdString();
        ASSERT_TRUE(SpinUntil([this] { return mqtt->Connected(); }, 15000));
        // The last of what a connect publishes: once it is through, the rest is on
        // the broker, and a client that comes now gets it all as retained.
        Client probe;
        // A client of its own that ends with this function, so what it receives does not mix with
        // the messages a test counts.
        ASSERT_TRUE(probe.Connect(broker->port));
        probe.Subscribe("tunsora/Gone/state");
        ASSERT_TRUE(probe.Last("tunsora/Gone/state"));
    }
    void TearDown() override
    {
        // Before the HTTP side whose hooks it holds.
        mqtt.reset();
    }

    std::unique_ptr<Client> NewClient(const char* filter)
    {
        auto client = std::make_unique<Client>();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing.
        EXPECT_TRUE(client->Connect(broker->port));
        client->Subscribe(filter);
        return client;
    }

    // Each refused message leaves a line with this marker. Tests compare the count before and
    // after, as lines of earlier cases stay in logLines.
    int Dropped() const { return static_cast<int>(logLines.filter(" dropped: ").size()); }
};

TEST_F(ServiceMqttTest, StateIsRetainedAsTheCardSaysAndFollowsTheRoom)
{
    auto client = NewClient("tunsora/#");
    const auto status = client->Last("tunsora/service/status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->payload, "online");
    EXPECT_TRUE(status->retained);

    const auto state = client->Last("tunsora/Room_1/state");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->retained);
    // The card is the reference: the five members are compared with it one by one, and the key
    // count then shows that nothing else from the card is published.
    const QJsonObject card = RoomAt(0).Summary();
    const QJsonObject published = Object(state->payload);
    for (const char* key : { "online", "version", "preset", "locked", "drift" })
        EXPECT_EQ(published.value(key), card.value(key)) << key;
    EXPECT_EQ(published.keys().size(), 5);
    EXPECT_TRUE(published["online"].toBool());

    // A room without a reachable unit still has a retained state, so a subscriber can tell an
    // off-line room from an unknown one.
    const auto gone = client->Last("tunsora/Gone/state");
    ASSERT_TRUE(gone);
    EXPECT_FALSE(Object(gone->payload)["online"].toBool());
    EXPECT_TRUE(Object(gone->payload)["preset"].isNull());

    // A change through the API shows on the broker, and a newcomer gets it retained.
    ASSERT_EQ(Post("/api/rooms/Room%201/recall", R"({"preset": "F04"})").status, 200);
    EXPECT_TRUE(client->WaitFor("tunsora/Room_1/state", [](const Received& r) {
        return Object(r.payload)["preset"].toObject()["number"] == "F04";
    }));
    // Subscribes after the change, so the one way to get F04 is the copy kept by the broker. That
    // also makes the retained flag certain.
    auto late = NewClient("tunsora/Room_1/state");
    const auto kept = late->Last("tunsora/Room_1/state");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->retained);
    EXPECT_EQ(Object(kept->payload)["preset"].toObject()["number"].toString(), "F04");

    // The values behind the switch and numbers, once the unit changes them.
    ASSERT_EQ(Post("/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": 33})").status, 200);
    EXPECT_TRUE(client->WaitFor("tunsora/Room_1/values",
        [](const Received& r) { return Object(r.payload)["mic.gain"].toInt() == 33; }));
}

TEST_F(ServiceMqttTest, RecallAndSetFromTheBrokerReachTheUnit)
{
    auto client = NewClient("tunsora/service/status");
    std::size_t from = Sim(0).ReceivedCommands().size();
    client->Publish("tunsora/Room_1/preset/set", "F03");
    ASSERT_TRUE(SpinUntil([&] { return CountOf(Sim(0), Cmd::Recall, from) == 1; }));
    std::vector<LCmd> wire = Wire(Sim(0), from);
    // The unit counts presets from zero: F01 is 0, so F03 goes out as 2.
    EXPECT_EQ(wire[0].payload, ByteVector { 2 });
    // A recall is followed by work of the room's own. The next position is taken only when that is
    // finished, so frames of the recall do not count for the set.
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).WritesWaiting() == 0 && RoomAt(0).Ready(); }));

    from = Sim(0).ReceivedCommands().size();
    client->Publish("tunsora/Room_1/set", R"({"key": "mic.gain", "text": "-20dB"})");
    ASSERT_TRUE(SpinUntil([&] { return CountOf(Sim(0), Cmd::Gain, from) == 1; }));
    std::uint8_t gain = 0;
    // The frame can be logged before the new value is seen in the device, so the value is polled.
    // It is turned back into text to compare with what was sent, which avoids writing the raw step
    // into the test.
    EXPECT_TRUE(SpinUntil([&] {
        Sim(0).WithDevice([&](Simulator& device) { gain = device.Running().inAGain; });
        return ScaleText(FieldScale::Gain, gain).trimmed() == "-20dB";
    })) << ScaleText(FieldScale::Gain, gain).toStdString();

    // A room that is off line refuses it with a line; nothing waits for it.
    client->Publish("tunsora/Gone/preset/set", "F02");
    // Exactly one line: a refused command is reported once and is not tried again.
    EXPECT_TRUE(SpinUntil([&] {
        return logLines.filter("mqtt: Gone: not done: the room is off line").size() == 1;
    })) << logLines.join('\n').toStdString();
}

TEST_F(ServiceMqttTest, ABadPayloadIsLoggedOnceAndNothingReachesTheUnit)
{
    auto client = NewClient("tunsora/service/status");
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).WritesWaiting() == 0; }));
    // topic is the part after the room's own topic; reason is a piece of text that the log line
    // has to contain.
    struct Case {
        const char* topic;
        QByteArray payload;
        const char* reason;
    };
    // The cases sit close to what is accepted: a lower-case f02, U17 just past the last user
    // preset, a number with a fraction. The blanks make 70 * 1024 = 71680 bytes, above the limit
    // of 65536. One payload has line breaks around valid JSON, to show that its log line is still
    // a single line.
    const Case cases[] = {
        { "preset/set", "f02", "preset: F01..F04 or U01..U16 expected" },
        { "preset/set", "U17", "preset: F01..F04 or U01..U16 expected" },
        { "preset/set", "", "preset: F01..F04 or U01..U16 expected" },
        { "preset/set", R"({"preset": "F02"})", "preset: F01..F04 or U01..U16 expected" },
        { "set", "mic.gain 40", "the body is not JSON" },
        { "set", "[1]", "the body must be a JSON object" },
        { "set", R"({"key": "mic.gain", "raw": 1, "raw": 2})", "duplicate key: raw" },
        { "set", R"({"key": "mic.gain", "raw": 999})", "999 is out of range" },
        { "set", R"({"key": "mic.gain", "raw": 4.5})", "raw must be a whole number" },
        { "set", R"({"key": "mic.gain", "text": "loud"})", "is not a value" },
        { "set", R"({"key": "mic.gain"})", "give either raw or text" },
        { "set", R"({"key": "no.such", "raw": 1})", "unknown key: no.such" },
        { "set", R"({"key": "backup", "raw": 1})", "not set this way" },
        { "set", R"({"key": "mute", "raw": 1, "room": "x"})", "unknown member: room" },
        { "set", "\n{\"key\": \"mute\",\n\"raw\": 7}\n", "7 is out of range" },
        { "set", QByteArray(70 * 1024, ' '), "over 64 KiB" },
        { "levels/watch", "yes", "1 or 0 expected" },
    };
    // Taken once before all cases and checked at the very end, so it also covers the unknown room
    // and the retained command.
    const std::size_t from = Sim(0).ReceivedCommands().size();
    for (const Case& c : cases) {
        const int before = Dropped();
        const int lines = logLines.size();
        client->Publish(QString("tunsora/Room_1/") + c.topic, c.payload);
        ASSERT_TRUE(SpinUntil([&] { return Dropped() > before; }, 10000))
            << c.topic << " " << c.payload.left(60).toStdString();
        // One line in all, not just one with the marker: a bad payload must not add a second
        // message of another kind.
        EXPECT_EQ(logLines.size(), lines + 1) << c.topic;
        EXPECT_TRUE(logLines.last().contains(c.reason)) << logLines.last().toStdString();
        EXPECT_FALSE(logLines.last().contains('\n'));
    }
    // And a room the service does not hold.
    const int before = Dropped();
    client->Publish("tunsora/Room_9/preset/set", "F02");
    ASSERT_TRUE(SpinUntil([&] { return Dropped() > before; }, 10000));
    EXPECT_TRUE(logLines.last().contains("no room has this topic"));

    // A command kept on the broker is an old one: not carried out on the next connect.
    mqtt.reset();
    client->Publish("tunsora/Room_1/preset/set", "F02", true);
    // Publish does not wait for the broker, so this gives the command time to be stored before the
    // service connects.
    SpinFor(300);
    StartMqtt();
    ASSERT_TRUE(SpinUntil([this] { return !logLines.filter("retained command").isEmpty(); }));

    // Time for a command that was wrongly accepted to reach the unit, before the wire is found
    // empty. The watcher count shows that the bad levels/watch payload started nothing either.
    SpinFor(300);
    EXPECT_TRUE(Wire(Sim(0), from).empty());
    EXPECT_EQ(RoomAt(0).Watchers(), 0);
}

TEST_F(ServiceMqttTest, LevelsGoOutOnlyWhileWatchedOnTheBrokerOrByAnApiClient)
{
    auto client = NewClient("tunsora/Room_1/levels");
    // The absence of messages can only be shown by waiting; during this time no one watches the
    // room.
    SpinFor(1500);
    EXPECT_EQ(client->Count("tunsora/Room_1/levels"), 0);

    client->Publish("tunsora/Room_1/levels/watch", "1", true);
    ASSERT_TRUE(SpinUntil([&] { return client->Count("tunsora/Room_1/levels") >= 2; }, 15000));
    // The broker's watch counts as one watcher of the room, in the same counter that AddWatcher
    // raises below.
    EXPECT_EQ(RoomAt(0).Watchers(), 1);
    const auto levels = client->Last("tunsora/Room_1/levels");
    ASSERT_TRUE(levels);
    EXPECT_EQ(Object(levels->payload)["levels"].toArray().size(), kLevelBars);

    // Watching twice is one watcher.
    client->Publish("tunsora/Room_1/levels/watch", "1", true);
    SpinFor(300);
    EXPECT_EQ(RoomAt(0).Watchers(), 1);

    client->Publish("tunsora/Room_1/levels/watch", "0", true);
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).Watchers() == 0; }));
    // Levels already on their way may still arrive after the watcher is gone. The count is taken
    // once they have had time to land, and must then stand still.
    SpinFor(800);
    const int stopped = client->Count("tunsora/Room_1/levels");
    SpinFor(1500);
    EXPECT_EQ(client->Count("tunsora/Room_1/levels"), stopped);

    // A WebSocket client's watch counts as well.
    RoomAt(0).AddWatcher();
    // The broker topic itself is at 0 now, so levels beyond the old count come from the room's
    // watcher alone.
    EXPECT_TRUE(SpinUntil([&] { return client->Count("tunsora/Room_1/levels") > stopped; }));
    RoomAt(0).RemoveWatcher();
    // An empty retained payload removes the 0 that the broker still keeps for this topic.
    client->Publish("tunsora/Room_1/levels/watch", "", true);
}

TEST_F(ServiceMqttTest, DiscoveryConfigsDescribeEveryRoomAndTheirCommandsWork)
{
    auto client = NewClient("homeassistant/#");
    // Place one takes the component and place two the object, for Room 1; it gives the same keys
    // that the loop below stores its configs under.
    const QString node = "homeassistant/%1/tunsora_Room_1/%2/config";
    struct Entity {
        const char* component;
        const char* object;
    };
    // The component is the kind of Home Assistant entity, the object its name within the room.
    const Entity entities[] = { { "select", "preset" }, { "switch", "mute" },
        { "number", "mic_level" }, { "number", "music_level" }, { "binary_sensor", "online" },
        { "binary_sensor", "drift" } };
    QSet<QString> ids;
    std::map<QString, QJsonObject> configs;
    for (const Entity& e : entities) {
        // The off-line room must be described too, so its entities exist before its unit is ever
        // reached.
        for (const char* room : { "Room_1", "Gone" }) {
            const QString topic
                = QString("homeassistant/%1/tunsora_%2/%3/config").arg(e.component, room, e.object);
            const auto message = client->Last(topic);
            ASSERT_TRUE(message) << topic.toStdString();
            EXPECT_TRUE(message->retained);
            const QJsonObject config = Object(message->payload);
            EXPECT_EQ(config["availability_topic"].toString(), "tunsora/service/status");
            EXPECT_EQ(config["payload_not_available"].toString(), "offline");
            EXPECT_FALSE(config["name"].toString().isEmpty());
            // Collected in a set: six entities for two rooms make 12, and two entities sharing an
            // id would make it smaller.
            ids.insert(config["unique_id"].toString());
            configs[topic] = config;
        }
    }
    EXPECT_EQ(ids.size(), 12);
    const QJsonObject select = configs[node.arg("select", "preset")];
    EXPECT_EQ(select["device"].toObject()["name"].toString(), "Room 1");
    EXPECT_EQ(select["command_topic"].toString(), "tunsora/Room_1/preset/set");
    // The list runs from F01 to F04 and on from U01 to U16, in the spelling that preset/set
    // accepts.
    EXPECT_EQ(select["options"].toArray().size(), kPresetCount);
    EXPECT_EQ(select["options"].toArray().first().toString(), "F01");
    EXPECT_EQ(select["options"].toArray().last().toString(), "U16");
    EXPECT_EQ(configs[node.arg("binary_sensor", "online")]["state_topic"].toString(),
        "tunsora/Room_1/state");

    // What Home Assistant would send for the switch and a number reaches the unit.
    auto sender = NewClient("tunsora/Room_1/values");
    const QJsonObject mute = configs[node.arg("switch", "mute")];
    std::size_t from = Sim(0).ReceivedCommands().size();
    // Topic and payload are taken from the published config and not written out here, so the test
    // fails if the config promises something the service does not understand.
    sender->Publish(mute["command_topic"].toString(), mute["payload_on"].toString().toUtf8());
    ASSERT_TRUE(SpinUntil([&] { return CountOf(Sim(0), Cmd::Mute, from) == 1; }));
    // The value may be a JSON number while state_on is text, so both are compared as text.
    EXPECT_TRUE(sender->WaitFor("tunsora/Room_1/values", [&](const Received& r) {
        return Object(r.payload)["mute"].toVariant().toString() == mute["state_on"].toString();
    }));
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).WritesWaiting() == 0 && RoomAt(0).Ready(); }));

    const QJsonObject music = configs[node.arg("number", "music_level")];
    EXPECT_EQ(music["max"].toInt(), 114);
    from = Sim(0).ReceivedCommands().size();
    QString command = music["command_template"].toString();
    // Does what Home Assistant does with the template: the placeholder is replaced by the number,
    // here 25. If the template were worded otherwise nothing would be replaced, and the command
    // would not set the gain to 25.
    command.replace("{{ value | int }}", "25");
    sender->Publish(music["command_topic"].toString(), command.toUtf8());
    ASSERT_TRUE(SpinUntil([&] { return CountOf(Sim(0), Cmd::Gain, from) == 1; }));
    std::uint8_t gain = 0;
    EXPECT_TRUE(SpinUntil([&] {
        // The music level is input B's gain; mic.gain in the other tests is input A's.
        Sim(0).WithDevice([&](Simulator& device) { gain = device.Running().inBGain; });
        return gain == 25;
    })) << int(gain);
}

// The names and settings, without a broker.

TEST(ServiceMqttNames, TopicNamesAndClashes)
{
    // Letters, digits, hyphen and underscore stay, other characters become one underscore each.
    // The fifth name has two characters of three bytes each and gives two underscores, so
    // characters are counted and not bytes. Its literal is split because the 1 would otherwise be
    // read as part of the hex escape before it.
    const std::pair<const char*, const char*> names[] = { { "Room 1", "Room_1" }, { "Bar", "Bar" },
        { "a/b+c#d", "a_b_c_d" }, { "VIP-3_x", "VIP-3_x" },
        { "\xE5\x8C\x85\xE5\xBB\x82"
          "1",
            "__1" },
        { "$SYS", "_SYS" } };
    for (const auto& [name, topic] : names)
        EXPECT_EQ(MqttTopicName(QString::fromUtf8(name)), topic) << name;

    // Both venues are made from names and paths alone; no unit is needed to compare topics. The
    // hyphen in Room-1 is kept, so the two rooms have different topics.
    const ServiceVenue apart(
        { { "Room 1", "/nowhere/1", 1, {}, 0 }, { "Room-1", "/nowhere/2", 2, {}, 0 } },
        QDir::tempPath());
    EXPECT_TRUE(MqttTopicClash(apart).isEmpty());
    // The space turns into an underscore, which makes the first room's topic equal to the second's
    // name.
    const ServiceVenue clash(
        { { "Room 1", "/nowhere/1", 1, {}, 0 }, { "Room_1", "/nowhere/2", 2, {}, 0 } },
        QDir::tempPath());
    EXPECT_EQ(MqttTopicClash(clash).toStdString(),
        "rooms \"Room 1\" and \"Room_1\" would share the MQTT topic name Room_1; rename one of "
        "them in the rooms file");
}

TEST(ServiceMqttNames, BrokerAddressesAndTheirProblems)
{
    QTemporaryDir dir;
    QFile password(dir.filePath("password"));
    ASSERT_TRUE(password.open(QIODevice::WriteOnly));
    // The second line must not become part of the password, nor the line break after the first.
    password.write("s3cret\nsecond line\n");
    password.close();

    QString problem;
    MqttSettings s = ReadMqttSettings("mqtt://10.0.0.5:1884", {}, "tunsora", {}, problem);
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_FALSE(s.tls);
    EXPECT_EQ(s.host, "10.0.0.5");
    EXPECT_EQ(s.port, 1884);
    EXPECT_TRUE(s.user.isEmpty());

    // No port is given, so the one usual for MQTT over TLS is expected. The user comes from the
    // address and the password from the file; a prefix of several levels is allowed.
    s = ReadMqttSettings("mqtts://ha@broker.lan", password.fileName(), "venue/a", {}, problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_TRUE(s.tls);
    EXPECT_EQ(s.port, 8883);
    EXPECT_EQ(s.user, "ha");
    EXPECT_EQ(s.password, "s3cret");
    EXPECT_EQ(s.prefix, "venue/a");

    // The brackets separate an IPv6 address from the port and are not part of the host.
    s = ReadMqttSettings("mqtt://[::1]:1883", {}, "tunsora", {}, problem);
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_EQ(s.host, "::1");

    // Each entry is wrong in one respect. A colon after the user is enough for a refusal, even
    // with nothing behind it. The prefix may not be empty, hold a wildcard or have an empty level,
    // and a CA file makes sense only with mqtts.
    const struct {
        QString url;
        QString passwordFile;
        QString prefix;
        QString caFile;
        const char* problem;
    } bad[] = {
        { "tcp://broker:1883", {}, "tunsora", {}, "--mqtt takes" },
        { "broker:1883", {}, "tunsora", {}, "--mqtt takes" },
        { "mqtt://broker:1883/topic", {}, "tunsora", {}, "--mqtt takes" },
        { "mqtt://ha:pw@broker:1883", {}, "tunsora", {}, "never on the command line" },
        { "mqtt://ha:@broker:1883", {}, "tunsora", {}, "never on the command line" },
        { "mqtt://broker:1883", password.fileName(), "tunsora", {}, "needs a user" },
        { "mqtt://ha@broker:1883", dir.filePath("none"), "tunsora", {}, "cannot read" },
        { "mqtt://broker:1883", {}, "", {}, "--mqtt-prefix" },
        { "mqtt://broker:1883", {}, "a/+/b", {}, "--mqtt-prefix" },
        { "mqtt://broker:1883", {}, "a//b", {}, "--mqtt-prefix" },
        { "mqtt://broker:1883", {}, "tunsora", password.fileName(), "mqtts:// only" },
    };
    for (const auto& b : bad) {
        ReadMqttSettings(b.url, b.passwordFile, b.prefix, b.caFile, problem);
        EXPECT_TRUE(problem.contains(b.problem))
            << b.url.toStdString() << ": " << problem.toStdString();
        // A password typed into the address must not come back in the message about it.
        EXPECT_FALSE(problem.contains("pw"));
    }
}

// The service as a program of its own, so that it can die.
class ServiceMqttProcess : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Broker broker;
    QProcess service;

    void SetUp() override
    {
        if (Broker::Program().isEmpty())
            GTEST_SKIP() << "mosquitto is not installed (scripts/setup installs it)";
        QFile rooms(dir.filePath("rooms.txt"));
        ASSERT_TRUE(rooms.open(QIODevice::WriteOnly));
        // The path leads to no unit, so the room stays off line. These tests are about the broker
        // side, which has to work without one.
        rooms.write(QString("Room 1 = %1\n").arg(dir.filePath("no-unit")).toUtf8());
        rooms.close();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test early with the service still running, so it is ended
        // here.
        if (service.state() != QProcess::NotRunning) {
            service.kill();
            service.waitForFinished(5000);
        }
    }

    // Returns when the process exists, not when it is ready; callers wait for a line of Output or
    // for a status on the broker. The free port is for the HTTP side, so runs do not meet on a
    // fixed one.
    void StartService(const QStringList& mqtt)
    {
        service.setProcessChannelMode(QProcess::MergedChannels);
        service.start(TUNSORA_SERVICE,
            QStringList { "--rooms", dir.filePath("rooms.txt"), "--state-dir",
                dir.filePath("state"), "--listen", QString("127.0.0.1:%1").arg(FreePort()) }
                + mqtt);
        ASSERT_TRUE(service.waitForStarted(10000));
    }
    // Returns everything printed since output was last cleared, so a line seen by one call is
    // still there for the next. The short wait lets QProcess take in new text when this is polled.
    QByteArray Output()
    {
        service.waitForReadyRead(100);
        return output += service.readAll();
    }
    // Only the newest message counts. A watcher may first get the retained status of an earlier
    // run, and that must not pass for the one being waited for.
    std::optional<Received> Status(Client& client, const char* payload)
    {
        std::optional<Received> found;
        SpinUntil(
            [&] {
                const std::vector<Received> all = client.All("tunsora/service/status");
                if (!all.empty() && all.back().payload == payload)
                    found = all.back();
                return found.has_value();
            },
            15000);
        return found;
    }

    // Kept across starts of the service; a test that starts it twice clears this so that lines of
    // the first run do not satisfy a wait in the second.
    QByteArray output;
};

TEST_F(ServiceMqttProcess, TheLastWillSaysOfflineWhenTheServiceDiesAndAStopSaysItToo)
{
    ASSERT_TRUE(broker.Start());
    // SIGKILL gives the service no chance to say anything, so offline has to be the will the
    // broker holds for it. After SIGTERM it can disconnect properly, and a proper disconnect makes
    // the broker drop the will, so offline must come from the service itself.
    for (const int signal : { SIGKILL, SIGTERM }) {
        Client watcher;
        ASSERT_TRUE(watcher.Connect(broker.port));
        watcher.Subscribe("tunsora/service/status");
        StartService({ "--mqtt", QString("mqtt://127.0.0.1:%1").arg(broker.port) });
        ASSERT_TRUE(Status(watcher, "online")) << Output().toStdString();
        // The status can reach the watcher before the service has logged its connection; the
        // signal is sent only after both.
        ASSERT_TRUE(SpinUntil([&] { return Output().contains("mqtt: connected to"); }));
        ::kill(static_cast<pid_t>(service.processId()), signal);
        ASSERT_TRUE(service.waitForFinished(15000));
        // A killed process has no exit code of its own to check.
        if (signal == SIGTERM) {
            EXPECT_EQ(service.exitCode(), 0);
        }
        const auto offline = Status(watcher, "offline");
        ASSERT_TRUE(offline) << "after signal " << signal;

        // Kept for whoever comes later.
        Client late;
        ASSERT_TRUE(late.Connect(broker.port));
        late.Subscribe("tunsora/service/status");
        const auto kept = late.Last("tunsora/service/status");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->payload, "offline");
        EXPECT_TRUE(kept->retained);
    }
}

TEST_F(ServiceMqttProcess, TheServiceWaitsForABrokerThatIsNotThereYetAndComesBackAfterARestart)
{
    // Chosen before the broker exists, so that the service can be pointed at a port where nothing
    // listens yet.
    const quint16 port = FreePort();
    StartService({ "--mqtt", QString("mqtt://127.0.0.1:%1").arg(port) });
    ASSERT_TRUE(SpinUntil([&] { return Output().contains("mqtt: cannot reach"); }, 15000));
    ASSERT_TRUE(broker.Start({}, {}, port));
    // The first round sees the first connect, the second the return after the restart at the end
    // of round one. The two log lines differ, so a reconnect cannot be taken for the first
    // connect.
    for (const char* connected : { "mqtt: connected to", "mqtt: connected again to" }) {
        Client watcher;
        ASSERT_TRUE(watcher.Connect(port));
        watcher.Subscribe("tunsora/#");
        ASSERT_TRUE(Status(watcher, "online")) << Output().toStdString();
        // The broker has just started with nothing stored, so this state must have been published
        // on the present connection.
        EXPECT_TRUE(watcher.Last("tunsora/Room_1/state"));
        EXPECT_TRUE(Output().contains(connected)) << output.toStdString();
        // A broker without persistence forgets everything: the service says it all again.
        broker.Stop();
        ASSERT_TRUE(broker.Start({}, {}, port));
    }
    // Said once per reason, not once per try.
    const QByteArray waiting = output.left(output.indexOf("mqtt: connected to"));
    EXPECT_EQ(waiting.count("mqtt: cannot reach"), 1) << output.toStdString();
}

TEST_F(ServiceMqttProcess, AUserLogsInWithThePasswordFromItsFileAndTheLogNeverShowsIt)
{
    const QString secret = "pa55-w0rd-in-file";
    ASSERT_TRUE(broker.Start("tunsora", secret));
    QFile file(dir.filePath("mqtt-password"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(secret.toUtf8() + "\n");
    file.close();

    // A wrong password is refused by the broker and said so, once.
    QFile wrong(dir.filePath("wrong-password"));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    wrong.write("not-it\n");
    wrong.close();
    // The user is right and the password is not, so the refusal comes from the broker's login and
    // not from the address.
    StartService({ "--mqtt", QString("mqtt://tunsora@127.0.0.1:%1").arg(broker.port),
        "--mqtt-password-file", wrong.fileName() });
    ASSERT_TRUE(SpinUntil([&] { return Output().contains("refused the connection"); }, 15000))
        << Output().toStdString();
    service.kill();
    service.waitForFinished(5000);
    output.clear();

    StartService({ "--mqtt", QString("mqtt://tunsora@127.0.0.1:%1").arg(broker.port),
        "--mqtt-password-file", file.fileName() });
    ASSERT_TRUE(SpinUntil([&] { return Output().contains("mqtt: connected to"); }, 15000))
        << Output().toStdString();
    ::kill(static_cast<pid_t>(service.processId()), SIGTERM);
    ASSERT_TRUE(service.waitForFinished(15000));
    // Reads what was printed up to the exit, so the search for the password also covers the lines
    // of the shutdown.
    output += service.readAll();
    EXPECT_FALSE(output.contains(secret.toUtf8()));
    EXPECT_FALSE(output.contains("not-it"));
}

TEST_F(ServiceMqttProcess, OverTlsTheBrokersCertificateIsCheckedAgainstTheCaFile)
{
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    // Runs openssl in the temporary directory, so the plain file names below land there and vanish
    // with it. True only if it ended in time with exit code 0.
    const auto run = [&](const QStringList& arguments) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(openssl, arguments);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    QFile ext(dir.filePath("ext"));
    ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
    // The client compares the host it connects to with this name, which is why the addresses below
    // say localhost and not 127.0.0.1.
    ext.write("subjectAltName=DNS:localhost\n");
    ext.close();
    // Two certificate authorities made the same way; ca signs the broker's certificate and other
    // signs nothing.
    for (const char* ca : { "ca", "other" }) {
        ASSERT_TRUE(run({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout",
            QString(ca) + ".key", "-out", QString(ca) + ".pem", "-subj", QString("/CN=") + ca }));
    }
    // Makes the broker's key and a request, which the next step turns into a certificate signed by
    // ca with the name from ext.
    ASSERT_TRUE(run({ "req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
        "server.csr", "-subj", "/CN=localhost" }));
    ASSERT_TRUE(run({ "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-days", "2", "-out", "server.pem", "-extfile", "ext" }));
    // The TLS lines go in through the extra config text. The wait in Start still works, since it
    // opens a bare TCP connection and needs no TLS handshake.
    ASSERT_TRUE(broker.Start({}, {}, 0,
        QString("certfile %1\nkeyfile %2\n")
            .arg(dir.filePath("server.pem"), dir.filePath("server.key"))));

    // A CA that did not sign the broker's certificate: no connection, one line.
    StartService({ "--mqtt", QString("mqtts://localhost:%1").arg(broker.port), "--mqtt-ca-file",
        dir.filePath("other.pem") });
    ASSERT_TRUE(SpinUntil([&] { return Output().contains("TLS"); }, 15000)) << output.toStdString();
    // Leaves time in which a connection could still come about, so the missing line is not just a
    // late one.
    SpinFor(1500);
    EXPECT_FALSE(Output().contains("mqtt: connected")) << output.toStdString();
    service.kill();
    service.waitForFinished(5000);
    output.clear();

    // Broker and address are the same as before and only the CA file differs, so the success here
    // shows that the failure above was the certificate check.
    StartService({ "--mqtt", QString("mqtts://localhost:%1").arg(broker.port), "--mqtt-ca-file",
        dir.filePath("ca.pem") });
    EXPECT_TRUE(SpinUntil([&] { return Output().contains("mqtt: connected to localhost"); }, 15000))
        << output.toStdString();
}

TEST_F(ServiceMqttProcess, RoomsThatWouldShareATopicAreRefusedAtStart)
{
    // Replaces the rooms file from SetUp with two names that become the same topic.
    QFile rooms(dir.filePath("rooms.txt"));
    ASSERT_TRUE(rooms.open(QIODevice::WriteOnly));
    rooms.write("Room 1 = /nowhere/1\nRoom_1 = /nowhere/2\n");
    rooms.close();
    // No broker is started, as the refusal rests on the names alone. The service has to end by
    // itself, which the wait for its exit checks.
    StartService({ "--mqtt", "mqtt://127.0.0.1:1" });
    ASSERT_TRUE(service.waitForFinished(15000));
    EXPECT_EQ(service.exitCode(), 3);
    EXPECT_TRUE(Output().contains("would share the MQTT topic name Room_1"))
        << output.toStdString();
}

} // namespace

/*
 * Connects the rooms to an MQTT broker: it publishes their state, values and levels, announces
 * them to Home Assistant, and carries out preset, set and watch commands. Two threads share the
 * work. The network thread runs Run and the mosquitto callbacks, which copy what they get and post
 * it to the inbox object; the venue's thread then does everything that touches rooms, logs or the
 * last published payloads. Start must come before any of this, and the destructor says "offline",
 * ends the network thread and only then frees the inbox and the client.
 */
#include "service/ServiceMqtt.h"

#include "link/PresetCodes.h"
#include "service/WriteChecks.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetNames.h"
#include "unit/PresetRecord.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <mosquitto.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// As large as an HTTP body may be.
constexpr qsizetype kMaxPayloadBytes = 64 * 1024;
// A reason quoted from a client is cut there, so one line stays one line.
constexpr int kMaxReasonChars = 200;
// Debian's folder of trusted certificates (hashed, as OpenSSL looks them up).
constexpr char kSystemCertificates[] = "/etc/ssl/certs";
// How long a clean stop waits for the broker to take the "offline".
constexpr auto kGoodbyeWait = std::chrono::seconds(3);

// The values behind the switch and the numbers of Home Assistant.
struct Control {
    // Looked up with FindField and also used as the member name in the values and set payloads, so
    // each key here must name a known field: the result is used without a null test.
    const char* key;
    // Home Assistant's kind of entity; PublishDiscovery gives "switch" its on and off payloads and
    // treats everything else as a number with a range.
    const char* component;
    // Part of the discovery topic and of the unique id, so changing it makes a new entity in Home
    // Assistant.
    const char* objectId;
    const char* name;
};
const Control kControls[] = {
    { "mute", "switch", "mute", "Mute" },
    { "mic.gain", "number", "mic_level", "Mic level" },
    { "music.gain", "number", "music_level", "Music level" },
};

// QJsonObject keeps its keys sorted, so equal content gives equal bytes; PublishState and
// PublishValues rely on that to find out whether anything changed.
QByteArray Compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void InitLibrary()
{
    // A function-local static is initialized once per process, even if several objects start.
    static const int once = mosquitto_lib_init();
    (void)once;
}

QString OneLine(QString text)
{
    // Topics and reasons can hold text from a client; without this a line break in one would start
    // a new log line. A text of 250 characters ends up as 200 plus the three dots.
    text.replace(QRegularExpression("[\\r\\n\\t]"), " ");
    if (text.size() > kMaxReasonChars)
        text = text.left(kMaxReasonChars) + "...";
    return text;
}

} // namespace

// The settings count only when problem comes back empty: each failed check returns at once, with
// the fields after it still unset.
MqttSettings ReadMqttSettings(const QString& text, const QString& passwordFile,
    const QString& prefix, const QString& caFile, QString& problem)
{
    MqttSettings s;
    problem.clear();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts"))
        || url.host().isEmpty() || !(url.path().isEmpty() || url.path() == QLatin1String("/"))
        || url.hasQuery() || url.hasFragment()) {
        problem = "--mqtt takes mqtt://[USER@]HOST:PORT or mqtts://[USER@]HOST:PORT";
        return s;
    }
    const QString authority = text.section("//", 1).section('/', 0, 0);
    if (!url.password().isEmpty() || authority.section('@', 0, -2).contains(':')) {
        problem = "--mqtt: the password goes in --mqtt-password-file, never on the command line";
        return s;
    }
    s.tls = scheme == QLatin1String("mqtts");
    s.host = url.host();
    // Without a port in the URL the usual ones apply: 8883 with TLS, 1883 without.
    s.port = static_cast<quint16>(url.port(s.tls ? 8883 : 1883));
    s.user = url.userName();
    if (!passwordFile.isEmpty()) {
        if (s.user.isEmpty()) {
            problem = "--mqtt-password-file needs a user: mqtt://USER@HOST:PORT";
            return s;
        }
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            problem = QString("cannot read %1: %2").arg(passwordFile, file.errorString());
            return s;
        }
        // The first line, as a password file is usually written.
        s.password = file.readLine(4096);
        // Handles both "\n" and "\r\n" endings. Spaces are kept, since they may belong to the
        // password.
        while (s.password.endsWith('\n') || s.password.endsWith('\r'))
            s.password.chop(1);
        if (s.password.isEmpty()) {
            problem = passwordFile + ": the first line is empty";
            return s;
        }
    }
    // Keeps the wildcards + and # and empty levels out of the topics built from it: "home/tunsora"
    // passes, "/home" and "home//x" do not. Message also relies on a single slash following the
    // prefix.
    static const QRegularExpression prefixForm("^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*$");
    if (!prefixForm.match(prefix).hasMatch()) {
        problem = "--mqtt-prefix: topic levels of A-Z, a-z, 0-9, _ and - expected, e.g. tunsora";
        return s;
    }
    s.prefix = prefix;
    if (!caFile.isEmpty()) {
        if (!s.tls) {
            problem = "--mqtt-ca-file is for mqtts:// only";
            return s;
        }
        if (!QFile::exists(caFile)) {
            problem = "--mqtt-ca-file: no such file: " + caFile;
            return s;
        }
        s.caFile = caFile;
    }
    return s;
}

// Makes a room's name fit one topic level: "Room 1" becomes "Room_1", and a slash or wildcard
// turns into an underscore too. Different names can give the same result, which is what
// MqttTopicClash looks for.
QString MqttTopicName(const QString& roomName)
{
    QString out;
    out.reserve(roomName.size());
    for (const QChar c : roomName) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')
            || (u >= '0' && u <= '9') || u == '_' || u == '-';
        out += plain ? c : QChar('_');
    }
    return out;
}

// Gives the text for the first pair of rooms that collide, or an empty string. With a collision,
// the constructor's table would keep only the later room, and commands for the earlier one would
// go to the wrong place.
QString MqttTopicClash(const ServiceVenue& venue)
{
    QHash<QString, QString> seen;
    for (const auto& room : venue.Rooms()) {
        const QString topic = MqttTopicName(room->Name());
        const auto it = seen.constFind(topic);
        if (it != seen.constEnd())
            return QString("rooms \"%1\" and \"%2\" would share the MQTT topic name %3; rename "
                           "one of them in the rooms file")
                .arg(*it, room->Name(), topic);
        seen.insert(topic, room->Name());
    }
    return {};
}

ServiceMqtt::ServiceMqtt(ServiceVenue& venue, const MqttSettings& settings)
    : venue(venue)
    , settings(settings)
    , inbox(std::make_unique<QObject>())
{
    for (const auto& room : venue.Rooms())
        byTopic.insert(MqttTopicName(room->Name()), room.get());
    // The venue has one slot per event, so the handlers found there are kept and called first. The
    // destructor puts them back, so objects that chain on this way must be destroyed in the
    // reverse order of their making.
    previousChanged = venue.onChanged;
    previousLevels = venue.onLevels;
    venue.onChanged = [this](ServiceRoom& room) {
        if (previousChanged)
            previousChanged(room);
        RoomChanged(room);
    };
    venue.onLevels = [this](ServiceRoom& room, const LevelPositions& levels) {
        if (previousLevels)
            previousLevels(room, levels);
        RoomLevels(room, levels);
    };
    valuesTimer.setInterval(kValuesCheckMs);
    QObject::connect(&valuesTimer, &QTimer::timeout, [this] { CheckValues(); });
}

ServiceMqtt::~ServiceMqtt()
{
    // The venue outlives this object, so its handlers must stop pointing here before anything else
    // is taken down.
    venue.onChanged = previousChanged;
    venue.onLevels = previousLevels;
    valuesTimer.stop();
    // Done even when there is no client, so that each AddWatcher has its RemoveWatcher.
    DropWatches();
    if (client == nullptr)
        return;
    if (connected) {
        int mid = 0;
        if (Publish(StatusTopic(), "offline", true, 1, &mid)) {
            // The confirmation may arrive before this wait starts; OnPublish stores the id in the
            // set, so the test still finds it. Without an answer the wait ends after kGoodbyeWait.
            std::unique_lock<std::mutex> lock(publishedLock);
            publishedSignal.wait_for(
                lock, kGoodbyeWait, [this, mid] { return published.count(mid) > 0; });
        }
        // The loop writes the goodbye and closes; then the thread may end.
        mosquitto_disconnect(client);
        // OnDisconnect sets closed once the requested disconnect is through. Setting stopping
        // before that could end the loop with the goodbye unsent.
        std::unique_lock<std::mutex> lock(wakeLock);
        wake.wait_for(lock, kGoodbyeWait, [this] { return closed.load(); });
    }
    {
        // Set under the lock that Run waits with; otherwise the signal could fall between its test
        // and its sleep, and the join would last the whole retry delay.
        const std::lock_guard<std::mutex> lock(wakeLock);
        stopping = true;
    }
    wake.notify_all();
    // Not joinable when Start gave up before making the thread, for example on a TLS error.
    if (network.joinable())
        network.join();
    // No callback runs any more; what they posted goes with the inbox.
    inbox.reset();
    mosquitto_destroy(client);
}

// True means that the network thread runs, not that the broker was reached; connection failures
// after that are only logged and tried again. After a false the client may exist already, and the
// destructor frees it.
bool ServiceMqtt::Start(QString& problem)
{
    InitLibrary();
    // No id is given, so the library makes one up, which it allows only with a clean session. The
    // last argument comes back as self in each callback.
    client = mosquitto_new(nullptr, true, this);
    if (client == nullptr) {
        problem = "mqtt: cannot make a client";
        return false;
    }
    // Publishing comes from this thread while the network thread loops.
    mosquitto_threaded_set(client, true);
    mosquitto_connect_callback_set(client, &ServiceMqtt::OnConnect);
    mosquitto_disconnect_callback_set(client, &ServiceMqtt::OnDisconnect);
    mosquitto_message_callback_set(client, &ServiceMqtt::OnMessage);
    mosquitto_publish_callback_set(client, &ServiceMqtt::OnPublish);
    if (!settings.user.isEmpty()) {
        const QByteArray user = settings.user.toUtf8();
        mosquitto_username_pw_set(client, user.constData(),
            settings.password.isEmpty() ? nullptr : settings.password.constData());
    }
    // The broker publishes this itself when the link breaks without a goodbye. It must be set
    // before connecting; 7 is the length of "offline", and it is retained on the same topic as
    // "online", so a late subscriber sees the current one.
    const QByteArray will = StatusTopic().toUtf8();
    mosquitto_will_set(client, will.constData(), 7, "offline", 1, true);
    if (settings.tls) {
        // The system's certificates as a folder: libmosquitto's own switch for
        // them refuses every try after the first failed one.
        const QByteArray ca = QFile::encodeName(settings.caFile);
        // Exactly one of the two sources is passed: the file when one was given, otherwise the
        // system's folder.
        const int rc = mosquitto_tls_set(client, ca.isEmpty() ? nullptr : ca.constData(),
            ca.isEmpty() ? kSystemCertificates : nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            problem = QString("mqtt: TLS: %1").arg(mosquitto_strerror(rc));
            return false;
        }
    }
    // Last, because from here on the client is used by two threads and its callbacks and options
    // must be complete.
    network = std::thread([this] { Run(); });
    valuesTimer.start();
    return true;
}

// The network thread's whole life: connect, loop until the link fails, report, wait, and start
// over until stopping is set.
void ServiceMqtt::Run()
{
    const QByteArray host = settings.host.toUtf8();
    while (!stopping) {
        // Each try from the start: after a TLS failure a plain reconnect is refused.
        int rc
            = mosquitto_connect_async(client, host.constData(), settings.port, kKeepAliveSeconds);
        // Saved at once, since later calls may overwrite errno before Report reads it.
        int error = errno;
        if (rc == MOSQ_ERR_SUCCESS) {
            // Until the link fails, or the goodbye has been written.
            while ((rc = mosquitto_loop(client, 200, 1)) == MOSQ_ERR_SUCCESS) {
                if (stopping)
                    break;
            }
            error = errno;
        }
        if (stopping)
            break;
        Report(rc, error);
        std::unique_lock<std::mutex> lock(wakeLock);
        const int delay = retryDelay;
        wake.wait_for(lock, std::chrono::seconds(delay), [this] { return stopping.load(); });
        // Doubles up to half a minute: after a good connection has reset it to 1, the waits are 1,
        // 2, 4, 8, 16 and then 30 seconds.
        retryDelay = std::min(delay * 2, 30);
    }
}

void ServiceMqtt::Report(int rc, int error)
{
    // A refusal by the broker was already said by the connect callback.
    if (rc == MOSQ_ERR_CONN_REFUSED || rc == MOSQ_ERR_AUTH)
        return;
    // MOSQ_ERR_ERRNO only says that the cause is in errno, so the system's own text is used for
    // it. The full stop is cut because the text goes into parentheses.
    QString why = rc == MOSQ_ERR_ERRNO ? QString::fromLocal8Bit(std::strerror(error))
                                       : QString::fromUtf8(mosquitto_strerror(rc));
    if (why.endsWith('.'))
        why.chop(1);
    QMetaObject::invokeMethod(
        inbox.get(),
        [this, why] {
            // Tested here rather than before posting, because both values belong to the venue's
            // thread. A broker that stays away for the same reason is logged once, not on each
            // try.
            if (connected || why == lastProblem)
                return;
            lastProblem = why;
            Log(QString("cannot reach %1:%2 (%3); trying again")
                    .arg(settings.host)
                    .arg(settings.port)
                    .arg(why));
        },
        Qt::QueuedConnection);
}

// The network thread: copy, post, nothing else.

void ServiceMqtt::OnConnect(mosquitto*, void* self, int rc)
{
    auto* me = static_cast<ServiceMqtt*>(self);
    // No lock is needed: the callback runs inside mosquitto_loop, on the same thread as Run, which
    // is the only other user of retryDelay.
    if (rc == 0)
        me->retryDelay = 1;
    QMetaObject::invokeMethod(
        me->inbox.get(), [me, rc] { me->Connect(rc); }, Qt::QueuedConnection);
}

void ServiceMqtt::OnDisconnect(mosquitto*, void* self, int rc)
{
    auto* me = static_cast<ServiceMqtt*>(self);
    // Zero means that the disconnect was asked for, so only then may the destructor stop waiting;
    // a lost link has another code.
    if (rc == 0) {
        {
            const std::lock_guard<std::mutex> lock(me->wakeLock);
            me->closed = true;
        }
        me->wake.notify_all();
    }
    QMetaObject::invokeMethod(
        me->inbox.get(), [me, rc] { me->Disconnect(rc); }, Qt::QueuedConnection);
}

void ServiceMqtt::OnMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* me = static_cast<ServiceMqtt*>(self);
    // Topic and payload are copied because the library frees the message when the callback
    // returns.
    const QString topic = QString::fromUtf8(message->topic);
    const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
    const bool retained = message->retain;
    QMetaObject::invokeMethod(
        me->inbox.get(),
        [me, topic, payload, retained] {
            // A command kept on the broker is an old one: carried out on every
            // reconnect it would recall a preset again each time.
            if (retained && !topic.endsWith(QLatin1String("/levels/watch"))) {
                // For "tunsora/Room_1/set" the prefix and its slash go, leaving "Room_1" as the
                // room and "set" as the command. A retained levels/watch passes, as it describes a
                // lasting wish and not a single action.
                const QString rest = topic.mid(me->settings.prefix.size() + 1);
                me->Refuse(rest.section('/', 0, 0), rest.section('/', 1),
                    "a retained command is not carried out; publish it without retain");
                return;
            }
            me->Message(topic, payload);
        },
        Qt::QueuedConnection);
}

// For QoS 1 this comes when the broker has confirmed the message, which is why the goodbye is sent
// with that level.
void ServiceMqtt::OnPublish(mosquitto*, void* self, int mid)
{
    auto* me = static_cast<ServiceMqtt*>(self);
    {
        const std::lock_guard<std::mutex> lock(me->publishedLock);
        me->published.insert(mid);
        // Only the goodbye is waited for; the rest need not pile up.
        if (me->published.size() > 64)
            me->published.erase(me->published.begin());
    }
    me->publishedSignal.notify_all();
}

// The venue's thread.

void ServiceMqtt::Connect(int rc)
{
    // Nothing is retried from here: Run does that after its delay. The same refusal again is not
    // logged a second time.
    if (rc != 0) {
        const QString why = QString::fromUtf8(mosquitto_connack_string(rc));
        if (why != lastProblem)
            Log("the broker refused the connection: " + why + "; trying again");
        lastProblem = why;
        return;
    }
    connected = true;
    lastProblem.clear();
    Log(QString("%1 %2:%3 as %4")
            .arg(everConnected ? "connected again to" : "connected to", settings.host)
            .arg(settings.port)
            .arg(settings.prefix));
    everConnected = true;
    // Needed after each connect, because a clean session leaves no subscriptions on the broker.
    // The + stands for one level, the room's topic name.
    for (const char* filter : { "/+/preset/set", "/+/set", "/+/levels/watch" }) {
        const QByteArray topic = (settings.prefix + QLatin1String(filter)).toUtf8();
        mosquitto_subscribe(client, nullptr, topic.constData(), 1);
    }
    Publish(StatusTopic(), "online", true);
    PublishDiscovery();
    // Forced, because the broker may have lost its retained messages, and changes during the
    // outage were not published.
    for (const auto& room : venue.Rooms()) {
        PublishState(*room, true);
        PublishValues(*room, true);
    }
}

void ServiceMqtt::Disconnect(int rc)
{
    // A try that never got through has nothing to report as lost, so the old value decides about
    // the log line below.
    const bool was = connected;
    connected = false;
    // Watches come back with the retained levels/watch on the next connect.
    DropWatches();
    QString why = rc == 0 ? QString("closed") : QString::fromUtf8(mosquitto_strerror(rc));
    if (why.endsWith('.'))
        why.chop(1);
    if (!was)
        return;
    lastProblem = why;
    Log(QString("lost the broker (%1); trying again").arg(why));
}

void ServiceMqtt::Message(const QString& topic, const QByteArray& payload)
{
    const QString rest = topic.mid(settings.prefix.size() + 1);
    const QString topicName = rest.section('/', 0, 0);
    const QString what = rest.section('/', 1);
    ServiceRoom* room = byTopic.value(topicName);
    // An unknown name gives a null pointer from the table, so this must come before any use of the
    // room.
    if (room == nullptr || !topic.startsWith(settings.prefix + '/')) {
        Refuse(topicName, what, "no room has this topic");
        return;
    }
    if (payload.size() > kMaxPayloadBytes) {
        Refuse(topicName, what, QString("the payload is over %1 KiB").arg(kMaxPayloadBytes / 1024));
        return;
    }
    if (what == QLatin1String("levels/watch")) {
        Watch(*room, topicName, payload);
        return;
    }
    const QString name = room->Name();
    // The room's name is copied into the callback, so the callback stays valid if the room calls
    // it after this function has returned.
    const auto done = [this, name](const WriteResult& result) {
        // Refused before it was queued: the room logs only what it carried out.
        if (result.status == 409)
            Log(name + ": not done: " + result.error);
    };
    if (what == QLatin1String("preset/set")) {
        int number = 0;
        // The bare payload is wrapped as a "preset" member so that CheckRecall can judge it;
        // surrounding blanks and line ends are dropped first.
        const QString problem = CheckRecall(
            QJsonObject { { "preset", QString::fromUtf8(payload.trimmed()) } }, number);
        if (!problem.isEmpty()) {
            Refuse(topicName, what, problem);
            return;
        }
        room->Recall(number, done);
        return;
    }
    // set
    QJsonObject body;
    QString problem = CheckJsonObject(payload, body);
    const FieldInfo* field = nullptr;
    std::uint32_t raw = 0;
    // Runs only on a body that parsed, and field is dereferenced further down only when both
    // checks left the problem empty.
    if (problem.isEmpty())
        problem = CheckSet(body, field, raw);
    if (!problem.isEmpty()) {
        Refuse(topicName, what, problem);
        return;
    }
    room->Set(*field, raw, done);
}

void ServiceMqtt::Watch(ServiceRoom& room, const QString& topicName, const QByteArray& payload)
{
    // "1" turns the watch on, "0" or nothing turns it off. The empty form matters because an empty
    // payload is how a retained message is cleared.
    const QByteArray value = payload.trimmed();
    const bool on = value == "1";
    if (!on && value != "0" && !value.isEmpty()) {
        Refuse(topicName, "levels/watch", "1 or 0 expected");
        return;
    }
    // This side holds at most one watch per room: a second "1" adds nothing and a "0" without a
    // watch removes nothing, so the room's count stays balanced.
    const bool was = watching.count(&room) > 0;
    if (on && !was) {
        watching.insert(&room);
        room.AddWatcher();
    } else if (!on && was) {
        watching.erase(&room);
        room.RemoveWatcher();
    }
}

void ServiceMqtt::DropWatches()
{
    for (ServiceRoom* room : watching)
        room->RemoveWatcher();
    watching.clear();
}

void ServiceMqtt::RoomChanged(ServiceRoom& room)
{
    // Nothing is lost by leaving now, as Connect publishes state and values of every room when the
    // link is back.
    if (!connected)
        return;
    PublishState(room, false);
    PublishValues(room, false);
}

void ServiceMqtt::RoomLevels(ServiceRoom& room, const LevelPositions& levels)
{
    // The room asks for levels only while someone watches, here or on the API.
    if (!connected)
        return;
    QJsonArray values;
    for (const int level : levels)
        values.append(level);
    // Neither retained nor confirmed: levels are momentary, and an old one should not greet a new
    // subscriber.
    Publish(RoomTopic(room) + "/levels", Compact({ { "levels", values } }), false, 0);
}

// Runs on the timer and sends only values that differ from the last ones published.
void ServiceMqtt::CheckValues()
{
    if (!connected)
        return;
    for (const auto& room : venue.Rooms())
        PublishValues(*room, false);
}

void ServiceMqtt::PublishState(ServiceRoom& room, bool force)
{
    const QJsonObject card = room.Summary();
    QJsonObject state;
    for (const char* key : { "online", "version", "preset", "locked", "drift" })
        state[key] = card.value(key);
    const QByteArray payload = Compact(state);
    if (!force && lastState.value(&room) == payload)
        return;
    // Remembered only when the library took the message, so a failed one still counts as changed
    // and goes out at the next chance.
    if (Publish(RoomTopic(room) + "/state", payload, true))
        lastState.insert(&room, payload);
}

void ServiceMqtt::PublishValues(ServiceRoom& room, bool force)
{
    // Only what the unit has said: the last values stay on the broker meanwhile.
    if (!room.Ready())
        return;
    QJsonObject values;
    for (const Control& control : kControls) {
        const FieldInfo* field = FindField(control.key);
        // Raw numbers, the same scale that the set command and the discovery ranges use; the cast
        // picks the integer form of QJsonValue.
        values[control.key] = static_cast<qint64>(field->get(room.Running()));
    }
    const QByteArray payload = Compact(values);
    if (!force && lastValues.value(&room) == payload)
        return;
    if (Publish(RoomTopic(room) + "/values", payload, true))
        lastValues.insert(&room, payload);
}

void ServiceMqtt::PublishDiscovery()
{
    // The id must fit one topic level, so with the prefix "home/ktv" the room "Room 1" becomes
    // "home_ktv_Room_1".
    const QString node = QString(settings.prefix).replace('/', '_');
    const QJsonObject availability { { "availability_topic", StatusTopic() },
        { "payload_available", "online" }, { "payload_not_available", "offline" } };
    for (const auto& room : venue.Rooms()) {
        const QString base = RoomTopic(*room);
        const QString id = node + '_' + MqttTopicName(room->Name());
        // Every entity of a room carries the same identifier, and by that Home Assistant groups
        // them into one device.
        const QJsonObject device { { "identifiers", QJsonArray { id } }, { "name", room->Name() },
            { "model", "KTV room processor" } };
        // Takes the config by value and adds what all entities share. It is retained, so Home
        // Assistant finds it after its own restart.
        const auto send = [&](const char* component, const char* objectId, QJsonObject config) {
            config["unique_id"] = id + '_' + QLatin1String(objectId);
            config["device"] = device;
            for (auto it = availability.begin(); it != availability.end(); ++it)
                config[it.key()] = it.value();
            Publish(QString("homeassistant/%1/%2/%3/config")
                        .arg(QLatin1String(component), id, QLatin1String(objectId)),
                Compact(config), true);
        };
        // Home Assistant sends the chosen option back as the payload of preset/set and matches the
        // state against this list, so the codes must agree with preset.number in the state.
        QJsonArray options;
        for (int n = 0; n < kPresetCount; ++n)
            options.append(PresetCode(n));
        send("select", "preset",
            { { "name", "Preset" }, { "command_topic", base + "/preset/set" },
                { "state_topic", base + "/state" },
                { "value_template",
                    "{{ value_json.preset.number if value_json.preset else 'None' }}" },
                { "options", options } });
        for (const Control& control : kControls) {
            const FieldInfo* field = FindField(control.key);
            // The template uses brackets because keys hold dots: value_json.mic.gain would look
            // for a gain inside mic.
            QJsonObject config { { "name", control.name }, { "command_topic", base + "/set" },
                { "state_topic", base + "/values" },
                { "value_template", QString("{{ value_json['%1'] }}").arg(control.key) } };
            if (QLatin1String(control.component) == QLatin1String("switch")) {
                config["payload_on"] = QString(R"({"key": "%1", "raw": 1})").arg(control.key);
                config["payload_off"] = QString(R"({"key": "%1", "raw": 0})").arg(control.key);
                // Compared with the text the template renders, so the number 1 in the values
                // payload matches the string "1".
                config["state_on"] = "1";
                config["state_off"] = "0";
            } else {
                // The filter makes the number whole, so a slider value of 40.0 is sent as 40.
                config["command_template"]
                    = QString(R"({"key": "%1", "raw": {{ value | int }}})").arg(control.key);
                config["min"] = static_cast<qint64>(field->minRaw);
                config["max"] = static_cast<qint64>(field->maxRaw);
                config["step"] = 1;
                config["mode"] = "slider";
            }
            send(control.component, control.objectId, config);
        }
        send("binary_sensor", "online",
            { { "name", "Online" }, { "state_topic", base + "/state" },
                { "value_template", "{{ 'ON' if value_json.online else 'OFF' }}" },
                { "device_class", "connectivity" } });
        send("binary_sensor", "drift",
            { { "name", "Drift" }, { "state_topic", base + "/state" },
                { "value_template", "{{ 'ON' if value_json.drift else 'OFF' }}" },
                { "device_class", "problem" } });
    }
}

// True only says that the library accepted the message, not that the broker has it. Whoever needs
// to know that passes mid and waits for OnPublish, as the destructor does.
bool ServiceMqtt::Publish(
    const QString& topic, const QByteArray& payload, bool retain, int qos, int* mid)
{
    const QByteArray name = topic.toUtf8();
    const int rc = mosquitto_publish(client, mid, name.constData(),
        static_cast<int>(payload.size()), payload.constData(), qos, retain);
    return rc == MOSQ_ERR_SUCCESS;
}

void ServiceMqtt::Refuse(const QString& topicName, const QString& what, const QString& why)
{
    Log(QString("%1/%2: dropped: %3").arg(OneLine(topicName), OneLine(what), OneLine(why)));
}

void ServiceMqtt::Log(const QString& text)
{
    if (onLog)
        onLog("mqtt: " + text);
}

// Must build the name just as the constructor's table does, or commands sent to the announced
// topics would find no room.
QString ServiceMqtt::RoomTopic(const ServiceRoom& room) const
{
    return settings.prefix + '/' + MqttTopicName(room.Name());
}

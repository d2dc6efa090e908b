#pragma once

// The venue on an MQTT broker: each room's state (retained), its levels while
// someone watches, recalls and sets from the broker (checked as the HTTP API
// checks them), a service status with a last will, and Home Assistant's
// discovery messages.
//
// The network is a thread of its own that runs libmosquitto's loop and
// connects again after every failure (1 s, then up to 30 s apart); its
// callbacks only post to this object's thread, so the rooms are only ever
// touched from the thread that owns them. libmosquitto's own thread is not
// used: it stops for good after some failures (a name that does not resolve).

#include "service/ServiceVenue.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

struct mosquitto;
struct mosquitto_message;

struct MqttSettings {
    bool tls = false;
    QString host;
    quint16 port = 0;
    QString user; // empty: no login
    QByteArray password;
    QString prefix = "tunsora";
    QString caFile; // TLS: empty for the system's certificates
};

// "mqtt://[USER@]HOST[:PORT]" or "mqtts://..." (ports 1883 and 8883 unless
// given); the password from passwordFile, never from the URL. Empty problem
// when the settings are good.
MqttSettings ReadMqttSettings(const QString& url, const QString& passwordFile,
    const QString& prefix, const QString& caFile, QString& problem);

// A room's name as a topic level: every character outside [A-Za-z0-9_-]
// becomes '_' ("Room 1" -> "Room_1").
QString MqttTopicName(const QString& roomName);
// The rooms that would share a topic, as a line to refuse the start with;
// empty when every room has a topic of its own.
QString MqttTopicClash(const ServiceVenue& venue);

class ServiceMqtt {
public:
    // Seconds between the broker's checks that the service is still there.
    static constexpr int kKeepAliveSeconds = 30;
    // How often the values behind the switches and numbers are looked at.
    static constexpr int kValuesCheckMs = 1000;

    // Hooks into the venue's events after whatever is there (the HTTP side)
    // and gives them back when it goes, so it must go first.
    ServiceMqtt(ServiceVenue& venue, const MqttSettings& settings);
    // Says "offline" and leaves the broker cleanly.
    ~ServiceMqtt();
    ServiceMqtt(const ServiceMqtt&) = delete;
    ServiceMqtt& operator=(const ServiceMqtt&) = delete;

    // Starts the network thread; false (with the reason) when it cannot.
    bool Start(QString& problem);
    bool Connected() const { return connected; }
    QString StatusTopic() const { return settings.prefix + "/service/status"; }

    // One line per event, never the password.
    std::function<void(const QString& line)> onLog;

private:
    // On the network thread.
    void Run();
    void Report(int rc, int error);
    static void OnConnect(mosquitto* client, void* self, int rc);
    static void OnDisconnect(mosquitto* client, void* self, int rc);
    static void OnMessage(mosquitto* client, void* self, const mosquitto_message* message);
    static void OnPublish(mosquitto* client, void* self, int mid);

    // On the venue's thread.
    void Connect(int rc);
    void Disconnect(int rc);
    void Message(const QString& topic, const QByteArray& payload);
    void RoomChanged(ServiceRoom& room);
    void RoomLevels(ServiceRoom& room, const LevelPositions& levels);
    void CheckValues();
    void PublishState(ServiceRoom& room, bool force);
    void PublishValues(ServiceRoom& room, bool force);
    void PublishDiscovery();
    void Watch(ServiceRoom& room, const QString& topicName, const QByteArray& payload);
    void DropWatches();
    bool Publish(const QString& topic, const QByteArray& payload, bool retain, int qos = 1,
        int* mid = nullptr);
    void Refuse(const QString& topicName, const QString& what, const QString& why);
    void Log(const QString& text);
    QString RoomTopic(const ServiceRoom& room) const;

    ServiceVenue& venue;
    MqttSettings settings;
    mosquitto* client = nullptr;
    std::thread network;
    std::atomic<bool> stopping { false };
    std::atomic<bool> closed { false };
    std::atomic<int> retryDelay { 1 };
    std::mutex wakeLock;
    std::condition_variable wake;
    // Where the network thread's callbacks are delivered; it goes before
    // anything they would touch.
    std::unique_ptr<QObject> inbox;
    bool connected = false;
    bool everConnected = false;
    QString lastProblem;
    QHash<QString, ServiceRoom*> byTopic;
    QHash<const ServiceRoom*, QByteArray> lastState;
    QHash<const ServiceRoom*, QByteArray> lastValues;
    // The rooms whose levels/watch holds 1; each has one watcher of ours.
    std::set<ServiceRoom*> watching;
    QTimer valuesTimer;

    std::function<void(ServiceRoom& room)> previousChanged;
    std::function<void(ServiceRoom& room, const LevelPositions& levels)> previousLevels;

    // The goodbye's acknowledgement, from the network thread.
    std::mutex publishedLock;
    std::condition_variable publishedSignal;
    std::set<int> published;
};

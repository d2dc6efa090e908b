#pragma once

// House presets: the preset file each room should be running ([house] in
// the rooms file) and how a room's running preset has drifted from it. The
// watch reads every house room's running preset again now and then: a hand
// on the unit's front panel changes it without telling anyone.

#include "unit/PresetRecord.h"

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ServiceRoom;
class ServiceVenue;

// A room's house preset as last read from its file.
struct HousePreset {
    std::optional<PresetImage> image; // when the file can be used
    QString problem; // why it cannot: missing, unreadable, values out of range
};

// A file holding any value outside its range is not used at all: nothing of
// it would be sent, and a drift from it would mean nothing.
HousePreset ReadHousePreset(const QString& path);

// The keys of the fields that differ, in field order: the house target is
// the running record with the image read over it, so what a preset file
// does not hold (mute, source, source gains) never counts.
std::vector<std::string> HouseDrift(const PresetRecord& running, const PresetImage& image);

class ServiceHouse {
public:
    static constexpr int kDefaultWatchSeconds = 300;

    ServiceHouse(ServiceVenue& venue, int watchSeconds);
    ServiceHouse(const ServiceHouse&) = delete;
    ServiceHouse& operator=(const ServiceHouse&) = delete;

    void Start();
    // One round now: each house room's file read again and, when no write
    // is on or waiting for the room, its running preset.
    void WatchNow();

    // One line when a room's drift is seen to change.
    std::function<void(const QString& line)> onLog;

private:
    void LogDrift(const ServiceRoom& room);

    ServiceVenue& venue;
    QTimer timer;
    QHash<QString, QJsonValue> logged; // by room: the drift last logged
};

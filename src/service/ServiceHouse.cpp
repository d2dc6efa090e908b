/*
 * Compares what each room runs with its house preset file and reports changes. Once Start has set
 * the timer going, each tick has WatchNow reload a room's file and then read its running preset;
 * when that read succeeds, LogDrift compares the room's drift with the one last logged. Rooms
 * without a house preset, or whose file gave no image, are skipped.
 */
#include "service/ServiceHouse.h"

#include "service/ServiceVenue.h"
#include "unit/FieldRanges.h"
#include "unit/PresetFiles.h"

#include <QJsonArray>
#include <QPointer>

HousePreset ReadHousePreset(const QString& path)
{
    HousePreset house;
    const PresetFileResult file = OpenPresetFile(path);
    if (!file.ok) {
        house.problem = "the house preset cannot be read: " + file.detail;
        return house;
    }
    if (!file.outOfRange.empty()) {
        house.problem = QString("the house preset %1 holds %2 (%3)")
                            .arg(path, RangeFaultCount(file.outOfRange),
                                RangeFaultText(file.outOfRange.front()));
        return house;
    }
    house.image = file.image;
    return house;
}

std::vector<std::string> HouseDrift(const PresetRecord& running, const PresetImage& image)
{
    PresetRecord house = running;
    ReadPresetImage(image.data(), image.size(), house);
    return DriftFields(running, house);
}

ServiceHouse::ServiceHouse(ServiceVenue& venue, int watchSeconds)
    : venue(venue)
{
    timer.setInterval(watchSeconds * 1000);
    QObject::connect(&timer, &QTimer::timeout, [this] { WatchNow(); });
}

void ServiceHouse::Start()
{
    timer.start();
}

void ServiceHouse::WatchNow()
{
    for (const auto& owned : venue.Rooms()) {
        ServiceRoom* room = owned.get();
        if (!room->HasHouse())
            continue;
        room->ReloadHouse();
        // Nothing to compare with: the unit is left alone.
        if (!room->House().image)
            continue;
        // The read may answer after this object is gone. The timer is a member, so its QPointer
        // turns null with it and this is not touched.
        room->ReadRunning(
            [this, room, alive = QPointer<QTimer>(&timer)](const WriteResult& result) {
                if (alive && result.status == 200)
                    LogDrift(*room);
            });
    }
}

void ServiceHouse::LogDrift(const ServiceRoom& room)
{
    const QJsonValue drift = room.Drift();
    // A room not logged yet counts as false: a first drift of false writes no line, an array does,
    // and a later false writes one again.
    if (drift == logged.value(room.Name(), QJsonValue(false)))
        return;
    logged.insert(room.Name(), drift);
    QStringList keys;
    for (const QJsonValue& key : drift.toArray())
        keys << key.toString();
    if (onLog)
        onLog(room.Name() + ": "
            + (drift.isArray() ? "differs from its house preset: " + keys.join(", ")
                               : QString("runs its house preset")));
}

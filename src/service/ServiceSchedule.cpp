/*
 * Runs the scheduled recalls and house presets: Check takes the firings due by the clock, hands
 * each to its rooms as writes and arms a single-shot timer for the next one. A firing that finds
 * its room off line is marked as missed, and RoomChanged takes it up again when that room turns
 * ready. The ready map tells that moment from the room's other changes, so the constructor fills
 * it before it listens to the venue.
 */
#include "service/ServiceSchedule.h"

#include "service/ServiceVenue.h"

#include <QPointer>

#include <algorithm>

ServiceSchedule::ServiceSchedule(
    ServiceVenue& venue, std::vector<ScheduleEntry> entries, ServiceClock clock)
    : venue(venue)
    , schedule(std::move(entries))
    , clock(std::move(clock))
{
    timer.setSingleShot(true);
    // A coarse timer may wake early, and the minute would be checked too soon.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] { Check(); });
    for (const auto& room : venue.Rooms())
        ready.insert(room->Name(), room->Ready());
    // The venue keeps its listeners for good, so this one can outlast the schedule. The timer is a
    // member, so the guarded pointer to it turns null when the schedule goes.
    venue.AddChangeListener([this, alive = QPointer<QTimer>(&timer)](ServiceRoom& room) {
        if (alive)
            RoomChanged(room);
    });
}

void ServiceSchedule::Start()
{
    Check();
}

void ServiceSchedule::Check()
{
    for (const ScheduleFiring& firing : schedule.TakeDue(clock())) {
        const ScheduleEntry& entry = schedule.Entries()[firing.entry];
        Log(Label(firing) + ": due " + firing.due.toString("yyyy-MM-dd HH:mm") + ", "
            + entry.rooms.join(", "));
        for (const QString& room : entry.rooms)
            Run(firing, room);
    }
    // The timer fires once per start, so without this the schedule would stop after one check.
    Aim();
}

void ServiceSchedule::Aim()
{
    const QDateTime now = clock();
    const QDateTime next = schedule.NextDue(now);
    if (!next.isValid())
        return;
    // An entry 5 minutes off gives 300000 ms, cut to 60000: the timer wakes, finds nothing due and
    // aims again. One already past gives 0. The clamp is done in 64 bits, as a wait of 30 days in
    // ms does not fit an int.
    timer.start(static_cast<int>(std::clamp<qint64>(now.msecsTo(next), 0, kLongestWaitMs)));
}

void ServiceSchedule::Run(const ScheduleFiring& firing, const QString& roomName)
{
    ServiceRoom* room = venue.Find(roomName);
    if (room == nullptr) {
        Log(Label(firing) + ": " + roomName + ": no such room");
        return;
    }
    // Locked is not away: it would not change by coming back.
    if (!room->Ready() && !room->Summary().value("locked").toBool()) {
        Missed(firing, room->Name());
        return;
    }
    const ScheduleEntry& entry = schedule.Entries()[firing.entry];
    const QString name = room->Name();
    // Everything is captured by value because the write can end long after Run has returned; it
    // can also end within the call, as RestoreHouse does for a room without a house preset.
    const WriteDone done
        = [this, firing, name, room, alive = QPointer<QTimer>(&timer)](const WriteResult& result) {
              if (!alive)
                  return;
              if (result.status == 200) {
                  const QJsonValue sent = result.extra.value("sent");
                  Log(Label(firing) + ": " + name + ": done"
                      + (sent.isDouble() ? QString(", %1 sent").arg(sent.toInt()) : QString()));
                  return;
              }
              // Gone while it ran: as if away at the time.
              if (!room->Ready() && !room->Summary().value("locked").toBool()) {
                  Log(Label(firing) + ": " + name + ": " + result.error);
                  Missed(firing, name);
                  return;
              }
              Log(Label(firing) + ": " + name + ": failed: " + result.error);
          };
    if (entry.action == ScheduleEntry::Action::Recall)
        room->Recall(entry.preset, done);
    else
        room->RestoreHouse(done);
}

void ServiceSchedule::Missed(const ScheduleFiring& firing, const QString& roomName)
{
    // Also a room not yet on line when the service starts.
    if (schedule.MarkMissed(firing, roomName))
        Log(Label(firing) + ": " + roomName + " is off line; tried again when it comes back");
    else
        Log(Label(firing) + ": " + roomName + " is off line again; not tried any more");
}

void ServiceSchedule::RoomChanged(ServiceRoom& room)
{
    const bool now = room.Ready();
    const bool was = ready.value(room.Name());
    // Stored before the retries run, so a change reported meanwhile is compared with the new state
    // and not taken for a second return.
    ready.insert(room.Name(), now);
    if (!now || was)
        return;
    for (const ScheduleFiring& firing : schedule.TakeRetries(room.Name())) {
        Log(Label(firing) + ": " + room.Name() + " is back, trying again");
        Run(firing, room.Name());
    }
}

QString ServiceSchedule::Label(const ScheduleFiring& firing) const
{
    const ScheduleEntry& entry = schedule.Entries()[firing.entry];
    return QString("schedule line %1 (%2)").arg(entry.line).arg(entry.text);
}

void ServiceSchedule::Log(const QString& line)
{
    if (onLog)
        onLog(line);
}

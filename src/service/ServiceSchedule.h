#pragma once

// The rooms file's [schedule] run by the service: a timer aimed at the next
// entry due, each entry's recall or house preset sent to its rooms through
// the rooms' own write queues, as an API write would be. A room off line at
// the time is tried once more when it comes back.

#include "link/Schedule.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class ServiceRoom;
class ServiceVenue;

// The time now, in the zone the schedule is meant in; tests give their own.
using ServiceClock = std::function<QDateTime()>;

class ServiceSchedule {
public:
    // The longest the timer waits: a clock that is set or jumps is noticed
    // within this, and what fell due meanwhile still fires.
    static constexpr int kLongestWaitMs = 60000;

    ServiceSchedule(
        ServiceVenue& venue, std::vector<ScheduleEntry> entries,
        ServiceClock clock = [] { return QDateTime::currentDateTime(); });
    ServiceSchedule(const ServiceSchedule&) = delete;
    ServiceSchedule& operator=(const ServiceSchedule&) = delete;

    // Entries due in the current minute fire now; nothing fires for the
    // time before.
    void Start();
    // Fires what is due by the clock, then aims the timer again.
    void Check();

    // One line per firing and one per room's result.
    std::function<void(const QString& line)> onLog;

private:
    void Aim();
    void Run(const ScheduleFiring& firing, const QString& roomName);
    void Missed(const ScheduleFiring& firing, const QString& roomName);
    void RoomChanged(ServiceRoom& room);
    QString Label(const ScheduleFiring& firing) const;
    void Log(const QString& line);

    ServiceVenue& venue;
    Schedule schedule;
    ServiceClock clock;
    QTimer timer;
    QHash<QString, bool> ready; // by room name: as last seen
};

#pragma once

// What a venue's rooms do when: the [schedule] lines of a rooms file, and
// which of them are due at a given moment. The clock is the caller's: every
// question comes with "now", in the time zone the schedule is meant in
// (QDateTime::currentDateTime() for local time).

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct ScheduleEntry {
    enum class Action { Recall, RestoreHouse };
    // Bit d - 1 for Qt's day of the week d (1 Monday .. 7 Sunday).
    std::uint8_t days = 0x7F;
    int minute = 0; // of the day, 0..1439
    Action action = Action::Recall;
    int preset = -1; // Recall: 0..3 F01..F04, 4..19 U01..U16
    QStringList rooms; // as the [rooms] section names them, in file order
    int line = 0; // where the file gives it
    QString text; // the line as written, for the log
};

// "daily 04:00", "mon-fri 11:30", "sat,sun 10:00" and the action after
// '=' as the rooms file takes them; see ParseScheduleLine.
struct ScheduleLine {
    std::uint8_t days = 0;
    int minute = 0;
    ScheduleEntry::Action action = ScheduleEntry::Action::Recall;
    int preset = -1;
    bool allRooms = false;
    QStringList rooms; // as written, without quotes; empty with allRooms
};

// One schedule line: "WHEN HH:MM = recall CODE in ROOMS" or
// "WHEN HH:MM = restore house in ROOMS". WHEN is "daily" or days "mon".."sun"
// joined by ',' with ranges "mon-fri"; ROOMS is "all" or names joined by ','
// (a name in double quotes may hold ',' or be "all"). Words compare without
// case. The line, or the text of what is wrong with it.
std::optional<ScheduleLine> ParseScheduleLine(const QString& line, QString* problem);

// One entry come due: its place in the entries and the moment it was due at
// (earlier than now when the check came late).
struct ScheduleFiring {
    std::size_t entry = 0;
    QDateTime due;
};

class Schedule {
public:
    explicit Schedule(std::vector<ScheduleEntry> entries = {});

    const std::vector<ScheduleEntry>& Entries() const { return entries; }

    // The entries due since the last call, up to and including now's minute,
    // in the order they were due. The first call looks at now's minute only,
    // so entries do not fire for the time the program was not running. An
    // entry fires at most once per call and never twice for one minute of
    // the wall clock, also when the clock goes back (the hour that repeats at
    // the end of summer time) or the check comes twice in a minute; a minute
    // that the clock skips (the start of summer time) is caught up with by
    // the next check.
    std::vector<ScheduleFiring> TakeDue(const QDateTime& now);
    // The start of the next minute after now's at which an entry is due;
    // invalid without entries. Aim a timer at it, then ask TakeDue.
    QDateTime NextDue(const QDateTime& now) const;

    // A firing that could not reach room (off line). It is kept for one
    // retry when the room comes back; false, and nothing kept, when this
    // firing was already retried once (the caller logs that it gave up).
    // A later firing of the same entry for the room replaces it.
    bool MarkMissed(const ScheduleFiring& firing, const QString& room);
    // The room is back: its missed firings, oldest first, taken from the
    // retry list (each is retried once only).
    std::vector<ScheduleFiring> TakeRetries(const QString& room);
    // The missed firings waiting for room, oldest first.
    std::vector<ScheduleFiring> PendingRetries(const QString& room) const;

private:
    struct Missed {
        ScheduleFiring firing;
        qint64 wallMinute = 0;
        bool retried = false; // taken by TakeRetries: a second miss gives up
    };
    std::optional<qint64> NextAfter(qint64 wallMinute) const;
    std::optional<qint64> LatestIn(const ScheduleEntry& entry, qint64 from, qint64 to) const;
    std::vector<Missed>& MissedOf(const QString& room);

    std::vector<ScheduleEntry> entries;
    // Minutes of the wall clock, counted from the start of the Julian days.
    std::vector<qint64> lastFired; // per entry; -1 when never
    std::optional<qint64> lastChecked;
    QHash<QString, std::vector<Missed>> missed; // by RoomNameKey
};

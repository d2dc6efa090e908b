#include "link/Schedule.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A zone with summer time, so that the clock's jumps can be tried here.
const QTimeZone kZone("Europe/Berlin");

// 2027-01-01 is a Friday.
QDateTime At(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2027, 1, day), QTime(hour, minute, second), kZone);
}

ScheduleEntry Entry(std::uint8_t days, int hour, int minute)
{
    ScheduleEntry entry;
    entry.days = days;
    entry.minute = hour * 60 + minute;
    entry.rooms = QStringList { "Room 1" };
    return entry;
}

constexpr std::uint8_t kDaily = 0x7F;
constexpr std::uint8_t kWorkdays = 0x1F; // mon-fri
constexpr std::uint8_t kWeekend = 0x60; // sat,sun

std::vector<std::size_t> Fired(Schedule& schedule, const QDateTime& now)
{
    std::vector<std::size_t> out;
    for (const ScheduleFiring& firing : schedule.TakeDue(now))
        out.push_back(firing.entry);
    return out;
}

using Indexes = std::vector<std::size_t>;

TEST(Schedule, EntriesFireInTheirMinuteOnTheirDaysOnce)
{
    Schedule schedule({ Entry(kDaily, 11, 0), Entry(kWorkdays, 18, 30), Entry(kWeekend, 9, 5) });
    ASSERT_TRUE(kZone.isValid());
    const struct {
        QDateTime now;
        Indexes fired;
    } checks[] = {
        { At(1, 10, 59, 59), {} }, { At(1, 11, 0, 0), { 0 } },
        { At(1, 11, 0, 40), {} }, // the same minute again
        { At(1, 11, 1), {} }, { At(1, 18, 30, 5), { 1 } }, { At(2, 9, 5), { 2 } }, // Saturday
        { At(2, 11, 0, 1), { 0 } }, { At(2, 18, 30), {} }, // not at the weekend
        { At(3, 9, 5), { 2 } }, { At(3, 11, 0), { 0 } }, { At(4, 9, 5), {} }, // nor on Monday
    };
    for (const auto& check : checks)
        EXPECT_EQ(Fired(schedule, check.now), check.fired) << check.now.toString().toStdString();
}

TEST(Schedule, NextDueIsTheStartOfTheNextMinuteWithAnEntry)
{
    const Schedule schedule(
        { Entry(kDaily, 11, 0), Entry(kWorkdays, 18, 30), Entry(kWeekend, 9, 5) });
    const std::pair<QDateTime, QDateTime> cases[] = {
        { At(1, 10, 59, 30), At(1, 11, 0) },
        { At(1, 11, 0, 0), At(1, 18, 30) },
        { At(1, 18, 30, 59), At(2, 9, 5) },
        { At(2, 9, 5), At(2, 11, 0) },
        { At(3, 11, 0), At(4, 11, 0) }, // Sunday to Monday
        { At(4, 11, 0), At(4, 18, 30) },
    };
    for (const auto& [now, next] : cases)
        EXPECT_EQ(schedule.NextDue(now), next) << now.toString().toStdString();
    EXPECT_FALSE(Schedule().NextDue(At(1, 12, 0)).isValid());
    // Only Wednesdays: from Thursday the next is six days on.
    EXPECT_EQ(Schedule({ Entry(4, 7, 0) }).NextDue(At(7, 7, 0)), At(13, 7, 0));
}

TEST(Schedule, ALateCheckCatchesUpInOrderButTheFirstLooksAtItsOwnMinuteOnly)
{
    Schedule schedule({ Entry(kDaily, 11, 0), Entry(kDaily, 10, 30) });
    // Started at 11:02: what was due before is not done now.
    EXPECT_EQ(Fired(schedule, At(1, 11, 2)), Indexes {});
    EXPECT_EQ(Fired(schedule, At(2, 10, 0)), Indexes {});
    const std::vector<ScheduleFiring> late = schedule.TakeDue(At(2, 11, 5));
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].entry, 1u);
    EXPECT_EQ(late[0].due, At(2, 10, 30));
    EXPECT_EQ(late[1].entry, 0u);
    EXPECT_EQ(late[1].due, At(2, 11, 0));
    // Days away (a machine asleep): each entry once, at its latest time.
    const std::vector<ScheduleFiring> days = schedule.TakeDue(At(5, 10, 45));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].entry, 0u);
    EXPECT_EQ(days[0].due, At(4, 11, 0));
    EXPECT_EQ(days[1].due, At(5, 10, 30));
}

TEST(Schedule, TheClockGoingBackOrSkippingAheadFiresOnce)
{
    // 2027-10-31: 03:00 summer time is 02:00 again; 02:30 comes twice.
    Schedule autumn({ Entry(kDaily, 2, 30) });
    const QDateTime first = QDateTime(QDate(2027, 10, 31), QTime(0, 30), Qt::UTC).toTimeZone(kZone);
    ASSERT_EQ(first.time(), QTime(2, 30));
    EXPECT_EQ(Fired(autumn, first), Indexes { 0 });
    EXPECT_EQ(Fired(autumn, first.addSecs(1800)), Indexes {});
    const QDateTime again = first.addSecs(3600);
    ASSERT_EQ(again.time(), QTime(2, 30));
    EXPECT_EQ(Fired(autumn, again), Indexes {});
    EXPECT_EQ(Fired(autumn, again.addSecs(24 * 3600)), Indexes { 0 });
    // From 02:10 of the second pass, 02:30 is twenty minutes ahead, not behind.
    const QDateTime secondPass = again.addSecs(-20 * 60);
    EXPECT_EQ(autumn.NextDue(secondPass), again);

    // 2027-03-28: 02:00 is 03:00; an entry at 02:30 runs at 03:00.
    Schedule spring({ Entry(kDaily, 2, 30) });
    const QDateTime before = QDateTime(QDate(2027, 3, 28), QTime(1, 59), kZone);
    EXPECT_EQ(Fired(spring, before), Indexes {});
    const QDateTime after = before.addSecs(60);
    ASSERT_EQ(after.time(), QTime(3, 0));
    EXPECT_EQ(spring.NextDue(before), after);
    const std::vector<ScheduleFiring> fired = spring.TakeDue(after);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].due, after);
}

TEST(Schedule, AMissedFiringIsRetriedOnceWhenTheRoomComesBack)
{
    Schedule schedule({ Entry(kDaily, 4, 0), Entry(kDaily, 11, 0) });
    std::vector<ScheduleFiring> restore = schedule.TakeDue(At(1, 4, 0));
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_TRUE(schedule.MarkMissed(restore[0], "Room 2"));
    EXPECT_TRUE(schedule.MarkMissed(restore[0], "Room 2")); // still the one retry
    std::vector<ScheduleFiring> recall = schedule.TakeDue(At(1, 11, 0));
    ASSERT_EQ(recall.size(), 1u);
    EXPECT_TRUE(schedule.MarkMissed(recall[0], "Room 2"));
    EXPECT_TRUE(schedule.PendingRetries("Room 1").empty());

    // Names compare as the rooms file compares them; oldest first.
    const std::vector<ScheduleFiring> retries = schedule.TakeRetries("ROOM 2");
    ASSERT_EQ(retries.size(), 2u);
    EXPECT_EQ(retries[0].entry, 0u);
    EXPECT_EQ(retries[0].due, At(1, 4, 0));
    EXPECT_EQ(retries[1].entry, 1u);
    EXPECT_TRUE(schedule.TakeRetries("Room 2").empty());
    EXPECT_TRUE(schedule.PendingRetries("Room 2").empty());

    // The retry failed too: given up, not kept again.
    EXPECT_FALSE(schedule.MarkMissed(retries[0], "Room 2"));
    EXPECT_TRUE(schedule.PendingRetries("Room 2").empty());

    // The next day's firing has its own retry, and replaces an older one.
    restore = schedule.TakeDue(At(2, 4, 0));
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_TRUE(schedule.MarkMissed(restore[0], "Room 2"));
    EXPECT_EQ(Fired(schedule, At(2, 11, 0)), Indexes { 1 });
    const std::vector<ScheduleFiring> third = schedule.TakeDue(At(3, 4, 0));
    ASSERT_EQ(third.size(), 1u);
    EXPECT_TRUE(schedule.MarkMissed(third[0], "Room 2"));
    const std::vector<ScheduleFiring> pending = schedule.PendingRetries("Room 2");
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].due, At(3, 4, 0));
}

} // namespace

// The schedule run by the service on a clock the test gives: entries fire at
// their minute through the rooms' write queues, and a room off line at the
// time is tried once more when it comes back.

#include "ServiceTestSupport.h"

#include "../support/TestFiles.h"

#include "catalog/Commands.h"
#include "service/ServiceHouse.h"
#include "service/ServiceSchedule.h"
#include "unit/PresetFiles.h"

#include <QDir>
#include <QElapsedTimer>

namespace {

ScheduleEntry Entry(int minute, ScheduleEntry::Action action, int preset, const QStringList& rooms,
    int line, const char* text)
{
    ScheduleEntry entry;
    entry.minute = minute;
    entry.action = action;
    entry.preset = preset;
    entry.rooms = rooms;
    entry.line = line;
    entry.text = text;
    return entry;
}

// The number is copied out inside the callback and compared outside it. Presets count from zero: 1
// is what the entries' text calls F02.
int CurrentPresetOf(SimServer& sim)
{
    int number = -1;
    sim.WithDevice([&](Simulator& device) { number = device.CurrentPreset(); });
    return number;
}

class ServiceScheduleTest : public ServiceFixture { };

TEST_F(ServiceScheduleTest, EntriesFireAtTheirMinuteOfTheGivenClock)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("house"));
    // Set before StartVenue, which copies these paths into the rooms by position: the first room
    // gets none, the second this file.
    housePresets = { {}, dir.filePath("house/room2.prs") };
    StartVenue(2);
    // Room 2's house preset is what it runs now; then a hand turns its knob.
    PresetRecord house;
    Sim(1).WithDevice([&](Simulator& device) { house = device.Running(); });
    const ByteVector bytes = BuildPresetFile(ToPresetImage(house));
    ASSERT_TRUE(WriteAll(housePresets[1],
        QByteArray(
            reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))));
    // The file was written after the venue started, so the room has to be told to read it again
    // before an entry can restore from it.
    RoomAt(1).ReloadHouse();
    Sim(1).WithDevice([](Simulator& device) { device.TurnMicLevelKnob(); });

    // Half a second before four, running on from there.
    const QDateTime start(QDate(2027, 1, 4), QTime(3, 59, 59, 500));
    // The schedule's clock is the start time plus this timer, so four o'clock comes about 500 ms
    // after the timer starts, with real time running on.
    QElapsedTimer elapsed;
    elapsed.start();
    ServiceSchedule schedule(*venue,
        { Entry(4 * 60, ScheduleEntry::Action::Recall, 1, { "Room 1" }, 7,
              "daily 04:00 = recall F02 in Room 1"),
            Entry(4 * 60, ScheduleEntry::Action::RestoreHouse, -1, { "Room 2" }, 8,
                "daily 04:00 = restore house in Room 2"),
            Entry(4 * 60 + 1, ScheduleEntry::Action::Recall, 2, { "Room 1" }, 9,
                "daily 04:01 = recall F03 in Room 1") },
        [&] { return start.addMSecs(elapsed.elapsed()); });
    schedule.onLog = [this](const QString& line) { logLines.append(line); };
    schedule.Start();
    // The clock still reads 03:59 here, so starting the schedule must not send anything by itself.
    EXPECT_EQ(CountOf(Sim(0), Cmd::Recall), 0);

    ASSERT_TRUE(SpinUntil([&] { return CurrentPresetOf(Sim(0)) == 1; }, 10000));
    // Polls the unit's running gain until it equals the one captured before the knob was turned.
    ASSERT_TRUE(SpinUntil(
        [&] {
            std::uint8_t gain = 0;
            Sim(1).WithDevice([&](Simulator& device) { gain = device.Running().inAGain; });
            return gain == house.inAGain;
        },
        10000));
    // The unit acts on a recall before the service hears its answer and logs it.
    ASSERT_TRUE(SpinUntil(
        [&] {
            return logLines.filter(QRegularExpression("^schedule line 8 .*Room 2: done")).size()
                == 1
                && logLines.filter(QRegularExpression("^schedule line 7 .*Room 1: done")).size()
                == 1;
        },
        5000));
    EXPECT_EQ(
        logLines.filter(QRegularExpression("^schedule line 7 .*: due 2027-01-04 04:00")).size(), 1);
    EXPECT_EQ(logLines.filter(QRegularExpression("^schedule line 7 .*Room 1: done")).size(), 1);
    EXPECT_EQ(
        logLines
            .filter("schedule line 8 (daily 04:00 = restore house in Room 2): Room 2: done, 1 sent")
            .size(),
        1);
    // 04:01 is more than a second away.
    EXPECT_EQ(CountOf(Sim(0), Cmd::Recall), 1);
    EXPECT_TRUE(logLines.filter("schedule line 9").isEmpty());
}

TEST_F(ServiceScheduleTest, ARoomOffLineAtTheTimeIsTriedOnceWhenItComesBack)
{
    StartVenue(1);
    // The schedule's clock reads this variable by reference: time stands still until the test
    // assigns a new value.
    QDateTime now(QDate(2027, 1, 4), QTime(3, 59, 30));
    ServiceSchedule schedule(*venue,
        { Entry(4 * 60, ScheduleEntry::Action::Recall, 2, { "Room 1", "Gone" }, 3,
            "daily 04:00 = recall F03 in Room 1, Gone") },
        [&] { return now; });
    schedule.onLog = [this](const QString& line) { logLines.append(line); };
    schedule.Start();

    units[0]->Stop();
    // The clock moves only after the room has noticed the loss; otherwise the entry could come due
    // while the room still counts as online.
    ASSERT_TRUE(SpinUntil([this] { return !RoomAt(0).Summary()["online"].toBool(); }, 30000));
    now = QDateTime(QDate(2027, 1, 4), QTime(4, 0, 10));
    // Called directly, so the entry due at 04:00 is handled now, at 04:00:10 on the test's clock,
    // and the log can be checked on the next line.
    schedule.Check();
    EXPECT_EQ(logLines.filter("Room 1 is off line; tried again when it comes back").size(), 1);
    EXPECT_EQ(logLines.filter("Gone is off line; tried again when it comes back").size(), 1);

    // Moved on before the unit starts, so the retry happens with the clock twenty minutes past the
    // due time.
    now = QDateTime(QDate(2027, 1, 4), QTime(4, 20));
    ASSERT_TRUE(units[0]->Start());
    ASSERT_TRUE(SpinUntil([this] { return CurrentPresetOf(Sim(0)) == 2; }, 30000));
    // Start built a new simulator, so this count begins at zero and covers only what came after
    // the return.
    EXPECT_EQ(CountOf(Sim(0), Cmd::Recall), 1);
    ASSERT_TRUE(SpinUntil(
        [this] {
            return logLines
                       .filter("schedule line 3 (daily 04:00 = recall F03 in Room 1, Gone): Room "
                               "1: done")
                       .size()
                == 1;
        },
        5000));
    EXPECT_EQ(logLines.filter("Room 1 is back, trying again").size(), 1);

    // Retried once only: the next time it comes back nothing is sent.
    units[0]->Stop();
    ASSERT_TRUE(SpinUntil([this] { return !RoomAt(0).Summary()["online"].toBool(); }, 30000));
    ASSERT_TRUE(units[0]->Start());
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).Ready(); }, 30000));
    // That nothing is sent cannot be waited for, so a wrong second retry gets half a second to
    // show up.
    SpinFor(500);
    // Zero, not one, because this is again a new simulator; the earlier recall went to the one
    // before it. The log is kept through both restarts, so there the one earlier line remains.
    EXPECT_EQ(CountOf(Sim(0), Cmd::Recall), 0);
    EXPECT_EQ(logLines.filter("Room 1 is back").size(), 1);
}

} // namespace

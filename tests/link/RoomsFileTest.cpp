/*
 * Checks the parser of the rooms file: rooms with their ports, house presets for those rooms, and
 * timed actions on them. The later sections refer back to the rooms by name, so the tests look at
 * the links between sections as well as at single lines. A good file yields filled lists, and a
 * faulty one yields ok as false plus messages that carry the file name and, where one line is to
 * blame, its number. Most texts are parsed from memory, with the file name passed along for
 * messages and for resolving relative preset paths.
 */
#include "link/RoomsFile.h"

#include "link/ByteNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(RoomsFile, ReadsNamesAndPortsPastCommentsAndHeading)
{
    const RoomsFile file = ParseRooms("# the venue\n"
                                      "[Rooms]\n"
                                      "\n"
                                      "  Room 12 = rfc2217://10.1.0.12:4001  \r\n"
                                      "; bar\n"
                                      "Bar=/dev/ttyUSB0\n"
                                      "VIP 1 = tcp://vip:4002=x",
        "venue.txt");
    // The problems are printed on failure, and stopping here keeps the indexing below within the
    // list.
    ASSERT_TRUE(file.ok) << file.problems.join('\n').toStdString();
    ASSERT_EQ(file.rooms.size(), 3);
    EXPECT_TRUE(file.schedule.empty());
    for (const Room& room : file.rooms)
        EXPECT_TRUE(room.housePreset.isEmpty());
    EXPECT_EQ(file.rooms[0].name, "Room 12");
    EXPECT_EQ(file.rooms[0].port, "rfc2217://10.1.0.12:4001");
    EXPECT_EQ(file.rooms[0].line, 4);
    EXPECT_EQ(file.rooms[1].name, "Bar");
    EXPECT_EQ(file.rooms[1].port, "/dev/ttyUSB0");
    // Only the first '=' splits.
    EXPECT_EQ(file.rooms[2].port, "tcp://vip:4002=x");
}

TEST(RoomsFile, EveryBadLineIsReportedAndTheFileRefused)
{
    struct Case {
        const char* text;
        const char* problem;
    };
    // Names clash regardless of case, as 'a' does with 'A', and headings do too, as [Rooms] does
    // with [rooms]. A port may serve one room only. The last message has no line number because
    // the fault lies in the file as a whole.
    const Case cases[] = {
        { "A = p1\nno equals here\n", "f:2: expected NAME = PORT, found no equals here" },
        { " = /dev/x\n", "f:1: the room has no name" },
        { "A =\n", "f:1: room 'A' has no port" },
        { "A = p1\na = p2\n", "f:2: room 'a' is already named on line 1" },
        { "A = p1\nB = p1\n", "f:2: room 'B' has the port of room 'A' (line 1)" },
        { "[other]\nA = p1\n",
            "f:1: the headings are [rooms], [house] and [schedule]; found [other]" },
        { "[rooms]\nA = p1\n[Rooms]\n", "f:3: [Rooms] is already on line 1" },
        { "A\x01 = p1\n", "f:1: control characters in the line" },
        { "# nothing\n\n", "f: no rooms in the file" },
    };
    for (const Case& c : cases) {
        const RoomsFile file = ParseRooms(c.text, "f");
        EXPECT_FALSE(file.ok) << c.text;
        // The whole list is compared, so one fault must not bring a second message with it: "A ="
        // reports the missing port and does not add that the file has no rooms.
        EXPECT_EQ(file.problems, QStringList { c.problem }) << c.text;
    }
    // All of them at once, each with its line.
    const RoomsFile several = ParseRooms("x\n = y\nA = p\nA = q\n", "f");
    EXPECT_EQ(several.problems.size(), 3);
}

// Names in another encoding (Big5, Latin-1) are kept as the bytes given:
// two of them stay two rooms, and each comes back as it was written.
TEST(RoomsFile, NamesThatAreNotUtf8KeepTheirBytes)
{
    // The first two differ only in the final digit. The next two end in bytes that are one letter
    // in small and capital form in Latin-1, yet they must not clash as 'a' and 'A' would. The last
    // is valid UTF-8 and is decoded as usual.
    const QByteArray names[] = { "\xa5\x5d\xb4\x5b 8", "\xa5\x5d\xb4\x5b 9", "Caf\xe9", "Caf\xc9",
        "\xe5\x8c\x85\xe5\xbb\x82" };
    QByteArray text;
    // Each room gets a port of its own, since a shared port would be refused and hide what is
    // tested here.
    for (int i = 0; i < 5; ++i)
        text += names[i] + " = /dev/ttyUSB" + QByteArray::number(i) + "\n";
    const RoomsFile file = ParseRooms(text, "f");
    ASSERT_TRUE(file.ok) << file.problems.join('\n').toStdString();
    ASSERT_EQ(file.rooms.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(EncodeFileName(file.rooms[i].name), names[i]) << i;
    EXPECT_EQ(file.rooms[4].name, QString::fromUtf8("包廂"));
    // Turning the name into a file name must leave the odd byte alone too.
    EXPECT_EQ(EncodeFileName(RoomFileName(file.rooms[2].name)), names[2]);
    // Told apart only by those bytes, the same name twice is still refused.
    EXPECT_FALSE(ParseRooms("Caf\xe9 = p1\nCAF\xe9 = p2\n", "f").ok);
}

// Bits of ScheduleEntry::days, Monday first.
constexpr std::uint8_t kMon = 1, kTue = 2, kWed = 4, kThu = 8, kFri = 16, kSat = 32, kSun = 64;
// All seven day bits together: 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127.
constexpr std::uint8_t kDaily = 0x7F;

TEST(RoomsFile, HousePresetsAndScheduleFollowTheRooms)
{
    // Absolute on every system, with nothing read from it.
    const QString venue = QDir::cleanPath(QDir::tempPath() + "/venue/tunsora");
    // Lies outside the venue folder, so the preset given by its full path shows that such a path
    // is not joined to that folder.
    const QString elsewhere = QDir::cleanPath(QDir::tempPath() + "/house");
    const QString text = QString("[rooms]\n"
                                 "Room 1 = /dev/ttyUSB0\n"
                                 "Room 2 = tcp://10.0.0.2:4001\n"
                                 "Bar\t= /dev/ttyUSB1\n"
                                 "A, B = /dev/ttyUSB2\n"
                                 "\n"
                                 "[House]\n"
                                 "Room 1 = presets/room1.prs\n"
                                 "room 2 = ../shared/./house.prs\n"
                                 "bar = %1/bar 1.prs\n"
                                 "[schedule]\n"
                                 "# opening\n"
                                 "daily 11:00 = recall U01 in Room 1, Room 2\n"
                                 "daily 04:00 = restore house in all\n"
                                 "Mon-Fri 18:30 = Recall f02 in bar, BAR\n"
                                 "sat, sun 9:05 = recall u16 in \"A, B\"\n"
                                 "fri-mon,wed 23:59\t= restore  house in Bar\n"
                                 "daily 00:00 = recall F04 in all\n")
                             .arg(elsewhere);
    // The file need not exist; its folder is the base for relative presets. From venue/tunsora,
    // "../shared/./house.prs" climbs one folder and drops the single dot, giving
    // venue/shared/house.prs.
    const RoomsFile file = ParseRooms(text.toUtf8(), venue + "/rooms.txt");
    ASSERT_TRUE(file.ok) << file.problems.join('\n').toStdString();
    ASSERT_EQ(file.rooms.size(), 4);
    EXPECT_EQ(file.rooms[0].housePreset, venue + "/presets/room1.prs");
    EXPECT_EQ(file.rooms[0].houseLine, 8);
    EXPECT_EQ(
        file.rooms[1].housePreset, QDir::cleanPath(QDir::tempPath() + "/venue/shared/house.prs"));
    EXPECT_EQ(file.rooms[2].housePreset, elsewhere + "/bar 1.prs");
    EXPECT_TRUE(file.rooms[3].housePreset.isEmpty());
    // Zero stands for no house line, which cannot be mistaken for a real one as lines count from
    // 1.
    EXPECT_EQ(file.rooms[3].houseLine, 0);

    using A = ScheduleEntry::Action;
    struct Expected {
        std::uint8_t days;
        int minute;
        A action;
        // F01..F04 are 0 to 3 and U01..U16 follow as 4 to 19, so f02 is 1, F04 is 3, U01 is 4 and
        // u16 is 19. Restoring the house preset uses none of them and holds -1.
        int preset;
        QStringList rooms;
        int line;
    };
    // Times are minutes since midnight: 9:05 is 9 * 60 + 5 = 545, and the hour may have one digit.
    // The range fri-mon runs over the end of the week, so with wed it gives 16 + 32 + 64 + 1 + 4 =
    // 117. For recall, "all" means all four rooms; for restore it leaves out "A, B", which has no
    // house preset.
    const Expected expected[] = {
        { kDaily, 11 * 60, A::Recall, 4, { "Room 1", "Room 2" }, 13 },
        // All that have a house preset.
        { kDaily, 4 * 60, A::RestoreHouse, -1, { "Room 1", "Room 2", "Bar" }, 14 },
        // Names as the [rooms] section writes them, each once.
        { kMon | kTue | kWed | kThu | kFri, 18 * 60 + 30, A::Recall, 1, { "Bar" }, 15 },
        { kSat | kSun, 9 * 60 + 5, A::Recall, 19, { "A, B" }, 16 },
        { kFri | kSat | kSun | kMon | kWed, 23 * 60 + 59, A::RestoreHouse, -1, { "Bar" }, 17 },
        { kDaily, 0, A::Recall, 3, { "Room 1", "Room 2", "Bar", "A, B" }, 18 },
    };
    // Checked before the loop, which indexes the schedule by the expected count.
    ASSERT_EQ(file.schedule.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ScheduleEntry& entry = file.schedule[i];
        EXPECT_EQ(entry.days, expected[i].days) << i;
        EXPECT_EQ(entry.minute, expected[i].minute) << i;
        EXPECT_EQ(entry.action, expected[i].action) << i;
        EXPECT_EQ(entry.preset, expected[i].preset) << i;
        EXPECT_EQ(entry.rooms, expected[i].rooms) << i;
        EXPECT_EQ(entry.line, expected[i].line) << i;
    }
    // The entry also keeps its line as written, next to the parsed values.
    EXPECT_EQ(file.schedule[0].text, "daily 11:00 = recall U01 in Room 1, Room 2");
}

TEST(RoomsFile, HousePresetsAreFoundBesideTheRoomsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("venue"));
    const QString path = dir.filePath("venue/rooms.txt");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Room 1 = /dev/ttyUSB0\n[house]\nRoom 1 = room1.prs\n");
    // Closing writes out what is still buffered, so the parser finds the full text when it opens
    // the path itself.
    out.close();
    // Not the working folder: a service started elsewhere finds the same file.
    ASSERT_NE(QDir::currentPath(), dir.filePath("venue"));
    const RoomsFile file = ReadRoomsFile(path);
    ASSERT_TRUE(file.ok) << file.problems.join('\n').toStdString();
    EXPECT_EQ(file.rooms[0].housePreset, dir.filePath("venue/room1.prs"));
    // A file name in another encoding keeps its bytes, as the rooms' names do.
    const RoomsFile big5 = ParseRooms("R = p\n[house]\nR = \xa5\x5d.prs\n", path);
    ASSERT_TRUE(big5.ok);
    // Compared as encoded bytes, because the name is not valid UTF-8 and the point is that its
    // bytes survive being joined to the folder.
    EXPECT_EQ(EncodeFileName(big5.rooms[0].housePreset),
        EncodeFileName(dir.filePath("venue/")) + "\xa5\x5d.prs");
    // A relative rooms file's folder is taken as the program is started.
    const RoomsFile relative = ParseRooms("R = p\n[house]\nR = r.prs\n", "sub/rooms.txt");
    EXPECT_EQ(relative.rooms[0].housePreset, QDir::current().filePath("sub/r.prs"));
}

TEST(RoomsFile, BadHouseAndScheduleLinesAreRefusedWithTheirLine)
{
    struct Case {
        const char* lines; // after "[rooms]\nA = p1\nB = p2\n[house]\nA = a.prs\n"
        const char* problem;
    };
    const Case cases[] = {
        { "C = c.prs\n", "f:6: unknown room 'C'" },
        { "a = other.prs\n", "f:6: room 'A' already has its house preset on line 5" },
        { "B b.prs\n", "f:6: expected ROOM = FILE.prs, found B b.prs" },
        { "B =\n", "f:6: expected ROOM = FILE.prs, found B =" },
        { "B = b\x01.prs\n", "f:6: control characters in the line" },
        { "[schedule]\ndaily 11:00 = recall U01 in A\x7f\n",
            "f:7: control characters in the line" },
        { "[house]\n", "f:6: [house] is already on line 4" },
        { "[schedule]\ndaily 11:00 = recall U01 in A, C\n", "f:7: unknown room 'C'" },
        { "[schedule]\ndaily 11:00 = recall U17 in A\n",
            "f:7: unknown preset 'U17'; presets are F01..F04 and U01..U16" },
        { "[schedule]\ndaily 11:00 = recall F05 in A\n",
            "f:7: unknown preset 'F05'; presets are F01..F04 and U01..U16" },
        { "[schedule]\ndaily 24:00 = recall U01 in A\n",
            "f:7: bad time '24:00'; expected HH:MM from 00:00 to 23:59" },
        { "[schedule]\ndaily 11:60 = recall U01 in A\n",
            "f:7: bad time '11:60'; expected HH:MM from 00:00 to 23:59" },
        { "[schedule]\ndaily 11.00 = recall U01 in A\n",
            "f:7: bad time '11.00'; expected HH:MM from 00:00 to 23:59" },
        { "[schedule]\n11:00 = recall U01 in A\n",
            "f:7: expected WHEN HH:MM = ACTION (such as daily 04:00 = restore house in all), "
            "found 11:00 = recall U01 in A" },
        { "[schedule]\nweekly 11:00 = recall U01 in A\n",
            "f:7: unknown day 'weekly'; expected daily or days mon..sun such as mon-fri or "
            "sat,sun" },
        { "[schedule]\nmon-fry 11:00 = recall U01 in A\n",
            "f:7: unknown day 'mon-fry'; expected daily or days mon..sun such as mon-fri or "
            "sat,sun" },
        { "[schedule]\ndaily 11:00 = reboot A\n",
            "f:7: unknown action 'reboot A'; expected recall CODE in ROOMS or restore house in "
            "ROOMS" },
        { "[schedule]\ndaily 11:00 = restore house in B\n",
            "f:7: room 'B' has no house preset ([house])" },
        { "[schedule]\ndaily 11:00 = recall U01 in all, A\n",
            "f:7: 'all' goes alone, without other rooms" },
        { "[schedule]\ndaily 11:00 = recall U01 in A,\n", "f:7: an empty room name in the list" },
        { "[schedule]\ndaily 11:00 = recall U01 in \"A\n",
            "f:7: a room name's closing '\"' is missing" },
        { "[schedule]\ndaily 11:00 = recall U01 in \"A\" B\n",
            "f:7: a quoted room name must be the whole name: \"A\" B" },
    };
    for (const Case& c : cases) {
        const RoomsFile file = ParseRooms(
            QByteArray("[rooms]\nA = p1\nB = p2\n[house]\nA = a.prs\n") + c.lines, "f");
        EXPECT_FALSE(file.ok) << c.lines;
        // A refused file must not hand on any timed action, not even for the good room in "A, C".
        EXPECT_TRUE(file.schedule.empty()) << c.lines;
        EXPECT_EQ(file.problems, QStringList { c.problem }) << c.lines;
    }
    // Without any house preset, "all" has no room to restore.
    EXPECT_EQ(ParseRooms("A = p\n[schedule]\ndaily 4:00 = restore house in all\n", "f").problems,
        QStringList { "f:3: no room has a house preset ([house])" });
    // Problems found when the rooms are known still come in line order.
    EXPECT_EQ(ParseRooms("A = p\n[house]\nZ = z.prs\nno equals\n[schedule]\nnoon\n", "f").problems,
        (QStringList { "f:3: unknown room 'Z'", "f:4: expected ROOM = FILE.prs, found no equals",
            "f:6: expected WHEN HH:MM = ACTION (such as daily 04:00 = restore house in all), "
            "found noon" }));
}

TEST(RoomsFile, MissingFileSaysWhy)
{
    // A file that cannot be read is reported the same way as a bad one, through ok and problems,
    // so callers have one path to handle.
    const RoomsFile file = ReadRoomsFile("/nonexistent/rooms.txt");
    EXPECT_FALSE(file.ok);
    ASSERT_EQ(file.problems.size(), 1);
    // Only the start is compared, since the reason after the colon comes from the system and its
    // wording may differ.
    EXPECT_TRUE(file.problems[0].startsWith("cannot read /nonexistent/rooms.txt: "));
}

TEST(RoomsFile, RoomNamesBecomeSafeFileNames)
{
    // In "../../etc/passwd" the slashes become '_', the second dot of each pair becomes '_', and
    // so does the dot at the very front, which gives "___.__etc_passwd". Dots and spaces at the
    // end are cut. The name ".." would leave nothing usable and becomes "room". Single dots inside
    // and letters beyond ASCII stay, and length stops at 100 characters.
    const std::pair<QString, QString> cases[] = {
        { "Room 12", "Room 12" },
        { "VIP/2", "VIP_2" },
        { "a\\b", "a_b" },
        { "..", "room" },
        { "../../etc/passwd", "___.__etc_passwd" },
        { "a..b", "a._b" },
        { ".hidden", "_hidden" },
        { "Room 1.5", "Room 1.5" },
        { "tail. ", "tail" },
        { QString("tab\there"), "tab_here" },
        { QString::fromUtf8("包廂 8"), QString::fromUtf8("包廂 8") },
        { QString(150, 'x'), QString(100, 'x') },
    };
    for (const auto& [room, file] : cases) {
        EXPECT_EQ(RoomFileName(room), file) << room.toStdString();
        // These three rules are checked apart from the table, so a wrong expected value there
        // cannot let through a name that changes folder or is hidden.
        EXPECT_FALSE(RoomFileName(room).contains('/'));
        EXPECT_FALSE(RoomFileName(room).startsWith('.'));
        EXPECT_FALSE(RoomFileName(room).contains(".."));
    }
}

} // namespace

#include "link/RoomsFile.h"

#include "link/ByteNames.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(file.ok) << file.problems.join('\n').toStdString();
    ASSERT_EQ(file.rooms.size(), 3);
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
    const Case cases[] = {
        { "A = p1\nno equals here\n", "f:2: expected NAME = PORT, found no equals here" },
        { " = /dev/x\n", "f:1: the room has no name" },
        { "A =\n", "f:1: room 'A' has no port" },
        { "A = p1\na = p2\n", "f:2: room 'a' is already named on line 1" },
        { "A = p1\nB = p1\n", "f:2: room 'B' has the port of room 'A' (line 1)" },
        { "[other]\nA = p1\n", "f:1: only one heading, [rooms], is known; found [other]" },
        { "A\x01 = p1\n", "f:1: control characters in the line" },
        { "# nothing\n\n", "f: no rooms in the file" },
    };
    for (const Case& c : cases) {
        const RoomsFile file = ParseRooms(c.text, "f");
        EXPECT_FALSE(file.ok) << c.text;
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
    const QByteArray names[] = { "\xa5\x5d\xb4\x5b 8", "\xa5\x5d\xb4\x5b 9", "Caf\xe9", "Caf\xc9",
        "\xe5\x8c\x85\xe5\xbb\x82" };
    QByteArray text;
    for (int i = 0; i < 5; ++i)
        text += names[i] + " = /dev/ttyUSB" + QByteArray::number(i) + "\n";
    const RoomsFile file = ParseRooms(text, "f");
    ASSERT_TRUE(file.ok) << file.problems.join('\n').toStdString();
    ASSERT_EQ(file.rooms.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(EncodeFileName(file.rooms[i].name), names[i]) << i;
    EXPECT_EQ(file.rooms[4].name, QString::fromUtf8("包廂"));
    EXPECT_EQ(EncodeFileName(RoomFileName(file.rooms[2].name)), names[2]);
    // Told apart only by those bytes, the same name twice is still refused.
    EXPECT_FALSE(ParseRooms("Caf\xe9 = p1\nCAF\xe9 = p2\n", "f").ok);
}

TEST(RoomsFile, MissingFileSaysWhy)
{
    const RoomsFile file = ReadRoomsFile("/nonexistent/rooms.txt");
    EXPECT_FALSE(file.ok);
    ASSERT_EQ(file.problems.size(), 1);
    EXPECT_TRUE(file.problems[0].startsWith("cannot read /nonexistent/rooms.txt: "));
}

TEST(RoomsFile, RoomNamesBecomeSafeFileNames)
{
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
        EXPECT_FALSE(RoomFileName(room).contains('/'));
        EXPECT_FALSE(RoomFileName(room).startsWith('.'));
        EXPECT_FALSE(RoomFileName(room).contains(".."));
    }
}

} // namespace

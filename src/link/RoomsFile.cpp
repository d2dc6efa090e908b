/*
 * Reads a text file of rooms, their house presets and a schedule, and turns room names into file
 * names. ParseRooms feeds the lines in order to a RoomsParser, which handles each by the section
 * it stands in. Rooms are stored at once, while house and schedule rows wait for Finish, so the
 * sections may come in any order. Problems are collected with their line numbers instead of ending
 * the parse, so one run reports them together. A single problem makes the result not ok and
 * empties its schedule, but the rooms read so far stay in it.
 */
#include "link/RoomsFile.h"

#include "link/ByteNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr qsizetype kMaxFileNameChars = 100;

// The category test also takes in the control characters from U+0080 to U+009F.
bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
}

bool HasControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsControl);
}

QString Problem(const QString& fileName, int line, const QString& text)
{
    return QString("%1:%2: %3").arg(fileName).arg(line).arg(text);
}

enum class Section { Rooms, House, Schedule };

// A [house] row, kept until Finish, when the rooms are all known.
struct HouseLine {
    QString room;
    QString path;
    int line = 0;
};

struct ScheduleText {
    ScheduleLine parsed;
    QString text;
    int line = 0;
};

class RoomsParser {
public:
    explicit RoomsParser(const QString& name)
        : fileName(name)
        // Taken now: the program may change its folder later.
        , folder(QFileInfo(name).absolutePath())
    {
    }

    void Line(int number, const QString& line);
    RoomsFile Finish();

private:
    void Heading(int number, const QString& line);
    void RoomRow(int number, const QString& line);
    void HouseRow(int number, const QString& line);
    void ScheduleRow(int number, const QString& line);
    void CheckPorts();
    void ResolveHouse();
    void ResolveSchedule();
    // The room the name stands for, nullptr (and the problem noted) when none.
    Room* Find(const QString& name, int number);
    void Add(int number, const QString& text) { problems.emplace_back(number, text); }

    QString fileName;
    QString folder;
    // Rows before the first heading count as rooms, so a file may be a plain list of NAME = PORT.
    Section section = Section::Rooms;
    QHash<QString, int> headingLines; // folded heading -> line
    RoomsFile result;
    // Holds indexes, not pointers, because appending to result.rooms may move the rooms.
    QHash<QString, int> roomIndex; // RoomNameKey -> index in result.rooms
    std::vector<HouseLine> house;
    std::vector<ScheduleText> schedule;
    std::vector<std::pair<int, QString>> problems; // line, text
};

void RoomsParser::Line(int number, const QString& line)
{
    if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
        return;
    if (line.startsWith('[')) {
        Heading(number, line);
        return;
    }
    switch (section) {
    case Section::Rooms: RoomRow(number, line); break;
    case Section::House: HouseRow(number, line); break;
    case Section::Schedule: ScheduleRow(number, line); break;
    }
}

void RoomsParser::Heading(int number, const QString& line)
{
    static const std::pair<const char*, Section> kHeadings[] = {
        { "[rooms]", Section::Rooms },
        { "[house]", Section::House },
        { "[schedule]", Section::Schedule },
    };
    const QString folded = line.toLower();
    for (const auto& [heading, which] : kHeadings) {
        if (folded != QLatin1String(heading))
            continue;
        // A repeated heading is a problem, yet the section still changes, so that the rows below
        // it are checked as what they are.
        if (headingLines.contains(folded))
            Add(number, QString("%1 is already on line %2").arg(line).arg(headingLines[folded]));
        else
            headingLines.insert(folded, number);
        section = which;
        return;
    }
    Add(number, "the headings are [rooms], [house] and [schedule]; found " + line);
}

void RoomsParser::RoomRow(int number, const QString& line)
{
    // The first '=' divides the line, so a port may contain one and a room name may not.
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) {
        Add(number, "expected NAME = PORT, found " + line);
        return;
    }
    Room room;
    room.name = line.left(equals).trimmed();
    room.port = line.mid(equals + 1).trimmed();
    room.line = number;
    if (room.name.isEmpty()) {
        Add(number, "the room has no name");
        return;
    }
    if (room.port.isEmpty()) {
        Add(number, "room '" + room.name + "' has no port");
        return;
    }
    if (HasControl(room.name + room.port)) {
        Add(number, "control characters in the line");
        return;
    }
    const QString folded = RoomNameKey(room.name);
    if (roomIndex.contains(folded)) {
        Add(number,
            QString("room '%1' is already named on line %2")
                .arg(room.name)
                .arg(result.rooms[roomIndex[folded]].line));
        return;
    }
    roomIndex.insert(folded, static_cast<int>(result.rooms.size()));
    result.rooms.append(room);
}

void RoomsParser::HouseRow(int number, const QString& line)
{
    const qsizetype equals = line.indexOf('=');
    // Without '=' the index is -1 and both parts are the whole line; the test below refuses such a
    // row before either part is used.
    const HouseLine entry { line.left(equals).trimmed(), line.mid(equals + 1).trimmed(), number };
    if (equals < 0 || entry.room.isEmpty() || entry.path.isEmpty()) {
        Add(number, "expected ROOM = FILE.prs, found " + line);
        return;
    }
    if (HasControl(entry.room + entry.path)) {
        Add(number, "control characters in the line");
        return;
    }
    house.push_back(entry);
}

void RoomsParser::ScheduleRow(int number, const QString& line)
{
    // Tabs may line the entries up; they are spaces here.
    if (HasControl(QString(line).replace('\t', ' '))) {
        Add(number, "control characters in the line");
        return;
    }
    QString problem;
    const std::optional<ScheduleLine> parsed = ParseScheduleLine(line, &problem);
    if (!parsed) {
        Add(number, problem);
        return;
    }
    schedule.push_back({ *parsed, line, number });
}

// The pointer holds only while result.rooms does not grow. That is so for its callers, which run
// from Finish, after the last row.
Room* RoomsParser::Find(const QString& name, int number)
{
    const auto index = roomIndex.constFind(RoomNameKey(name));
    if (index == roomIndex.constEnd()) {
        Add(number, QString("unknown room '%1'").arg(name));
        return nullptr;
    }
    return &result.rooms[*index];
}

// Two rooms on one port would fight over it.
void RoomsParser::CheckPorts()
{
    QHash<QString, const Room*> portRooms;
    for (const Room& room : result.rooms) {
        // The first room with a port stays in the table, so with three rooms on one port the
        // second and third are both reported against the first. Ports are compared as written.
        if (const Room* other = portRooms.value(room.port)) {
            Add(room.line,
                QString("room '%1' has the port of room '%2' (line %3)")
                    .arg(room.name, other->name)
                    .arg(other->line));
            continue;
        }
        portRooms.insert(room.port, &room);
    }
}

void RoomsParser::ResolveHouse()
{
    for (const HouseLine& line : house) {
        Room* room = Find(line.room, line.line);
        if (room == nullptr)
            continue;
        if (room->houseLine != 0) {
            Add(line.line,
                QString("room '%1' already has its house preset on line %2")
                    .arg(room->name)
                    .arg(room->houseLine));
            continue;
        }
        // A relative path starts at the folder of the rooms file, not at the program's: with
        // /venue/cfg/rooms.txt, ../presets/a.prs becomes /venue/presets/a.prs. An absolute path
        // keeps its place.
        room->housePreset = QDir::cleanPath(QDir(folder).absoluteFilePath(line.path));
        room->houseLine = line.line;
    }
}

void RoomsParser::ResolveSchedule()
{
    for (const ScheduleText& line : schedule) {
        const bool restore = line.parsed.action == ScheduleEntry::Action::RestoreHouse;
        ScheduleEntry entry { line.parsed.days, line.parsed.minute, line.parsed.action,
            line.parsed.preset, {}, line.line, line.text };
        bool ok = true;
        // For a restore, "all rooms" means those with a house preset, and the others are passed
        // over quietly. A room given by name must have one: if only A has a preset, an entry for
        // all restores A, while one that names B is a problem.
        if (line.parsed.allRooms) {
            for (const Room& room : result.rooms) {
                if (!restore || !room.housePreset.isEmpty())
                    entry.rooms.append(room.name);
            }
            if (entry.rooms.isEmpty()) {
                Add(line.line, "no room has a house preset ([house])");
                ok = false;
            }
        }
        for (const QString& name : line.parsed.rooms) {
            const Room* room = Find(name, line.line);
            if (room != nullptr && restore && room->housePreset.isEmpty())
                Add(line.line, QString("room '%1' has no house preset ([house])").arg(room->name));
            // The loop goes on after a bad name so that each one is reported. A room named twice
            // is entered once.
            ok = ok && room != nullptr && (!restore || !room->housePreset.isEmpty());
            if (room != nullptr && !entry.rooms.contains(room->name))
                entry.rooms.append(room->name);
        }
        if (ok)
            result.schedule.push_back(entry);
    }
}

// The order matters: ResolveSchedule looks at the house presets that ResolveHouse fills in, and
// the sorting must wait until the checks have added their problems.
RoomsFile RoomsParser::Finish()
{
    CheckPorts();
    ResolveHouse();
    ResolveSchedule();
    // Each problem in the order of its line, whichever check found it.
    std::stable_sort(problems.begin(), problems.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, text] : problems)
        result.problems << Problem(fileName, line, text);
    // Said only when nothing else is wrong; if room rows were refused, their own problems already
    // explain the empty list.
    if (result.problems.isEmpty() && result.rooms.isEmpty())
        result.problems << fileName + ": no rooms in the file";
    result.ok = result.problems.isEmpty();
    if (!result.ok)
        result.schedule.clear();
    return result;
}

} // namespace

RoomsFile ParseRooms(const QByteArray& text, const QString& fileName)
{
    RoomsParser parser(fileName);
    // Trimming each line also takes off the '\r' of Windows line ends, and the empty piece after a
    // final newline is skipped as a blank line.
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // As the bytes given: two names that differ only in bytes that are
        // not UTF-8 stay two rooms, and print and name files as written.
        parser.Line(static_cast<int>(i) + 1, DecodeFileName(lines[i]).trimmed());
    }
    return parser.Finish();
}

RoomsFile ReadRoomsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RoomsFile result;
        result.problems << QString("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    return ParseRooms(file.readAll(), path);
}

// Makes a name that stays one part of a path: slashes and control characters become '_', so "Hall
// 1/2" gives "Hall 1_2". The steps below then deal with dots and spaces, which are special at the
// ends of a name.
QString RoomFileName(const QString& roomName)
{
    QString name;
    for (const QChar c : roomName.left(kMaxFileNameChars))
        name.append(c == '/' || c == '\\' || IsControl(c) ? QChar('_') : c);
    // Done after the cut to length, which may itself leave a dot or space last. Windows drops
    // these at the end of a file name. A name of dots alone ends up empty here and becomes "room".
    while (name.endsWith('.') || name.endsWith(' '))
        name.chop(1);
    // Leaves no two dots side by side: "a..b" becomes "a._b", and "a...b" becomes "a._.b", as the
    // third dot then follows a '_'.
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (name[i] == '.' && name[i - 1] == '.')
            name[i] = '_';
    }
    // A leading dot would hide the file on Unix.
    for (qsizetype i = 0; i < name.size() && (name[i] == '.' || name[i] == ' '); ++i)
        name[i] = '_';
    return name.isEmpty() ? QString("room") : name;
}

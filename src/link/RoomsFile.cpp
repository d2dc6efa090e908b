#include "link/RoomsFile.h"

#include "link/ByteNames.h"

#include <QFile>
#include <QHash>

namespace {

constexpr qsizetype kMaxFileNameChars = 100;

bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
}

QString Problem(const QString& fileName, int line, const QString& text)
{
    return QString("%1:%2: %3").arg(fileName).arg(line).arg(text);
}

} // namespace

QString RoomNameKey(const QString& name)
{
    // Qt folds a lone surrogate to U+FFFD, so the bytes kept as U+DC80..U+DCFF
    // pass unfolded.
    QString key;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool kept = i < name.size() && name[i].unicode() >= 0xDC80
            && name[i].unicode() <= 0xDCFF
            && (i == 0 || !QChar::isHighSurrogate(name[i - 1].unicode()));
        if (i < name.size() && !kept)
            continue;
        key += name.mid(start, i - start).toCaseFolded();
        if (kept)
            key += name[i];
        start = i + 1;
    }
    return key;
}

RoomsFile ParseRooms(const QByteArray& text, const QString& fileName)
{
    RoomsFile result;
    QHash<QString, int> nameLines; // folded name -> line
    QHash<QString, const Room*> portRooms;
    const QList<QByteArray> lines = text.split('\n');
    bool sectionSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // As the bytes given: two names that differ only in bytes that are
        // not UTF-8 stay two rooms, and print and name files as written.
        const QString line = DecodeFileName(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            if (line.compare("[rooms]", Qt::CaseInsensitive) != 0 || sectionSeen)
                result.problems << Problem(
                    fileName, number, "only one heading, [rooms], is known; found " + line);
            sectionSeen = true;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) {
            result.problems << Problem(fileName, number, "expected NAME = PORT, found " + line);
            continue;
        }
        Room room { line.left(equals).trimmed(), line.mid(equals + 1).trimmed(), number };
        if (room.name.isEmpty()) {
            result.problems << Problem(fileName, number, "the room has no name");
            continue;
        }
        if (room.port.isEmpty()) {
            result.problems << Problem(fileName, number, "room '" + room.name + "' has no port");
            continue;
        }
        bool control = false;
        for (const QChar c : room.name + room.port)
            control = control || IsControl(c);
        if (control) {
            result.problems << Problem(fileName, number, "control characters in the line");
            continue;
        }
        const QString folded = RoomNameKey(room.name);
        if (nameLines.contains(folded)) {
            result.problems << Problem(fileName, number,
                QString("room '%1' is already named on line %2")
                    .arg(room.name)
                    .arg(nameLines[folded]));
            continue;
        }
        nameLines.insert(folded, number);
        result.rooms.append(room);
    }
    // Two rooms on one port would fight over it.
    for (const Room& room : result.rooms) {
        if (const Room* other = portRooms.value(room.port)) {
            result.problems << Problem(fileName, room.line,
                QString("room '%1' has the port of room '%2' (line %3)")
                    .arg(room.name, other->name)
                    .arg(other->line));
            continue;
        }
        portRooms.insert(room.port, &room);
    }
    if (result.problems.isEmpty() && result.rooms.isEmpty())
        result.problems << fileName + ": no rooms in the file";
    result.ok = result.problems.isEmpty();
    return result;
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

QString RoomFileName(const QString& roomName)
{
    QString name;
    for (const QChar c : roomName.left(kMaxFileNameChars))
        name.append(c == '/' || c == '\\' || IsControl(c) ? QChar('_') : c);
    while (name.endsWith('.') || name.endsWith(' '))
        name.chop(1);
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (name[i] == '.' && name[i - 1] == '.')
            name[i] = '_';
    }
    for (qsizetype i = 0; i < name.size() && (name[i] == '.' || name[i] == ' '); ++i)
        name[i] = '_';
    return name.isEmpty() ? QString("room") : name;
}

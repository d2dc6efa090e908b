#pragma once

// A venue's rooms: one unit per room, each behind its own port. The file is
// plain text, one "NAME = PORT" a line; '#' or ';' start a comment line and
// an optional "[rooms]" heading makes it a valid INI file too. A "[house]"
// section names the preset file each room should be running ("ROOM =
// FILE.prs"), a "[schedule]" section what to do when (ParseScheduleLine).
// Those who only run rooms leave both aside.

#include "link/ByteNames.h"
#include "link/Schedule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct Room {
    QString name;
    QString port;
    int line = 0; // where the file names it
    // The room's house preset: the [house] file as an absolute path, a
    // relative one taken from the rooms file's folder; empty when none.
    QString housePreset;
    int houseLine = 0;
};

struct RoomsFile {
    bool ok = false;
    QList<Room> rooms; // in file order
    // In file order; "all" stands for every room, or for restore house every
    // room with a house preset.
    std::vector<ScheduleEntry> schedule;
    // "FILE:LINE: what is wrong", one per bad line; empty when ok.
    QStringList problems;
};

// Names and ports are read as UTF-8; other bytes are kept as they are
// (see DecodeFileName).
// A file with any bad line is refused as a whole: a room left out quietly
// would be a room not backed up.
RoomsFile ParseRooms(const QByteArray& text, const QString& fileName);
RoomsFile ReadRoomsFile(const QString& path);

// The room's name as a file name: '/', '\' and control characters become
// '_', trailing dots and spaces are dropped, a dot after a dot and leading
// dots and spaces become '_' (no "..", no hidden file), at most 100
// characters; "room" when nothing is left.
QString RoomFileName(const QString& roomName);

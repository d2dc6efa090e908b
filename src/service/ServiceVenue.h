#pragma once

// Every room of a rooms file, each with its unit, and the one place the HTTP
// and WebSocket parts find a room by name.

#include "link/RoomsFile.h"
#include "service/ServiceLine.h"
#include "service/ServiceRoom.h"
#include "session/SessionLink.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ServiceVenue {
public:
    ServiceVenue(const QList<Room>& rooms, const QString& backupFolder,
        const SessionLinkFactory& makeLink = MakePortLink);

    // Connects every room; those not reachable are tried again on their own.
    void Start();
    // As the rooms file lists them.
    const std::vector<std::unique_ptr<ServiceRoom>>& Rooms() const { return rooms; }
    // Names compare without case, as in the rooms file; nullptr when unknown.
    ServiceRoom* Find(const QString& name) const;
    // The room's shared line, for the clients that reach its unit through here.
    ServiceLine* LineOf(const ServiceRoom& room) const;
    const QString& BackupFolder() const { return backupFolder; }

    // Where each room's events go.
    std::function<void(ServiceRoom& room)> onChanged;
    std::function<void(ServiceRoom& room, const LevelPositions& levels)> onLevels;
    std::function<void(const QString& line)> onLog;
    // More parts that follow every room's changes (the schedule), each
    // after onChanged; a listener that may die first checks that it lives.
    void AddChangeListener(std::function<void(ServiceRoom& room)> listener);

private:
    std::vector<std::function<void(ServiceRoom& room)>> changeListeners;
    // Before the rooms: a room's session lets go of its line on the way out.
    std::vector<std::unique_ptr<ServiceLine>> lines;
    std::vector<std::unique_ptr<ServiceRoom>> rooms;
    QString backupFolder;
};

/*
 * Builds a line and a room for each entry it is given and passes the rooms' events on to the
 * venue's own callbacks. Each room's session gets its link through its line, and the line reports
 * passed requests back to the room. The callbacks are looked up at each event, so they can be set
 * after construction.
 */
#include "service/ServiceVenue.h"

ServiceVenue::ServiceVenue(
    const QList<Room>& given, const QString& backupFolder, const SessionLinkFactory& makeLink)
    : backupFolder(backupFolder)
{
    for (const Room& room : given) {
        lines.push_back(std::make_unique<ServiceLine>(makeLink));
        auto made
            = std::make_unique<ServiceRoom>(room, backupFolder, lines.back()->SessionFactory());
        // Stays valid after the move below and when the vector grows: only the owning pointer
        // moves, not the room.
        ServiceRoom* r = made.get();
        lines.back()->onPassed
            = [r](const LCmd& request, const LCmd& answer) { r->NotePassed(request, answer); };
        r->onChanged = [this, r] {
            if (onChanged)
                onChanged(*r);
            for (const auto& listener : changeListeners)
                listener(*r);
        };
        r->onLevels = [this, r](const LevelPositions& levels) {
            if (onLevels)
                onLevels(*r, levels);
        };
        r->onLog = [this](const QString& line) {
            if (onLog)
                onLog(line);
        };
        rooms.push_back(std::move(made));
    }
}

void ServiceVenue::AddChangeListener(std::function<void(ServiceRoom& room)> listener)
{
    changeListeners.push_back(std::move(listener));
}

void ServiceVenue::Start()
{
    for (const auto& room : rooms)
        room->Start();
}

ServiceRoom* ServiceVenue::Find(const QString& name) const
{
    for (const auto& room : rooms) {
        if (room->Name().compare(name, Qt::CaseInsensitive) == 0)
            return room.get();
    }
    return nullptr;
}

ServiceLine* ServiceVenue::LineOf(const ServiceRoom& room) const
{
    // The constructor adds one line and one room per turn, so both share an index.
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].get() == &room)
            return lines[i].get();
    }
    return nullptr;
}

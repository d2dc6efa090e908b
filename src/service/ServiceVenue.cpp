#include "service/ServiceVenue.h"

ServiceVenue::ServiceVenue(
    const QList<Room>& given, const QString& backupFolder, const SessionLinkFactory& makeLink)
    : backupFolder(backupFolder)
{
    for (const Room& room : given) {
        auto made = std::make_unique<ServiceRoom>(room, backupFolder, makeLink);
        ServiceRoom* r = made.get();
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

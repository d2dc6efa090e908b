// ServiceRoom's house preset: its file, the drift from it and the writes
// that read the running preset again or send the house preset back.

#include "service/ServiceRoom.h"

#include <QFileInfo>
#include <QJsonArray>

void ServiceRoom::ReloadHouse()
{
    if (!HasHouse())
        return;
    HousePreset now = ReadHousePreset(room.housePreset);
    // Once per change, not at every watch.
    if (now.problem != house.problem) {
        Log(now.problem.isEmpty() ? "the house preset can be used: " + room.housePreset
                                  : now.problem + "; nothing is watched or sent from it");
    }
    house = std::move(now);
    NoteChange();
}

QJsonValue ServiceRoom::Drift() const
{
    if (!Ready() || !house.image)
        return false;
    QJsonArray keys;
    for (const std::string& key : HouseDrift(Running(), *house.image))
        keys.append(QString::fromStdString(key));
    return keys.isEmpty() ? QJsonValue(false) : QJsonValue(keys);
}

void ServiceRoom::AddHouse(QJsonObject& summary) const
{
    summary["drift"] = Drift();
    summary["housePreset"]
        = HasHouse() ? QJsonValue(QFileInfo(room.housePreset).fileName()) : QJsonValue();
    summary["houseProblem"] = house.problem.isEmpty() ? QJsonValue() : QJsonValue(house.problem);
}

void ServiceRoom::RestoreHouse(WriteDone done)
{
    if (!HasHouse()) {
        done({ 404,
            QString("room '%1' has no house preset ([house] in the rooms file)").arg(room.name),
            {} });
        return;
    }
    // The file as it is now: a fixed one is used without a restart.
    ReloadHouse();
    if (!house.image) {
        done({ 409, house.problem, {} });
        return;
    }
    // What the unit runs now, not at the last watch: a knob turned since
    // would otherwise stay as it is.
    Write read;
    read.kind = Kind::Read;
    read.what = "read the running preset";
    read.done = [](const WriteResult&) {};
    Write w;
    w.kind = Kind::Apply;
    w.image = *house.image;
    w.what = "restore house " + QFileInfo(room.housePreset).fileName();
    w.done = std::move(done);
    if (!Ready()) {
        Enqueue(std::move(w)); // refused with the reason
        return;
    }
    // One after the other, with nothing between them.
    Enqueue(std::move(read));
    Enqueue(std::move(w));
}

bool ServiceRoom::ReadRunning(WriteDone done)
{
    if (!Ready() || current || !writes.empty())
        return false;
    Write w;
    w.kind = Kind::Read;
    w.what = "read the running preset";
    w.done = std::move(done);
    Enqueue(std::move(w));
    return true;
}

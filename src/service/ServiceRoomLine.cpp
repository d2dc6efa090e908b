#include "service/ServicePassing.h"
#include "service/ServiceRoom.h"

void ServiceRoom::NotePassed(const LCmd& request, const LCmd& answer)
{
    lastSeen = QDateTime::currentDateTimeUtc();
    switch (ApplyPassedRequest(session.Unit(), request, answer)) {
    case PassedChange::None: return;
    case PassedChange::Running:
        // What the unit runs now is read from it, between the clients' frames.
        if (Ready() && !current)
            session.ReadRunningPreset();
        break;
    case PassedChange::Values: break;
    }
    // A value that the card does not show still changed the room: its event goes out
    // even when the card reads the same.
    lastSummary = {};
    NoteChange();
}

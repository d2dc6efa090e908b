/*
 * Passes each dialog request on to the DeviceSession it refers to and keeps no state of its own,
 * so results and errors come back through the session's view.
 */
#include "workflow/UnitActions.h"

#include "session/DeviceSession.h"

QString UnitActions::PortText() const
{
    return session.PortText();
}

void UnitActions::SetPortText(const QString& port)
{
    session.SetPortText(port);
}

void UnitActions::Scan(const QStringList& ports)
{
    // Any state other than OffLine takes the StartScan path.
    if (session.State() == ConnectionState::OffLine)
        session.ConnectClick(ports);
    else
        session.StartScan(ports);
}

void UnitActions::CancelScan()
{
    session.CancelScan();
}

void UnitActions::StorePreset(int userIndex, const QString& name)
{
    session.StorePreset(userIndex, name);
}

void UnitActions::RecallPreset(int presetNumber)
{
    session.RecallPreset(presetNumber);
}

bool UnitActions::SlotStored(int userIndex) const
{
    // Reads the session's own store, even while UnitWork has another one bound as the working set.
    return session.Unit().IsStored(userIndex);
}

void UnitActions::SetLock(const QString& password)
{
    session.SetLock(password);
}

void UnitActions::SubmitPassword(const QString& password)
{
    session.SubmitPassword(password);
}

void UnitActions::CancelUnlock()
{
    session.CancelUnlock();
}

void UnitActions::StartLevelPoll()
{
    session.StartLevelPoll();
}

void UnitActions::StopLevelPoll()
{
    session.StopLevelPoll();
}

std::uint8_t UnitActions::UnitId() const
{
    return session.UnitId();
}

void UnitActions::SendServiceCommand(const LCmd& command)
{
    // false is the append argument; UnitWork::SendCommand is not passed through here.
    session.SendCommand(command, false);
}

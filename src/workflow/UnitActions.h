#pragma once

// What the editor's dialogs ask of the unit, and nothing more: the port to
// open, the scan, store and recall, the lock and unlock, the level poll and
// the service windows' commands. UnitWork holds the one instance; a dialog
// never sees the session behind it.

#include "link/LCmd.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class DeviceSession;

class UnitActions {
public:
    explicit UnitActions(DeviceSession& session)
        : session(session)
    {
    }
    UnitActions(const UnitActions&) = delete;
    UnitActions& operator=(const UnitActions&) = delete;

    // The port the next connection attempt opens.
    QString PortText() const;
    void SetPortText(const QString& port);

    // The scan window's "Start Scan": off line a fresh connection (unit 1)
    // through ports; with a link open, a scan that replaces it.
    void Scan(const QStringList& ports);
    void CancelScan();

    // userIndex 0..15; name as typed.
    void StorePreset(int userIndex, const QString& name);
    // 0..3 F01..F04, 4..19 U01..U16.
    void RecallPreset(int presetNumber);
    // Whether user slot 0..15 of the unit holds a preset.
    bool SlotStored(int userIndex) const;

    // The lock setup's password; the link ends soon after.
    void SetLock(const QString& password);
    // The unlock prompt's OK and Cancel.
    void SubmitPassword(const QString& password);
    void CancelUnlock();

    // While the level window is shown.
    void StartLevelPoll();
    void StopLevelPoll();

    // The unit's id, for the service windows' commands.
    std::uint8_t UnitId() const;
    // A service window's setting goes straight to the link: it is no part
    // of the working set, its history or the off-line changes.
    void SendServiceCommand(const LCmd& command);

private:
    DeviceSession& session;
};

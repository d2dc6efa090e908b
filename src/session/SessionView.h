#pragma once

// Everything the device session shows or asks of the user. The main window
// implements it with widgets, tunsora-cli with text on stderr, the tests with
// a recorder. The session calls it on the main thread, often from inside the
// hand-off of a received frame: an implementation must not block there (no
// nested wait for the user) and must not close the link itself.

#include "unit/DeviceBlock.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"
#include "unit/UnitStatus.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class LUnitControl;

// Panel 2's text of a state.
QString ConnectionStateText(ConnectionState state);

// "Scaning Port " + port + " ......"
QString ScanningText(const QString& port);

class SessionView {
public:
    virtual ~SessionView() = default;

    // An information box with OK; detail is the system's reason, if any.
    virtual void ShowMessage(const QString& text, const QString& detail) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool Confirm(const QString& text) = 0;

    // Status bar panel 2 and its colour (red while on line).
    virtual void ShowLinkState(ConnectionState state) = 0;
    // The connect button stays down while a link is open.
    virtual void SetConnectLatched(bool down) = 0;
    virtual void SetWindowEnabled(bool on) = 0;
    // One line of the protocol log per received message.
    virtual void AddLogLine(const QString& name) = 0;

    // The scan window: status text ("Scaning Port ...", "No Device found."),
    // position 1..count of the port being tried (0 when none).
    virtual void ShowScanStatus(const QString& text, int position, int count) = 0;
    // found: a unit answered with its version; otherwise every port failed.
    virtual void ScanFinished(bool found) = 0;

    // The preset bar: number 0..19, name as typed or received.
    virtual void ShowPreset(int number, const QString& name) = 0;
    // Every page from the working set; stores and sends nothing.
    virtual void RefreshPages() = 0;
    // Row of user preset 0..15 in both preset lists.
    virtual void ShowUserPresetName(int userIndex, const PresetName& name) = 0;

    // The progress window of upload and download.
    virtual void ShowProgress(const QString& status, int maximum) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual void HideProgress() = 0;

    // A unit file for a download (the view asks for it and reports its own
    // file errors); nothing when cancelled or unreadable.
    virtual std::optional<UnitSlots> ReadUnitFile() = 0;
    // Saves the user slots of unit after an upload (the user may cancel).
    virtual void SaveUnitFile(const LUnitControl& unit) = 0;

    // The unlock prompt; SubmitPassword or CancelUnlock of the session answers it.
    virtual void ShowUnlockPrompt() = 0;
    // The password was wrong: the prompt asks again.
    virtual void UnlockRefused() = 0;
    virtual void CloseUnlockPrompt() = 0;

    virtual void ShowLevels(const LevelPositions& positions) = 0;
    virtual void ShowLimiterLamps(LimiterLamps lit) = 0;

    // Optional: the lock has been set and the link ended.
    virtual void LockSetupFinished() { }
    // Optional: every frame handed to the link has been answered.
    virtual void SessionIdle() { }
};

// A view that shows nothing and declines every question (no confirmation, no
// unit file): tests, fuzz targets and benchmarks derive from it and override
// only what they watch.
class NullSessionView : public SessionView {
public:
    void ShowMessage(const QString&, const QString&) override { }
    bool Confirm(const QString&) override { return false; }
    void ShowLinkState(ConnectionState) override { }
    void SetConnectLatched(bool) override { }
    void SetWindowEnabled(bool) override { }
    void AddLogLine(const QString&) override { }
    void ShowScanStatus(const QString&, int, int) override { }
    void ScanFinished(bool) override { }
    void ShowPreset(int, const QString&) override { }
    void RefreshPages() override { }
    void ShowUserPresetName(int, const PresetName&) override { }
    void ShowProgress(const QString&, int) override { }
    void SetProgressPosition(int) override { }
    void HideProgress() override { }
    std::optional<UnitSlots> ReadUnitFile() override { return std::nullopt; }
    void SaveUnitFile(const LUnitControl&) override { }
    void ShowUnlockPrompt() override { }
    void UnlockRefused() override { }
    void CloseUnlockPrompt() override { }
    void ShowLevels(const LevelPositions&) override { }
    void ShowLimiterLamps(LimiterLamps) override { }
};

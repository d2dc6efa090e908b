#pragma once

// What the device session asks of the main window. The window implements it
// with widgets; a session test can implement it with a recorder.

#include <QString>

#include <cstdint>

// Panel 2 of the status bar.
enum class LinkState { OffLine, OnLine, Wait };

// The panel texts, exactly as the status bar shows them.
QString LinkStateText(LinkState state);

class TfmMainView {
public:
    virtual ~TfmMainView() = default;

    // A modal information box with a fixed text; detail goes to the box's
    // expandable details (left out when empty). Does not wait for the user.
    virtual void ShowMessage(const QString& text, const QString& detail) = 0;
    // Panel 2 text and colour (red while on line); the limiter lamps go dark
    // and the limit-flag polling stops when off line.
    virtual void ShowLinkState(LinkState state) = 0;
    virtual LinkState CurrentLinkState() const = 0;
    // The connect button stays down while a link is open.
    virtual void SetConnectLatched(bool down) = 0;
    // 0..3 factory presets, 4..19 user presets; shown by the next refresh.
    virtual void SetCurrentPreset(int number) = 0;
    // Every page from the working set; stores and sends nothing.
    virtual void RefreshPages() = 0;
    // Bits 0..2 of a LIMIT FLAG message for Out1..Out3.
    virtual void ShowLimiterLamps(std::uint8_t flags) = 0;
    // The 300 ms limiter activity query.
    virtual void SetLimitFlagPolling(bool on) = 0;
    // One line of the protocol log per received message.
    virtual void AddLogLine(const QString& name) = 0;
    virtual void SetWindowEnabled(bool on) = 0;
};

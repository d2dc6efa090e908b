// Connection, scan, handshake and message dispatch of the device session.

#include "session/DeviceSession.h"

#include "catalog/Commands.h"
#include "session/LevelScale.h"
#include "unit/PresetNames.h"

#include <QByteArray>

#include <algorithm>

namespace {

// Bytes a handler reads past the end of a short payload count as 0.
std::uint8_t At(const ByteVector& payload, std::size_t index)
{
    return index < payload.size() ? payload[index] : 0;
}

// A text the unit sent, readable whatever bytes it holds.
QString Shown(const QByteArray& text)
{
    QString shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII, 0x20 to 0x7E, stays as it is. Any other byte becomes \x and two hex
        // digits, so a line feed (10) shows as \x0a.
        shown += byte >= 0x20 && byte < 0x7F ? QString(QChar(static_cast<char16_t>(byte)))
                                             : QString("\\x%1").arg(byte, 2, 16, QChar('0'));
    }
    return shown;
}

// Seven name bytes after the slot byte; 0 bytes and missing ones show as spaces.
PresetName ReportedName(const ByteVector& payload)
{
    PresetName name {};
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint8_t byte = At(payload, 1 + i);
        name[i] = byte == 0 ? ' ' : byte;
    }
    return name;
}

} // namespace

bool DownloadStoreMatches(const UnitSlots& store)
{
    for (std::size_t k = 0; k < store.size(); ++k) {
        const UserSlot& line = store[k];
        // Byte 0 of a line is the preset number and the block follows it, hence the 1 + before the
        // offset. The line at k = 2 must carry 4 + 2 = 6; a line that is not stored passes
        // whatever its byte 0 holds.
        if (line[1 + kBlockStatusOffset] == kBlockStored
            && line[0] != static_cast<std::uint8_t>(kFirstUserPreset + k))
            return false;
    }
    return true;
}

bool DownloadStoreHasPresets(const UnitSlots& store)
{
    return std::any_of(store.begin(), store.end(),
        [](const UserSlot& line) { return line[1 + kBlockStatusOffset] == kBlockStored; });
}

// Dispatch searches this table by message code. A code without a row is logged and starts nothing,
// but its frame still counts as an answer in OnLinkFrame.
const DeviceSession::Route DeviceSession::kRoutes[] = {
    { Msg::Ack, &DeviceSession::OnAck },
    { Msg::IdType, &DeviceSession::OnIdType },
    { Msg::Version, &DeviceSession::OnVersion },
    { Msg::LockParam, &DeviceSession::OnLockParam },
    { Msg::SaveFlag, &DeviceSession::OnSaveFlag },
    { Msg::PresetNumber, &DeviceSession::OnPresetNumber },
    { Msg::PresetName, &DeviceSession::OnPresetName },
    { Msg::PresetData, &DeviceSession::OnPresetData },
    { Msg::DownloadPreset, &DeviceSession::OnDownloadPreset },
    { Msg::RomData, &DeviceSession::OnRomData },
    { Msg::Password, &DeviceSession::OnPassword },
    { Msg::LevelShow, &DeviceSession::OnLevelShow },
    { Msg::LimitFlag, &DeviceSession::OnLimitFlag },
};

DeviceSession::DeviceSession(SessionView& view, SessionLinkFactory makeLink)
    : view(view)
    , makeLink(std::move(makeLink))
{
    BindUnitStore();
    // With an interval of 0 the reaper fires when control is back in the event loop, after the
    // link callback that led to DiscardLink has returned.
    reaper.setSingleShot(true);
    reaper.setInterval(0);
    QObject::connect(&reaper, &QTimer::timeout, [this] { retired.clear(); });
    InitTimer(tmComScan, kComScanMs, true, &DeviceSession::OnComScan);
    InitTimer(tmDisconnect, kDisconnectMs, true, &DeviceSession::OnDisconnect);
    InitTimer(tmLimitFlag, kLimitFlagMs, false, &DeviceSession::OnLimitFlagTick);
    InitTimer(tmUpload, kUploadSaveMs, true, &DeviceSession::OnUploadSave);
    InitTimer(tmUnlockDelay, kUnlockDelayMs, true, &DeviceSession::OnUnlockDelay);
    InitTimer(tmConnect, kScanStepMs, true, &DeviceSession::OnScanStep);
    InitTimer(tmCheck, kPasswordTickMs, true, &DeviceSession::OnPasswordCheck);
    InitTimer(tmCmd, kPasswordTickMs, true, &DeviceSession::OnPasswordAccepted);
    InitTimer(tmClose, kLockCloseMs, true, &DeviceSession::OnLockClose);
    InitTimer(tmLevel, kLevelPollMs, false, &DeviceSession::OnLevelTick);
}

DeviceSession::~DeviceSession()
{
    // Shutdown only moves the link to retired. Clearing the list here destroys it while the
    // session's other members still exist.
    Shutdown();
    retired.clear();
}

void DeviceSession::InitTimer(QTimer& timer, int ms, bool singleShot, void (DeviceSession::*tick)())
{
    timer.setInterval(ms);
    timer.setSingleShot(singleShot);
    // The connection has no context object to end it. The timers are members of the session, so
    // none can fire after the captured this is gone.
    QObject::connect(&timer, &QTimer::timeout, [this, tick] { (this->*tick)(); });
}

void DeviceSession::SetUploadSaveDelay(int ms)
{
    tmUpload.setInterval(ms);
}

// Switching off stops a running poll at once. Switching on only permits it: the timer starts at
// the next StartLimitFlagPoll, for example after the last preset piece.
void DeviceSession::SetLimitFlagPollEnabled(bool on)
{
    limitFlagPollEnabled = on;
    if (!on)
        tmLimitFlag.stop();
}

void DeviceSession::StartLimitFlagPoll()
{
    if (limitFlagPollEnabled)
        tmLimitFlag.start();
}

void DeviceSession::SetIdlePollEnabled(bool on)
{
    idlePollEnabled = on;
    // Applies the new setting to the open link while keeping the suspension last asked for.
    SetPollSuspended(pollSuspended);
}

// Each frame is entered in pending with the same append flag that the link gets, so that pending
// follows the link's own queue. A frame sent past this method would not be counted. Without a link
// the command is dropped.
void DeviceSession::SendCommand(const LCmd& command, bool append)
{
    if (!link)
        return;
    link->Send(EncodeFrame(command, true), append);
    // The goodbye to every unit is never answered.
    if (!(command.code == Cmd::EndLink && command.unitId == kAllUnits))
        pending.Sent(append, command.code);
}

void DeviceSession::Send(std::uint8_t code, bool append)
{
    SendCommand(CM_MCS_CMD(unitId, code), append);
}

void DeviceSession::SendByte(std::uint8_t code, std::uint8_t value, bool append)
{
    SendCommand(CM_MCS_CMD(unitId, code, value), append);
}

void DeviceSession::SetTimeout(std::uint32_t ms)
{
    if (link)
        link->SetTimeout(ms);
}

// The request is remembered apart from idlePollEnabled, so the link polls only when neither of the
// two forbids it.
void DeviceSession::SetPollSuspended(bool suspended)
{
    pollSuspended = suspended;
    if (link)
        link->SetPollSuspended(suspended || !idlePollEnabled);
}

void DeviceSession::SendNextNow()
{
    if (!link)
        return;
    // Used inside a handler, when the next request must not wait until Dispatch returns. The frame
    // being handled is counted as answered here, and answerRetired keeps OnLinkFrame from counting
    // it a second time.
    link->SendNext();
    if (!answerRetired) {
        pending.Answered();
        answerRetired = true;
    }
}

// Drops the link and the bookkeeping of its frames but leaves state as it is; GoOffline and
// Shutdown set that themselves. A second call finds no link and does nothing.
void DeviceSession::DiscardLink()
{
    if (!link)
        return;
    link->Close();
    // The move leaves link null, so from here on every send is dropped and HasLink() is false,
    // although the object lives until the reaper fires.
    retired.push_back(std::move(link));
    reaper.start();
    pending.Clear();
    idScan = false;
    attemptOpen = false;
}

void DeviceSession::BindUnitStore()
{
    // The lambda looks at storeSink on each command, so a sink set or changed later takes effect
    // without binding again.
    unit.SetCommandSink([this](const LCmd& command, bool append) {
        if (storeSink)
            storeSink(command, append);
        else
            SendCommand(command, append);
    });
}

void DeviceSession::ResetUnitStore()
{
    // The new store replaces the whole object, sink and unit id included, so both are set again.
    unit = LUnitControl();
    BindUnitStore();
    unit.SetUnitId(unitId);
}

// Connecting.

void DeviceSession::ConnectClick(const QStringList& ports)
{
    if (state != ConnectionState::OffLine) {
        GoOffline();
        return;
    }
    // The button looks for unit 1 alone. With unitCount at 1, OnIdType asks no further unit and
    // goes straight on to the version.
    unitId = 1;
    unit.SetUnitId(unitId);
    unitCount = 1;
    StartScan(ports);
}

void DeviceSession::StartScan(const QStringList& ports)
{
    // A scan replaces whatever connection there was.
    if (state != ConnectionState::OffLine)
        GoOffline();
    // A step left over from an earlier scan would otherwise fire into this one and skip a port.
    tmConnect.stop();
    scanPorts = ports;
    scanFound = false;
    lastStall.reset();
    if (scanPorts.isEmpty()) {
        scanning = false;
        view.ShowScanStatus(QString::fromLatin1(SessionText::NoComPortFound), 0, 0);
        view.ScanFinished(false);
        return;
    }
    scanning = true;
    scanPosition = 1;
    TryScanPort();
}

void DeviceSession::CancelScan()
{
    if (!scanning)
        return;
    // Both flags are cleared before the link is closed, so that a result arriving during the
    // clean-up is ignored by ScanResult. The state can already be on line here: the version answer
    // sets it, while the scan ends only at the next tmConnect step.
    scanning = false;
    scanWaiting = false;
    tmConnect.stop();
    tmComScan.stop();
    if (state != ConnectionState::OffLine)
        GoOffline();
    else
        DiscardLink();
    view.SetConnectLatched(false);
    view.ScanFinished(false);
}

void DeviceSession::TryScanPort()
{
    const QString port = scanPorts.at(scanPosition - 1);
    view.ShowScanStatus(ScanningText(port), scanPosition, static_cast<int>(scanPorts.size()));
    portText = port;
    // Must be set before OpenLink: a port that fails to open at once reports its result from
    // inside that call, and ScanResult would ignore it.
    scanWaiting = true;
    OpenLink();
}

// Takes the first result for each port and ignores later ones, as well as results of a connection
// made outside a scan. The next step runs from tmConnect, 100 ms later, so ports are not opened
// recursively from a link's callback.
void DeviceSession::ScanResult(bool found)
{
    if (!scanning || !scanWaiting)
        return;
    scanWaiting = false;
    scanFound = found;
    tmConnect.start();
}

void DeviceSession::OnScanStep()
{
    const int count = static_cast<int>(scanPorts.size());
    if (scanFound) {
        scanning = false;
        view.ScanFinished(true);
    } else if (scanPosition >= count) {
        // scanPosition counts from 1. With three ports, the failure at position 3 ends the scan;
        // at position 2 it moves on to the third.
        scanning = false;
        view.ShowScanStatus(QString::fromLatin1(SessionText::NoDeviceFound), scanPosition, count);
        view.SetConnectLatched(false);
        view.ScanFinished(false);
    } else {
        ++scanPosition;
        TryScanPort();
    }
}

void DeviceSession::OpenLink()
{
    DiscardLink();
    linkFailure.clear();
    // The new link stays local until Open succeeds. On failure it is destroyed here and link
    // remains null.
    std::unique_ptr<SessionLink> fresh = makeLink ? makeLink(*this) : nullptr;
    QString reason;
    if (!fresh || !fresh->Open(portText, &reason)) {
        PortNotOpened(reason);
        return;
    }
    link = std::move(fresh);
    pending.Clear();
    // Nothing of an earlier connection may complete in this one.
    afterAck = AckNone;
    uploadCounter = kTransferDone;
    downloadCounter = kTransferDone;
    versionText.clear();
    firstMismatch.reset();
    locked = false;
    view.SetConnectLatched(true);
    unitsFound = 0;
    // During the scan a request gets 100 ms and no re-send, so that a silent port is given up
    // quickly. OnIdType puts the normal limits in place once a unit has answered.
    link->SetTimeout(kScanTimeoutMs);
    link->SetResendLimit(kScanResendLimit);
    SetPollSuspended(false);
    // Set before the first request goes out, so that any failure of it is taken as a failed
    // attempt by OnLinkError.
    idScan = true;
    attemptOpen = true;
    Send(Cmd::Identify);
}

void DeviceSession::PortNotOpened(const QString& reason)
{
    view.ShowMessage(QString::fromLatin1(SessionText::ComPortError), reason);
    // A port that cannot be opened is one more port without a unit.
    ScanResult(false);
}

// Depends on the link, not on state, so it also ends a connection whose version did not match and
// which never came on line.
void DeviceSession::GoOffline()
{
    if (!link)
        return;
    // The goodbye has to leave before DiscardLink closes the port. It bypasses SendCommand, and so
    // pending, because no answer follows.
    link->SendLast(EncodeFrame(CM_MCS_CMD(kAllUnits, Cmd::EndLink), true));
    DiscardLink();
    state = ConnectionState::OffLine;
    view.ShowLinkState(state);
    ReportUnfinishedDownload();
    view.SetWindowEnabled(true);
    tmLimitFlag.stop();
    view.ShowLimiterLamps(0);
    view.SetConnectLatched(false);
    // A prompt or progress window left open would wait for a link that is gone.
    StopUnlock();
    CloseUnlock();
    if (progressShown) {
        progressShown = false;
        view.HideProgress();
    }
}

void DeviceSession::Shutdown()
{
    // The timers are stopped even without a link, since a late tick could still call the view of a
    // closing window.
    for (QTimer* timer : { &tmComScan, &tmDisconnect, &tmLimitFlag, &tmUpload, &tmUnlockDelay,
             &tmConnect, &tmCheck, &tmCmd, &tmClose, &tmLevel })
        timer->stop();
    if (!link)
        return;
    link->SendLast(EncodeFrame(CM_MCS_CMD(kAllUnits, Cmd::EndLink), true));
    DiscardLink();
    state = ConnectionState::OffLine;
    scanning = false;
}

// Received frames.

void DeviceSession::OnLinkFrame(const LCmd& frame, const ByteVector&, std::uint32_t)
{
    // One received frame retires at most one pending entry, either through SendNextNow during
    // Dispatch or right after it.
    answerRetired = false;
    Dispatch(frame);
    if (!answerRetired)
        pending.Answered();
    // Handlers queue their follow-up before the answered frame is retired. Within a chain, one
    // frame in flight plus one follow-up less one answered leaves 1, so the view hears of idleness
    // only when nothing more was asked.
    if (pending.Empty())
        view.SessionIdle();
}

void DeviceSession::Dispatch(const LCmd& frame)
{
    // From no unit, or not a frame at all: this attempt is over.
    if (frame.unitId == 0) {
        // The attempt is ended from a timer 1 ms later instead of inside the link's own callback.
        tmComScan.start();
        return;
    }
    view.AddLogLine(QString::fromLatin1(MessageLogName(frame.code)));
    for (const Route& route : kRoutes) {
        if (route.code == frame.code) {
            (this->*route.handle)(frame);
            return;
        }
    }
}

void DeviceSession::OnLinkError(LinkError code, std::uint8_t)
{
    // A port that finished opening in the background did not open after all.
    if (code == LinkError::OpenFailed) {
        if (!link || !attemptOpen)
            return;
        // Fetched first, because DiscardLink leaves no link to ask.
        const QString reason = link->FailureReason();
        DiscardLink();
        PortNotOpened(reason);
        return;
    }
    // The failure reason and the unanswered request are recorded before anything is closed:
    // DiscardLink empties both link and pending.
    if (code == LinkError::PortFailed && link)
        linkFailure = link->FailureReason();
    // The unit was there (it answered its identify) and has stopped answering.
    if (code == LinkError::Timeout && link && unitsFound > 0 && pending.InFlightCode() != 0)
        lastStall = Stall { portText, pending.InFlightCode() };
    // Until the unit has told its version this is only a try on one port:
    // any failure ends it, so that the scan moves on instead of waiting.
    if (attemptOpen) {
        // This leaves link null, so the check for an established connection below does not apply
        // to a failed attempt.
        DiscardLink();
        ScanResult(false);
    }
    if (link && (state == ConnectionState::OnLine || state == ConnectionState::Wait))
        GoOffline();
}

void DeviceSession::OnComScan()
{
    // On line there is no scan to tell: the connection ends as a whole, or
    // the status bar would claim a link that is gone.
    if (state != ConnectionState::OffLine) {
        GoOffline();
        return;
    }
    DiscardLink();
    ScanResult(false);
}

// Fires 300 ms after Mismatch has queued its goodbye, which gives that frame time to leave. The
// link may have ended in the meantime.
void DeviceSession::OnDisconnect()
{
    if (link)
        GoOffline();
}

// Handshake.

void DeviceSession::OnIdType(const LCmd& frame)
{
    const std::uint8_t u = frame.unitId;
    if (u == 0) {
        view.SetWindowEnabled(true);
        return;
    }
    // The first unit to answer keeps the store as it stands; a further one in the same attempt
    // starts with a fresh store. This comes before the id is recorded, or the reset would wipe it.
    if (unitsFound != 0)
        ResetUnitStore();
    SetTimeout(kScanTimeoutMs);
    if (link)
        link->SetPollUnit(u);
    unitId = u;
    unit.SetUnitId(u);
    unit.RecordUnitId(static_cast<std::size_t>(unitsFound), u);
    ++unitsFound;
    // Units are identified in turn. With unitCount 1 the answer of unit 1 falls through to the
    // version query; with 2 it would first ask unit 2.
    if (u < unitCount) {
        SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(u + 1), Cmd::Identify), true);
        return;
    }
    idScan = false;
    Send(Cmd::VersionQuery);
    // Sends the version query at once and retires the identify it follows.
    SendNextNow();
    SetPollSuspended(false);
    if (link) {
        link->SetResendLimit(resendLimit);
        link->SetFirstResendWait(firstResendWait);
    }
    SetTimeout(kAnswerTimeoutMs);
}

void DeviceSession::OnVersion(const LCmd& frame)
{
    // The text ends at a terminating 0, if the unit sends one.
    const auto end = std::find(frame.payload.begin(), frame.payload.end(), 0);
    const QByteArray text(reinterpret_cast<const char*>(frame.payload.data()),
        static_cast<qsizetype>(end - frame.payload.begin()));
    // The type is checked first, as a prefix, and then the whole text. The right type with another
    // ending is therefore reported as an unmatched version, not as a wrong type.
    const char* mismatch = !text.startsWith(kUnitType) ? SessionText::TypeUnmatched
        : text != kUnitVersion                         ? SessionText::VersionUnmatched
                                                       : nullptr;
    // A well-formed answer may still have been damaged on the line: only what
    // the unit says twice is its type and version.
    if (mismatch != nullptr && !firstMismatch) {
        // attemptOpen stays true while the question is repeated, so silence now still lets the
        // scan move on. If the second answer matches, the first is disregarded and the connection
        // goes ahead.
        firstMismatch = text;
        Send(Cmd::VersionQuery);
        return;
    }
    // A unit with the wrong type or version also counts as found: the scan stops at its port
    // instead of trying the rest.
    attemptOpen = false;
    ScanResult(true);
    versionText = QString::fromLatin1(text);
    if (mismatch != nullptr) {
        // The detail stays empty when both answers were the same. When they differ, both are
        // shown, since that points to the line rather than to the unit.
        Mismatch(mismatch,
            *firstMismatch == text ? QString()
                                   : QString("the unit answered \"%1\", then \"%2\"")
                                         .arg(Shown(*firstMismatch), Shown(text)));
        return;
    }
    state = ConnectionState::OnLine;
    // A unit that fell silent on another port of the scan is not this one.
    lastStall.reset();
    connectReading = false;
    connectReadDone = false;
    view.ShowLinkState(state);
    Send(Cmd::LockParamQuery);
}

void DeviceSession::Mismatch(const char* text, const QString& detail)
{
    SendCommand(CM_MCS_CMD(kAllUnits, Cmd::EndLink), true);
    SetPollSuspended(true);
    view.ShowMessage(QString::fromLatin1(text), detail);
    tmDisconnect.start();
}

void DeviceSession::OnLockParam(const LCmd& frame)
{
    locked = At(frame.payload, 5) != 0;
    if (locked) {
        // The reading does not start for a locked unit. The mark stays in afterAck for the 100 ms
        // of the delay and OnAck leaves it alone.
        afterAck = AckUnlockPrompt;
        tmUnlockDelay.start();
        return;
    }
    ReadAfterUnlock();
}

void DeviceSession::ReadAfterUnlock()
{
    reading = connectNeeds;
    connectReading = true;
    ReadConnectNeed(NeedStoredFlags, false);
}

void DeviceSession::ReadNow(unsigned needs)
{
    if (!IsConnected())
        return;
    // Bits outside the known needs are dropped. With none left, ReadConnectNeed sends nothing and
    // marks the reading as done at once.
    reading = needs & NeedEverything;
    connectReading = true;
    connectReadDone = false;
    SetTimeout(kAnswerTimeoutMs);
    ReadConnectNeed(NeedStoredFlags);
}

void DeviceSession::ReadConnectNeed(unsigned from, bool append)
{
    // from is a single bit, and from - 1 masks the reads before it. With flags and working set
    // wanted (binary 1001) and from = NeedPresetNumber (2), 1001 & ~0001 leaves 1000, so the chain
    // jumps straight to the working set. Each answer's handler calls again with the next bit,
    // which keeps one read under way at a time.
    const unsigned due = reading & ~(from - 1);
    if ((due & NeedStoredFlags) != 0) {
        Send(Cmd::StoredFlagsQuery, append);
    } else if ((due & NeedPresetNumber) != 0) {
        Send(Cmd::PresetNumberQuery, append);
    } else if ((due & NeedNames) != 0) {
        SendByte(Cmd::ReadName, 0, append);
    } else if ((due & NeedWorkingSet) != 0) {
        SendByte(Cmd::ReadWorkingBlock, 0, append);
    } else {
        connectReading = false;
        connectReadDone = true;
    }
}

void DeviceSession::OnSaveFlag(const LCmd& frame)
{
    unit.SetStoredFlags(frame.payload);
    SetDefaultNames();
    // Outside a connect (after a download, a reset, a lock) the whole chain follows.
    if (connectReading)
        ReadConnectNeed(NeedPresetNumber);
    else
        Send(Cmd::PresetNumberQuery);
}

void DeviceSession::SetDefaultNames()
{
    // The list shows these names until the ReadName answers replace them slot by slot; if names
    // are not among the needs, they stay.
    unit.ResetUserNames();
    for (int i = 0; i < kUserPresetCount; ++i)
        view.ShowUserPresetName(i, unit.UserName(i));
}

void DeviceSession::OnPresetNumber(const LCmd& frame)
{
    // Has to be known before the names arrive, since OnPresetName compares each slot with it to
    // find the running preset's name.
    currentPreset = At(frame.payload, 0);
    if (connectReading)
        ReadConnectNeed(NeedNames);
    else
        SendByte(Cmd::ReadName, 0);
}

void DeviceSession::OnPresetName(const LCmd& frame)
{
    const int slot = At(frame.payload, 0);
    if (slot >= kPresetCount)
        return;
    // Slots 16..19 carry no user name, but the reading still goes on.
    if (slot < kUserPresetCount) {
        const PresetName name = ReportedName(frame.payload);
        unit.SetUserName(slot, name);
        view.ShowUserPresetName(slot, name);
        // Slots count from 0 and preset numbers of user presets from 4: with preset 6 running, the
        // name of slot 2 is also the working set's name.
        if (currentPreset == slot + kFirstUserPreset)
            unit.SetPresetName(name);
    }
    // Each name answer asks for the next slot. After slot 15 the chain goes on to the working set,
    // or to whatever a connect still needs.
    if (slot + 1 < kUserPresetCount)
        SendByte(Cmd::ReadName, static_cast<std::uint8_t>(slot + 1));
    else if (connectReading)
        ReadConnectNeed(NeedWorkingSet);
    else
        SendByte(Cmd::ReadWorkingBlock, 0);
}

void DeviceSession::OnPresetData(const LCmd& frame)
{
    const int block = At(frame.payload, 0);
    unit.ReceivePresetData(frame.payload);
    // Pieces are asked for one by one, each answer requesting block + 1, until the last is in.
    // Only then are the pages refreshed, so they do not show a half-read preset.
    if (block >= kLastPiece) {
        view.ShowPreset(currentPreset, PresetNameBytes(unit.Name()));
        // The running preset is the last thing a connect reads.
        connectReading = false;
        connectReadDone = true;
        view.RefreshPages();
        // OnLimitFlag judges the lamps by the compressor ratios in the store, so the poll begins
        // only after the preset has been read.
        StartLimitFlagPoll();
        return;
    }
    SendCommand(
        CM_MCS_CMD(frame.unitId, Cmd::ReadWorkingBlock, static_cast<std::uint8_t>(block + 1)),
        true);
}

void DeviceSession::OnAck(const LCmd&)
{
    const std::uint32_t due = afterAck;
    // A poll's ACK during the unlock delay must not cancel the prompt.
    if (due == AckUnlockPrompt)
        return;
    // Cleared before the switch, so that a follow-up can set the next step without having it wiped
    // on return.
    afterAck = AckNone;
    switch (due) {
    case AckRecall:
        // With read-back switched off, the recall ends with its ACK and the caller reads what it
        // needs.
        if (!readAfterStep)
            break;
        SetTimeout(kAnswerTimeoutMs);
        SendByte(Cmd::ReadWorkingBlock, 0);
        break;
    case AckStore:
        SetTimeout(kAnswerTimeoutMs);
        SendByte(Cmd::Store, static_cast<std::uint8_t>(currentPreset));
        break;
    case AckFactoryDefault: OnAckFactoryDefault(); break;
    case AckUpload: OnAckUpload(); break;
    case AckDownload: OnAckDownload(); break;
    case AckLock:
        SetTimeout(kAnswerTimeoutMs);
        Send(Cmd::StoredFlagsQuery);
        break;
    default: break;
    }
}

void DeviceSession::OnPassword(const LCmd& frame)
{
    // Only records the verdict; nothing is sent from here. Answers with another first byte leave
    // the earlier verdict in place.
    if (At(frame.payload, 0) == 0)
        unlockVerdict = At(frame.payload, 1);
}

void DeviceSession::OnLevelShow(const LCmd& frame)
{
    view.ShowLevels(LevelPositionsFromPayload(frame.payload));
}

void DeviceSession::OnLimitFlag(const LCmd& frame)
{
    static constexpr ChannelIndex kLimited[] = { Channel::Out1, Channel::Out2, Channel::Out3 };
    // Bit 0 stands for Out1, bit 1 for Out2 and bit 2 for Out3. A value of 5 (binary 101) lights
    // the first and third lamps, provided that their ratios are not 0.
    const std::uint8_t bits = At(frame.payload, 0);
    LimiterLamps lit = 0;
    for (int i = 0; i < 3; ++i) {
        // A lamp means nothing while its ratio stands at 1:1.0.
        if ((bits & (1u << i)) != 0 && unit.GetCompressor(kLimited[i]).ratio != 0)
            lit = static_cast<LimiterLamps>(lit | (1u << i));
    }
    view.ShowLimiterLamps(lit);
}

// Timers of the connection.

void DeviceSession::OnLimitFlagTick()
{
    // One question at a time: on a slow or noisy line the ticks would pile up
    // in the queue ahead of the user's own changes.
    if (!pending.Holds(Cmd::LimitFlagQuery))
        Send(Cmd::LimitFlagQuery);
}

void DeviceSession::OnUnlockDelay()
{
    // A new attempt started within the delay has reset afterAck to AckNone, and the prompt of the
    // old connection must not open in it.
    if (afterAck != AckUnlockPrompt)
        return;
    afterAck = AckNone;
    unlockPromptOpen = true;
    view.ShowUnlockPrompt();
}

#include "workflow/UnitWork.h"

#include <utility>

UnitWork::UnitWork(WorkView& view, SessionLinkFactory makeLink)
    : view(view)
    , session(
          std::make_unique<DeviceSession>(static_cast<SessionView&>(*this), std::move(makeLink)))
    , retry([this] { TryReconnect(); })
{
    unit = &session->Unit();
    // The one sink: whatever store the session renews, its commands come here.
    session->SetStoreSink(
        [this](const LCmd& command, bool append) { SendCommand(command, append); });
}

UnitWork::~UnitWork()
{
    Shutdown();
}

void UnitWork::Shutdown()
{
    if (shutDown)
        return;
    shutDown = true;
    retry.Stop();
    session->Shutdown();
    // Nothing may reach the view any more: the session's store sends
    // straight to its link, another store nowhere.
    if (!UsesSessionUnit())
        unit->SetCommandSink({});
    session->SetStoreSink({});
}

void UnitWork::BindStore(LUnitControl& store)
{
    store.SetCommandSink(
        [this](const LCmd& command, bool append) { SendCommand(command, append); });
}

void UnitWork::UseUnit(LUnitControl* store)
{
    if (!UsesSessionUnit())
        unit->SetCommandSink({});
    unit = store != nullptr ? store : &session->Unit();
    // The session's store reaches this work through its store sink.
    if (!UsesSessionUnit())
        BindStore(*unit);
}

void UnitWork::SendCommand(const LCmd& command, bool append)
{
    if (shutDown)
        return;
    // Every user change of the working set passes here, also without a link.
    if (!session->HasLink())
        changedOffLine = true;
    view.EditSent();
    if (commandSink)
        commandSink(command, append);
    else
        session->SendCommand(command, append);
}

bool UnitWork::PrepareConnect()
{
    imageForUnit.reset();
    if (!changedOffLine)
        return true;
    switch (view.AskConnectChoice()) {
    case ConnectChoice::Cancel: return false;
    case ConnectChoice::TakeUnit: return true;
    case ConnectChoice::SendEditor: break;
    }
    // The handshake replaces the working set, so it is kept now.
    imageForUnit = unit->ToPresetImage();
    return true;
}

void UnitWork::ConnectPort(const QString& port)
{
    if (linkState != ConnectionState::OffLine)
        return;
    view.ShowConnecting();
    session->ConnectClick({ port });
}

void UnitWork::Disconnect()
{
    userEndsLink = true;
    session->GoOffline();
    userEndsLink = false;
}

void UnitWork::UnlockCancelled()
{
    StopReconnect();
    unlockCancelled = true;
}

std::optional<PresetImage> UnitWork::TakeSetForUnit()
{
    if (!imageForUnit || !session->IsConnected())
        return std::nullopt;
    return std::exchange(imageForUnit, std::nullopt);
}

void UnitWork::StartReconnect(const QString& port)
{
    reconnectAttempt = 0;
    reconnectChoice.reset();
    retry.Start(port);
}

void UnitWork::StopReconnect()
{
    const bool wasPending = ReconnectPending() || !retry.Port().isEmpty();
    retry.Stop();
    reconnectChoice.reset();
    reconnecting = false;
    if (wasPending)
        view.ShowReconnect(true);
}

void UnitWork::TryReconnect()
{
    // An attempt still under way, or the port not back yet (a by-id name
    // comes back as the same link to whatever node the adapter gets).
    if (linkState != ConnectionState::OffLine || session->IsScanning() || !retry.PortIsBack())
        return;
    // Edits made off line are neither thrown away nor sent behind the
    // user's back: once the port is back, the user says whose settings win.
    if (changedOffLine && !reconnectChoice) {
        retry.Hold(); // no second question behind this one
        const ConnectChoice choice = view.AskConnectChoice();
        if (choice == ConnectChoice::Cancel) {
            StopReconnect();
            return;
        }
        if (retry.Port().isEmpty() || linkState != ConnectionState::OffLine)
            return; // the user connected or gave up meanwhile
        reconnectChoice = choice;
        retry.Resume();
    }
    ++reconnectAttempt;
    view.ShowReconnect(false);
    imageForUnit.reset();
    // Each attempt reads the unit first; the editor's set then replaces it.
    if (reconnectChoice == ConnectChoice::SendEditor)
        imageForUnit = unit->ToPresetImage();
    // Until this attempt ends: its port errors go to the bar, not to a box.
    reconnecting = true;
    ConnectPort(retry.Port());
}

// --- the session's view -------------------------------------------------------

void UnitWork::ShowLinkState(ConnectionState state)
{
    const bool wasOnLine = linkState == ConnectionState::OnLine;
    const bool endedByUser = userEndsLink || std::exchange(unlockCancelled, false);
    linkState = state;
    if (state == ConnectionState::OnLine) {
        changedOffLine = false;
        StopReconnect();
    }
    if (state == ConnectionState::OffLine) {
        EndBackupWork();
        imageForUnit.reset();
        // A scan that finds nothing keeps the loss on show.
        linkLost = wasOnLine && !endedByUser;
        linkEndShown = wasOnLine || endedByUser;
        if (linkLost) {
            lostPort = session->PortText();
            StartReconnect(lostPort);
        } else if (linkEndShown) {
            StopReconnect();
        }
    }
    view.ShowLinkState(state);
    if (state == ConnectionState::OnLine) {
        if (const std::optional<StepRecord> earlier
            = downloadRecord.Unfinished(session->PortText()))
            view.ShowUnfinishedStep(*earlier);
    }
}

void UnitWork::ScanFinished(bool found)
{
    reconnecting = false;
    view.ScanFinished(found);
}

void UnitWork::ShowMessage(const QString& text, const QString& detail)
{
    view.ShowMessage(text, detail);
}

bool UnitWork::Confirm(const QString& text)
{
    return view.Confirm(text);
}

void UnitWork::SetConnectLatched(bool down)
{
    view.SetConnectLatched(down);
}

void UnitWork::SetWindowEnabled(bool on)
{
    view.SetWindowEnabled(on);
}

void UnitWork::AddLogLine(const QString& name)
{
    view.AddLogLine(name);
}

void UnitWork::ShowScanStatus(const QString& text, int position, int count)
{
    view.ShowScanStatus(text, position, count);
}

void UnitWork::ShowPreset(int number, const QString& name)
{
    view.ShowPreset(number, name);
}

void UnitWork::RefreshPages()
{
    if (downloadRunning && session->DownloadCounter() == DeviceSession::kTransferDone)
        downloadReread = true;
    if (applyReadBack.Expecting() && !imageForUnit)
        CheckApplyReadBack();
    view.RefreshPages();
}

void UnitWork::ShowUserPresetName(int userIndex, const PresetName& name)
{
    view.ShowUserPresetName(userIndex, name);
}

void UnitWork::ShowProgress(const QString& status, int maximum)
{
    WatchDownload(status);
    view.ShowProgress(status, maximum);
}

void UnitWork::SetProgressPosition(int position)
{
    RecordDownloadStep();
    view.SetProgressPosition(position);
}

void UnitWork::HideProgress()
{
    view.HideProgress();
}

std::optional<UnitSlots> UnitWork::ReadUnitFile()
{
    // A backup being restored goes instead of a file the user chooses.
    std::optional<UnitSlots> file = std::exchange(restoreSlots, std::nullopt);
    if (!file)
        file = view.ReadUnitFile();
    if (!file || !PrepareDownload(*file))
        return std::nullopt;
    return file;
}

void UnitWork::SaveUnitFile(const LUnitControl& store)
{
    if (!TakeUpload(store))
        view.SaveUnitFile(store);
}

void UnitWork::ShowUnlockPrompt()
{
    view.ShowUnlockPrompt();
}

void UnitWork::UnlockRefused()
{
    view.UnlockRefused();
}

void UnitWork::CloseUnlockPrompt()
{
    view.CloseUnlockPrompt();
}

void UnitWork::ShowLevels(const LevelPositions& positions)
{
    view.ShowLevels(positions);
}

void UnitWork::ShowLimiterLamps(LimiterLamps lit)
{
    view.ShowLimiterLamps(lit);
}

void UnitWork::LockSetupFinished()
{
    // Setting the lock ends the link on purpose.
    StopReconnect();
    view.LockSetupFinished();
}

void UnitWork::SessionIdle()
{
    DownloadIdle();
    view.SessionIdle();
}

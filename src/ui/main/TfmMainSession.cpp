// The window as the session's view, and the buttons and items that start
// the session's work or open a dialog.

#include "editor/Captions.h"
#include "editor/StringTable.h"
#include "link/PortList.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/DialogSet.h"
#include "ui/dialogs/ShownTexts.h"
#include "ui/dialogs/TfmCom.h"
#include "ui/dialogs/TfmDoctor.h"
#include "ui/dialogs/TfmNetwork.h"
#include "ui/dialogs/TfmStoreName.h"
#include "ui/main/LedLamp.h"
#include "ui/main/TfmMain.h"
#include "ui/main/UpDown.h"
#include "unit/PresetNames.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace {

QString NoPortHint()
{
    return TfmMain::tr("Start tunsora-editor --demo to try every feature with a simulated unit.");
}

QString PortAccessHint()
{
    return TfmMain::tr("Serial ports belong to the group dialout. Add yourself with\n"
                       "    sudo usermod -aG dialout $USER\n"
                       "then log out and in again.");
}

} // namespace

void TfmMain::ConnectMenuActions()
{
    struct DialogRow {
        const char* name;
        void (DialogSet::*open)();
    };
    static const DialogRow opened[] = {
        { "COMSetup", &DialogSet::OpenComSetup },
        { "LockSetup", &DialogSet::OpenLockSetup },
        { "LevelDisplay", &DialogSet::OpenLevel },
        { "About1", &DialogSet::OpenAbout },
        { "Reverb1", &DialogSet::OpenReverb },
        { "Phaser1", &DialogSet::OpenPhaser },
    };
    for (const DialogRow& row : opened) {
        connect(
            Find<QAction>(QLatin1String(row.name)), &QAction::triggered, dialogs.get(), row.open);
    }
    connect(Find<QPushButton>(QStringLiteral("bStore")), &QPushButton::clicked, dialogs.get(),
        &DialogSet::OpenStore);
    connect(Find<QPushButton>(QStringLiteral("bRecall")), &QPushButton::clicked, this,
        &TfmMain::RecallClick);

    struct SessionRow {
        const char* name;
        void (TfmMain::*click)();
    };
    static const SessionRow started[] = {
        { "Upload", &TfmMain::UploadClick },
        { "Download", &TfmMain::DownloadClick },
        { "FactoryDefault", &TfmMain::FactoryDefaultClick },
        { "Backups", &TfmMain::BackupsClick },
        { "ExportText", &TfmMain::ExportTextClick },
        { "ImportText", &TfmMain::ImportTextClick },
    };
    for (const SessionRow& row : started)
        connect(Find<QAction>(QLatin1String(row.name)), &QAction::triggered, this, row.click);
    dialogs->StoreName()->SetStoreHandler([this](int index, const QString& name) {
        unitWork->BackupThen(GuardedStep::Store(index),
            [this, index, name](bool) { Session().StorePreset(index, name); });
    });
}

void TfmMain::UploadClick()
{
    Session().UploadClick();
}

void TfmMain::DownloadClick()
{
    // Off line the session only says so; there is nothing to set aside.
    if (Session().IsConnected() && !MaySetAsideWork())
        return;
    unitWork->BackupThen(
        GuardedStep::Download(), [this](bool asked) { Session().DownloadClick(asked); },
        QLatin1String(SessionText::ConfirmDownload));
}

void TfmMain::FactoryDefaultClick()
{
    unitWork->BackupThen(
        GuardedStep::FactoryDefault(), [this](bool asked) { Session().FactoryDefaultClick(asked); },
        QLatin1String(SessionText::ConfirmFactoryDefault));
}

QStringList TfmMain::PortsToScan() const
{
    return dialogs->Ports();
}

void TfmMain::OfferPorts(const QStringList& ports)
{
    offeredPorts = ports;
    // Offered ports go first: the demo unit is found at once, before any
    // adapter that may not even be ours to open.
    dialogs->SetPortSource([this] {
        QStringList all = offeredPorts;
        QStringList system = ListPorts(dialogs->NamedPorts());
        // The port of the last unit goes before the other ports of the system;
        // a room's only once it came on line, so a failed one goes nowhere.
        if (system.removeOne(lastPort) || !dialogs->Com()->RoomName(lastPort).isEmpty())
            system.prepend(lastPort);
        for (const QString& port : system) {
            if (!all.contains(port))
                all.append(port);
        }
        return all;
    });
}

bool TfmMain::CheckPortsAtStart()
{
    if (!PortsToScan().isEmpty())
        return true;
    ShowMessageBox(QLatin1String(TfmCom::kNoPortText), NoPortHint(), QString());
    SetConnectEnabled(false);
    // An adapter plugged in later, or a port named in COM Setup, will do.
    tmPortWatch->start();
    return false;
}

void TfmMain::SetConnectEnabled(bool on)
{
    bnConnect->setEnabled(on);
    actConnect->setEnabled(on);
}

void TfmMain::EnableConnectOnceAPortIsKnown()
{
    if (PortsToScan().isEmpty())
        return;
    tmPortWatch->stop();
    SetConnectEnabled(true);
}

void TfmMain::SetServiceMode(bool on)
{
    for (const char* name : { "Reverb1", "Phaser1" })
        Find<QAction>(QLatin1String(name))->setVisible(on);
    dialogs->SetServiceMode(on);
}

void TfmMain::bnConnectClick()
{
    // Whatever the user asks for replaces the trying again.
    unitWork->StopReconnect();
    // The button shows the link, not the click.
    bnConnect->setChecked(connectLatched);
    if (shownState == ConnectionState::OffLine) {
        if (!unitWork->PrepareConnect())
            return;
        ShowConnectCaption(true);
        portFailures.clear();
        // The port chosen in COM Setup is the one tried, not whatever else
        // answers first; Start Scan in the scan window tries them all.
        dialogs->OpenScan(chosenPort.isEmpty() ? QStringList() : QStringList { chosenPort });
    } else {
        ShowConnectCaption(false);
        unitWork->Disconnect();
    }
}

void TfmMain::ConnectTo(const QString& port)
{
    // The choice of this run; listed with the system's ports, in their
    // order (a room is listed as a room).
    chosenPort = port;
    if (dialogs->Com()->RoomName(port).isEmpty())
        dialogs->AddNamedPort(port);
    unitWork->StopReconnect();
    ConnectPort(port);
}

void TfmMain::ChoosePort(const QString& port)
{
    chosenPort = port;
}

QString TfmMain::PortLabel(const QString& port) const
{
    const QString room = dialogs ? dialogs->Com()->RoomName(port) : QString();
    return room.isEmpty() ? port : room;
}

bool TfmMain::UseRoomsFile(const QString& path)
{
    const QStringList problems = dialogs->Com()->UseRoomsFile(path);
    if (!problems.isEmpty())
        ShowMessageBox(tr("The rooms file cannot be used."), problems.join('\n'), QString());
    else if (shownState == ConnectionState::OnLine)
        sbPanel0->setText(PortLabel(Session().PortText()));
    return problems.isEmpty();
}

void TfmMain::ConnectPort(const QString& port)
{
    unitWork->ConnectPort(port);
}

void TfmMain::ShowConnecting()
{
    ShowConnectCaption(true);
    portFailures.clear();
}

void TfmMain::ShowReconnect(bool stopped)
{
    // Stopped, the bar tells what comes next, and nothing comes by itself now.
    if (!stopped || LinkLostShown())
        ShowRetryText();
}

bool TfmMain::LinkLostShown() const
{
    return !lblLinkLost->isHidden();
}

void TfmMain::ShowRetryText()
{
    const QString lostPort = unitWork->LostPort();
    const QString where = PortLabel(lostPort);
    const bool pending = ReconnectPending() || unitWork->Reconnecting();
    const int attempts = ReconnectAttempts();
    const std::optional<ConnectChoice> reconnectChoice = unitWork->ReconnectChoice();
    QString text = pending && attempts > 0
        ? LoadText(TextId::LinkRetry).arg(where).arg(attempts)
        : where + QStringLiteral(": ") + LoadText(TextId::LinkLost);
    // What happens next, always.
    QString next;
    if (!pending)
        next = tr("Connect to try again.");
    else if (ChangedOffLine() && reconnectChoice != ConnectChoice::TakeUnit)
        next = reconnectChoice == ConnectChoice::SendEditor
            ? tr("When %1 is back, the editor's settings are sent to it.").arg(where)
            : tr("When %1 is back, asks whether to send the changes made off line or take the "
                 "unit's settings.")
                  .arg(where);
    else
        next = tr("Reconnects by itself when %1 is back.").arg(where);
    text += QStringLiteral(". ") + next;
    lblLinkLost->setText(text);
    lblLinkLost->setToolTip(lostPort);
    sbPanel0->setText(text);
}

void TfmMain::ShowLinkLost(bool lost)
{
    if (!lost)
        unitWork->StopReconnect();
    lblLinkLost->setVisible(lost);
    if (lost)
        ShowRetryText();
    else
        sbPanel0->setText(LoadText(TextId::NoUnitConnected));
}

TfmMain::ConnectChoice TfmMain::AskConnectChoice()
{
    switch (AskTwoOrCancel(this, QLatin1String(kMainWindowTitle), LoadText(TextId::ChangedOffLine),
        LoadText(TextId::SendOrTake), LoadText(TextId::SendEditorSettings),
        LoadText(TextId::TakeUnitSettings), QMessageBox::AcceptRole, true)) {
    case 0: return ConnectChoice::SendEditor;
    case 1: return ConnectChoice::TakeUnit;
    default: return ConnectChoice::Cancel;
    }
}

void TfmMain::RefreshPages()
{
    // The handshake has read the unit: now the editor's set replaces it.
    showingSet = true;
    const bool keepsEditorSet = unitWork->SendHeldSet();
    showingSet = false;
    RefreshFromModel();
    UnitSetRead(keepsEditorSet);
    ShowUnitOutOfRange(RecordRangeFaults(unit->Record(), true));
}

void TfmMain::ShowConnectCaption(bool offersDisconnect)
{
    actConnect->setText(
        WithMnemonic(LoadText(offersDisconnect ? TextId::Disconnect : TextId::Connect),
            MnemonicOf(actConnect->objectName()), IsChinese(CurrentLanguage())));
}

void TfmMain::ParameterBackupClick(bool ticked)
{
    // The session's store also stops the limiter polling; another bound
    // store only keeps the flag.
    if (unitWork->UsesSessionUnit())
        Session().SetParameterBackup(ticked);
    else
        unit->SetParameterBackup(ticked ? 1 : 0);
}

bool TfmMain::WindowEnabled() const
{
    return centralWidget()->isEnabled();
}

void TfmMain::SetWindowEnabled(bool on)
{
    // Not the window itself: its message boxes and the progress window
    // are its children and must stay usable.
    centralWidget()->setEnabled(on);
    menuBar()->setEnabled(on);
    for (QToolBar* bar : findChildren<QToolBar*>())
        bar->setEnabled(on);
}

// --- the view of the session -------------------------------------------------

QMessageBox* TfmMain::ShowMessageBox(
    const QString& text, const QString& informative, const QString& detail)
{
    // Not exec(): the caller may be handling a frame while the link waits.
    // "Check Time Out!" is the one plain box; every other message is an information box.
    const QMessageBox::Icon icon = text == QLatin1String(SessionText::CheckTimeOut)
        ? QMessageBox::NoIcon
        : QMessageBox::Information;
    auto* box = new QMessageBox(
        icon, QLatin1String(kMainWindowTitle), ShownText(text), QMessageBox::Ok, this);
    box->setInformativeText(ShownText(informative));
    if (!detail.isEmpty())
        box->setDetailedText(detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}

void TfmMain::ShowMessage(const QString& text, const QString& detail)
{
    const bool portError = text == QLatin1String(SessionText::ComPortError);
    // A port that is back but not yet ready is tried again, not clicked away.
    if (portError && unitWork->Reconnecting()) {
        sbPanel0->setText(sbPanel0->text() + QStringLiteral(": ") + detail);
        return;
    }
    if (portError) {
        if (dialogs)
            dialogs->Network()->ShowPortError(detail);
        // Said once the attempt is over, and only if no port answered: a
        // port that failed on the way to a unit found elsewhere is no error.
        portFailures.append({ Session().PortText(), detail });
        if (Session().IsScanning())
            return;
        ShowPortFailures();
        return;
    }
    ShowMessageBox(text, detail, QString());
}

void TfmMain::ShowPortFailures()
{
    const QList<PortFailure> failures = std::exchange(portFailures, {});
    if (failures.isEmpty() || shownState != ConnectionState::OffLine || Session().HasLink())
        return;
    QStringList lines;
    QStringList ports;
    bool permission = false;
    for (const PortFailure& failure : failures) {
        const QString label = PortLabel(failure.port);
        lines << (label == failure.port ? label : label + QStringLiteral(" (") + failure.port + ')')
                + QStringLiteral(": ") + failure.reason;
        ports << failure.port;
        permission = permission || failure.reason.contains(u"permission", Qt::CaseInsensitive);
    }
    QString reason = lines.join('\n');
    if (permission)
        reason += QStringLiteral("\n\n") + PortAccessHint();
    // The reason in plain sight, not behind "Show Details".
    QMessageBox* box = ShowMessageBox(QLatin1String(SessionText::ComPortError), reason, QString());
    if (dialogs) {
        QPushButton* help = box->addButton(TfmDoctor::HelpButtonText(), QMessageBox::ActionRole);
        help->setObjectName(QStringLiteral("btnConnectionHelp"));
        connect(help, &QPushButton::clicked, this,
            [this, ports] { dialogs->OpenConnectionHelp(ports); });
    }
}

bool TfmMain::Confirm(const QString& text)
{
    if (text == QLatin1String(SessionText::ConfirmDownload) && !downloadQuestion.isEmpty())
        return AskQuestion(downloadQuestion);
    return AskQuestion(text);
}

bool TfmMain::AskQuestion(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QLatin1String(kMainWindowTitle), ShownText(text),
        QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void TfmMain::ShowLinkState(ConnectionState state)
{
    shownState = state;
    sbPanel2->setText(ConnectionStateText(state));
    statusBar()->setStyleSheet(state == ConnectionState::OnLine
            ? QStringLiteral("QStatusBar { background: red; }")
            : QString());
    if (state == ConnectionState::OnLine) {
        // The demo unit's pseudo-terminal is gone next run: not worth keeping.
        if (Session().PortText() != transientPort) {
            lastPort = Session().PortText();
            SaveSettings();
        }
        ShowConnectCaption(true);
        ShowLinkLost(false);
        // The room by its name; the port itself on hover.
        sbPanel0->setText(PortLabel(Session().PortText()));
        sbPanel0->setToolTip(Session().PortText());
        portFailures.clear();
    }
    if (state == ConnectionState::OffLine) {
        // A scan that finds nothing keeps the loss on show.
        if (unitWork->LinkEndShown())
            ShowLinkLost(unitWork->LinkLost());
        ShowLimiterLamps(0);
        SetConnectLatched(false);
        ShowConnectCaption(false);
    }
}

void TfmMain::SetConnectLatched(bool down)
{
    connectLatched = down;
    bnConnect->setChecked(down);
}

void TfmMain::AddLogLine(const QString& name)
{
    Memo->appendPlainText(name);
}

void TfmMain::ShowScanStatus(const QString& text, int position, int count)
{
    if (dialogs)
        dialogs->ShowScanStatus(text, position, count);
}

void TfmMain::ScanFinished(bool found)
{
    // A scan without a unit leaves nothing to disconnect from.
    if (!found && shownState == ConnectionState::OffLine)
        ShowConnectCaption(false);
    if (dialogs)
        dialogs->ScanFinished(found);
    if (found)
        portFailures.clear();
    else
        ShowPortFailures();
}

// The name box shows the working set's name by the one display rule, whatever
// form the session passes it in.
void TfmMain::ShowPreset(int number, const QString&)
{
    currentPreset = number;
    unitWork->PresetShown();
    RefreshPresetBoxes();
}

void TfmMain::ShowUserPresetName(int userIndex, const PresetName& name)
{
    if (dialogs)
        dialogs->ShowUserPresetName(userIndex, name);
}

void TfmMain::ShowProgress(const QString& status, int maximum)
{
    if (dialogs)
        dialogs->ShowProgress(ShownText(status), maximum);
}

void TfmMain::SetProgressPosition(int position)
{
    if (dialogs)
        dialogs->SetProgressPosition(position);
}

void TfmMain::HideProgress()
{
    if (dialogs)
        dialogs->HideProgress();
    // The user goes on in the main window once a transfer is over.
    activateWindow();
    raise();
}

void TfmMain::ShowUnlockPrompt()
{
    if (dialogs)
        dialogs->ShowUnlockPrompt();
}

void TfmMain::UnlockRefused()
{
    if (dialogs)
        dialogs->UnlockRefused();
}

void TfmMain::CloseUnlockPrompt()
{
    if (dialogs)
        dialogs->CloseUnlockPrompt();
}

void TfmMain::ShowLevels(const LevelPositions& positions)
{
    if (dialogs)
        dialogs->ShowLevels(positions);
}

void TfmMain::LockSetupFinished()
{
    // Setting the lock ends the link on purpose.
    ShowLinkLost(false);
    if (dialogs)
        dialogs->LockSetupFinished();
}

void TfmMain::ShowLimiterLamps(LimiterLamps lit)
{
    for (int output = 0; output < 3; ++output) {
        const QString n = QString::number(output + 1);
        auto* led = Find<LedLamp>(QStringLiteral("ilrOut%1Led").arg(n));
        auto* ratio = Find<UpDown>(QStringLiteral("udOut%1Ratio").arg(n));
        if (led == nullptr || ratio == nullptr)
            continue;
        // A compressor at 1:1 does nothing, whatever the unit reports.
        led->SetActive((lit & (1u << output)) != 0 && ratio->Position() != 0);
    }
}

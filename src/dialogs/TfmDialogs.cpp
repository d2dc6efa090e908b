/*
 * Creates the program's secondary windows once, keeps them for its own lifetime, and gives the
 * rest of the program one place to open or update them. Most calls pass straight on to the window
 * concerned. What is decided here is which ports are offered, which windows share the name dialog,
 * and whether the reverb and phaser windows may open.
 */
#include "dialogs/TfmDialogs.h"

#include "dialogs/TfmAbout.h"
#include "dialogs/TfmLevel.h"
#include "dialogs/TfmLockPassWord.h"
#include "dialogs/TfmLockSetup.h"
#include "dialogs/TfmPhaser.h"
#include "dialogs/TfmReverb.h"
#include "link/PortList.h"
#include "link/TfmCom.h"
#include "link/TfmNetwork.h"
#include "protocol/DeviceSession.h"
#include "unit/TfmProcess.h"
#include "unit/TfmRecallPreset.h"
#include "unit/TfmStoreName.h"
#include "unit/TfmStorePreset.h"

#include <QWidget>

TfmDialogs::TfmDialogs(QWidget* mainWindow, DeviceSession& session, PortSource ports)
    : QObject(mainWindow)
    , session(session)
    , portSource(std::move(ports))
{
    setObjectName(QStringLiteral("TfmDialogs"));
    // The order the windows were always made in.
    about = std::make_unique<TfmAbout>(mainWindow);
    com = std::make_unique<TfmCom>(mainWindow, session);
    process = std::make_unique<TfmProcess>(mainWindow);
    storeName = std::make_unique<TfmStoreName>(mainWindow, session);
    lockSetup = std::make_unique<TfmLockSetup>(mainWindow, session);
    lockPassWord = std::make_unique<TfmLockPassWord>(mainWindow, session);
    level = std::make_unique<TfmLevel>(mainWindow, session);
    reverb = std::make_unique<TfmReverb>(mainWindow, session);
    phaser = std::make_unique<TfmPhaser>(mainWindow, session);
    recallPreset = std::make_unique<TfmRecallPreset>(mainWindow);
    storePreset = std::make_unique<TfmStorePreset>(mainWindow);
    // The scan window gets a callback instead of a list, so each call reads the ports as they are
    // then, including a source set later.
    network = std::make_unique<TfmNetwork>(mainWindow, session, [this] { return Ports(); });

    // Both preset windows use the one name dialog, which stays owned here; they get a plain
    // pointer, so it has to be created before this.
    recallPreset->SetNameDialog(storeName.get());
    storePreset->SetNameDialog(storeName.get());
    connect(com.get(), &TfmCom::PortNamed, this, &TfmDialogs::AddNamedPort);
    com->LoadPorts(Ports());
}

// The members go in reverse order of creation.
TfmDialogs::~TfmDialogs() = default;

// Empty paths and repeats are dropped, so each path is held once, in the order it was first named.
void TfmDialogs::AddNamedPort(const QString& path)
{
    if (!path.isEmpty() && !namedPorts.contains(path))
        namedPorts.append(path);
}

// A port source that was supplied replaces the system listing altogether, and namedPorts is then
// not consulted.
QStringList TfmDialogs::Ports() const
{
    return portSource ? portSource() : ListPorts(namedPorts);
}

// An empty source brings back the system listing. The port window is refilled at once so that it
// doesn't show the old source's ports.
void TfmDialogs::SetPortSource(PortSource source)
{
    portSource = std::move(source);
    com->LoadPorts(Ports());
}

bool TfmDialogs::PortsFound() const
{
    return com->HasPorts();
}

void TfmDialogs::ShowScanStatus(const QString& text, int position, int count)
{
    network->ShowScanStatus(text, position, count);
}

void TfmDialogs::ScanFinished(bool found)
{
    network->ScanFinished(found);
}

void TfmDialogs::ShowProgress(const QString& status, int maximum)
{
    process->ShowProgress(status, maximum);
}

void TfmDialogs::SetProgressPosition(int position)
{
    process->SetProgressPosition(position);
}

void TfmDialogs::HideProgress()
{
    process->HideProgress();
}

void TfmDialogs::ShowUnlockPrompt()
{
    lockPassWord->Prompt();
}

void TfmDialogs::UnlockRefused()
{
    lockPassWord->Refused();
}

void TfmDialogs::CloseUnlockPrompt()
{
    lockPassWord->ClosePrompt();
}

void TfmDialogs::ShowLevels(const LevelPositions& positions)
{
    level->ShowLevels(positions);
}

void TfmDialogs::ShowUserPresetName(int userIndex, const PresetName& name)
{
    storePreset->SetStoreRowName(userIndex, name);
    // The recall list counts user presets from kFirstUserPreset, while the store list starts at
    // user index 0; the same preset therefore has two row numbers.
    recallPreset->SetRecallRowName(userIndex + kFirstUserPreset, name);
}

void TfmDialogs::LockSetupFinished()
{
    lockSetup->LockFinished();
}

void TfmDialogs::OpenComSetup()
{
    // Adapters come and go: the list is read again at every opening.
    com->LoadPorts(Ports());
    com->open();
}

void TfmDialogs::OpenScan()
{
    network->OpenAndScan();
}

void TfmDialogs::OpenStore()
{
    storePreset->SetPresetSelect(QStringLiteral("Store Preset"));
    storePreset->open();
}

void TfmDialogs::OpenRecall()
{
    recallPreset->SetPresetSelect(QStringLiteral("Recall Preset"));
    recallPreset->open();
}

void TfmDialogs::OpenLockSetup()
{
    lockSetup->open();
}

// raise brings the window to the front when it is already showing behind another.
void TfmDialogs::OpenLevel()
{
    level->show();
    level->raise();
}

void TfmDialogs::OpenAbout()
{
    about->open();
}

// Without serviceMode the request is dropped silently; OpenPhaser has the same gate.
void TfmDialogs::OpenReverb()
{
    if (!serviceMode)
        return;
    reverb->show();
    reverb->raise();
}

void TfmDialogs::OpenPhaser()
{
    if (!serviceMode)
        return;
    phaser->show();
    phaser->raise();
}

/*
 * Creates the dialogs once and keeps them for its own lifetime, so callers go through this class
 * instead of holding the dialogs themselves. Calls from outside are passed on to the dialog
 * concerned. What several dialogs show, such as the port list and the marks of stored slots, is
 * gathered here and handed to each of them. Ports come from the given source or, without one, from
 * ListPorts together with the paths that com has reported.
 */
#include "ui/dialogs/DialogSet.h"

#include "link/PortList.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/TfmCom.h"
#include "ui/dialogs/TfmDoctor.h"
#include "ui/dialogs/TfmLevel.h"
#include "ui/dialogs/TfmLockPassWord.h"
#include "ui/dialogs/TfmLockSetup.h"
#include "ui/dialogs/TfmNetwork.h"
#include "ui/dialogs/TfmPhaser.h"
#include "ui/dialogs/TfmProcess.h"
#include "ui/dialogs/TfmRecallPreset.h"
#include "ui/dialogs/TfmReverb.h"
#include "ui/dialogs/TfmStoreName.h"
#include "ui/dialogs/TfmStorePreset.h"
#include "workflow/UnitActions.h"

#include <QWidget>

DialogSet::DialogSet(QWidget* mainWindow, UnitActions& actions, PortSource ports)
    : QObject(mainWindow)
    , actions(actions)
    , portSource(std::move(ports))
{
    setObjectName(QStringLiteral("DialogSet"));
    // The order the windows were always made in.
    about = std::make_unique<AboutBox>(mainWindow);
    com = std::make_unique<TfmCom>(mainWindow, actions);
    process = std::make_unique<TfmProcess>(mainWindow);
    storeName = std::make_unique<TfmStoreName>(mainWindow, actions);
    lockSetup = std::make_unique<TfmLockSetup>(mainWindow, actions);
    lockPassWord = std::make_unique<TfmLockPassWord>(mainWindow, actions);
    level = std::make_unique<TfmLevel>(mainWindow, actions);
    reverb = std::make_unique<TfmReverb>(mainWindow, actions);
    phaser = std::make_unique<TfmPhaser>(mainWindow, actions);
    recallPreset = std::make_unique<TfmRecallPreset>(mainWindow);
    storePreset = std::make_unique<TfmStorePreset>(mainWindow);
    // Passes a callback instead of a list, so a source set later with SetPortSource is used here
    // too.
    network = std::make_unique<TfmNetwork>(mainWindow, actions, [this] { return Ports(); });
    doctor = std::make_unique<TfmDoctor>(mainWindow);
    network->SetConnectionHelp([this](const QStringList& ports) { OpenConnectionHelp(ports); });

    // Both preset dialogs share the one name dialog through a plain pointer, so storeName must
    // exist by now.
    recallPreset->SetNameDialog(storeName.get());
    storePreset->SetNameDialog(storeName.get());
    connect(com.get(), &TfmCom::PortNamed, this, &DialogSet::AddNamedPort);
    com->LoadPorts(Ports());
}

// The members go in reverse order of creation.
DialogSet::~DialogSet() = default;

// Keeps each path once, in the order named; an empty one is ignored. The paths count only while no
// port source is set.
void DialogSet::AddNamedPort(const QString& path)
{
    if (!path.isEmpty() && !namedPorts.contains(path))
        namedPorts.append(path);
}

QStringList DialogSet::Ports() const
{
    return portSource ? portSource() : ListPorts(namedPorts);
}

// An empty source brings back ListPorts. The list in com is reloaded at once, while network gets
// the new source through its callback.
void DialogSet::SetPortSource(PortSource source)
{
    portSource = std::move(source);
    com->LoadPorts(Ports());
}

// Asks com without loading its ports again, so the answer can be older than what Ports() would
// give now.
bool DialogSet::PortsFound() const
{
    return com->HasPorts();
}

void DialogSet::ShowScanStatus(const QString& text, int position, int count)
{
    network->ShowScanStatus(text, position, count);
}

void DialogSet::ScanFinished(bool found)
{
    network->ScanFinished(found);
}

void DialogSet::ShowProgress(const QString& status, int maximum)
{
    process->ShowProgress(status, maximum);
}

void DialogSet::SetProgressPosition(int position)
{
    process->SetProgressPosition(position);
}

void DialogSet::HideProgress()
{
    process->HideProgress();
}

void DialogSet::ShowUnlockPrompt()
{
    lockPassWord->Prompt();
}

void DialogSet::UnlockRefused()
{
    lockPassWord->Refused();
}

void DialogSet::CloseUnlockPrompt()
{
    lockPassWord->ClosePrompt();
}

void DialogSet::ShowLevels(const LevelPositions& positions)
{
    level->ShowLevels(positions);
}

// Store rows count the user presets from 0, recall rows count all presets, so the recall row is
// shifted: with the user presets starting at 4, index 2 is store row 2 and recall row 6.
void DialogSet::ShowUserPresetName(int userIndex, const PresetName& name)
{
    storePreset->SetStoreRowName(userIndex, name);
    recallPreset->SetRecallRowName(userIndex + kFirstUserPreset, name);
    // A store names its row before the slot counts as stored.
    QMetaObject::invokeMethod(this, &DialogSet::ShowStoredSlots, Qt::QueuedConnection);
}

// Asks actions about every user slot and marks it in both lists, so the two dialogs agree
// whichever is opened next.
void DialogSet::ShowStoredSlots()
{
    for (int i = 0; i < kUserPresetCount; ++i) {
        storePreset->SetRowStored(i, actions.SlotStored(i));
        recallPreset->SetRowStored(i + kFirstUserPreset, actions.SlotStored(i));
    }
}

void DialogSet::LockSetupFinished()
{
    lockSetup->LockFinished();
}

void DialogSet::OpenComSetup()
{
    // Adapters come and go: the list is read again at every opening.
    com->LoadPorts(Ports());
    com->open();
}

void DialogSet::OpenConnectionHelp(const QStringList& ports)
{
    doctor->Run(ports);
}

void DialogSet::OpenScan(const QStringList& ports)
{
    network->OpenAndScan(ports);
}

// tr runs at each opening, so the heading follows the language of that moment; the marks are
// refreshed before the window appears.
void DialogSet::OpenStore()
{
    storePreset->SetPresetSelect(PresetList::tr("Store Preset"));
    ShowStoredSlots();
    storePreset->open();
}

void DialogSet::OpenRecall()
{
    recallPreset->SetPresetSelect(PresetList::tr("Recall Preset"));
    ShowStoredSlots();
    recallPreset->open();
}

void DialogSet::OpenLockSetup()
{
    lockSetup->open();
}

// A level window that is already up but covered by another is brought to the front by raise(), as
// show() alone changes nothing for it.
void DialogSet::OpenLevel()
{
    level->show();
    level->raise();
}

void DialogSet::OpenAbout()
{
    about->open();
}

// Outside service mode the request is dropped without a message; OpenPhaser keeps the same rule.
void DialogSet::OpenReverb()
{
    if (!serviceMode)
        return;
    reverb->show();
    reverb->raise();
}

void DialogSet::OpenPhaser()
{
    if (!serviceMode)
        return;
    phaser->show();
    phaser->raise();
}

#pragma once

// The editor's dialogs and auxiliary windows, created once for the run,
// parented to the main window and owned by this object (they go when it
// goes). The main window forwards the dialog part of its SessionView here
// and calls the openers from its buttons and menus.

#include "unit/PresetRecord.h"
#include "unit/UnitStatus.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class UnitActions;
class QWidget;
class AboutBox;
class TfmCom;
class TfmProcess;
class TfmStoreName;
class TfmLockSetup;
class TfmLockPassWord;
class TfmLevel;
class TfmReverb;
class TfmPhaser;
class TfmRecallPreset;
class TfmStorePreset;
class TfmNetwork;
class TfmDoctor;

class DialogSet : public QObject {
    Q_OBJECT
public:
    using PortSource = std::function<QStringList()>;

    // ports: where the offered ports come from; the system's list by default.
    DialogSet(QWidget* mainWindow, UnitActions& actions, PortSource ports = {});
    ~DialogSet() override;

    // Ports the user or the command line named (the demo unit's
    // pseudo-terminal, say): offered by the port dialog and the scan
    // together with the system's own ports.
    void AddNamedPort(const QString& path);
    QStringList NamedPorts() const { return namedPorts; }
    // The ports on offer, in scan order.
    QStringList Ports() const;
    void SetPortSource(PortSource source);
    // False when the port dialog found no port to offer (at start, or when
    // last opened); the main window then shows TfmCom::kNoPortText and
    // works without a unit.
    bool PortsFound() const;

    // Forwarded SessionView calls.
    void ShowScanStatus(const QString& text, int position, int count);
    void ScanFinished(bool found);
    void ShowProgress(const QString& status, int maximum);
    void SetProgressPosition(int position);
    void HideProgress();
    void ShowUnlockPrompt();
    void UnlockRefused();
    void CloseUnlockPrompt();
    void ShowLevels(const LevelPositions& positions);
    void ShowUserPresetName(int userIndex, const PresetName& name);
    // The store and recall lists mark the slots that hold no preset.
    void ShowStoredSlots();
    void LockSetupFinished();

    // Openers for the main window's buttons and menu items. OpenScan is the
    // connect button while off line: it shows the scan window and starts it.
    void OpenComSetup();
    // ports: what to try (the user's chosen port); all on offer when empty.
    void OpenScan(const QStringList& ports = {});
    void OpenStore();
    void OpenRecall();
    void OpenLockSetup();
    void OpenLevel();
    void OpenAbout();
    // The service windows open only in service mode (--service); otherwise
    // these do nothing.
    void OpenReverb();
    void OpenPhaser();
    void SetServiceMode(bool on) { serviceMode = on; }
    bool ServiceMode() const { return serviceMode; }

    AboutBox* About() const { return about.get(); }
    TfmCom* Com() const { return com.get(); }
    TfmProcess* Process() const { return process.get(); }
    TfmStoreName* StoreName() const { return storeName.get(); }
    TfmLockSetup* LockSetup() const { return lockSetup.get(); }
    TfmLockPassWord* LockPassWord() const { return lockPassWord.get(); }
    TfmLevel* Level() const { return level.get(); }
    TfmReverb* Reverb() const { return reverb.get(); }
    TfmPhaser* Phaser() const { return phaser.get(); }
    TfmRecallPreset* RecallPreset() const { return recallPreset.get(); }
    TfmStorePreset* StorePreset() const { return storePreset.get(); }
    TfmNetwork* Network() const { return network.get(); }
    TfmDoctor* Doctor() const { return doctor.get(); }
    // "Connection help": the connection report on these ports (the
    // system's when none).
    void OpenConnectionHelp(const QStringList& ports);

private:
    UnitActions& actions;
    QStringList namedPorts;
    PortSource portSource;
    bool serviceMode = false;
    // Parented to the main window (centring, stacking), but owned here, so
    // that they are gone together with this object, before the session.
    std::unique_ptr<AboutBox> about;
    std::unique_ptr<TfmCom> com;
    std::unique_ptr<TfmProcess> process;
    std::unique_ptr<TfmStoreName> storeName;
    std::unique_ptr<TfmLockSetup> lockSetup;
    std::unique_ptr<TfmLockPassWord> lockPassWord;
    std::unique_ptr<TfmLevel> level;
    std::unique_ptr<TfmReverb> reverb;
    std::unique_ptr<TfmPhaser> phaser;
    std::unique_ptr<TfmRecallPreset> recallPreset;
    std::unique_ptr<TfmStorePreset> storePreset;
    std::unique_ptr<TfmNetwork> network;
    std::unique_ptr<TfmDoctor> doctor;
};

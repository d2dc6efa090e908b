#pragma once

// The scan window: tries every port in scan order until a unit answers with
// its version. The session does the trying and steps on with its tmConnect;
// this window starts it and shows how far it got.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class UnitActions;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TfmNetwork : public QDialog {
    Q_OBJECT
public:
    using PortSource = std::function<QStringList()>;

    TfmNetwork(QWidget* parent, UnitActions& actions, PortSource ports);

    // Shows the window and starts a scan.
    // Shows the window and scans these ports (all on offer when empty);
    // Start Scan then scans all on offer.
    void OpenAndScan(const QStringList& ports = {});
    bool IsScanning() const { return scanning; }

    // From the session.
    void ShowScanStatus(const QString& text, int position, int count);
    void ScanFinished(bool found);
    // The port being tried could not be opened; a scan without a unit ends
    // by naming the last such reason.
    void ShowPortError(const QString& reason);

    // What "Connection help" opens after a scan without a unit, with the
    // ports the scan tried.
    void SetConnectionHelp(std::function<void(const QStringList&)> open);

    void btnOKClick();
    void Scan(const QStringList& ports);
    void btnExitClick();
    void btnHelpClick();
    // Stops the scan: the port being tried is let go, however far it got.
    void btnCancelClick();

    // Escape or closing the window while a scan runs stops it as well.
    void reject() override;

protected:
    // Our own texts follow a change of the installed translation.
    void changeEvent(QEvent* event) override;

private:
    void ShowOwnTexts();
    void SetButtonsEnabled(bool on);
    // What the system knows of the port on show, beside its path.
    void ShowPortInfo(int index);

    UnitActions& actions;
    PortSource portSource;
    bool scanning = false;
    QString portError;
    QStringList portDetails; // one per port in cbCOM
    QComboBox* cbCOM = nullptr;
    QProgressBar* pbScan = nullptr;
    QLabel* lblDeviceID = nullptr;
    QLabel* lblPortInfo = nullptr;
    QLabel* lblScan = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnCancel = nullptr;
    std::function<void(const QStringList&)> connectionHelp;
    QStringList scannedPorts;
};

/*
 * Runs the port scan window: it hands a list of ports to UnitActions and shows what is reported
 * back. Scan fills the port list and resets the state of the last run before it calls
 * actions.Scan. From then on ShowScanStatus moves the bar and the selected port, ShowPortError
 * keeps a reason for the closing text, and ScanFinished ends the run. The scanning flag spans that
 * time and decides whether Cancel and reject have something to stop.
 */
#include "ui/dialogs/TfmNetwork.h"

#include "editor/Language.h"
#include "link/PortList.h"
#include "ui/dialogs/ShownTexts.h"
#include "ui/dialogs/TfmDoctor.h"
#include "unit/UnitStatus.h"
#include "workflow/UnitActions.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// The port source is kept as a function and asked again at each press of Start Scan, so ports that
// appear later are picked up.
TfmNetwork::TfmNetwork(QWidget* parent, UnitActions& actions, PortSource ports)
    : QDialog(parent)
    , actions(actions)
    , portSource(std::move(ports))
{
    setObjectName(QStringLiteral("TfmNetwork"));
    FollowLanguage(this, [this] { setWindowTitle(tr("Device Scan")); });

    cbCOM = new QComboBox(this);
    cbCOM->setObjectName(QStringLiteral("cbCOM"));
    // A device server's address is read whole, not cut after its scheme.
    cbCOM->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pbScan = new QProgressBar(this);
    pbScan->setObjectName(QStringLiteral("pbScan"));
    pbScan->setTextVisible(false);
    // A range of 0..1 with value 0 shows an empty bar; a range of 0..0 would make Qt show its busy
    // animation instead.
    pbScan->setRange(0, 1);
    pbScan->setValue(0);
    lblPortInfo = new QLabel(this);
    lblPortInfo->setObjectName(QStringLiteral("lblPortInfo"));
    connect(cbCOM, &QComboBox::currentIndexChanged, this, &TfmNetwork::ShowPortInfo);
    lblDeviceID = new QLabel(QStringLiteral("0/10"), this);
    lblDeviceID->setObjectName(QStringLiteral("lblDeviceID"));
    lblScan = new QLabel(this);
    lblScan->setObjectName(QStringLiteral("lblScan"));
    lblScan->setMinimumWidth(260);

    btnOK = new QPushButton(this);
    FollowLanguage(btnOK, [this] { btnOK->setText(tr("Start Scan")); });
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(this);
    FollowLanguage(btnExit, [this] { btnExit->setText(tr("Exit")); });
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Exit, Help and Cancel give up auto-default, which leaves Start Scan as the button that Enter
    // presses.
    btnExit->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TfmNetwork::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TfmNetwork::btnExitClick);
    btnHelp = new QPushButton(this);
    FollowLanguage(btnHelp, [this] { btnHelp->setText(TfmDoctor::HelpButtonText()); });
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setAutoDefault(false);
    btnHelp->hide();
    connect(btnHelp, &QPushButton::clicked, this, &TfmNetwork::btnHelpClick);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnCancel->hide();
    connect(btnCancel, &QPushButton::clicked, this, &TfmNetwork::btnCancelClick);
    // ShowOwnTexts writes to btnCancel, so it may run only once that button exists.
    ShowOwnTexts();

    auto* grid = new QGridLayout(this);
    grid->addWidget(cbCOM, 0, 0);
    grid->addWidget(lblDeviceID, 0, 1);
    grid->addWidget(lblPortInfo, 1, 0, 1, 2);
    grid->addWidget(pbScan, 2, 0, 1, 2);
    grid->addWidget(lblScan, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
}

// open() returns at once instead of waiting for the dialog to close, so the scan starts with the
// window already up.
void TfmNetwork::OpenAndScan(const QStringList& ports)
{
    open();
    if (ports.isEmpty())
        btnOKClick();
    else
        Scan(ports);
}

void TfmNetwork::btnOKClick()
{
    // Without a port source the scan still runs, with an empty list, and leaves it to the session
    // to report the outcome.
    Scan(portSource ? portSource() : QStringList());
}

void TfmNetwork::Scan(const QStringList& ports)
{
    SetButtonsEnabled(false);
    cbCOM->clear();
    // The details must be in place before addItems: filling the empty box selects its first entry,
    // and that signal makes ShowPortInfo read portDetails.
    portDetails = DescribePorts(ports);
    cbCOM->addItems(ports);
    scannedPorts = ports;
    btnHelp->hide();
    // With no ports the current index is -1, which blanks the line under the box.
    ShowPortInfo(cbCOM->currentIndex());
    // Both are set before actions.Scan, so a report that arrives during that call finds the flag
    // up and no reason left over from an earlier scan.
    portError.clear();
    scanning = true;
    // Off line the scan is a fresh connection (unit 1); a scan started while
    // a link is open simply replaces it.
    actions.Scan(ports);
}

void TfmNetwork::btnExitClick()
{
    reject();
}

void TfmNetwork::btnCancelClick()
{
    // The flag stays up here; ScanFinished is what clears it and brings the other buttons back.
    if (!scanning)
        return;
    actions.CancelScan();
    lblScan->setText(tr("Scan stopped."));
}

void TfmNetwork::ShowOwnTexts()
{
    btnCancel->setText(tr("&Cancel"));
}

void TfmNetwork::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange when a translator is installed or removed; the event still goes on
    // to the base class.
    if (event->type() == QEvent::LanguageChange)
        ShowOwnTexts();
    QDialog::changeEvent(event);
}

void TfmNetwork::reject()
{
    // Exit ends up here too. The scan is stopped before the base class hides the window.
    if (scanning)
        btnCancelClick();
    QDialog::reject();
}

void TfmNetwork::ShowScanStatus(const QString& text, int position, int count)
{
    // The comparison uses the session's text as it came in, before ShownText turns it into what
    // the user reads; after that step it might no longer match.
    const bool failed = text == QLatin1String(SessionText::NoDeviceFound) && !portError.isEmpty();
    const QString shown = ShownText(text);
    lblScan->setText(failed ? shown + QLatin1Char(' ') + portError : shown);
    // A status without a count changes only the text. Passing 0 on to setRange would switch the
    // bar to its busy animation.
    if (count <= 0)
        return;
    lblDeviceID->setText(QStringLiteral("%1/%2").arg(position).arg(count));
    pbScan->setRange(0, count);
    pbScan->setValue(position);
    // Positions count from 1 and box entries from 0: position 3 of 10 shows "3/10" and selects
    // entry 2. The selection also updates the port details and the name ShowPortError picks up.
    if (position >= 1 && position <= cbCOM->count())
        cbCOM->setCurrentIndex(position - 1);
}

void TfmNetwork::ScanFinished(bool found)
{
    scanning = false;
    // Also after "No COM Port Found.": the user may plug an adapter in and
    // try again, or leave.
    SetButtonsEnabled(true);
    // Success closes the window. Otherwise it stays open for another try, and the help button
    // appears only if a handler was set.
    if (found)
        accept();
    else
        btnHelp->setVisible(static_cast<bool>(connectionHelp));
}

void TfmNetwork::SetConnectionHelp(std::function<void(const QStringList&)> open)
{
    connectionHelp = std::move(open);
}

void TfmNetwork::btnHelpClick()
{
    if (connectionHelp)
        connectionHelp(scannedPorts);
}

void TfmNetwork::ShowPortError(const QString& reason)
{
    if (reason.isEmpty())
        return;
    // The reason is tied to the port selected in the box, so the status for a port has to arrive
    // before its error. A later reason replaces an earlier one, for example "COM3: " followed by
    // the reason.
    const QString port = cbCOM->currentText();
    portError = port.isEmpty() ? reason : port + QStringLiteral(": ") + reason;
}

void TfmNetwork::ShowPortInfo(int index)
{
    // The box reports -1 when it is emptied, and that gives a blank label.
    lblPortInfo->setText(index >= 0 && index < portDetails.size() ? portDetails[index] : QString());
}

void TfmNetwork::SetButtonsEnabled(bool on)
{
    btnOK->setEnabled(on);
    btnExit->setEnabled(on);
    // The one way out while a port is being tried.
    btnCancel->setVisible(!on);
}

/*
 * Shows the connection report in a dialog while the checks run off the GUI thread. Run opens the
 * window, resets it and starts a worker; the worker queues its report back to the GUI thread,
 * where ShowReport fills in the verdict and the text. "Check again" repeats the run with the ports
 * kept in lastPorts.
 */
#include "ui/dialogs/TfmDoctor.h"

#include "editor/Language.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

TfmDoctor::TfmDoctor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfmDoctor"));
    FollowLanguage(this, [this] { setWindowTitle(tr("Connection help")); });
    lblVerdict = new QLabel(this);
    lblVerdict->setObjectName(QStringLiteral("lblVerdict"));
    lblVerdict->setWordWrap(true);
    memReport = new QPlainTextEdit(this);
    memReport->setObjectName(QStringLiteral("memReport"));
    memReport->setReadOnly(true);
    memReport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memReport->setMinimumSize(640, 320);
    btnAgain = new QPushButton(this);
    FollowLanguage(btnAgain, [this] { btnAgain->setText(tr("Check again")); });
    btnAgain->setObjectName(QStringLiteral("btnAgain"));
    btnAgain->setAutoDefault(false);
    btnClose = new QPushButton(this);
    FollowLanguage(btnClose, [this] { btnClose->setText(tr("Close")); });
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnAgain, &QPushButton::clicked, this, [this] { Run(lastPorts); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAgain);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblVerdict);
    layout->addWidget(memReport);
    layout->addLayout(buttons);
}

QString TfmDoctor::HelpButtonText()
{
    return tr("Connection help…");
}

// The worker's function holds this, so the object must outlive it; destroying a QThread that still
// runs would also abort the program.
TfmDoctor::~TfmDoctor()
{
    // The checks end on their own within their time-outs.
    if (worker)
        worker->wait();
}

void TfmDoctor::Run(const QStringList& ports)
{
    // Opened before the check below, so a call during a run still brings up the window; the ports
    // of that call are dropped.
    open();
    if (IsRunning())
        return;
    lastPorts = ports;
    // Cleared here so that UnitAnswered does not give the last run's result during this one.
    unitAnswered = false;
    btnAgain->setEnabled(false);
    lblVerdict->setText(tr("Checking the connection…"));
    memReport->clear();
    // A finished thread may still be winding down; wait for it before reset deletes it.
    if (worker)
        worker->wait();
    worker.reset(QThread::create([this, ports] {
        const DoctorReport report = RunConnectionDoctor(ports);
        // Widgets belong to the GUI thread, so the report travels there by value in a queued call.
        QMetaObject::invokeMethod(
            this, [this, report] { ShowReport(report); }, Qt::QueuedConnection);
    }));
    worker->start();
}

bool TfmDoctor::IsRunning() const
{
    return worker && worker->isRunning();
}

QString TfmDoctor::ReportText() const
{
    return memReport->toPlainText();
}

void TfmDoctor::ShowReport(const DoctorReport& report)
{
    unitAnswered = report.unitAnswered;
    // The checks' own lines stay as the command-line doctor writes them.
    QString verdict;
    // An answer outranks problems: with both a unit and a firstProblem, the verdict names only the
    // port.
    if (report.unitAnswered)
        verdict = tr("a unit answers on %1.").arg(report.answeredOn);
    else if (report.firstProblem.isEmpty())
        verdict = tr("no unit answered. Nothing else looks wrong: check the unit and its cable.");
    else
        verdict = tr("no unit answered. First problem: %1").arg(report.firstProblem);
    lblVerdict->setText(tr("Verdict: %1").arg(verdict));
    memReport->setPlainText(DoctorReportText(report));
    btnAgain->setEnabled(true);
    // Emitted last, so a slot finds the new texts and unitAnswered in place.
    emit ReportShown();
}

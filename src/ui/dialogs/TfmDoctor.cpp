#include "ui/dialogs/TfmDoctor.h"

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
    setWindowTitle(QStringLiteral("Connection help"));
    lblVerdict = new QLabel(this);
    lblVerdict->setObjectName(QStringLiteral("lblVerdict"));
    lblVerdict->setWordWrap(true);
    memReport = new QPlainTextEdit(this);
    memReport->setObjectName(QStringLiteral("memReport"));
    memReport->setReadOnly(true);
    memReport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memReport->setMinimumSize(640, 320);
    btnAgain = new QPushButton(QStringLiteral("Check again"), this);
    btnAgain->setObjectName(QStringLiteral("btnAgain"));
    btnAgain->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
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

TfmDoctor::~TfmDoctor()
{
    // The checks end on their own within their time-outs.
    if (worker)
        worker->wait();
}

void TfmDoctor::Run(const QStringList& ports)
{
    open();
    if (IsRunning())
        return;
    lastPorts = ports;
    unitAnswered = false;
    btnAgain->setEnabled(false);
    lblVerdict->setText(QStringLiteral("Checking the connection\u2026"));
    memReport->clear();
    if (worker)
        worker->wait();
    worker.reset(QThread::create([this, ports] {
        const DoctorReport report = RunConnectionDoctor(ports);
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
    lblVerdict->setText(QStringLiteral("Verdict: ") + report.verdict);
    memReport->setPlainText(DoctorReportText(report));
    btnAgain->setEnabled(true);
    emit ReportShown();
}

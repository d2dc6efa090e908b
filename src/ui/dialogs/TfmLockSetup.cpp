#include "ui/dialogs/TfmLockSetup.h"

#include "protocol/DeviceSession.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/PasswordEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString TfmLockSetup::Prefill()
{
    const QString text = qEnvironmentVariableIsSet(kPrefillVariable)
        ? qEnvironmentVariable(kPrefillVariable)
        : QString::fromLatin1(kDefaultPrefill);
    return text.toUpper().left(4);
}

TfmLockSetup::TfmLockSetup(QWidget* parent, DeviceSession& session)
    : QDialog(parent)
    , session(session)
{
    setObjectName(QStringLiteral("TfmLockSetup"));
    setWindowTitle(QStringLiteral("Lock Setup"));

    lblLockPassword = new QLabel(QStringLiteral("Lock Password"), this);
    lblLockPassword->setObjectName(QStringLiteral("lblLockPassword"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    SetUpPasswordEdit(edName);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    btnOK = buttons.ok;
    bnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfmLockSetup::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmLockSetup::bnCancelClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLockPassword, 0, 0);
    grid->addWidget(edName, 0, 1);
    grid->addLayout(buttons.row, 1, 0, 1, 2);
}

void TfmLockSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfmLockSetup::FormShow()
{
    btnOK->setEnabled(true);
    edName->setText(Prefill());
    edName->setFocus();
    edName->selectAll();
}

void TfmLockSetup::btnOKClick()
{
    // One lock per opening: the dialog closes when the link has ended.
    btnOK->setEnabled(false);
    session.SetLock(edName->text());
}

void TfmLockSetup::bnCancelClick()
{
    reject();
}

void TfmLockSetup::LockFinished()
{
    if (isVisible())
        accept();
}

/*
 * Modal prompt for an unlock password: it passes the typed text, or the cancel, to the
 * DeviceSession it holds by reference. That session must outlive the dialog. Each showing starts
 * from the selected mask, and OK leaves the dialog open, since closing goes through ClosePrompt.
 */
#include "dialogs/TfmLockPassWord.h"

#include "dialogs/PasswordEdit.h"
#include "protocol/DeviceSession.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kMask = QStringLiteral("****");
}

TfmLockPassWord::TfmLockPassWord(QWidget* parent, DeviceSession& session)
    : QDialog(parent)
    , session(session)
{
    setObjectName(QStringLiteral("TfmLockPassWord"));
    setWindowTitle(QStringLiteral("UnLock"));

    lblLockPassword = new QLabel(QStringLiteral("UnLock Password"), this);
    lblLockPassword->setObjectName(QStringLiteral("lblLockPassword"));
    edName = new QLineEdit(kMask, this);
    edName->setObjectName(QStringLiteral("edName"));
    SetUpPasswordEdit(edName);

    // The default button makes Enter in edName act as "OK".
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    bnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    // Push buttons in a QDialog are auto-default, so Cancel would take over Enter whenever it had
    // the focus.
    bnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TfmLockPassWord::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmLockPassWord::bnCancelClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLockPassword, 0, 0);
    grid->addWidget(edName, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(bnCancel);
    grid->addLayout(buttons, 1, 0, 1, 2);
}

void TfmLockPassWord::Prompt()
{
    // A dialog already on screen gets no new show event, so it is reset by hand; open() reaches
    // AskAgain through showEvent.
    if (isVisible())
        AskAgain();
    else
        open();
}

void TfmLockPassWord::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    AskAgain();
}

void TfmLockPassWord::AskAgain()
{
    // The text is set before it is selected, so the first key typed replaces the whole mask.
    edName->setText(kMask);
    edName->setFocus();
    edName->selectAll();
}

void TfmLockPassWord::Refused()
{
    AskAgain();
}

void TfmLockPassWord::ClosePrompt()
{
    if (isVisible())
        done(Rejected);
}

void TfmLockPassWord::btnOKClick()
{
    session.SubmitPassword(edName->text());
}

void TfmLockPassWord::bnCancelClick()
{
    // Should the cancel itself lead to ClosePrompt, the second call finds the dialog hidden and
    // does nothing.
    session.CancelUnlock();
    ClosePrompt();
}

/*
 * Asks for the unlock password and leaves the verdict to the session. OK submits the text and
 * keeps the dialog open; then Refused asks again or ClosePrompt closes it. Cancel, Escape and the
 * close button share one path, which cancels the unlock.
 */
#include "ui/dialogs/TfmLockPassWord.h"

#include "editor/Language.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/PasswordEdit.h"
#include "ui/dialogs/SelectOnActivate.h"
#include "workflow/UnitActions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Real text in the box, not a Qt placeholder: text() returns it until it is replaced.
const QString kMask = QStringLiteral("****");
}

TfmLockPassWord::TfmLockPassWord(QWidget* parent, UnitActions& actions)
    : QDialog(parent)
    , actions(actions)
{
    setObjectName(QStringLiteral("TfmLockPassWord"));
    FollowLanguage(this, [this] { setWindowTitle(tr("UnLock")); });

    lblLockPassword = new QLabel(this);
    FollowLanguage(lblLockPassword, [this] { lblLockPassword->setText(tr("UnLock Password")); });
    lblLockPassword->setObjectName(QStringLiteral("lblLockPassword"));
    edName = new QLineEdit(kMask, this);
    edName->setObjectName(QStringLiteral("edName"));
    SetUpPasswordEdit(edName);
    maskSelection = new SelectOnActivate(this, edName);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    btnOK = buttons.ok;
    bnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfmLockPassWord::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmLockPassWord::bnCancelClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLockPassword, 0, 0);
    grid->addWidget(edName, 0, 1);
    grid->addLayout(buttons.row, 1, 0, 1, 2);
    MakeFixedSizeWindow(this);
}

// A visible dialog gets no new show event, so it is reset directly; otherwise open() leads to
// AskAgain through showEvent.
void TfmLockPassWord::Prompt()
{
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
    edName->setText(kMask);
    maskSelection->Arm();
}

void TfmLockPassWord::Refused()
{
    AskAgain();
}

void TfmLockPassWord::ClosePrompt()
{
    // done and not reject: reject is overridden to run bnCancelClick, which would cancel the
    // unlock and call back into here. When already hidden, nothing happens.
    if (isVisible())
        done(Rejected);
}

void TfmLockPassWord::btnOKClick()
{
    actions.SubmitPassword(edName->text());
}

void TfmLockPassWord::bnCancelClick()
{
    emit cancelling();
    actions.CancelUnlock();
    ClosePrompt();
}

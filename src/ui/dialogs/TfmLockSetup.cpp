/*
 * Takes a new lock password twice and hands it to the session once both entries agree. Each
 * showing resets the form; each edit runs UpdateOk, which enables OK only for a matching pair with
 * no lock under way. After OK the dialog stays open with locking set until LockFinished closes it
 * and shows the message.
 */
#include "ui/dialogs/TfmLockSetup.h"

#include "editor/Language.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/PasswordEdit.h"
#include "ui/dialogs/SelectOnActivate.h"
#include "workflow/UnitActions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

QString TfmLockSetup::LockedText()
{
    return tr("The unit is locked. Its password will be asked for at the next connection.");
}

QString TfmLockSetup::Prefill()
{
    // A variable that is set but empty counts as set and gives an empty pre-fill, not the default.
    const QString text = qEnvironmentVariableIsSet(kPrefillVariable)
        ? qEnvironmentVariable(kPrefillVariable)
        : QString::fromLatin1(kDefaultPrefill);
    // Cut after the change of case, which can lengthen a text: "abcdef" becomes "ABCDEF", then
    // "ABCD".
    return text.toUpper().left(4);
}

TfmLockSetup::TfmLockSetup(QWidget* parent, UnitActions& actions)
    : QDialog(parent)
    , actions(actions)
{
    setObjectName(QStringLiteral("TfmLockSetup"));
    FollowLanguage(this, [this] { setWindowTitle(tr("Lock Setup")); });

    lblLockPassword = new QLabel(this);
    FollowLanguage(lblLockPassword, [this] { lblLockPassword->setText(tr("Lock Password")); });
    lblLockPassword->setObjectName(QStringLiteral("lblLockPassword"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    SetUpPasswordEdit(edName);
    prefillSelection = new SelectOnActivate(this, edName);
    lblConfirmPassword = new QLabel(this);
    FollowLanguage(
        lblConfirmPassword, [this] { lblConfirmPassword->setText(tr("Confirm Password")); });
    lblConfirmPassword->setObjectName(QStringLiteral("lblConfirmPassword"));
    edConfirm = new QLineEdit(this);
    edConfirm->setObjectName(QStringLiteral("edConfirm"));
    SetUpPasswordEdit(edConfirm);
    // A mistyped lock password shuts the user out of the unit, so it is
    // shown unless asked otherwise.
    cbShow = new QCheckBox(this);
    FollowLanguage(cbShow, [this] { cbShow->setText(tr("Show password")); });
    cbShow->setObjectName(QStringLiteral("cbShow"));
    cbShow->setChecked(true);
    // Called directly because toggled is connected only below, after the box was checked.
    ShowTyping(true);
    connect(cbShow, &QCheckBox::toggled, this, &TfmLockSetup::ShowTyping);
    connect(edName, &QLineEdit::textChanged, this, &TfmLockSetup::UpdateOk);
    connect(edConfirm, &QLineEdit::textChanged, this, &TfmLockSetup::UpdateOk);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    btnOK = buttons.ok;
    bnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfmLockSetup::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmLockSetup::bnCancelClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLockPassword, 0, 0);
    grid->addWidget(edName, 0, 1);
    grid->addWidget(lblConfirmPassword, 1, 0);
    grid->addWidget(edConfirm, 1, 1);
    grid->addWidget(cbShow, 2, 1);
    grid->addLayout(buttons.row, 3, 0, 1, 2);
    MakeFixedSizeWindow(this);
}

void TfmLockSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfmLockSetup::FormShow()
{
    // The dialog object is reused, so a lock from an earlier showing must not keep OK disabled.
    locking = false;
    cbShow->setChecked(true);
    edName->setText(Prefill());
    edConfirm->clear();
    // Needed besides the textChanged connections: if both boxes already held these texts, no
    // signal came, and OK would keep its old state.
    UpdateOk();
    prefillSelection->Arm();
}

// The match is exact: "AB12" against "AB1" fails, and so do two empty boxes.
bool TfmLockSetup::PasswordsAgree() const
{
    const QString typed = edName->text();
    return !typed.isEmpty() && typed == edConfirm->text();
}

void TfmLockSetup::UpdateOk()
{
    btnOK->setEnabled(!locking && PasswordsAgree());
}

void TfmLockSetup::ShowTyping(bool shown)
{
    const QLineEdit::EchoMode mode = shown ? QLineEdit::Normal : QLineEdit::Password;
    edName->setEchoMode(mode);
    edConfirm->setEchoMode(mode);
}

void TfmLockSetup::btnOKClick()
{
    // Checked again since this method is public and can be called without the button, whose
    // disabled state would otherwise stop it.
    if (locking || !PasswordsAgree())
        return;
    // One lock per opening: the dialog closes when the link has ended.
    locking = true;
    UpdateOk();
    actions.SetLock(edName->text());
}

void TfmLockSetup::bnCancelClick()
{
    reject();
}

void TfmLockSetup::LockFinished()
{
    // Cancelled or never opened: there is nothing to close and no message to show.
    if (!isVisible())
        return;
    // Closing leaves locking as it is, because only FormShow clears it. The test below thus still
    // tells whether OK was pressed in this showing; if not, the dialog closes without the message.
    accept();
    if (locking)
        TellLocked();
}

void TfmLockSetup::TellLocked()
{
    // Not exec(): the session's timer chain is still unwinding.
    auto* box = new QMessageBox(
        QMessageBox::Information, tr("Lock Setup"), LockedText(), QMessageBox::Ok, parentWidget());
    box->setObjectName(QStringLiteral("lockedMessage"));
    // open() returns at once, so the box lives on the heap and deletes itself when closed. Its
    // parent is the dialog's parent, as the dialog itself is already hidden.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

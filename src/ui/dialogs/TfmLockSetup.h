#pragma once

// Lock Setup: locks the unit with a password of 1 to 4 characters, typed
// twice. The session sends it and ends the link 100 ms later; the next
// connection asks for it.

#include <QDialog>
#include <QString>

class UnitActions;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectOnActivate;

class TfmLockSetup : public QDialog {
    Q_OBJECT
public:
    // The pre-fill of the password box is a setting, not a built-in password.
    static constexpr char kPrefillVariable[] = "TUNSORA_LOCK_PREFILL";
    static constexpr char kDefaultPrefill[] = "9386";
    static QString Prefill();
    static QString LockedText();

    TfmLockSetup(QWidget* parent, UnitActions& actions);

    void btnOKClick();
    void bnCancelClick();
    // The lock is set and the link has ended.
    void LockFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    bool PasswordsAgree() const;
    void UpdateOk();
    void ShowTyping(bool shown);
    void TellLocked();

    UnitActions& actions;
    QLabel* lblLockPassword = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* lblConfirmPassword = nullptr;
    QLineEdit* edConfirm = nullptr;
    QCheckBox* cbShow = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bnCancel = nullptr;
    SelectOnActivate* prefillSelection = nullptr;
    bool locking = false;
};

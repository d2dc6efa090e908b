#pragma once

// Lock Setup: locks the unit with a 4-character password. The session sends
// it and ends the link 100 ms later; the next connection asks for it.

#include <QDialog>
#include <QString>

class DeviceSession;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmLockSetup : public QDialog {
    Q_OBJECT
public:
    // The pre-fill of the password box is a setting, not a built-in password.
    static constexpr char kPrefillVariable[] = "TUNSORA_LOCK_PREFILL";
    static constexpr char kDefaultPrefill[] = "9386";
    static QString Prefill();

    TfmLockSetup(QWidget* parent, DeviceSession& session);

    void btnOKClick();
    void bnCancelClick();
    // The lock is set and the link has ended.
    void LockFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    DeviceSession& session;
    QLabel* lblLockPassword = nullptr;
    QLineEdit* edName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bnCancel = nullptr;
};

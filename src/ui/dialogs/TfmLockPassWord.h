#pragma once

// UnLock: asks for the password of a locked unit. The session sends it,
// waits for the unit's verdict and tells this dialog to ask again or close.

#include <QDialog>

class UnitActions;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectOnActivate;

class TfmLockPassWord : public QDialog {
    Q_OBJECT
public:
    TfmLockPassWord(QWidget* parent, UnitActions& actions);

    // From the session.
    void Prompt();
    void Refused();
    void ClosePrompt();

    void btnOKClick();
    void bnCancelClick();

signals:
    // Before the session ends the link: the user chose to stay off line.
    void cancelling();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape and the close button end the connection, as "Cancel" does.
    void reject() override { bnCancelClick(); }

private:
    void AskAgain();

    UnitActions& actions;
    QLabel* lblLockPassword = nullptr;
    QLineEdit* edName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bnCancel = nullptr;
    SelectOnActivate* maskSelection = nullptr;
};

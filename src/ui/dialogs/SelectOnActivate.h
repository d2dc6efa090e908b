#pragma once

// Keeps a dialog's pre-filled text selected, so that typing replaces it. On
// X11 the focus moves of a window manager clear the selection made when the
// dialog was shown; until the user edits the text, it is made again each
// time the dialog becomes active.

#include <QObject>

class QDialog;
class QLineEdit;

class SelectOnActivate : public QObject {
public:
    SelectOnActivate(QDialog* dialog, QLineEdit* edit);

    // Activates the dialog and selects the text; called from its showEvent.
    void Arm();
    void Disarm() { armed = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Select();

    QDialog* dialog;
    QLineEdit* edit;
    bool armed = false;
};

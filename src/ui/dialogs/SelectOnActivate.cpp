/*
 * Selects a line edit's whole text each time its dialog is activated, through an event filter that
 * Arm switches on and the user's first edit switches off.
 */
#include "ui/dialogs/SelectOnActivate.h"

#include <QDialog>
#include <QEvent>
#include <QLineEdit>

SelectOnActivate::SelectOnActivate(QDialog* dialog, QLineEdit* edit)
    : QObject(dialog)
    , dialog(dialog)
    , edit(edit)
{
    dialog->installEventFilter(this);
    // textEdited reports only the user's edits, so setText from code leaves the filter armed.
    connect(edit, &QLineEdit::textEdited, this, [this] { armed = false; });
}

void SelectOnActivate::Arm()
{
    armed = true;
    // Typing must reach the box at once, window manager or not.
    dialog->activateWindow();
    Select();
}

void SelectOnActivate::Select()
{
    edit->setFocus();
    edit->selectAll();
}

bool SelectOnActivate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dialog && armed && event->type() == QEvent::WindowActivate)
        Select();
    return QObject::eventFilter(watched, event);
}

#include "ui/main/ValueEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

ValueEdit::ValueEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void ValueEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit EnterKey();
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool inserts = !typed.isEmpty() && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (inserts && maxTyped > 0
        && text().size() - selectedText().size() + typed.size() > maxTyped) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ValueEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a menu is not leaving the box, and
    // passing through a box without typing is no entry: focus lands on boxes by
    // itself when a page is shown, and must not resend their values.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason
        && isModified())
        emit Exit();
}

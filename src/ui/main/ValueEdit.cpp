#include "ui/main/ValueEdit.h"

#include "ui/main/FocusFrame.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

const QColor kPendingColour(230, 120, 0);

} // namespace

ValueEdit::ValueEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // setText clears the modified flag before it reports the text, so what
    // arrives here unmodified is the program's own text.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (!isModified())
            shownText = now;
        update();
    });
}

void ValueEdit::Report(void (ValueEdit::*signal)())
{
    emit(this->*signal)();
    // The handlers show the value in force; the same text as typed brings no
    // textChanged, so it is taken here.
    if (!isModified())
        shownText = text();
    update();
}

void ValueEdit::PutBack()
{
    setText(shownText);
    setModified(false);
    CaretToEnd();
    update();
}

void ValueEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Report(&ValueEdit::EnterKey);
        event->accept();
        return;
    }
    // Escape withdraws the typing; nothing is sent for it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isModified()) {
        PutBack();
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
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !isModified())
        return;
    const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    Report(tabbed ? &ValueEdit::EnterKey : &ValueEdit::Exit);
}

void ValueEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    const bool pending = Pending();
    if (!pending && !hasFocus())
        return;
    QPainter painter(this);
    // A change not yet sent outranks the focus; the caret shows the focus then.
    if (!pending) {
        PaintFocusFrame(painter, *this);
        return;
    }
    QPen pen(kPendingColour, kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

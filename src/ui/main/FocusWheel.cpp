/*
 * Keeps the wheel from a control without the focus, by an event filter or by a direct call to
 * PassWheelOn.
 */
#include "ui/main/FocusWheel.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class WheelGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = qobject_cast<QWidget*>(watched);
        return event->type() == QEvent::Wheel && control != nullptr && PassWheelOn(control, event);
    }
};

} // namespace

void WheelOnlyWithFocus(QWidget* control)
{
    control->setFocusPolicy(Qt::StrongFocus);
    // The control owns its gate, so both go together.
    control->installEventFilter(new WheelGate(control));
}

bool PassWheelOn(QWidget* control, QEvent* event)
{
    if (control->hasFocus())
        return false;
    // Qt offers an ignored wheel event to the parent, even though the filter returns true.
    event->ignore();
    return true;
}

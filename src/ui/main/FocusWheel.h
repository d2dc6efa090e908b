#pragma once

class QEvent;
class QWidget;

// Lets the wheel change a control only once the user has given it the
// focus with a click or Tab; otherwise the wheel goes on to the page, which
// scrolls. A page scrolled past a list must not retune the channel.
void WheelOnlyWithFocus(QWidget* control);

// For controls that handle the wheel themselves: true when the wheel is not
// theirs to take (the event is then left unaccepted for the parent).
bool PassWheelOn(QWidget* control, QEvent* event);

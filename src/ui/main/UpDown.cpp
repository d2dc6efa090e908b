/*
 * Turns arrow clicks, arrow keys and the wheel into single steps of a clamped position. A step
 * goes through SetPosition, which lets the changing handler accept, alter or refuse it, and ends
 * in Take, which stores the value and emits PositionChanged only on a real change. The quiet
 * setter enters at Take, so it skips the handler but not the signal.
 */
#include "ui/main/UpDown.h"

#include "ui/main/FocusFrame.h"
#include "ui/main/FocusWheel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

UpDown::UpDown(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // Room around the arrows for the focus frame.
    layout->setContentsMargins(
        kFocusFrameWidth, kFocusFrameWidth, kFocusFrameWidth, kFocusFrameWidth);
    layout->setSpacing(0);
    up = new QToolButton(this);
    up->setObjectName(QStringLiteral("up"));
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setObjectName(QStringLiteral("down"));
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : { up, down }) {
        // A held arrow repeats its clicked signal, so the position keeps stepping until release.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(button);
        // The arrows take no focus; a click on one chooses the pair, so its
        // keys and wheel work from then on.
        connect(button, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    }
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize UpDown::sizeHint() const
{
    // The fixed size policy makes this the size in a layout. A font height of 16 gives 20 by 36,
    // plus the focus frame on both sides.
    const int h = fontMetrics().height();
    return { h + 4 + 2 * kFocusFrameWidth, 2 * h + 4 + 2 * kFocusFrameWidth };
}

void UpDown::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    PaintFocusFrame(painter, *this);
}

void UpDown::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void UpDown::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Swapped bounds are put in order. A position outside the new range is pulled in without the
// handler or the signal: 80 becomes 50 when the range shrinks to 0..50.
void UpDown::SetRange(int min, int max)
{
    minimum = std::min(min, max);
    maximum = std::max(min, max);
    position = std::clamp(position, minimum, maximum);
}

void UpDown::SetPosition(int requested)
{
    requested = std::clamp(requested, minimum, maximum);
    if (!changing) {
        Take(requested);
        return;
    }
    // An empty answer keeps the position; a returned value may differ from the request and is
    // clamped again in Take.
    if (const std::optional<int> taken = changing(*this, requested))
        Take(*taken);
}

void UpDown::SetPositionQuiet(int value)
{
    Take(value);
}

void UpDown::Take(int value)
{
    value = std::clamp(value, minimum, maximum);
    if (value == position)
        return;
    position = value;
    emit PositionChanged(position);
}

void UpDown::Step(int delta)
{
    const int requested = std::clamp(position + delta, minimum, maximum);
    // An arrow at the end of the range asks for nothing.
    if (requested != position)
        SetPosition(requested);
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: Step(1); break;
    case Qt::Key_Down: Step(-1); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void UpDown::wheelEvent(QWheelEvent* event)
{
    if (PassWheelOn(this, event))
        return;
    // Only the direction counts: a delta of 240 gives 2 here but still moves by one.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        Step(steps > 0 ? 1 : -1);
    event->accept();
}

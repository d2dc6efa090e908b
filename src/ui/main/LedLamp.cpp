/*
 * Fills the widget with its current colour inside a dark border, and repaints only when the state
 * really changes.
 */
#include "ui/main/LedLamp.h"

#include <QPainter>

LedLamp::LedLamp(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LedLamp::SetActive(bool on)
{
    if (active == on)
        return;
    active = on;
    update();
}

void LedLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CurrentColor());
    painter.setPen(palette().color(QPalette::Dark));
    // drawRect reaches one pixel past its size, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

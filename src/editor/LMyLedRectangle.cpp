/*
 * Paints a flat lamp with a dark outline; SetActive asks for a repaint only when the state really
 * changes.
 */
#include "editor/LMyLedRectangle.h"

#include <QPainter>

LMyLedRectangle::LMyLedRectangle(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LMyLedRectangle::SetActive(bool on)
{
    if (active == on)
        return;
    active = on;
    update();
}

void LMyLedRectangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CurrentColor());
    painter.setPen(palette().color(QPalette::Dark));
    // The outline would otherwise fall one pixel outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

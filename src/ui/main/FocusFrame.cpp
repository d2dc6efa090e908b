/*
 * Draws the focus frame and leaves the painter's state as it was.
 */
#include "ui/main/FocusFrame.h"

#include <QPainter>
#include <QWidget>

void PaintFocusFrame(QPainter& painter, const QWidget& widget)
{
    painter.save();
    QPen pen(kFocusFrameColour, kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen reaches one pixel to each side of its line, so one pixel in keeps it
    // unclipped.
    painter.drawRect(widget.rect().adjusted(1, 1, -1, -1));
    painter.restore();
}

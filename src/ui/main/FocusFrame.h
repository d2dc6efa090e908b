#pragma once

#include <QColor>

class QPainter;
class QWidget;

// The frame a control that takes keys draws while it has the focus, the same
// on every style: after Tab the arrow keys must show what they will move.
inline const QColor kFocusFrameColour(0, 120, 215);
constexpr int kFocusFrameWidth = 2;

// Around the whole of widget, inside its edges.
void PaintFocusFrame(QPainter& painter, const QWidget& widget);

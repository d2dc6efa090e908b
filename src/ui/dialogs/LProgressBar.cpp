/*
 * Turns a position into a number of lit segments and paints the bar. The setters of counts, range
 * and position store their value and call Relight, which caches the lit count and schedules a
 * repaint; paintEvent then asks SegmentRect and SegmentColor about each segment from the top.
 */
#include "ui/dialogs/LProgressBar.h"

#include <QPainter>

#include <algorithm>

LProgressBar::LProgressBar(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Qt fills a child widget with its palette's Window colour only when this is on.
    setAutoFillBackground(true);
}

void LProgressBar::SetCount(int& count, int value)
{
    value = std::max(value, 0);
    if (count == value)
        return;
    count = value;
    Relight();
}

void LProgressBar::SetFirstNum(int count)
{
    SetCount(firstNum, count);
}

void LProgressBar::SetSecondNum(int count)
{
    SetCount(secondNum, count);
}

void LProgressBar::SetThirdNum(int count)
{
    SetCount(thirdNum, count);
}

void LProgressBar::SetColor(QColor& slot, const QColor& c)
{
    if (slot == c)
        return;
    slot = c;
    update();
}

void LProgressBar::SetMax(int value)
{
    maximum = value;
    Relight();
}

void LProgressBar::SetMin(int value)
{
    minimum = value;
    Relight();
}

void LProgressBar::SetPosition(int value)
{
    // std::clamp needs its low bound not above its high one, and separate SetMin and SetMax calls
    // can leave minimum above maximum; the position then becomes maximum.
    const int clamped = std::clamp(value, std::min(minimum, maximum), maximum);
    if (clamped == position)
        return;
    position = clamped;
    Relight();
}

void LProgressBar::Relight()
{
    const int count = SegmentCount();
    int on = 0;
    if (count > 0 && maximum > 0) {
        // The scale starts at zero. With 5 segments and a maximum of 100 a step is 20, so position
        // 50 gives 2.5, cut to 2 lit segments.
        const double step = static_cast<double>(maximum) / count;
        on = std::clamp(static_cast<int>(position / step), 0, count);
    }
    // Full scale always lights the top segment.
    if (count > 0 && position >= maximum && on < count)
        ++on;
    lit = on;
    update();
}

LProgressBar::Zone LProgressBar::SegmentZone(int k) const
{
    if (k < firstNum)
        return Top;
    return k < firstNum + secondNum ? Middle : Bottom;
}

QColor LProgressBar::SegmentColor(int k) const
{
    // With 5 segments and 2 lit, k 3 and 4 are on.
    const bool on = k >= SegmentCount() - lit;
    const Zone zone = SegmentZone(k);
    return on ? bright[zone] : dark[zone];
}

QRect LProgressBar::SegmentRect(int k) const
{
    const QRect inside = contentsRect();
    const int count = SegmentCount();
    // Integer division leaves spare pixels below the last segment: 128 pixels for 5 segments give
    // 25 each and 3 over.
    const int height = count > 0 ? inside.height() / count : 0;
    return QRect(inside.left(), inside.top() + k * height, inside.width(), height);
}

void LProgressBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    for (int k = 0; k < SegmentCount(); ++k) {
        // A line of the black ground between segments keeps them apart.
        const QRect r = SegmentRect(k).adjusted(0, 0, 0, -1);
        if (r.height() > 0)
            painter.fillRect(r, SegmentColor(k));
    }
}

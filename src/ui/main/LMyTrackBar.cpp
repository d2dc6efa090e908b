/*
 * Paints a vertical fader over the normal slider and turns its raw input into paired signals.
 * Painting asks the style where the handle lies, and a shared proxy style answers with each
 * fader's own thumb length, so the painted thumb and the area that takes the mouse stay together.
 * Key presses are kept in a set until the key is released or the focus leaves, which gives each
 * reported press one matching release. The wheel is taken only with the focus.
 */
#include "ui/main/LMyTrackBar.h"

#include "ui/main/FocusFrame.h"
#include "ui/main/FocusWheel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <utility>

namespace {

// Styles fix the handle length; this lets each fader choose its own.
class ThumbLengthStyle : public QProxyStyle {
public:
    // Only the handle length of an LMyTrackBar is answered here; other metrics and other widgets
    // get the base style's value.
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SliderLength) {
            // Some styles ask without the widget; the option still names it.
            const QObject* asker = widget;
            if (asker == nullptr && option != nullptr)
                asker = option->styleObject;
            if (const auto* bar = qobject_cast<const LMyTrackBar*>(asker))
                return bar->ThumbLength();
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// QWidget::setStyle does not take ownership, so the application becomes the parent. The QPointer
// turns null when the style is deleted, and a later call then makes a new one.
QStyle* SharedThumbStyle()
{
    static QPointer<ThumbLengthStyle> style;
    if (!style) {
        style = new ThumbLengthStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

LMyTrackBar::LMyTrackBar(QWidget* parent)
    : QSlider(Qt::Vertical, parent)
{
    // The minimum sits at the top and Up moves towards it.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setTickPosition(QSlider::TicksBothSides);
    setPageStep(10);
    setFocusPolicy(Qt::StrongFocus);
    setStyle(SharedThumbStyle());
    // No filled groove: a fader shows its thumb, not a bar.
    QPalette flat = palette();
    flat.setColor(QPalette::Highlight, flat.color(QPalette::Mid));
    setPalette(flat);
    // valueChanged comes only when the value really moves, while FireChange emits Change
    // regardless. Blocking the fader's signals silences both.
    connect(this, &QSlider::valueChanged, this, &LMyTrackBar::Change);
}

void LMyTrackBar::SetThumbColor(const QColor& colour)
{
    thumbColor = colour;
    update();
}

void LMyTrackBar::SetThumbLength(int length)
{
    // Lengths below 4 are raised to 4, so 0 or a negative length still leaves a thumb to grab.
    thumbLength = qMax(4, length);
    updateGeometry();
    update();
}

void LMyTrackBar::SetEnableRange(bool on)
{
    enableRange = on;
    update();
}

void LMyTrackBar::SetSelection(int start, int end)
{
    selStart = qMin(start, end);
    selEnd = qMax(start, end);
    update();
}

void LMyTrackBar::SetMark(std::optional<int> position)
{
    mark = position;
    update();
}

void LMyTrackBar::PaintMark(QPainter& painter) const
{
    if (!mark)
        return;
    // Longer and bolder than the ticks, so 0 dB stands out among them.
    constexpr int kLength = 6;
    // The mark takes its height from the handle as it would lie at that position, so it meets the
    // middle of the handle when the fader gets there.
    const int y = HandleRect(*mark).center().y();
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(0, y, kLength, y);
    painter.drawLine(width() - 1 - kLength, y, width() - 1, y);
}

// Puts the wanted position into a copy of the slider's options and asks the style, so the slider
// itself does not move. Without a position the current one is used.
QRect LMyTrackBar::HandleRect(std::optional<int> position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    if (position)
        option.sliderPosition = option.sliderValue = *position;
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

// A handle of 20 by 25 pixels gives a thumb of 18 by 22.
QRect LMyTrackBar::ThumbRect() const
{
    // One pixel in on three sides, and 1.5 (rounded) off the bottom.
    return HandleRect().adjusted(1, 1, -1, -2);
}

int LMyTrackBar::GroovePixel(int position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int span = groove.height() - thumbLength;
    return groove.top() + thumbLength / 2
        + QStyle::sliderPositionFromValue(minimum(), maximum(), position, span, true);
}

void LMyTrackBar::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    QPainter painter(this);
    // Under the mark and the thumb, which must stay readable.
    if (hasFocus())
        PaintFocusFrame(painter, *this);
    if (enableRange && selEnd > selStart) {
        const int top = GroovePixel(selStart);
        const int bottom = GroovePixel(selEnd);
        painter.fillRect(
            QRect(width() / 2 - 2, top, 4, bottom - top), palette().color(QPalette::Highlight));
    }
    // The thumb is painted after the mark and covers it where they meet.
    PaintMark(painter);
    const QRect thumb = ThumbRect();
    painter.fillRect(thumb, thumbColor);
    painter.setPen(QPen(Qt::black, 1));
    const int y = thumb.bottom() - 3;
    painter.drawLine(thumb.left(), y, thumb.right(), y);
}

void LMyTrackBar::focusInEvent(QFocusEvent* event)
{
    QSlider::focusInEvent(event);
    update();
}

void LMyTrackBar::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown();
    QSlider::mousePressEvent(event);
}

void LMyTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    emit MouseUp();
}

void LMyTrackBar::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat still moves the fader below, but it is not reported as a new press.
    if (!event->isAutoRepeat() && !keysDown.contains(event->key())) {
        keysDown.insert(event->key());
        emit KeyDown(event->key());
    }
    // Home and End would throw a gain straight to +12 dB or to silence; they
    // move one page like PageUp and PageDown.
    switch (event->key()) {
    // Sub moves towards the minimum, which is at the top, as PageUp does with the inverted
    // controls.
    case Qt::Key_Home: triggerAction(SliderPageStepSub); break;
    case Qt::Key_End: triggerAction(SliderPageStepAdd); break;
    default: QSlider::keyPressEvent(event); return;
    }
    // The base class did not see Home or End, so the event is accepted here.
    event->accept();
}

void LMyTrackBar::keyReleaseEvent(QKeyEvent* event)
{
    QSlider::keyReleaseEvent(event);
    // remove is false for a key already reported by focusOutEvent or never pressed here, so KeyUp
    // is not sent twice.
    if (!event->isAutoRepeat() && keysDown.remove(event->key()))
        emit KeyUp(event->key());
}

void LMyTrackBar::wheelEvent(QWheelEvent* event)
{
    if (!PassWheelOn(this, event))
        QSlider::wheelEvent(event);
}

void LMyTrackBar::focusOutEvent(QFocusEvent* event)
{
    QSlider::focusOutEvent(event);
    update();
    // The set is emptied before the signals go out, so a handler that causes another focus change
    // cannot have the same keys reported again.
    const QSet<int> released = std::exchange(keysDown, {});
    for (int key : released)
        emit KeyUp(key);
}

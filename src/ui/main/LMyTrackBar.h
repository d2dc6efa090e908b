#pragma once

#include <QColor>
#include <QSet>
#include <QSlider>

#include <optional>

// The vertical fader of the channel pages: ticks on both sides, the minimum
// position at the top, and a flat painted thumb with a black index line.
class QPainter;

class LMyTrackBar : public QSlider {
    Q_OBJECT
    Q_PROPERTY(QColor ThumbColor READ ThumbColor WRITE SetThumbColor)
    Q_PROPERTY(int LineLength READ LineLength WRITE SetLineLength)
    Q_PROPERTY(int ThumbLength READ ThumbLength WRITE SetThumbLength)
    Q_PROPERTY(bool EnableRange READ EnableRange WRITE SetEnableRange)

public:
    explicit LMyTrackBar(QWidget* parent = nullptr);

    QColor ThumbColor() const { return thumbColor; }
    void SetThumbColor(const QColor& colour);
    // The page step of clicks on the groove and PageUp/PageDown.
    int LineLength() const { return pageStep(); }
    void SetLineLength(int length) { setPageStep(length); }
    // Height of the thumb along the groove, in device-independent pixels.
    int ThumbLength() const { return thumbLength; }
    void SetThumbLength(int length);
    // Shades the selection SelStart..SelEnd along the groove.
    bool EnableRange() const { return enableRange; }
    void SetEnableRange(bool on);
    void SetSelection(int start, int end);
    int SelStart() const { return selStart; }
    int SelEnd() const { return selEnd; }

    // A mark on both sides of the groove at this position (0 dB on the gains).
    void SetMark(std::optional<int> position);
    std::optional<int> Mark() const { return mark; }

    int Position() const { return value(); }
    // Runs the change handling even when the position does not move.
    void FireChange() { emit Change(); }
    // Where the coloured thumb is painted.
    QRect ThumbRect() const;

signals:
    // Every change of position, by the user or the program.
    void Change();
    // Emitted before the press moves the thumb and after the release.
    void MouseDown();
    void MouseUp();
    // Auto-repeat is folded into one down and one up per key.
    void KeyDown(int key);
    void KeyUp(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Only a fader the user has chosen takes the wheel; the page scrolls otherwise.
    void wheelEvent(QWheelEvent* event) override;
    // A key released after the focus left would never reach us; count it as
    // released here so no caller waits for it forever.
    void focusOutEvent(QFocusEvent* event) override;
    // The focus frame comes and goes with the focus.
    void focusInEvent(QFocusEvent* event) override;

private:
    // Where the style puts the handle: now, or at another position.
    QRect HandleRect(std::optional<int> position = std::nullopt) const;
    int GroovePixel(int position) const;
    void PaintMark(QPainter& painter) const;

    QColor thumbColor = Qt::red;
    int thumbLength = 25;
    bool enableRange = false;
    int selStart = 0;
    int selEnd = 0;
    QSet<int> keysDown;
    std::optional<int> mark;
};

#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

// An up/down button pair holding a position within its own range. Every new
// position, from an arrow or from the program, is first offered to the
// changing handler, which decides what the up/down takes.
class UpDown : public QWidget {
    Q_OBJECT

public:
    // Gets the requested position (inside the range); returns the position to
    // take, or nothing to keep the present one.
    using ChangingHandler = std::function<std::optional<int>(UpDown& sender, int requested)>;

    explicit UpDown(QWidget* parent = nullptr);

    int Position() const { return position; }
    int Min() const { return minimum; }
    int Max() const { return maximum; }
    void SetRange(int min, int max);
    void SetChangingEx(ChangingHandler handler) { changing = std::move(handler); }

    // Asks the handler even when the position stays.
    void SetPosition(int requested);
    // Moves without asking: for the refresh and for keeping a partner in step.
    void SetPositionQuiet(int value);

    QToolButton* UpButton() const { return up; }
    QToolButton* DownButton() const { return down; }

    QSize sizeHint() const override;

signals:
    void PositionChanged(int position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // A frame while it has the focus: the arrow keys move it then.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Step(int delta);
    void Take(int value);

    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    ChangingHandler changing;
    int minimum = 0;
    int maximum = 100;
    int position = 0;
};

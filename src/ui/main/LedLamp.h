/*
 * Holds the lamp's state and two colours; CurrentColor picks between them for painting, so
 * SetActive has only to change the flag and ask for a repaint. The size hint is 28 by 12.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A rectangular lamp: lit or dark.
class LedLamp : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    explicit LedLamp(QWidget* parent = nullptr);

    bool Active() const { return active; }
    void SetActive(bool on);
    QColor CurrentColor() const { return active ? activeColor : inactiveColor; }

    QSize sizeHint() const override { return { 28, 12 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool active = false;
    QColor activeColor = Qt::yellow;
    QColor inactiveColor = QColor(128, 128, 0); // olive
};

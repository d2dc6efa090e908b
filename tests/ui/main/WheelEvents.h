#pragma once

// The wheel as the user turns it: over the middle of a control, delivered to
// whatever child lies there, and passed up the parents when it is not taken.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

inline void TurnWheel(QWidget* control, int notches)
{
    const QPoint middle(control->width() / 2, control->height() / 2);
    QWidget* target = control->childAt(middle);
    if (target == nullptr)
        target = control;
    const QPointF local = target->mapFrom(control, middle);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only a wheel from the window system goes on to the parents when it is
    // not taken, so it comes in as one.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
}

// Counts the wheel events that reach a widget, as the page scrolling would.
class WheelCounter : public QObject {
public:
    explicit WheelCounter(QWidget* watched)
        : QObject(watched)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            ++count;
        return false;
    }
};

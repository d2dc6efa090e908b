/*
 * Mirrors a history held elsewhere as undo commands, numbers mouse presses, and routes the undo
 * and redo keys between text boxes and their window. Both event filters sit on the application, so
 * they see an event before the widget it is meant for.
 */
#include "ui/main/WorkingSetUndo.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

MirrorStep::MirrorStep(
    std::function<void(bool undo)> apply, bool joinable, Merge merge, const QString& text)
    : QUndoCommand(text)
    , apply(std::move(apply))
    , joinable(joinable)
    , merge(merge)
{
}

// Called on the older step with the newer one; the stack does so only for equal ids other than -1.
// Joined leaves the older step as the single one to undo; Dropped marks it obsolete, and the stack
// then deletes it.
bool MirrorStep::mergeWith(const QUndoCommand* other)
{
    // The core has decided already; the mirror follows it.
    const auto* next = static_cast<const MirrorStep*>(other);
    if (next->merge == Merge::None)
        return false;
    setObsolete(next->merge == Merge::Dropped);
    return true;
}

void MirrorStep::redo()
{
    // Pushing a command calls redo() at once; that first call only clears the flag, and later ones
    // reach the core.
    if (std::exchange(done, false))
        return;
    apply(false);
}

PressWatch::PressWatch(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool PressWatch::eventFilter(QObject* watched, QEvent* event)
{
    // One press reaches every widget up the chain; count it once.
    if (event->type() == QEvent::MouseButtonPress && !held) {
        ++presses;
        held = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        // With two buttons down, releasing one keeps the same press held until the other goes up.
        held = mouse->buttons() != Qt::NoButton;
    }
    return QObject::eventFilter(watched, event);
}

UndoKeys::UndoKeys(QWidget* window, QAction* undo, QAction* redo)
    : QObject(window)
    , window(window)
    , undo(undo)
    , redo(redo)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr || box->window() != window)
        return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    // Each direction is judged apart: a box with typing to undo but nothing to redo keeps the undo
    // key and lets the redo key through.
    const bool windowUndoes = undo->shortcuts().contains(pressed) && !box->isUndoAvailable();
    const bool windowRedoes = redo->shortcuts().contains(pressed) && !box->isRedoAvailable();
    if (!windowUndoes && !windowRedoes)
        return QObject::eventFilter(watched, event);
    // Not taken by the box: the shortcut goes to the window's item.
    event->ignore();
    return true;
}

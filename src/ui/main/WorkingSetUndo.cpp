#include "ui/main/WorkingSetUndo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>
#include <utility>

WorkingSetStep::WorkingSetStep(const PresetRecord& before, const PresetRecord& after, int gesture,
    ShowWorkingSet show, QUndoCommand* parent)
    : QUndoCommand(parent)
    , before(before)
    , after(after)
    , fields(ChangedFields(before, after))
    , gesture(gesture)
    , show(std::move(show))
{
}

bool WorkingSetStep::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const WorkingSetStep*>(other);
    if (gesture == 0 || next->gesture != gesture)
        return false;
    // One press drags one thing, whichever of its values each move shifts
    // (a band's frequency and gain, then its gain alone).
    std::vector<std::size_t> both;
    std::set_union(fields.begin(), fields.end(), next->fields.begin(), next->fields.end(),
        std::back_inserter(both));
    fields = std::move(both);
    after = next->after;
    // A drag that ends where it began changed nothing.
    setObsolete(ChangedFields(before, after).empty());
    return true;
}

void WorkingSetStep::undo()
{
    show(before);
}

void WorkingSetStep::redo()
{
    if (std::exchange(done, false))
        return;
    show(after);
}

StateStep::StateStep(
    std::function<void()> toBefore, std::function<void()> toAfter, QUndoCommand* parent)
    : QUndoCommand(parent)
    , toBefore(std::move(toBefore))
    , toAfter(std::move(toAfter))
{
}

void StateStep::redo()
{
    if (std::exchange(done, false))
        return;
    toAfter();
}

CompareStep::CompareStep(std::function<void()> swap)
    : swap(std::move(swap))
{
}

void CompareStep::redo()
{
    if (std::exchange(done, false))
        return;
    swap();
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
        held = mouse->buttons() != Qt::NoButton;
    }
    return QObject::eventFilter(watched, event);
}

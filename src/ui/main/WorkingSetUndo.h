#pragma once

// One user change of the working set on the window's undo stack: the set
// before and after. Qt's undo stack lives in QtGui, so the steps sit here
// on the window side; what a step sends is the core's difference.

#include "unit/PresetRecord.h"

#include <QObject>
#include <QUndoCommand>

#include <cstddef>
#include <functional>
#include <vector>

// Makes a set the working set (sending only what differs) and shows it.
using ShowWorkingSet = std::function<void(const PresetRecord& set)>;

class WorkingSetStep : public QUndoCommand {
public:
    // gesture: the mouse press the change was made under, 0 for none.
    // Steps of one press that change the same values are one step.
    WorkingSetStep(const PresetRecord& before, const PresetRecord& after, int gesture,
        ShowWorkingSet show, QUndoCommand* parent = nullptr);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

    const PresetRecord& After() const { return after; }

private:
    PresetRecord before;
    PresetRecord after;
    std::vector<std::size_t> fields;
    int gesture;
    ShowWorkingSet show;
    // The change is already made when the step is pushed.
    bool done = true;
};

// A part of a step that is no working-set value (the open file's name):
// put back on undo, made again on redo.
class StateStep : public QUndoCommand {
public:
    StateStep(std::function<void()> toBefore, std::function<void()> toAfter,
        QUndoCommand* parent = nullptr);
    void undo() override { toBefore(); }
    void redo() override;

private:
    std::function<void()> toBefore;
    std::function<void()> toAfter;
    bool done = true;
};

// A compare switch: the live and the other set trade places either way.
class CompareStep : public QUndoCommand {
public:
    explicit CompareStep(std::function<void()> swap);
    void undo() override { swap(); }
    void redo() override;

private:
    std::function<void()> swap;
    bool done = true;
};

// Numbers the mouse presses of the whole program and knows whether one is
// held, so that a drag's changes can be told from separate clicks.
class PressWatch : public QObject {
public:
    explicit PressWatch(QObject* parent);
    // The press being held, 0 when no button is down.
    int HeldPress() const { return held ? presses : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int presses = 0;
    bool held = false;
};

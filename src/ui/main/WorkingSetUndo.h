#pragma once

// The window's undo stack only mirrors the core's history: one command per
// step of it, whose undo and redo go to the core. Qt's undo stack lives in
// QtGui, so the mirror sits here on the window side.

#include <QObject>
#include <QString>
#include <QUndoCommand>

#include <functional>

class MirrorStep : public QUndoCommand {
public:
    // What the core's history did with the step this command mirrors.
    enum class Merge {
        None, // a step of its own
        Joined, // merged into the step before
        Dropped, // merged, and that step is gone with it
    };
    // apply: undo (true) or redo (false) the core's step.
    // joinable: a later step may be merged into this one.
    MirrorStep(std::function<void(bool undo)> apply, bool joinable, Merge merge = Merge::None,
        const QString& text = QString());

    int id() const override { return joinable ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override { apply(true); }
    void redo() override;

private:
    std::function<void(bool undo)> apply;
    bool joinable;
    Merge merge;
    // The change is already made when the step is pushed.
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

class QAction;
class QWidget;

// Ctrl+Z and Ctrl+Y in a text box of the window: a box keeps them for its
// own undo and redo only while it holds typing not yet taken back; otherwise
// they reach the window's Undo and Redo items, as the menu shows them.
class UndoKeys : public QObject {
public:
    UndoKeys(QWidget* window, QAction* undo, QAction* redo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    QAction* undo;
    QAction* redo;
};

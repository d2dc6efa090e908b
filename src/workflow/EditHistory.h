#pragma once

// The working set's history beneath any window: each user change as the set
// before and after it, a compare switch, and the open file a step changes
// with the set. Undo and redo hand back the step; making its set the working
// set again sends only what differs from the set shown. A window's own undo
// stack, if it keeps one, only mirrors this one.

#include "workflow/PresetWork.h"

#include "unit/PresetRecord.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class EditHistory {
public:
    enum class Kind { Set, Compare };
    struct Step {
        Kind kind = Kind::Set;
        PresetRecord before {};
        PresetRecord after {};
        // The values the step changes, in field order.
        std::vector<std::size_t> fields;
        // The mouse press the change was made under, 0 for none.
        int gesture = 0;
        // The open file before and after, when the step changes it (File > Open).
        std::optional<PresetWork::FileState> fileBefore;
        std::optional<PresetWork::FileState> fileAfter;
    };
    // What a push did.
    enum class Pushed {
        Nothing, // no value changed
        New, // a step of its own
        Merged, // into the last step: one press drags one thing
        Dropped, // merged, and the press ended where it began: the step is gone
    };

    // Two sets of a few hundred bytes a step; a drag is one step.
    static constexpr int kDefaultLimit = 1000;

    explicit EditHistory(int limit = kDefaultLimit);

    // A change of the working set from before to after. Steps of one press
    // (gesture not 0) that follow each other are one step.
    Pushed PushSet(const PresetRecord& before, const PresetRecord& after, int gesture,
        std::optional<PresetWork::FileState> fileBefore = std::nullopt,
        std::optional<PresetWork::FileState> fileAfter = std::nullopt);
    void PushCompare();
    void Clear();

    bool CanUndo() const { return index > 0; }
    bool CanRedo() const { return index < steps.size(); }
    std::size_t Count() const { return steps.size(); }
    // Steps done: the next undo undoes Index() - 1.
    std::size_t Index() const { return index; }
    // The step undone or redone; nothing when there is none.
    std::optional<Step> Undo();
    std::optional<Step> Redo();

private:
    std::vector<Step> steps;
    std::size_t index = 0;
    std::size_t limit;
    void Push(Step step);
};

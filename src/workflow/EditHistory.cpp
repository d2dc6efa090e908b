#include "workflow/EditHistory.h"

#include <algorithm>
#include <iterator>
#include <utility>

EditHistory::EditHistory(int limit)
    : limit(limit > 0 ? static_cast<std::size_t>(limit) : 0)
{
}

EditHistory::Pushed EditHistory::PushSet(const PresetRecord& before, const PresetRecord& after,
    int gesture, std::optional<PresetWork::FileState> fileBefore,
    std::optional<PresetWork::FileState> fileAfter)
{
    std::vector<std::size_t> fields = ChangedFields(before, after);
    if (fields.empty() && !fileAfter)
        return Pushed::Nothing;
    // Only the step just done takes a merge; anything undone is gone first.
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(index), steps.end());
    if (index > 0 && gesture != 0 && !fileAfter) {
        Step& last = steps[index - 1];
        if (last.kind == Kind::Set && last.gesture == gesture && !last.fileAfter) {
            // One press drags one thing, whichever of its values each move
            // shifts (a band's frequency and gain, then its gain alone).
            std::vector<std::size_t> both;
            std::set_union(last.fields.begin(), last.fields.end(), fields.begin(), fields.end(),
                std::back_inserter(both));
            last.fields = std::move(both);
            last.after = after;
            // A drag that ends where it began changed nothing.
            if (!ChangedFields(last.before, last.after).empty())
                return Pushed::Merged;
            steps.pop_back();
            --index;
            return Pushed::Dropped;
        }
    }
    Step step;
    step.before = before;
    step.after = after;
    step.fields = std::move(fields);
    step.gesture = gesture;
    step.fileBefore = std::move(fileBefore);
    step.fileAfter = std::move(fileAfter);
    Push(std::move(step));
    return Pushed::New;
}

void EditHistory::PushCompare()
{
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(index), steps.end());
    Step step;
    step.kind = Kind::Compare;
    Push(std::move(step));
}

void EditHistory::Push(Step step)
{
    steps.push_back(std::move(step));
    index = steps.size();
    // The oldest steps make room.
    if (limit != 0 && steps.size() > limit) {
        const std::size_t drop = steps.size() - limit;
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(drop));
        index -= drop;
    }
}

void EditHistory::Clear()
{
    steps.clear();
    index = 0;
}

std::optional<EditHistory::Step> EditHistory::Undo()
{
    if (!CanUndo())
        return std::nullopt;
    return steps[--index];
}

std::optional<EditHistory::Step> EditHistory::Redo()
{
    if (!CanRedo())
        return std::nullopt;
    return steps[index++];
}

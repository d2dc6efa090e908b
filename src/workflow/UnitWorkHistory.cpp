// The working set's history and its compare sets: what the history last
// saw, the steps it takes, and undo and redo, which send only what differs.

#include "workflow/UnitWork.h"

void UnitWork::StartHistory()
{
    edits.Clear();
    seen = unit->Record();
    presets.Sets().Reset(seen);
}

EditHistory::Pushed UnitWork::TakeChange(int gesture)
{
    const PresetRecord before = std::exchange(seen, unit->Record());
    return edits.PushSet(before, seen, gesture);
}

EditHistory::Pushed UnitWork::PushChange(const PresetRecord& before, int gesture)
{
    return edits.PushSet(before, unit->Record(), gesture);
}

void UnitWork::ShowSet(const PresetRecord& set)
{
    unit->ApplyDifference(set);
    seen = unit->Record();
}

void UnitWork::SwitchCompare()
{
    ShowSet(presets.Sets().Switch(unit->Record()));
}

EditHistory::Pushed UnitWork::CompareClick()
{
    SwitchCompare();
    edits.PushCompare();
    return EditHistory::Pushed::New;
}

EditHistory::Pushed UnitWork::CopySet(CompareSide from, CompareSide to)
{
    // Onto the live set it is a change like any other; onto the other set
    // nothing is heard, so nothing is sent.
    const std::optional<PresetRecord> live = presets.Sets().Copy(from, to, unit->Record());
    if (!live)
        return EditHistory::Pushed::Nothing;
    const PresetRecord before = unit->Record();
    ShowSet(*live);
    return PushChange(before, 0);
}

EditHistory::Pushed UnitWork::RevertToUnit()
{
    const PresetRecord before = unit->Record();
    ShowSet(presets.Sets().UnitSet());
    return PushChange(before, 0);
}

std::optional<EditHistory::Step> UnitWork::Undo()
{
    const std::optional<EditHistory::Step> step = edits.Undo();
    if (!step)
        return step;
    if (step->kind == EditHistory::Kind::Compare) {
        SwitchCompare();
        return step;
    }
    // The file goes back before the set.
    if (step->fileBefore)
        presets.Restore(*step->fileBefore);
    if (!step->fields.empty())
        ShowSet(step->before);
    return step;
}

std::optional<EditHistory::Step> UnitWork::Redo()
{
    const std::optional<EditHistory::Step> step = edits.Redo();
    if (!step)
        return step;
    if (step->kind == EditHistory::Kind::Compare) {
        SwitchCompare();
        return step;
    }
    if (!step->fields.empty())
        ShowSet(step->after);
    if (step->fileAfter)
        presets.Restore(*step->fileAfter);
    return step;
}

bool UnitWork::SendHeldSet()
{
    const std::optional<PresetImage> image = TakeSetForUnit();
    if (!image)
        return false;
    // What the unit held is the set a revert goes back to.
    presets.Sets().SetUnitSet(unit->Record());
    unit->ApplyPresetImage(image->data(), image->size());
    return true;
}

UnitWork::SetRead UnitWork::UnitSetRead(bool keepsEditorSet)
{
    const PresetRecord read = unit->Record();
    if (keepsEditorSet) {
        // The editor's set was sent over the unit's: that is the work to keep.
        const EditHistory::Pushed pushed = edits.PushSet(seen, read, 0);
        seen = read;
        return { pushed, false };
    }
    // A read that brings nothing new (as after a store) keeps the history.
    const bool changed = !ChangedFields(seen, read).empty();
    seen = read;
    presets.UnitSetRead(read, changed);
    if (changed)
        edits.Clear();
    return { EditHistory::Pushed::Nothing, changed };
}

void UnitWork::PresetShown()
{
    // Stored or read: the unit holds this set now, and the name a store
    // gives it is no edit of the user's.
    presets.PresetShown(unit->Record());
    seen.name = unit->Record().name;
}

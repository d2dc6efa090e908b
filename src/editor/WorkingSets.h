#pragma once

// The sets an editing session keeps beside the working set: the other set of
// an A/B compare, the set as the unit last reported it, and the set as last
// saved to (or opened from) a file, which tells whether there is unsaved work.
// The working set itself stays in the unit store; these only hold copies.

#include "unit/PresetRecord.h"

#include <optional>

enum class CompareSide { A, B };

class WorkingSets {
public:
    // A fresh start from live: both compare sets are live, A is the live
    // one, and live counts as the unit's set and as saved.
    void Reset(const PresetRecord& live);

    // Compare: the set to make live; live becomes the other set.
    PresetRecord Switch(const PresetRecord& live);
    CompareSide LiveSide() const { return liveSide; }
    const PresetRecord& OtherSet() const { return other; }
    // Copies one compare set onto the other. When the copy lands on the
    // live set, the set to make live; otherwise the other set is replaced.
    std::optional<PresetRecord> Copy(CompareSide from, CompareSide to, const PresetRecord& live);

    // The set the unit reported at connect or at the last store or recall.
    void SetUnitSet(const PresetRecord& read) { unitSet = read; }
    const PresetRecord& UnitSet() const { return unitSet; }

    // What a preset file holds of live (the image) differs from the file
    // last saved or opened, or from the unit's set after a read.
    void MarkSaved(const PresetRecord& live);
    bool Modified(const PresetRecord& live) const;
    // The saved image itself, for an undo step that puts it back.
    const PresetImage& SavedImage() const { return saved; }
    void SetSavedImage(const PresetImage& image) { saved = image; }

private:
    PresetRecord other {};
    PresetRecord unitSet {};
    PresetImage saved {};
    CompareSide liveSide = CompareSide::A;
};

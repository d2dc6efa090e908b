#pragma once

// The read-back after a step that wrote the unit: what was sent is held
// until the unit's own read of it is in, then compared field by field.

#include "editor/PresetText.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetRecord.h"

#include <QStringList>

#include <optional>
#include <vector>

class LUnitControl;

class ReadBack {
public:
    enum class Kind { None, Download, Apply };

    // A download: every user preset of file, read back with an upload.
    void ExpectDownload(const UnitSlots& file);
    // An applied preset: its image, read back as the running preset.
    void ExpectApply(const PresetImage& image);
    void Clear() { expected = Kind::None; }
    Kind Expected() const { return expected; }
    bool Expecting() const { return expected != Kind::None; }

    // The values the unit does not hold as sent; the expectation is used up.
    // Nothing expected: nothing differs.
    std::vector<ParamDiff> Check(const LUnitControl& unit);

private:
    Kind expected = Kind::None;
    UnitSlots downloaded {};
    PresetImage applied {};
};

// One line per difference, as a list shows them.
QStringList DifferenceLines(const std::vector<ParamDiff>& diffs);

/*
 * Holds one sent download or preset image at a time, the latest Expect call replacing the one
 * before, until Check compares it with what the unit's store then contains.
 */
#include "workflow/ReadBack.h"

#include "unit/LUnitControl.h"
#include "workflow/StepBackups.h"

void ReadBack::ExpectDownload(const UnitSlots& file)
{
    expected = Kind::Download;
    downloaded = file;
}

void ReadBack::ExpectApply(const PresetImage& image)
{
    expected = Kind::Apply;
    applied = image;
}

std::vector<ParamDiff> ReadBack::Check(const LUnitControl& unit)
{
    // The expectation is cleared before comparing, so a second Check returns an empty list until
    // something new is expected.
    const Kind kind = expected;
    expected = Kind::None;
    switch (kind) {
    case Kind::Download: return DiffDownloaded(downloaded, UserSlotsOf(unit));
    case Kind::Apply: {
        // Only the image's own fields: the unit keeps its device-only values.
        PresetRecord sent = unit.Record();
        ReadPresetImage(applied.data(), applied.size(), sent);
        return DiffPresets(sent, unit.Record(), false);
    }
    case Kind::None: break;
    }
    return {};
}

QStringList DifferenceLines(const std::vector<ParamDiff>& diffs)
{
    QStringList lines;
    for (const ParamDiff& diff : diffs)
        lines << DiffLine(diff);
    return lines;
}

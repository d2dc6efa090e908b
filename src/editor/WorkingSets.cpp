/*
 * Holds copies of preset records for A/B compare and an image that tells unsaved work, while the
 * caller keeps the live record and passes it in.
 */
#include "editor/WorkingSets.h"

void WorkingSets::Reset(const PresetRecord& live)
{
    other = live;
    unitSet = live;
    liveSide = CompareSide::A;
    MarkSaved(live);
}

PresetRecord WorkingSets::Switch(const PresetRecord& live)
{
    PresetRecord next = other;
    other = live;
    liveSide = liveSide == CompareSide::A ? CompareSide::B : CompareSide::A;
    return next;
}

std::optional<PresetRecord> WorkingSets::Copy(
    CompareSide from, CompareSide to, const PresetRecord& live)
{
    if (from == to)
        return std::nullopt;
    // The other set already is the source, so only the caller can finish this copy.
    if (to == liveSide)
        return other;
    other = live;
    return std::nullopt;
}

void WorkingSets::MarkSaved(const PresetRecord& live)
{
    saved = ToPresetImage(live);
}

bool WorkingSets::Modified(const PresetRecord& live) const
{
    return ToPresetImage(live) != saved;
}

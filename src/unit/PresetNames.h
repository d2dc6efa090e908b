#pragma once

// How a preset is called: its code ("F01".."F04", "U01".."U16") and its
// seven-byte name as text. Every front end and file writes these through
// here, so a preset reads the same everywhere.

#include "unit/PresetRecord.h"

#include <QString>

// "F01".."F04" for preset numbers 0..3, "U01".."U16" for 4..19; empty for others.
QString PresetCode(int presetNumber);
// "U01".."U16" for user index 0..15.
QString UserSlotCode(int userIndex);

// The seven bytes as they are, trailing spaces (and any zero byte) kept:
// what files and fixed-width rows hold.
QString PresetNameBytes(const PresetName& name);
// What a person reads: the bytes up to the first zero byte, without the
// padding spaces around them.
QString PresetNameForDisplay(const PresetName& name);

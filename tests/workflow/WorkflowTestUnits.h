#pragma once

// Units with chosen user presets stored, for the workflow tests.

#include "unit/DeviceBlock.h"
#include "unit/LUnitControl.h"

#include <initializer_list>

// A stored slot of user index k with its gain field at gain.
inline UserSlot StoredSlot(int k, std::uint8_t gain = 0)
{
    PresetRecord record = DefaultPreset();
    record.name[0] = static_cast<std::uint8_t>('A' + k);
    record.inAGain = gain;
    return MakeUserSlot(k + kFirstUserPreset, ToDeviceBlock(record));
}

inline void StoreSlots(LUnitControl& unit, std::initializer_list<int> stored)
{
    ByteVector flags(kUserPresetCount, 0);
    for (const int k : stored) {
        flags[static_cast<std::size_t>(k)] = 255;
        unit.SetUserSlot(k, StoredSlot(k));
    }
    unit.SetStoredFlags(flags);
}

/*
 * Converts preset records to and from a unit's byte block, wraps blocks into user slots and
 * classifies slots. Fields with a negative image offset lie outside the preset image, so both
 * directions handle them one by one after the image.
 */
#include "unit/DeviceBlock.h"

#include <algorithm>

DeviceBlock ToDeviceBlock(const PresetRecord& record, std::uint8_t status)
{
    DeviceBlock block {};
    block[kBlockStatusOffset] = status;
    const PresetImage image = ToPresetImage(record);
    std::copy(image.begin(), image.end(), block.begin() + kBlockImageOffset);
    for (const FieldInfo& f : PresetFields()) {
        // Only the low byte is kept: 300 would be stored as 44.
        if (f.imageOffset < 0)
            block[static_cast<std::size_t>(f.blockOffset)]
                = static_cast<std::uint8_t>(f.get(record) & 0xFF);
    }
    return block;
}

bool ReadDeviceBlock(const std::uint8_t* data, std::size_t size, PresetRecord& record)
{
    // The spare bytes at the end are not required; on failure the record stays untouched.
    if (data == nullptr || size < kBlockSpareOffset)
        return false;
    ReadPresetImage(data + kBlockImageOffset, kPresetImageSize, record);
    for (const FieldInfo& f : PresetFields()) {
        if (f.imageOffset < 0)
            f.set(record, data[f.blockOffset]);
    }
    return true;
}

UserSlot MakeUserSlot(int presetNumber, const DeviceBlock& block)
{
    UserSlot slot {};
    slot[0] = static_cast<std::uint8_t>(presetNumber);
    // Block byte k lands in slot byte k + 1, behind the preset number.
    std::copy(block.begin(), block.begin() + (kUserSlotSize - 1), slot.begin() + 1);
    return slot;
}

SlotState UnitSlotState(const UnitSlots& userSlots, int userIndex)
{
    const UserSlot& slot = userSlots[static_cast<std::size_t>(userIndex)];
    if (std::all_of(
            slot.begin(), slot.end(), [](std::uint8_t b) { return b == kUnitEmptyLineByte; }))
        return SlotState::Empty;
    // The number must also fit the slot's place: a stored preset under another index is Foreign.
    if (slot[0] == userIndex + kFirstUserPreset && slot[1 + kBlockStatusOffset] == kBlockStored)
        return SlotState::Stored;
    return SlotState::Foreign;
}

// Unit files: length and magic decide, every line is read at its fixed place.

#include "FuzzCheck.h"

#include "unit/LUnitControl.h"
#include "unit/PresetFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const UnitFileResult file = ParseUnitFile(data, size);
    if (size < kUnitFileMinSize) {
        FUZZ_CHECK(!file.ok);
        FUZZ_CHECK(file.message == QString::fromLatin1(kMsgUnitFileShort));
        return 0;
    }
    if (std::memcmp(data, kUnitFileMagic, kUnitMagicSize) != 0) {
        FUZZ_CHECK(!file.ok);
        FUZZ_CHECK(file.message == QString::fromLatin1(kMsgUnitFileForeign));
        return 0;
    }
    FUZZ_CHECK(file.ok);
    for (std::size_t k = 0; k < file.userSlots.size(); ++k) {
        const std::uint8_t* line = data + kUnitMagicSize + kUnitLineStride * k;
        FUZZ_CHECK(std::equal(file.userSlots[k].begin(), file.userSlots[k].end(), line));
    }

    // Written out again with every slot stored, the lines come back as read.
    LUnitControl unit;
    for (int k = 0; k < kUserPresetCount; ++k) {
        unit.SetUserSlot(k, file.userSlots[static_cast<std::size_t>(k)]);
        unit.MarkStored(k);
    }
    const ByteVector again = BuildUnitFile(unit);
    FUZZ_CHECK(again.size() == kUnitFileSize);
    const UnitFileResult reread = ParseUnitFile(again);
    FUZZ_CHECK(reread.ok && reread.userSlots == file.userSlots);
    return 0;
}

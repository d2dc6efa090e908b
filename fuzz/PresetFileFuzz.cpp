// Preset files and the two readers of preset bytes: the 215-byte image and the
// processor's 222-byte block.

#include "FuzzCheck.h"

#include "unit/DeviceBlock.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Big-endian, as the image stores its 16-bit values.
std::uint32_t ValueAt(const std::uint8_t* bytes, int width)
{
    return width == 2 ? std::uint32_t { bytes[0] } * 256u + bytes[1] : bytes[0];
}

// A record that differs from the default in every byte we can reach, so an
// overwrite that should not happen shows.
PresetRecord Marked()
{
    DeviceBlock block {};
    block.fill(0xA5);
    PresetRecord record;
    ReadDeviceBlock(block.data(), block.size(), record);
    record.reserved = 0x5A;
    return record;
}

bool SameRecord(const PresetRecord& a, const PresetRecord& b)
{
    return a.reserved == b.reserved && ToDeviceBlock(a) == ToDeviceBlock(b);
}

void CheckPresetFile(const std::uint8_t* data, std::size_t size)
{
    const PresetFileResult file = ParsePresetFile(data, size);
    FUZZ_CHECK(file.ok == (size == kPresetFileSize));
    if (!file.ok) {
        FUZZ_CHECK(file.message == QString::fromLatin1(kMsgPresetFileUnmatched));
        return;
    }
    FUZZ_CHECK(std::equal(file.image.begin(), file.image.end(), data));
}

// Every field takes its bytes unchanged, so writing the record out again gives
// the same image; the reserved byte and the device-only fields are not the
// image's to set.
void CheckImageReader(const std::uint8_t* data, std::size_t size)
{
    const PresetRecord before = Marked();
    PresetRecord record = before;
    const bool read = ReadPresetImage(data, size, record);
    FUZZ_CHECK(read == (size >= kPresetImageSize));
    if (!read) {
        FUZZ_CHECK(SameRecord(record, before));
        return;
    }
    FUZZ_CHECK(record.reserved == before.reserved);
    const PresetImage image = ToPresetImage(record);
    FUZZ_CHECK(std::equal(image.begin(), image.end(), data));
    for (const FieldInfo& f : PresetFields()) {
        if (f.scale == FieldScale::Name)
            FUZZ_CHECK(std::equal(record.name.begin(), record.name.end(), data + f.imageOffset));
        else if (f.imageOffset < 0)
            FUZZ_CHECK(f.get(record) == f.get(before));
        else
            FUZZ_CHECK(f.get(record) == ValueAt(data + f.imageOffset, f.width));
    }
}

void CheckBlockReader(const std::uint8_t* data, std::size_t size)
{
    const PresetRecord before = Marked();
    PresetRecord record = before;
    const bool read = ReadDeviceBlock(data, size, record);
    FUZZ_CHECK(read == (size >= kBlockSpareOffset));
    if (!read) {
        FUZZ_CHECK(SameRecord(record, before));
        return;
    }
    const DeviceBlock block = ToDeviceBlock(record);
    for (const FieldInfo& f : PresetFields()) {
        const auto at = static_cast<std::size_t>(f.blockOffset);
        FUZZ_CHECK(at + static_cast<std::size_t>(f.width) <= kBlockSpareOffset);
        FUZZ_CHECK(std::equal(
            block.begin() + f.blockOffset, block.begin() + f.blockOffset + f.width, data + at));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckPresetFile(data, size);
    CheckImageReader(data, size);
    CheckBlockReader(data, size);
    return 0;
}

/*
 * Converts a PresetRecord to its byte image and back, both ways walking the table from
 * PresetFields(), so the offset and width given there place a field alike for writing and reading.
 */
#include "unit/PresetRecord.h"

#include <algorithm>

PresetImage ToPresetImage(const PresetRecord& record)
{
    // Zeroed first, so a byte that no field covers goes out as 0.
    PresetImage image {};
    for (const FieldInfo& f : PresetFields()) {
        if (f.imageOffset < 0)
            continue;
        auto* out = image.data() + f.imageOffset;
        // The name is copied straight from the record, since its get reads as 0.
        if (f.scale == FieldScale::Name) {
            std::copy(record.name.begin(), record.name.end(), out);
        } else if (f.width == 2) {
            const std::uint32_t v = f.get(record);
            // 300 is 0x012C and goes out as 1, 44; the reader gets back 1 * 256 + 44.
            out[0] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
            out[1] = static_cast<std::uint8_t>(v & 0xFF);
        } else {
            out[0] = static_cast<std::uint8_t>(f.get(record) & 0xFF);
        }
    }
    return image;
}

bool ReadPresetImage(const std::uint8_t* data, std::size_t size, PresetRecord& record)
{
    if (data == nullptr || size < kPresetImageSize)
        return false;
    for (const FieldInfo& f : PresetFields()) {
        if (f.imageOffset < 0)
            continue;
        const std::uint8_t* in = data + f.imageOffset;
        if (f.scale == FieldScale::Name)
            std::copy(in, in + kPresetNameSize, record.name.begin());
        else if (f.width == 2)
            f.set(record, static_cast<std::uint32_t>(in[0]) * 256u + in[1]);
        else
            f.set(record, in[0]);
    }
    return true;
}

bool ReadPresetImage(const ByteVector& bytes, PresetRecord& record)
{
    return ReadPresetImage(bytes.data(), bytes.size(), record);
}

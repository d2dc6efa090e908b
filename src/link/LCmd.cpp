/*
 * Builds and parses the frames that carry an LCmd. EncodeFrame lays out the editor's form,
 * EncodeDeviceFrame rewrites its two address bytes into the unit's form, and ParseFrame reads that
 * second form, taking the unit from byte 2. A framed result of EncodeFrame therefore parses with
 * unitId 0.
 */
#include "link/LCmd.h"

#include <algorithm>

LCmd::LCmd(const ByteVector& bytes, bool framed)
    : LCmd(ParseFrame(bytes, framed))
{
}

std::uint8_t FrameCheckByte(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < count; ++i)
        check ^= bytes[i];
    return check;
}

ByteVector EncodeFrame(const LCmd& command, bool framed)
{
    if (!framed)
        return command.payload;
    ByteVector out;
    out.reserve(command.payload.size() + kFrameOverhead);
    out.push_back(kDLE);
    out.push_back(kSTX);
    out.push_back(0x00);
    out.push_back(command.unitId);
    // Counts the code as well as the payload: two payload bytes give 3.
    out.push_back(static_cast<std::uint8_t>(command.payload.size() + 1));
    out.push_back(command.code);
    out.insert(out.end(), command.payload.begin(), command.payload.end());
    out.push_back(kDLE);
    out.push_back(kETX);
    out.push_back(FrameCheckByte(out.data(), out.size()));
    return out;
}

ByteVector EncodeDeviceFrame(const LCmd& command)
{
    ByteVector out = EncodeFrame(command, true);
    out[2] = command.unitId;
    out[3] = 0x00;
    out.back() = FrameCheckByte(out.data(), out.size() - 1);
    return out;
}

LCmd ParseFrame(const ByteVector& bytes, bool framed)
{
    LCmd cmd;
    if (!framed) {
        cmd.payload = bytes;
        return cmd;
    }
    const std::size_t n = bytes.size();
    const bool wellFormed = n >= 3 && bytes[0] == kDLE && bytes[1] == kSTX && bytes[n - 3] == kDLE
        && bytes[n - 2] == kETX;
    if (wellFormed && n > 5) {
        cmd.unitId = bytes[2];
        cmd.code = bytes[5];
    } else {
        cmd.unitId = 0;
        cmd.code = n > 0 ? bytes[0] : 0;
    }
    if (n > 6) {
        const std::size_t length = bytes[4];
        // The code at byte 5 counts in the length, so length 3 ends at 8 and yields bytes 6 and 7;
        // a length past the buffer is cut to it.
        const std::size_t end = std::min<std::size_t>(5 + length, n);
        if (end > 6)
            cmd.payload.assign(bytes.begin() + 6, bytes.begin() + static_cast<long>(end));
    }
    return cmd;
}

// Received bytes through ParseFrame, and commands through EncodeFrame and back.

#include "FuzzCheck.h"

#include "link/LCmd.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// What a parse must give, worked out from the wire layout rather than the parser.
void CheckParse(const ByteVector& bytes)
{
    const LCmd cmd = ParseFrame(bytes);
    const std::size_t n = bytes.size();
    const bool marked = n >= 6 && bytes[0] == kDLE && bytes[1] == kSTX && bytes[n - 3] == kDLE
        && bytes[n - 2] == kETX;
    if (marked) {
        FUZZ_CHECK(cmd.unitId == bytes[2]);
        FUZZ_CHECK(cmd.code == bytes[5]);
    } else {
        FUZZ_CHECK(cmd.unitId == 0);
        FUZZ_CHECK(cmd.code == (n > 0 ? bytes[0] : 0));
    }
    // Payload: from offset 6 up to 5 + L, clipped to what is there.
    const std::size_t end = n > 4 ? std::min<std::size_t>(5 + bytes[4], n) : 0;
    const std::size_t expected = end > 6 ? end - 6 : 0;
    FUZZ_CHECK(cmd.payload.size() == expected);
    FUZZ_CHECK(expected == 0 || std::equal(cmd.payload.begin(), cmd.payload.end(), &bytes[6]));

    const LCmd raw = ParseFrame(bytes, false);
    FUZZ_CHECK(raw.unitId == 0 && raw.code == 0 && raw.payload == bytes);
}

// The input as a command: unit, code, payload. A frame from the unit carries
// its id in byte 2, so the round trip puts it there.
void CheckRoundTrip(const ByteVector& bytes)
{
    if (bytes.size() < 2)
        return;
    LCmd cmd(bytes[0], bytes[1]);
    // L counts the code byte and must fit its one byte.
    const std::size_t payloadSize = std::min<std::size_t>(bytes.size() - 2, 254);
    cmd.payload.assign(bytes.begin() + 2, bytes.begin() + 2 + static_cast<long>(payloadSize));

    ByteVector frame = EncodeFrame(cmd);
    FUZZ_CHECK(frame.size() == payloadSize + 1 + kFrameOverhead);
    FUZZ_CHECK(frame[0] == kDLE && frame[1] == kSTX && frame[2] == 0 && frame[3] == cmd.unitId);
    FUZZ_CHECK(frame[4] == payloadSize + 1);
    FUZZ_CHECK(frame[frame.size() - 3] == kDLE && frame[frame.size() - 2] == kETX);
    FUZZ_CHECK(frame.back() == FrameCheckByte(frame.data(), frame.size() - 1));
    FUZZ_CHECK(EncodeFrame(cmd, false) == cmd.payload);

    frame[2] = cmd.unitId;
    const LCmd back(frame, true);
    FUZZ_CHECK(back.unitId == cmd.unitId);
    FUZZ_CHECK(back.code == cmd.code);
    FUZZ_CHECK(back.payload == cmd.payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteVector bytes(data, data + size);
    CheckParse(bytes);
    CheckRoundTrip(bytes);
    return 0;
}

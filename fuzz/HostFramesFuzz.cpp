// The simulator's reader of host frames: noise, false starts and frames cut
// into pieces at any place.

#include "FuzzCheck.h"

#include "link/LCmd.h"
#include "sim/DeviceFrames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void CheckFrame(const ByteVector& frame)
{
    FUZZ_CHECK(frame.size() >= kFrameOverhead + 1);
    const std::size_t length = frame[4];
    FUZZ_CHECK(frame[0] == kDLE && frame[1] == kSTX && length >= 1);
    FUZZ_CHECK(frame.size() == length + kFrameOverhead);
    FUZZ_CHECK(frame[length + 5] == kDLE && frame[length + 6] == kETX);
    FUZZ_CHECK(frame.back() == FrameCheckByte(frame.data(), frame.size() - 1));
    const LCmd cmd = ParseHostFrame(frame);
    FUZZ_CHECK(cmd.unitId == frame[3] && cmd.code == frame[5]);
    FUZZ_CHECK(cmd.payload == ByteVector(frame.begin() + 6, frame.end() - 3));
}

// Feeds the stream in pieces of 1..16 bytes drawn from seed, then gives up on
// whatever is left the way a quiet line does.
std::vector<ByteVector> ReadAll(const ByteVector& stream, std::uint32_t seed, bool whole)
{
    HostFrameReader reader;
    std::vector<ByteVector> frames;
    auto keep = [&](const std::vector<ByteVector>& found) {
        frames.insert(frames.end(), found.begin(), found.end());
    };
    for (std::size_t at = 0; at < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t piece = whole ? stream.size() : 1 + (seed >> 16) % 16;
        const std::size_t n = std::min(piece, stream.size() - at);
        keep(reader.Feed(stream.data() + at, n));
        at += n;
    }
    while (reader.HasPartialFrame())
        keep(reader.Expire());
    // Every byte is either in a frame or counted as discarded.
    std::size_t inFrames = 0;
    for (const ByteVector& frame : frames) {
        CheckFrame(frame);
        inFrames += frame.size();
    }
    FUZZ_CHECK(inFrames + reader.DiscardedBytes() == stream.size());
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteVector stream(data, data + size);
    const std::uint32_t seed = size > 0 ? data[0] : 0;
    // Where the pieces break must not change what is found.
    const std::vector<ByteVector> whole = ReadAll(stream, seed, true);
    FUZZ_CHECK(ReadAll(stream, seed, false) == whole);

    // The input cut into payloads and sent as clean frames: all of them come
    // through, in order.
    std::vector<ByteVector> sent;
    ByteVector clean;
    for (std::size_t at = 0; at < size;) {
        const std::size_t n = std::min<std::size_t>(data[at] % 64, size - at - 1);
        LCmd cmd(data[at], static_cast<std::uint8_t>(n));
        cmd.payload.assign(data + at + 1, data + at + 1 + n);
        sent.push_back(EncodeFrame(cmd));
        clean.insert(clean.end(), sent.back().begin(), sent.back().end());
        at += n + 1;
    }
    FUZZ_CHECK(ReadAll(clean, seed, false) == sent);
    return 0;
}

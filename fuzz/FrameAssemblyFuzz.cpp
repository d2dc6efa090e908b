// A received byte stream through LCommProc's frame assembly, checked against a
// plain model of the assembly rules.

#include "FuzzCheck.h"

#include "link/LCmd.h"
#include "link/LCommProc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Recorder : LinkReceiver {
    std::vector<ByteVector> frames;
    void OnLinkFrame(const LCmd& frame, const ByteVector& bytes, std::uint32_t) override
    {
        // The owner always gets the parse of exactly the bytes it is shown.
        const LCmd parsed = ParseFrame(bytes);
        FUZZ_CHECK(frame.unitId == parsed.unitId && frame.code == parsed.code
            && frame.payload == parsed.payload);
        frames.push_back(bytes);
    }
    void OnLinkError(LinkError, std::uint8_t) override { FUZZ_CHECK(false); }
};

// Nothing before DLE, DLE must be followed by STX, then the length byte alone
// decides where the frame ends; a frame whose check byte disagrees is dropped.
std::vector<ByteVector> ModelFrames(const std::uint8_t* data, std::size_t size)
{
    std::vector<ByteVector> frames;
    ByteVector buffer;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (buffer.empty() && byte != kDLE)
            continue;
        if (buffer.size() == 1 && byte != kSTX)
            continue;
        buffer.push_back(byte);
        if (buffer.size() >= 5 && buffer.size() == buffer[4] + std::size_t { kFrameOverhead }) {
            if (FrameCheckByte(buffer.data(), buffer.size() - 1) == buffer.back())
                frames.push_back(buffer);
            buffer.clear();
        }
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureFuzzApplication();
    Recorder recorder;
    {
        // Never opened: called on the owner's thread, each frame is handed over
        // by a plain call before OnByte returns.
        LCommProc link(&recorder);
        for (std::size_t i = 0; i < size; ++i)
            link.OnByte(data[i]);
    }
    const std::vector<ByteVector> expected = ModelFrames(data, size);
    FUZZ_CHECK(recorder.frames == expected);
    return 0;
}

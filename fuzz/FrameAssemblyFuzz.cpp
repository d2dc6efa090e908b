// A received byte stream through LCommProc's frame assembly, checked against a
// plain model of the assembly rules (no answer filter: every whole frame counts).

#include "FuzzCheck.h"

#include "link/LCmd.h"
#include "link/LCommProc.h"

#include <cstddef>
#include <cstdint>
#include <deque>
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
// decides where the frame ends. One that does not end in DLE ETX and its check
// byte was a false start: the search goes on from the byte after its DLE.
std::vector<ByteVector> ModelFrames(const std::uint8_t* data, std::size_t size)
{
    std::vector<ByteVector> frames;
    std::deque<std::uint8_t> input(data, data + size);
    ByteVector buffer;
    while (!input.empty()) {
        const std::uint8_t byte = input.front();
        input.pop_front();
        if (buffer.empty() && byte != kDLE)
            continue;
        if (buffer.size() == 1 && byte != kSTX)
            continue;
        buffer.push_back(byte);
        const std::size_t n = buffer.size();
        if (n < 5 || n != buffer[4] + std::size_t { kFrameOverhead })
            continue;
        if (buffer[n - 3] == kDLE && buffer[n - 2] == kETX
            && FrameCheckByte(buffer.data(), n - 1) == buffer.back())
            frames.push_back(buffer);
        else
            input.insert(input.begin(), buffer.begin() + 1, buffer.end());
        buffer.clear();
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

/*
 * Turns the host's byte stream into checked frames and splits an accepted frame into unit, code
 * and payload. Feed and Expire change the shared buffer and then run Scan, which leaves an
 * unfinished frame at the front for the next call.
 */
#include "sim/DeviceFrames.h"

#include <algorithm>

namespace {

constexpr std::size_t kHeaderSize = 5; // DLE STX 00 unit L

} // namespace

LCmd ParseHostFrame(const ByteVector& frame)
{
    LCmd cmd;
    if (frame.size() < kFrameOverhead + 1)
        return cmd;
    cmd.unitId = frame[3];
    cmd.code = frame[5];
    const std::size_t length = frame[4];
    // The length byte counts the code and the payload: length 3 ends at index 8 and gives the
    // bytes at 6 and 7, while length 1 leaves the payload empty.
    const std::size_t end = std::min<std::size_t>(5 + length, frame.size());
    if (end > 6)
        cmd.payload.assign(frame.begin() + 6, frame.begin() + static_cast<long>(end));
    return cmd;
}

std::vector<ByteVector> HostFrameReader::Feed(const std::uint8_t* data, std::size_t count)
{
    buffer.insert(buffer.end(), data, data + count);
    std::vector<ByteVector> frames;
    Scan(frames);
    return frames;
}

std::vector<ByteVector> HostFrameReader::Expire()
{
    std::vector<ByteVector> frames;
    if (buffer.empty())
        return frames;
    // Without its first byte the stalled frame can't match again at the same place, so Scan can
    // reach a frame that a false length had swallowed.
    DropFront(1);
    Scan(frames);
    return frames;
}

void HostFrameReader::DropFront(std::size_t count)
{
    count = std::min(count, buffer.size());
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(count));
    discarded += count;
}

void HostFrameReader::Scan(std::vector<ByteVector>& frames)
{
    for (;;) {
        const auto start = std::find(buffer.begin(), buffer.end(), kDLE);
        DropFront(static_cast<std::size_t>(start - buffer.begin()));
        if (buffer.size() < 2)
            return;
        if (buffer[1] != kSTX) {
            DropFront(1);
            continue;
        }
        if (buffer.size() < kHeaderSize)
            return;
        const std::size_t length = buffer[4];
        if (length == 0) {
            DropFront(1);
            continue;
        }
        const std::size_t total = length + kFrameOverhead;
        if (buffer.size() < total)
            return;
        const bool trailerOk = buffer[length + 5] == kDLE && buffer[length + 6] == kETX;
        if (!trailerOk || FrameCheckByte(buffer.data(), total - 1) != buffer[total - 1]) {
            // Only the DLE goes, not total bytes, since a real frame may begin inside the rejected
            // stretch.
            DropFront(1);
            continue;
        }
        frames.emplace_back(buffer.begin(), buffer.begin() + static_cast<long>(total));
        // Erased directly, not through DropFront, so that accepted bytes don't count as discarded.
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(total));
    }
}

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
    const std::size_t end = std::min<std::size_t>(5 + length, frame.size());
    if (end > 6)
        cmd.payload.assign(frame.begin() + 6, frame.begin() + static_cast<long>(end));
    return cmd;
}

std::vector<ByteVector> HostFrameReader::Feed(const std::uint8_t* data, std::size_t count)
{
    buffer_.insert(buffer_.end(), data, data + count);
    std::vector<ByteVector> frames;
    Scan(frames);
    return frames;
}

std::vector<ByteVector> HostFrameReader::Expire()
{
    std::vector<ByteVector> frames;
    if (buffer_.empty())
        return frames;
    DropFront(1);
    Scan(frames);
    return frames;
}

void HostFrameReader::DropFront(std::size_t count)
{
    count = std::min(count, buffer_.size());
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(count));
    discarded_ += count;
}

void HostFrameReader::Scan(std::vector<ByteVector>& frames)
{
    for (;;) {
        const auto start = std::find(buffer_.begin(), buffer_.end(), kDLE);
        DropFront(static_cast<std::size_t>(start - buffer_.begin()));
        if (buffer_.size() < 2)
            return;
        if (buffer_[1] != kSTX) {
            DropFront(1);
            continue;
        }
        if (buffer_.size() < kHeaderSize)
            return;
        const std::size_t length = buffer_[4];
        if (length == 0) {
            DropFront(1);
            continue;
        }
        const std::size_t total = length + kFrameOverhead;
        if (buffer_.size() < total)
            return;
        const bool trailerOk = buffer_[length + 5] == kDLE && buffer_[length + 6] == kETX;
        if (!trailerOk || FrameCheckByte(buffer_.data(), total - 1) != buffer_[total - 1]) {
            DropFront(1);
            continue;
        }
        frames.emplace_back(buffer_.begin(), buffer_.begin() + static_cast<long>(total));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(total));
    }
}

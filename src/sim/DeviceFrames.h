#pragma once

// The unit's side of the wire: reading host frames out of a byte stream and
// building the unit's answers.

#include "link/Bytes.h"
#include "link/LCmd.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A whole host frame as an LCmd whose unitId is the addressed unit (byte 3).
// The caller passes a frame that HostFrameReader has accepted.
LCmd ParseHostFrame(const ByteVector& frame);

// Cuts host frames out of a stream that may arrive in pieces or carry noise.
// A frame must start with DLE STX, have a length byte of at least 1, end with
// DLE ETX and carry the right check byte; anything else is skipped one byte
// at a time so that a frame hidden behind garbage is still found.
class HostFrameReader {
public:
    // Complete frames found after adding these bytes, oldest first.
    std::vector<ByteVector> Feed(const std::uint8_t* data, std::size_t count);
    std::vector<ByteVector> Feed(const ByteVector& bytes)
    {
        return Feed(bytes.data(), bytes.size());
    }

    // The sender went quiet in the middle of a frame: give up on the frame
    // begun so far and look for another start in what is left.
    std::vector<ByteVector> Expire();

    bool HasPartialFrame() const { return !buffer.empty(); }
    std::size_t DiscardedBytes() const { return discarded; }
    void Reset() { buffer.clear(); }

private:
    void Scan(std::vector<ByteVector>& frames);
    void DropFront(std::size_t count);

    ByteVector buffer;
    std::size_t discarded = 0;
};

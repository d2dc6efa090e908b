#pragma once

// Follows the link's queue from the outside: every frame the session hands
// over gets exactly one answer, in order, so counting what was sent against
// what came back tells when the unit has dealt with everything. The one
// replace slot is followed too, since a replaced frame is never answered.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

class PendingFrames {
public:
    void Clear();
    // A frame handed to the link; the first one of an idle link is in flight.
    void Sent(bool append, std::uint8_t code = 0);
    // The frame in flight was answered (or given up); the next one goes out.
    void Answered();

    std::size_t Count() const { return frames.size(); }
    bool Empty() const { return frames.empty(); }
    // A frame of this code is in flight or waiting.
    bool Holds(std::uint8_t code) const;
    // The code of the frame in flight; 0 when none is.
    std::uint8_t InFlightCode() const { return frames.empty() ? 0 : frames.front().code; }

private:
    struct Frame {
        bool replaceable;
        std::uint8_t code;
    };
    // The front is in flight.
    std::deque<Frame> frames;
    std::optional<std::size_t> replaceSlot;
};

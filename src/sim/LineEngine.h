#pragma once

// What happens on the unit's line between bytes and answers: framing, giving
// up on a stalled frame, and (at wire speed) the pacing of a 9600-baud line.
// No I/O and no clock of its own; the port code feeds it bytes and times.

#include "link/Bytes.h"
#include "sim/DeviceFrames.h"
#include "sim/LinePacer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

// A sender that stops this long inside a frame has given up on it.
constexpr std::int64_t kFrameGapNs = 100'000'000;

// What to answer one frame with, and how long to hold it back first.
struct LineReply {
    ByteVector bytes; // may be empty
    std::int64_t delayNs = 0;
};

class LineEngine {
public:
    // Gets one whole host frame, returns what to answer with.
    using FrameHandler = std::function<LineReply(const ByteVector& frame)>;

    LineEngine(FrameHandler handler, bool wireSpeed);

    // Bytes reached the port at now (nanoseconds of a steady clock).
    void TakeIn(const std::uint8_t* data, std::size_t count, std::int64_t now);
    // Time has passed: due frames are answered, due answer bytes released.
    void Tick(std::int64_t now);
    // The bytes that are to be written to the port now.
    ByteVector TakeOutput();
    // When Tick has something to do next; -1 when nothing waits.
    std::int64_t NextWake() const;
    // The client went away: whatever was on its way belonged to it.
    void Reset();

private:
    void Accept(std::vector<ByteVector> frames, std::int64_t due);
    void Answer(const ByteVector& frame, std::int64_t now);
    void Send(const ByteVector& bytes, std::int64_t now);
    void ReleaseHeld(std::int64_t now);

    FrameHandler handler;
    bool wireSpeed;
    HostFrameReader reader;
    LinePacer pacer;
    // At wire speed: frames still "on the wire", with the time they are in.
    std::deque<std::pair<std::int64_t, ByteVector>> incoming;
    // Answers held back, with the time each may go. They leave in order: an
    // answer behind a late one waits for it, as from a unit that was busy.
    std::deque<std::pair<std::int64_t, ByteVector>> held;
    ByteVector out;
    std::int64_t lastByte = 0;
};

#pragma once

// Timing of a 9600-baud 8N1 line, for a port (a pseudo-terminal) that has no
// speed of its own. Times are nanoseconds on any steady clock.

#include "link/Bytes.h"

#include <cstdint>
#include <deque>
#include <utility>

// Ten bits (start, 8 data, stop) at 9600 baud.
constexpr std::int64_t kByteNs9600 = 1'000'000'000LL * 10 / 9600;

class LinePacer {
public:
    explicit LinePacer(std::int64_t byteNs = kByteNs9600)
        : byteNs(byteNs)
    {
    }

    // A byte reached the port at now: when the line would have finished
    // carrying it, the bytes before it having gone first.
    std::int64_t ReceiveByte(std::int64_t now);

    // Queues bytes to go out from now on (after what is already queued); each
    // byte becomes due when the line has finished carrying it.
    void Transmit(std::int64_t now, const ByteVector& bytes);
    // The queued bytes that are due at now, in order.
    ByteVector TakeDue(std::int64_t now);
    // When the next queued byte is due; -1 when nothing is queued.
    std::int64_t NextDue() const { return tx.empty() ? -1 : tx.front().first; }

    void Reset();

private:
    std::int64_t byteNs;
    std::int64_t rxFree = 0;
    std::int64_t txFree = 0;
    std::deque<std::pair<std::int64_t, std::uint8_t>> tx;
};

/*
 * Carries bytes from the port to the handler and its answers back. Without wire speed a whole
 * frame is answered inside TakeIn; at wire speed it waits in incoming until a Tick finds it due,
 * and its answer goes through the pacer. Both ways end in out, which the caller empties with
 * TakeOutput, using NextWake to time the next Tick.
 */
#include "sim/LineEngine.h"

#include <algorithm>

LineEngine::LineEngine(FrameHandler handler, bool wireSpeed)
    : handler(std::move(handler))
    , wireSpeed(wireSpeed)
{
}

void LineEngine::TakeIn(const std::uint8_t* data, std::size_t count, std::int64_t now)
{
    lastByte = now;
    if (!wireSpeed) {
        Accept(reader.Feed(data, count), now);
        return;
    }
    // Fed singly, so that a frame gets the due time of its own last byte and not that of the whole
    // chunk.
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t due = pacer.ReceiveByte(now);
        Accept(reader.Feed(data + i, 1), due);
    }
}

void LineEngine::Accept(std::vector<ByteVector> frames, std::int64_t due)
{
    for (ByteVector& frame : frames) {
        if (wireSpeed)
            incoming.emplace_back(due, std::move(frame));
        else
            Answer(frame, due);
    }
}

void LineEngine::Answer(const ByteVector& frame, std::int64_t now)
{
    LineReply reply = handler(frame);
    if (reply.bytes.empty())
        return;
    // Even an undelayed answer has to queue while others are held, or it would overtake them.
    if (reply.delayNs <= 0 && held.empty()) {
        Send(reply.bytes, now);
        return;
    }
    held.emplace_back(now + std::max<std::int64_t>(reply.delayNs, 0), std::move(reply.bytes));
    ReleaseHeld(now);
}

void LineEngine::Send(const ByteVector& bytes, std::int64_t now)
{
    if (wireSpeed)
        pacer.Transmit(now, bytes);
    else
        out.insert(out.end(), bytes.begin(), bytes.end());
}

void LineEngine::ReleaseHeld(std::int64_t now)
{
    // Only the front is tested: behind an answer due at 500, one due at 100 waits until 500.
    while (!held.empty() && held.front().first <= now) {
        Send(held.front().second, now);
        held.pop_front();
    }
}

void LineEngine::Tick(std::int64_t now)
{
    if (reader.HasPartialFrame() && now - lastByte >= kFrameGapNs) {
        // Starts a new gap, so what Expire leaves in the buffer gets another 100 ms before it
        // loses a byte too.
        lastByte = now;
        Accept(reader.Expire(), now);
    }
    while (!incoming.empty() && incoming.front().first <= now) {
        const ByteVector frame = std::move(incoming.front().second);
        incoming.pop_front();
        Answer(frame, now);
    }
    ReleaseHeld(now);
    const ByteVector due = pacer.TakeDue(now);
    out.insert(out.end(), due.begin(), due.end());
}

ByteVector LineEngine::TakeOutput()
{
    ByteVector taken;
    taken.swap(out);
    return taken;
}

std::int64_t LineEngine::NextWake() const
{
    std::int64_t next = -1;
    const auto consider = [&next](std::int64_t t) {
        // Negative times are skipped because the pacer reports -1 when its queue is empty.
        if (t >= 0 && (next < 0 || t < next))
            next = t;
    };
    if (reader.HasPartialFrame())
        consider(lastByte + kFrameGapNs);
    if (!incoming.empty())
        consider(incoming.front().first);
    if (!held.empty())
        consider(held.front().first);
    consider(pacer.NextDue());
    return next;
}

void LineEngine::Reset()
{
    // lastByte can stay as it is: it counts only while the reader holds a partial frame, and
    // TakeIn sets it anew.
    reader.Reset();
    pacer.Reset();
    incoming.clear();
    held.clear();
    out.clear();
}

#include "sim/LineEngine.h"

#include <algorithm>

LineEngine::LineEngine(FrameHandler handler, bool wireSpeed)
    : handler_(std::move(handler))
    , wireSpeed_(wireSpeed)
{
}

void LineEngine::TakeIn(const std::uint8_t* data, std::size_t count, std::int64_t now)
{
    lastByte_ = now;
    if (!wireSpeed_) {
        Accept(reader_.Feed(data, count), now);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t due = pacer_.ReceiveByte(now);
        Accept(reader_.Feed(data + i, 1), due);
    }
}

void LineEngine::Accept(std::vector<ByteVector> frames, std::int64_t due)
{
    for (ByteVector& frame : frames) {
        if (wireSpeed_)
            incoming_.emplace_back(due, std::move(frame));
        else
            Answer(frame, due);
    }
}

void LineEngine::Answer(const ByteVector& frame, std::int64_t now)
{
    LineReply reply = handler_(frame);
    if (reply.bytes.empty())
        return;
    if (reply.delayNs <= 0 && held_.empty()) {
        Send(reply.bytes, now);
        return;
    }
    held_.emplace_back(now + std::max<std::int64_t>(reply.delayNs, 0), std::move(reply.bytes));
    ReleaseHeld(now);
}

void LineEngine::Send(const ByteVector& bytes, std::int64_t now)
{
    if (wireSpeed_)
        pacer_.Transmit(now, bytes);
    else
        out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void LineEngine::ReleaseHeld(std::int64_t now)
{
    while (!held_.empty() && held_.front().first <= now) {
        Send(held_.front().second, now);
        held_.pop_front();
    }
}

void LineEngine::Tick(std::int64_t now)
{
    if (reader_.HasPartialFrame() && now - lastByte_ >= kFrameGapNs) {
        lastByte_ = now;
        Accept(reader_.Expire(), now);
    }
    while (!incoming_.empty() && incoming_.front().first <= now) {
        const ByteVector frame = std::move(incoming_.front().second);
        incoming_.pop_front();
        Answer(frame, now);
    }
    ReleaseHeld(now);
    const ByteVector due = pacer_.TakeDue(now);
    out_.insert(out_.end(), due.begin(), due.end());
}

ByteVector LineEngine::TakeOutput()
{
    ByteVector out;
    out.swap(out_);
    return out;
}

std::int64_t LineEngine::NextWake() const
{
    std::int64_t next = -1;
    const auto consider = [&next](std::int64_t t) {
        if (t >= 0 && (next < 0 || t < next))
            next = t;
    };
    if (reader_.HasPartialFrame())
        consider(lastByte_ + kFrameGapNs);
    if (!incoming_.empty())
        consider(incoming_.front().first);
    if (!held_.empty())
        consider(held_.front().first);
    consider(pacer_.NextDue());
    return next;
}

void LineEngine::Reset()
{
    reader_.Reset();
    pacer_.Reset();
    incoming_.clear();
    held_.clear();
    out_.clear();
}

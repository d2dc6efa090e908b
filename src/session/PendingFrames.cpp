#include "session/PendingFrames.h"

void PendingFrames::Clear()
{
    frames.clear();
    replaceSlot.reset();
}

void PendingFrames::Sent(bool append, std::uint8_t code)
{
    if (frames.empty() || append) {
        frames.push_back({ !append, code });
        return;
    }
    // Busy and replaceable: the waiting replaceable frame is overwritten in place.
    if (replaceSlot) {
        frames[*replaceSlot].code = code;
        return;
    }
    frames.push_back({ true, code });
    replaceSlot = frames.size() - 1;
}

bool PendingFrames::Holds(std::uint8_t code) const
{
    for (const Frame& frame : frames) {
        if (frame.code == code)
            return true;
    }
    return false;
}

void PendingFrames::Answered()
{
    if (frames.empty())
        return;
    frames.pop_front();
    if (!replaceSlot)
        return;
    // The slot's frame has just gone out, so the next replaceable opens a new one.
    if (--*replaceSlot == 0)
        replaceSlot.reset();
}

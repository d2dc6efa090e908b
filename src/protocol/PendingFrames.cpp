#include "protocol/PendingFrames.h"

void PendingFrames::Clear()
{
    frames.clear();
    replaceSlot.reset();
}

void PendingFrames::Sent(bool append)
{
    if (frames.empty() || append) {
        frames.push_back(!append);
        return;
    }
    // Busy and replaceable: the waiting replaceable frame is overwritten in place.
    if (replaceSlot)
        return;
    frames.push_back(true);
    replaceSlot = frames.size() - 1;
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

#include "session/PendingFrames.h"

#include <gtest/gtest.h>

// The count must follow the link's queue exactly, or the command-line tool
// ends before the unit has taken everything (or never ends).
TEST(PendingFrames, FollowsTheReplaceSlotOfTheQueue)
{
    PendingFrames pending;
    pending.Sent(false); // idle: written at once, in flight
    pending.Sent(false); // waits in the replace slot
    pending.Sent(false); // overwrites it
    pending.Sent(true);
    EXPECT_EQ(pending.Count(), 3u);

    pending.Answered(); // the slot's frame goes out
    pending.Sent(false); // so this one opens a new slot at the back
    EXPECT_EQ(pending.Count(), 3u);
    pending.Sent(false);
    EXPECT_EQ(pending.Count(), 3u);

    for (int i = 0; i < 3; ++i)
        pending.Answered();
    EXPECT_TRUE(pending.Empty());
    pending.Answered(); // an answer nobody waited for changes nothing
    pending.Sent(false);
    EXPECT_EQ(pending.Count(), 1u);
}

TEST(PendingFrames, AppendedFramesAreNeverMerged)
{
    PendingFrames pending;
    pending.Sent(true);
    pending.Sent(false);
    pending.Sent(true);
    pending.Sent(false); // the slot behind the first append is still waiting
    EXPECT_EQ(pending.Count(), 3u);
    pending.Answered();
    pending.Answered(); // the slot went out; a new replaceable frame queues
    pending.Sent(false);
    EXPECT_EQ(pending.Count(), 2u);
}

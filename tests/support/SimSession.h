#pragma once

// A device session against the in-process software processor: connecting,
// and what reached the unit.

#include "SpinEvents.h"

#include "catalog/Commands.h"
#include "link/LCmd.h"
#include "session/DeviceSession.h"
#include "sim/SimServer.h"

#include <cstddef>
#include <vector>

// Nothing in flight and no chain waiting for an acknowledgement.
inline bool Idle(const DeviceSession& session)
{
    return session.PendingFrameCount() == 0 && session.PendingAfterAck() == DeviceSession::AckNone;
}

// Connects to the unit on port and runs the event loop until the pages have been
// filled once and the session is idle; false if that did not come in time.
inline bool Connect(
    DeviceSession& session, const QString& port, const int& refreshes, int timeoutMs = 20000)
{
    session.ConnectClick({ port });
    return SpinUntil([&] { return refreshes >= 1 && Idle(session); }, timeoutMs);
}

inline bool Connect(
    DeviceSession& session, const SimServer& sim, const int& refreshes, int timeoutMs = 20000)
{
    return Connect(session, sim.SlavePath(), refreshes, timeoutMs);
}

// What the unit received from position from on, without the link's own polls
// and limiter queries.
inline std::vector<LCmd> Wire(const SimServer& sim, std::size_t from = 0)
{
    std::vector<LCmd> out;
    const std::vector<LCmd> all = sim.ReceivedCommands();
    for (std::size_t i = from; i < all.size(); ++i) {
        if (all[i].code != Cmd::LimitFlagQuery && all[i].code != Cmd::Poll)
            out.push_back(all[i]);
    }
    return out;
}

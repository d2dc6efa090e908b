#pragma once

// What several benchmarks share: the line's byte time, an event loop run to a
// condition, a session view that counts answers, and a unit's sixteen stored
// presets.

#include "catalog/Commands.h"
#include "session/SessionView.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// One byte at 9600 baud, 8N1: ten bits.
constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;

inline double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the event loop until done() holds; false when the guard ran out first
// (only against a hung run, never a measurement).
inline bool RunUntil(const std::function<bool()>& done, int guardMs = 60000)
{
    QElapsedTimer guard;
    guard.start();
    // Wakes the loop now and then, so the guard is looked at even when nothing arrives.
    QTimer heartbeat;
    heartbeat.start(50);
    QEventLoop loop;
    while (!done()) {
        if (guard.hasExpired(guardMs))
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A session view that only counts: ACKs (and when the last came), limiter
// answers and page refreshes.
struct CountingView : NullSessionView {
    const QString ackName = QString::fromLatin1(MessageLogName(Msg::Ack));
    const QString limitName = QString::fromLatin1(MessageLogName(Msg::LimitFlag));
    int acks = 0;
    int limitAnswers = 0;
    int refreshes = 0;
    Clock::time_point lastAck;

    void AddLogLine(const QString& name) override
    {
        if (name == ackName) {
            ++acks;
            lastAck = Clock::now();
        } else if (name == limitName) {
            ++limitAnswers;
        }
    }
    void RefreshPages() override { ++refreshes; }
};

// Sixteen user presets, each told apart by its gain and name.
inline std::vector<UserSlot> RoomSlots(int offset)
{
    std::vector<UserSlot> lines;
    for (int k = 0; k < kUserPresetCount; ++k) {
        PresetRecord record = DefaultPreset();
        record.name = MakePresetName("Room" + std::to_string(k + offset));
        record.inAGain = static_cast<std::uint8_t>(k + 1 + offset);
        lines.push_back(MakeUserSlot(k + kFirstUserPreset, ToDeviceBlock(record)));
    }
    return lines;
}

inline ByteVector UnitFileOf(const std::vector<UserSlot>& lines)
{
    UnitSlots userSlots {};
    for (UserSlot& slot : userSlots)
        slot.fill(kUnitEmptyLineByte);
    for (std::size_t k = 0; k < lines.size() && k < userSlots.size(); ++k)
        userSlots[k] = lines[k];
    return BuildUnitFile(userSlots);
}

} // namespace bench

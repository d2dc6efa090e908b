#pragma once

// Runs the event loop until done() holds or timeoutMs have passed; the time
// is only a guard against a hung test, never a measurement.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

inline bool SpinEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    return SpinEventsUntil(done, timeoutMs);
}

// Lets the event loop run for ms, for what must not happen meanwhile.
inline void SpinFor(int ms)
{
    SpinEventsUntil([] { return false; }, ms);
}

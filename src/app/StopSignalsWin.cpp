#include "app/StopSignals.h"

#include "link/Doorbell.h"

#include <QObject>

#include <windows.h>

namespace {

// The console runs its control handler on a thread of its own; the doorbell carries
// the request over to the event loop.
Doorbell* StopBell = nullptr;

BOOL WINAPI OnConsoleControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        if (StopBell == nullptr)
            return FALSE;
        StopBell->Ring();
        // A closing console ends the process when the handler returns: give the run
        // time to say goodbye to the unit.
        if (event == CTRL_CLOSE_EVENT)
            ::Sleep(2000);
        return TRUE;
    default: return FALSE;
    }
}

} // namespace

std::unique_ptr<QSocketNotifier> InterruptOnSignals(std::function<void()> interrupt)
{
    if (StopBell == nullptr) {
        static Doorbell bell;
        if (!bell.IsValid())
            return nullptr;
        StopBell = &bell;
        ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    }
    auto notifier = std::make_unique<QSocketNotifier>(StopBell->ReadFd(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [interrupt] {
        StopBell->Drain();
        interrupt();
    });
    return notifier;
}

void IgnoreFileSizeSignal() { }

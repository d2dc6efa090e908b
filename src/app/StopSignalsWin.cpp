#include "app/StopSignals.h"

#include "app/Cli.h"
#include "link/Doorbell.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <csignal>

#include <windows.h>

namespace {

// The console runs its control handler on a thread of its own; the doorbell carries
// the request over to the event loop, and the last event waits beside it.
Doorbell* StopBell = nullptr;
std::atomic<int> LastSignal { SIGINT };

int SignalOf(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT: return SIGINT;
    case CTRL_BREAK_EVENT: return SIGBREAK;
    default: return SIGTERM;
    }
}

BOOL WINAPI OnConsoleControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        if (StopBell == nullptr)
            return FALSE;
        LastSignal = SignalOf(event);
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

QString SignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "Ctrl-C";
    case SIGBREAK: return "Ctrl-Break";
    case SIGTERM: return "the console closing";
    default: return QString("signal %1").arg(signal);
    }
}

std::unique_ptr<QSocketNotifier> InterruptOnSignals(std::function<void(int signal)> interrupt)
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
        interrupt(LastSignal);
    });
    return notifier;
}

void IgnoreFileSizeSignal() { }

#include "app/StopSignals.h"

#include <QObject>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = { -1, -1 };

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[0], &byte, 1);
}

} // namespace

// SIGINT and SIGTERM end the run the normal way, so the unit hears goodbye.
std::unique_ptr<QSocketNotifier> InterruptOnSignals(std::function<void()> interrupt)
{
    if (SignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(SignalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [interrupt] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(SignalPipe[1], &byte, 1);
        interrupt();
    });
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return notifier;
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

/*
 * Turns stop signals into calls on the Qt event loop. The handler only writes the signal number
 * into a socket pair; a notifier on the other end reads it and calls interrupt, where ordinary
 * code may run.
 */
#include "app/StopSignals.h"

#include "app/Cli.h"

#include <QObject>
#include <QString>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = { -1, -1 };

void OnSignal(int signal)
{
    // write may be called inside a signal handler, and the signal number fits in one byte.
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[0], &byte, 1);
}

} // namespace

QString SignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return QString("signal %1").arg(signal);
    }
}

// SIGINT, SIGTERM and SIGHUP end the run the normal way, so the unit hears
// goodbye and the port is closed (its lock files go with it).
std::unique_ptr<QSocketNotifier> InterruptOnSignals(std::function<void(int signal)> interrupt)
{
    if (SignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(SignalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [interrupt] {
        unsigned char byte = 0;
        if (::read(SignalPipe[1], &byte, 1) == 1)
            interrupt(byte);
    });
    // The handlers go in last, so OnSignal finds the pair already open.
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    return notifier;
}

void IgnoreFileSizeSignal()
{
    // A write past the file size limit then fails with an error instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

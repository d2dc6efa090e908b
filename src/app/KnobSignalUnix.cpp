#include "app/KnobSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int KnobPipe[2] = { -1, -1 };

void OnSignal(int)
{
    const unsigned char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(KnobPipe[0], &byte, 1);
}

} // namespace

// The handler only writes a byte; the turn itself runs in the event loop,
// where the unit's state may be touched.
std::unique_ptr<QObject> OnKnobSignal(std::function<void()> turn)
{
    if (KnobPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, KnobPipe) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(KnobPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [turn] {
        unsigned char byte = 0;
        if (::read(KnobPipe[1], &byte, 1) == 1)
            turn();
    });
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGUSR1, &action, nullptr) != 0)
        return nullptr;
    return notifier;
}

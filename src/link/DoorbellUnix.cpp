/*
 * Holds both ends of one non-blocking pipe, so Ring never stalls its caller and Drain can read on
 * until nothing is left.
 */
#include "link/Doorbell.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

Doorbell::Doorbell()
{
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        readEnd = fds[0];
        writeEnd = fds[1];
    }
}

Doorbell::~Doorbell()
{
    if (readEnd >= 0)
        ::close(readEnd);
    if (writeEnd >= 0)
        ::close(writeEnd);
}

void Doorbell::Ring()
{
    const char ping = 1;
    // A full pipe already holds a ring that has not been answered yet.
    while (::write(writeEnd, &ping, 1) < 0 && errno == EINTR) { }
}

void Doorbell::Drain()
{
    char sink[64];
    for (;;) {
        const ssize_t n = ::read(readEnd, sink, sizeof sink);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        // Reached on an empty pipe (EAGAIN), and also on end of file or another error.
        return;
    }
}

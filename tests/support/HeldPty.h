#pragma once

// A raw, non-blocking pseudo-terminal pair for a scripted device in tests.
// The test keeps the master; the slave is held open too, so the pair lives
// on while the code under test closes and reopens its end.

#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

inline bool OpenHeldPty(int& master, int& slaveHold, QString& slavePath)
{
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0)
        return false;
    const char* name
        = (::grantpt(master) == 0 && ::unlockpt(master) == 0) ? ::ptsname(master) : nullptr;
    if (name != nullptr)
        slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slaveHold < 0) {
        ::close(master);
        master = -1;
        return false;
    }
    slavePath = QString::fromLocal8Bit(name);
    termios raw {};
    if (::tcgetattr(slaveHold, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slaveHold, TCSANOW, &raw);
    }
    return true;
}

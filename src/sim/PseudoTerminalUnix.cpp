/*
 * Opens a pseudo-terminal master, sets the pair to raw mode and makes the master non-blocking,
 * then keeps the slave's path for clients. A step that fails after the master is open goes through
 * Close, so a failed Open leaves no descriptor and an empty path.
 */
#include "sim/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads errno, so it has to run before Close, whose own system call may overwrite it.
void SetError(QString* error, const char* what)
{
    if (error != nullptr)
        *error = QStringLiteral("%1: %2").arg(
            QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

bool PseudoTerminal::Open(QString* error)
{
    Close();
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        SetError(error, "posix_openpt");
        return false;
    }
    char name[128] = {};
    if (grantpt(master) != 0 || unlockpt(master) != 0
        || ptsname_r(master, name, sizeof name) != 0) {
        SetError(error, "pseudo-terminal setup");
        Close();
        return false;
    }
    // Raw from the start: a client that opens the slave with plain open()
    // must not get our answers echoed back or its frames cooked.
    termios tio {};
    // On Linux the master gives access to the settings the slave will see. A failure here does not
    // fail Open.
    if (tcgetattr(master, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        tcsetattr(master, TCSANOW, &tio);
    }
    // The present flags are read first so that adding O_NONBLOCK keeps the others.
    const int flags = fcntl(master, F_GETFL);
    if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
        SetError(error, "fcntl");
        Close();
        return false;
    }
    slavePath = QString::fromLocal8Bit(name);
    return true;
}

void PseudoTerminal::Close()
{
    if (master >= 0)
        ::close(master);
    master = -1;
    slavePath.clear();
}

/*
 * Opens a pseudo-terminal whose master end the simulator keeps, while a client opens the slave by
 * its path. Open closes an earlier terminal first, and each failure after that leaves the object
 * closed with an empty path.
 */
#include "sim/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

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
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        SetError(error, "posix_openpt");
        return false;
    }
    char name[128] = {};
    if (grantpt(master_) != 0 || unlockpt(master_) != 0
        || ptsname_r(master_, name, sizeof name) != 0) {
        // The text is made before Close, since closing may change errno.
        SetError(error, "pseudo-terminal setup");
        Close();
        return false;
    }
    // Raw from the start: a client that opens the slave with plain open()
    // must not get our answers echoed back or its frames cooked.
    termios tio {};
    if (tcgetattr(master_, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        tcsetattr(master_, TCSANOW, &tio);
    }
    // The flags are read first so that O_NONBLOCK is added to them and doesn't replace them.
    const int flags = fcntl(master_, F_GETFL);
    if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
        SetError(error, "fcntl");
        Close();
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    return true;
}

void PseudoTerminal::Close()
{
    // The check lets Close run again, or before any Open, without closing a descriptor twice.
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
    slavePath_.clear();
}

/*
 * Without a serial port, the unit is served on a pseudo-terminal here.
 */
#include "sim/SimServer.h"

bool SimServer::OpenLocal(QString* error)
{
    return OpenPty(error);
}

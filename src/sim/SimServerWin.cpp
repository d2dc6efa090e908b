#include "sim/SimServer.h"

// No pseudo-terminals here: the unit is a raw device server on the loopback address,
// which the link reaches as tcp://127.0.0.1:PORT.
bool SimServer::OpenLocal(QString* error)
{
    return OpenTcp(error);
}

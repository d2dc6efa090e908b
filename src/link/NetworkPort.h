#pragma once

#include <QString>

// A port name that reaches a unit over the network through a serial device server:
// tcp://HOST:PORT is a raw connection to a server already set to the line's settings,
// rfc2217://HOST:PORT is Telnet COM Port Control, where the link sets them itself.
// tunsora://HOST:PORT/ROOM reaches the room's unit through the venue service, which
// holds the line and takes turns with the service's other clients.
struct NetworkPort {
    enum Kind { None, RawTcp, ComPortControl, Service };
    Kind kind = None;
    QString host;
    quint16 port = 0;
    QString room; // Service: the room's name, decoded
};

// True when the name asks for the network (tcp://, rfc2217:// or tunsora://, any case).
bool IsNetworkPortName(const QString& name);

// The parts of a network name; kind stays None and error says why when the name is a
// network name that cannot be used, or not a network name at all.
NetworkPort ParseNetworkPort(const QString& name, QString* error = nullptr);

#pragma once

#include "link/TelnetComPort.h"

#include <QByteArray>

class QTcpSocket;

// On a connected socket, waits (blocking) until the device server has agreed to COM
// port control and confirmed the line, refused, or timeoutMs passed. Line bytes that
// arrive meanwhile are appended to early. Also what the connection doctor uses.
TelnetComPort::State NegotiateComPort(
    QTcpSocket& socket, TelnetComPort& codec, int timeoutMs, QByteArray& early);

// The system's reason for a socket that failed, with the address it was trying.
QString SocketFailure(const QTcpSocket& socket, const QString& host, quint16 port);

// Hands what is written to the system and ends the connection, waiting a moment for the
// peer's side so that its last bytes are not cut off; then the socket is closed for good.
void CloseGently(QTcpSocket& socket);

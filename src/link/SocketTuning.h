#pragma once

class QTcpSocket;

// A device server that vanishes (power cut, cable out) never closes the connection.
// Keep-alive probes and a limit on unacknowledged data make the system give up within
// seconds, so the link reports it like a pulled adapter instead of waiting for hours.
void DetectDeadPeer(QTcpSocket& socket);

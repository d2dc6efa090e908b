#include "link/SocketTuning.h"

#include <QTcpSocket>

#include <winsock2.h>
// After winsock2.h.
#include <mstcpip.h>
#include <ws2tcpip.h>

void DetectDeadPeer(QTcpSocket& socket)
{
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return;
    const auto s = static_cast<SOCKET>(descriptor);
    // Probes after 5 s of silence, every 2 s; Windows gives up after its fixed count.
    tcp_keepalive values {};
    values.onoff = 1;
    values.keepalivetime = 5000;
    values.keepaliveinterval = 2000;
    DWORD returned = 0;
    ::WSAIoctl(
        s, SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned, nullptr, nullptr);
    // Unacknowledged data: at most 10 s of retransmissions. TCP_MAXRT (5 in Windows'
    // ws2ipdef.h) is missing from mingw's headers.
    constexpr int kTcpMaxRetransmitTime = 5;
    const DWORD maxRetransmitSeconds = 10;
    ::setsockopt(s, IPPROTO_TCP, kTcpMaxRetransmitTime,
        reinterpret_cast<const char*>(&maxRetransmitSeconds), sizeof maxRetransmitSeconds);
}

/*
 * Sets the keep-alive and retransmission limits on the socket's descriptor.
 */
#include "link/SocketTuning.h"

#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

void DetectDeadPeer(QTcpSocket& socket)
{
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const int fd = static_cast<int>(socket.socketDescriptor());
    // Needs a socket that already has a descriptor, so call it once connected.
    if (fd < 0)
        return;
    // An idle dead peer is noticed after roughly 5 + 3 * 2 = 11 s; unacknowledged data has its own
    // 10 s limit.
    const int idle = 5;
    const int interval = 2;
    const int count = 3;
    const unsigned int userTimeoutMs = 10000;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
}

// On Windows a socket notifier watches sockets only, so the doorbell is a connected pair
// of loopback sockets instead of a pipe.
#include "link/Doorbell.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

bool MakeNonBlocking(SOCKET s)
{
    u_long on = 1;
    return ::ioctlsocket(s, FIONBIO, &on) == 0;
}

} // namespace

Doorbell::Doorbell()
{
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return;
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET)
        return;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof address;
    SOCKET writer = INVALID_SOCKET;
    SOCKET reader = INVALID_SOCKET;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::listen(listener, 1) == 0
        && ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        writer = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (writer != INVALID_SOCKET
            && ::connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            reader = ::accept(listener, nullptr, nullptr);
    }
    ::closesocket(listener);
    if (reader == INVALID_SOCKET || !MakeNonBlocking(reader) || !MakeNonBlocking(writer)) {
        if (reader != INVALID_SOCKET)
            ::closesocket(reader);
        if (writer != INVALID_SOCKET)
            ::closesocket(writer);
        ::WSACleanup();
        return;
    }
    // Rings are single bytes that must not wait for more to fill a segment.
    const BOOL noDelay = TRUE;
    ::setsockopt(
        writer, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    // Socket handles are small numbers in practice; Qt takes them as such too.
    readEnd = static_cast<int>(reader);
    writeEnd = static_cast<int>(writer);
}

Doorbell::~Doorbell()
{
    if (readEnd < 0)
        return;
    ::closesocket(static_cast<SOCKET>(readEnd));
    ::closesocket(static_cast<SOCKET>(writeEnd));
    ::WSACleanup();
}

void Doorbell::Ring()
{
    const char ping = 1;
    // A full buffer already holds a ring that has not been answered yet.
    ::send(static_cast<SOCKET>(writeEnd), &ping, 1, 0);
}

void Doorbell::Drain()
{
    char sink[64];
    while (::recv(static_cast<SOCKET>(readEnd), sink, sizeof sink, 0) > 0) { }
}

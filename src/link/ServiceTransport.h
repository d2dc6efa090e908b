#pragma once

// A room's unit reached through the venue service (tunsora://HOST:PORT/ROOM): a
// WebSocket to /api/rooms/ROOM/line on the service's own address, spoken with a small
// client of our own over QTcpSocket, since not every build has Qt WebSockets.
//
// What goes over it: each request frame, byte for byte as on the serial line, in one
// binary message, after a text message with its pacing when that changed
// ({"pace":{"timeout":MS,"resends":N,"firstResend":MS}}). Back come the answer frames
// as binary messages, {"type":"ready"} once the service has let the client in, and
// {"type":"timeout"} when the line gave up on the client's frame.

#include <QByteArray>
#include <QString>

// The environment variable naming the file that holds the service's token.
constexpr const char* kServiceTokenFileVariable = "TUNSORA_TOKEN_FILE";

// The token for the service: the first line of the file TUNSORA_TOKEN_FILE names, or
// else of the service's own default token file on this machine. Empty, with problem
// set, when there is none.
QByteArray ReadServiceToken(QString* problem = nullptr);

// The path to the room's line on the service, room name encoded.
QByteArray ServiceLinePath(const QString& room);

// The pieces of RFC 6455 the client needs, kept apart for their tests.
namespace WebSocketWire {
enum Opcode : quint8 {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA
};

// One whole client frame (FIN set), masked with mask as a client must.
QByteArray EncodeClientFrame(Opcode opcode, const QByteArray& payload, quint32 mask);

struct Frame {
    bool fin = false;
    Opcode opcode = Continuation;
    QByteArray payload;
};
enum class Parse { Done, NeedMore, Broken };
// Takes one frame off the front of buffer; maxPayload bounds what it accepts.
Parse TakeFrame(QByteArray& buffer, Frame& frame, qint64 maxPayload);

// The Sec-WebSocket-Accept a server owes for key.
QByteArray AcceptFor(const QByteArray& key);
} // namespace WebSocketWire

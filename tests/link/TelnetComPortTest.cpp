/*
 * Checks the Telnet layer that carries a serial line's bytes and sets the line up on a remote port
 * server. Going out, line bytes are escaped; coming in, a stream is split into line data and
 * replies to send back. The codec does no input or output itself: each test plays the server by
 * feeding bytes and looking at data, reply and state. Negotiation starts with a greeting, sends
 * the settings when the server accepts the option, and is ready once the server has confirmed the
 * values asked for.
 */
#include "link/TelnetComPort.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Takes int because values above 127 in braces would not fit a signed char without a narrowing
// error.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(static_cast<char>(v));
    return out;
}

constexpr int IAC = 0xFF, DONT = 0xFE, DO = 0xFD, WONT = 0xFC, WILL = 0xFB, SB = 0xFA, SE = 0xF0;
constexpr int COMPORT = 44, BINARY = 0, SGA = 3, ECHO_OPT = 1;

// The server's acknowledgement of one setting (client code + 100).
QByteArray Ack(int code, std::initializer_list<int> value)
{
    // The value goes in as given, so a caller must double any 0xFF in it, as the baud rate test
    // does.
    QByteArray out = Bytes({ IAC, SB, COMPORT, code + 100 });
    out += Bytes(value);
    out += Bytes({ IAC, SE });
    return out;
}

QByteArray AcksFor9600N81()
{
    // The rate is four bytes, high byte first: 0x2580 is 9600. Then come 8 data bits, no parity,
    // one stop bit and no flow control, in the order of codes 1 to 5.
    return Ack(1, { 0, 0, 0x25, 0x80 }) + Ack(2, { 8 }) + Ack(3, { 1 }) + Ack(4, { 1 })
        + Ack(5, { 1 });
}

struct Fed {
    QByteArray data;
    QByteArray reply;
};

// The codec remembers where it is between calls, while the two outputs start empty, so the result
// shows what these bytes alone brought about.
Fed Feed(TelnetComPort& codec, const QByteArray& bytes)
{
    Fed fed;
    codec.Receive(bytes.constData(), bytes.size(), fed.data, fed.reply);
    return fed;
}

TEST(TelnetComPort, EscapesTheCommandByteAndNothingElse)
{
    // Only 0xFF is doubled. 0xFE is a command value too, but it means something only after 0xFF,
    // and a zero after a carriage return passes unchanged as well.
    const struct {
        QByteArray line;
        QByteArray wire;
    } cases[] = {
        { Bytes({ 0x10, 0x02, 0x00, 0xFF, 0x01, 0x11 }),
            Bytes({ 0x10, 0x02, 0x00, 0xFF, 0xFF, 0x01, 0x11 }) },
        { Bytes({ 0xFF, 0xFF }), Bytes({ 0xFF, 0xFF, 0xFF, 0xFF }) },
        { Bytes({ 0x0D, 0x00, 0x0A, 0xFE }), Bytes({ 0x0D, 0x00, 0x0A, 0xFE }) },
        { QByteArray(), QByteArray() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toHex().toStdString());
        EXPECT_EQ(TelnetComPort::Escape(c.line.constData(), c.line.size()), c.wire);
    }
}

TEST(TelnetComPort, ServerStreamGivesBackTheLineBytes)
{
    // In the last case the first two 0xFF are one value byte and the third, with SE, ends the
    // notice. Reading the pair wrongly would let notice bytes into the line data or swallow the
    // 0x10 behind it.
    const struct {
        const char* what;
        QByteArray wire;
        QByteArray line;
    } cases[] = {
        { "doubled command byte", Bytes({ 0x10, 0xFF, 0xFF, 0x03 }), Bytes({ 0x10, 0xFF, 0x03 }) },
        { "no-operation and go-ahead", Bytes({ 0x01, IAC, 0xF1, 0x02, IAC, 0xF9, 0x03 }),
            Bytes({ 0x01, 0x02, 0x03 }) },
        { "state notice inside data", Bytes({ 0x05, IAC, SB, COMPORT, 107, 0x30, IAC, SE, 0x06 }),
            Bytes({ 0x05, 0x06 }) },
        { "doubled byte inside a notice", Bytes({ IAC, SB, COMPORT, 106, IAC, IAC, IAC, SE, 0x10 }),
            Bytes({ 0x10 }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TelnetComPort codec { TelnetComPort::Line {} };
        EXPECT_EQ(Feed(codec, c.wire).data, c.line);
        // The same stream one byte at a time: a command split across reads still parses.
        TelnetComPort bytewise { TelnetComPort::Line {} };
        QByteArray line;
        for (const char b : c.wire)
            line += Feed(bytewise, QByteArray(1, b)).data;
        EXPECT_EQ(line, c.line);
    }
}

TEST(TelnetComPort, SetsTheLineOnceTheServerTakesTheOption)
{
    TelnetComPort codec { TelnetComPort::Line {} };
    EXPECT_EQ(codec.Greeting(),
        Bytes({ IAC, WILL, BINARY, IAC, WILL, SGA, IAC, WILL, COMPORT, IAC, DO, BINARY, IAC, DO,
            SGA }));
    // Answers to our own requests are not answered again; an option we do not want is
    // declined.
    Fed fed = Feed(codec, Bytes({ IAC, DO, BINARY, IAC, WILL, BINARY, IAC, WILL, ECHO_OPT }));
    // Both BINARY answers match the greeting. Replying to them could set two ends answering each
    // other without end.
    EXPECT_EQ(fed.reply, Bytes({ IAC, DONT, ECHO_OPT }));
    // The server has not yet answered for COMPORT, so nothing is settled.
    EXPECT_EQ(codec.Negotiation(), TelnetComPort::State::Negotiating);

    fed = Feed(codec, Bytes({ IAC, DO, COMPORT }));
    // Five separate commands, one per setting, with the rate again as 00 00 25 80.
    const QByteArray setLine = Bytes({ IAC, SB, COMPORT, 1, 0, 0, 0x25, 0x80, IAC, SE, IAC, SB,
        COMPORT, 2, 8, IAC, SE, IAC, SB, COMPORT, 3, 1, IAC, SE, IAC, SB, COMPORT, 4, 1, IAC, SE,
        IAC, SB, COMPORT, 5, 1, IAC, SE });
    EXPECT_EQ(fed.reply, setLine);
    // A repeated DO changes nothing and sends nothing.
    EXPECT_TRUE(Feed(codec, Bytes({ IAC, DO, COMPORT })).reply.isEmpty());

    fed = Feed(codec, AcksFor9600N81());
    EXPECT_TRUE(fed.data.isEmpty());
    EXPECT_EQ(codec.Negotiation(), TelnetComPort::State::Ready);
    EXPECT_TRUE(codec.Result().contains("9600 8N1")) << codec.Result().toStdString();
}

TEST(TelnetComPort, ABaudRateWithTheCommandByteIsEscaped)
{
    TelnetComPort::Line line;
    // On the wire its bytes 00 00 FF 00 become 00 00 FF FF 00. The acknowledgement comes back
    // doubled too and must be undone before it is compared with the rate asked for.
    line.baudRate = 0xFF00; // 65280: one byte of the value is 0xFF
    TelnetComPort codec { line };
    codec.Greeting();
    const Fed fed = Feed(codec, Bytes({ IAC, DO, COMPORT }));
    // Only the start is compared, as the other four settings follow in the same reply.
    EXPECT_TRUE(fed.reply.startsWith(Bytes({ IAC, SB, COMPORT, 1, 0, 0, 0xFF, 0xFF, 0, IAC, SE })));
    Feed(codec,
        Ack(1, { 0, 0, 0xFF, 0xFF, 0 }) + Ack(2, { 8 }) + Ack(3, { 1 }) + Ack(4, { 1 })
            + Ack(5, { 1 }));
    EXPECT_EQ(codec.Negotiation(), TelnetComPort::State::Ready);
}

TEST(TelnetComPort, RefusalsAndOtherLinesSayWhy)
{
    // A server may accept the option and still keep its own line: 0x4B00 is 19200, and parity 3 is
    // shown as E. Those are refusals. Where answers are merely absent the state stays Negotiating,
    // and the text tells how far it got: before the option was accepted, or after it but with
    // settings unconfirmed.
    const struct {
        const char* what;
        QByteArray server;
        TelnetComPort::State state;
        const char* reason;
    } cases[] = {
        { "option refused", Bytes({ IAC, DONT, COMPORT }), TelnetComPort::State::Refused,
            "refused COM port control" },
        { "line left at 19200",
            Bytes({ IAC, DO, COMPORT }) + Ack(1, { 0, 0, 0x4B, 0x00 }) + Ack(2, { 8 })
                + Ack(3, { 1 }) + Ack(4, { 1 }) + Ack(5, { 1 }),
            TelnetComPort::State::Refused, "19200 8N1 instead of 9600 8N1" },
        { "even parity",
            Bytes({ IAC, DO, COMPORT }) + Ack(1, { 0, 0, 0x25, 0x80 }) + Ack(2, { 8 })
                + Ack(3, { 3 }) + Ack(4, { 1 }) + Ack(5, { 1 }),
            TelnetComPort::State::Refused, "9600 8E1 instead of 9600 8N1" },
        { "no answer at all", QByteArray(), TelnetComPort::State::Negotiating,
            "did not take up COM port control" },
        { "settings not confirmed", Bytes({ IAC, DO, COMPORT }) + Ack(1, { 0, 0, 0x25, 0x80 }),
            TelnetComPort::State::Negotiating, "did not confirm the line settings" },
        // A raw port passes our greeting to the unit and says nothing Telnet.
        { "plain data", Bytes({ 0x10, 0x02, 0x01 }), TelnetComPort::State::Negotiating,
            "did not take up COM port control" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TelnetComPort codec { TelnetComPort::Line {} };
        codec.Greeting();
        Feed(codec, c.server);
        EXPECT_EQ(codec.Negotiation(), c.state);
        EXPECT_TRUE(codec.Result().contains(QLatin1String(c.reason)))
            << codec.Result().toStdString();
    }
}

} // namespace

/*
 * Speaks the client side of Telnet COM port control, without touching a socket itself. Greeting
 * offers the options, and Receive splits incoming bytes into line data and protocol, with the
 * caller sending whatever lands in reply. Once the server accepts the COM port option, OnOption
 * adds the line settings; their acknowledgements gather in acked and ackValue until CheckReady
 * moves state to Ready or Refused. Result puts that state into words. Parser state lives in
 * members, so a chunk may end in the middle of a sequence.
 */
#include "link/TelnetComPort.h"

namespace {

constexpr std::uint8_t kIac = 0xFF;
constexpr std::uint8_t kDont = 0xFE;
constexpr std::uint8_t kDo = 0xFD;
constexpr std::uint8_t kWont = 0xFC;
constexpr std::uint8_t kWill = 0xFB;
constexpr std::uint8_t kSb = 0xFA;
constexpr std::uint8_t kSe = 0xF0;

constexpr std::uint8_t kBinary = 0;
constexpr std::uint8_t kSuppressGoAhead = 3;
constexpr std::uint8_t kComPort = 44;

// Client command codes; the server answers each with the code plus 100.
constexpr std::uint8_t kSetBaudRate = 1;
constexpr std::uint8_t kSetDataSize = 2;
constexpr std::uint8_t kSetParity = 3;
constexpr std::uint8_t kSetStopSize = 4;
constexpr std::uint8_t kSetControl = 5;
constexpr std::uint8_t kServerOffset = 100;
constexpr std::uint32_t kNoFlowControl = 1;

// Binary both ways, or the server may turn CR into CR NUL; no go-ahead either way.
bool WantLocal(std::uint8_t option)
{
    return option == kBinary || option == kSuppressGoAhead || option == kComPort;
}

// COM port control is missing here because this side offers it as the client and does not want the
// server to.
bool WantRemote(std::uint8_t option)
{
    return option == kBinary || option == kSuppressGoAhead;
}

void Put(QByteArray& out, std::initializer_list<std::uint8_t> bytes)
{
    for (const std::uint8_t b : bytes)
        out.append(static_cast<char>(b));
}

// The protocol's codes are not Qt's enum values: EvenParity is 2 in Qt but 3 here, so a plain cast
// would set the wrong parity.
std::uint32_t ParityCode(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::NoParity: return 1;
    case QSerialPort::OddParity: return 2;
    case QSerialPort::EvenParity: return 3;
    case QSerialPort::MarkParity: return 4;
    case QSerialPort::SpaceParity: return 5;
    }
    return 1;
}

std::uint32_t StopCode(QSerialPort::StopBits stop)
{
    switch (stop) {
    case QSerialPort::OneStop: return 1;
    case QSerialPort::TwoStop: return 2;
    case QSerialPort::OneAndHalfStop: return 3;
    }
    return 1;
}

// The code can come from the server's acknowledgement, so it is range-checked before it indexes
// the table.
const char* ParityName(std::uint32_t code)
{
    static const char* const names[] = { "?", "N", "O", "E", "M", "S" };
    return code < 6 ? names[code] : "?";
}

const char* StopName(std::uint32_t code)
{
    static const char* const names[] = { "?", "1", "2", "1.5" };
    return code < 4 ? names[code] : "?";
}

} // namespace

TelnetComPort::TelnetComPort(const Line& line)
    : line(line)
{
}

// Marks each option as asked, so that OnOption takes the server's consent as an answer and does
// not reply to it again.
QByteArray TelnetComPort::Greeting()
{
    QByteArray out;
    for (const std::uint8_t option : { kBinary, kSuppressGoAhead, kComPort }) {
        Put(out, { kIac, kWill, option });
        localAsked[option] = true;
    }
    for (const std::uint8_t option : { kBinary, kSuppressGoAhead }) {
        Put(out, { kIac, kDo, option });
        remoteAsked[option] = true;
    }
    return out;
}

// A data byte 0xFF would read as the start of a command, so it is doubled: 01 FF 02 becomes 01 FF
// FF 02. Receive turns the pair back into one byte.
QByteArray TelnetComPort::Escape(const char* bytes, qint64 count)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(count + count / 8 + 1));
    for (qint64 i = 0; i < count; ++i) {
        out.append(bytes[i]);
        if (static_cast<std::uint8_t>(bytes[i]) == kIac)
            out.append(bytes[i]);
    }
    return out;
}

// Appends to data and reply without clearing them. Every byte moves the parser one step, whatever
// chunk it came in.
void TelnetComPort::Receive(const char* bytes, qint64 count, QByteArray& data, QByteArray& reply)
{
    for (qint64 i = 0; i < count; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        switch (parse) {
        case Parse::Data:
            if (b == kIac)
                parse = Parse::Command;
            else
                data.append(static_cast<char>(b));
            break;
        case Parse::Command:
            if (b == kIac) {
                data.append(static_cast<char>(b));
                parse = Parse::Data;
            } else if (b >= kWill && b <= kDont) {
                // The four verbs are adjacent, 0xFB to 0xFE. The option byte may come only with
                // the next call, so the verb is kept in a member.
                verb = b;
                parse = Parse::Option;
            } else if (b == kSb) {
                sub.clear();
                parse = Parse::Sub;
            } else {
                parse = Parse::Data; // NOP, go-ahead, break and the like carry no line byte
            }
            break;
        case Parse::Option:
            OnOption(verb, b, reply);
            parse = Parse::Data;
            break;
        case Parse::Sub:
            if (b == kIac)
                parse = Parse::SubCommand;
            else if (sub.size() < 64) // no subnegotiation of ours is longer
                sub.append(static_cast<char>(b));
            break;
        case Parse::SubCommand:
            if (b == kIac) {
                // A doubled 0xFF inside a subnegotiation is one value byte, and the sequence goes
                // on.
                if (sub.size() < 64)
                    sub.append(static_cast<char>(b));
                parse = Parse::Sub;
            } else {
                // IAC SE ends it; anything else after IAC is a broken one, ended as well.
                if (b == kSe)
                    OnSubnegotiation(reply);
                parse = Parse::Data;
            }
            break;
        }
    }
}

// Answers only what changes an option's state, so two sides never echo each other.
void TelnetComPort::OnOption(std::uint8_t what, std::uint8_t option, QByteArray& reply)
{
    switch (what) {
    case kDo:
        // Our WILL 44 answered by DO 44 turns the option on with no reply, since it was asked for.
        // An unasked DO for a wanted option gets a WILL, and an unwanted one gets a WONT.
        if (localOn[option])
            break;
        if (WantLocal(option)) {
            localOn[option] = true;
            if (!localAsked[option])
                Put(reply, { kIac, kWill, option });
        } else {
            Put(reply, { kIac, kWont, option });
        }
        localAsked[option] = false;
        break;
    case kDont:
        if (localOn[option])
            Put(reply, { kIac, kWont, option });
        localOn[option] = false;
        localAsked[option] = false;
        // Without this option the line cannot be set, so the refusal is final; it replaces Ready
        // as well.
        if (option == kComPort)
            RefuseWith(QStringLiteral("the device server refused COM port control"));
        break;
    case kWill:
        if (remoteOn[option])
            break;
        if (WantRemote(option)) {
            remoteOn[option] = true;
            if (!remoteAsked[option])
                Put(reply, { kIac, kDo, option });
        } else {
            Put(reply, { kIac, kDont, option });
        }
        remoteAsked[option] = false;
        break;
    case kWont:
        if (remoteOn[option])
            Put(reply, { kIac, kDont, option });
        remoteOn[option] = false;
        remoteAsked[option] = false;
        break;
    }
    // The settings make sense only after the server has accepted the option. lineSent keeps later
    // option traffic from sending them twice.
    if (localOn[kComPort] && !lineSent && state == State::Negotiating) {
        reply.append(SetLine());
        lineSent = true;
    }
}

QByteArray TelnetComPort::SetLine() const
{
    // The rate goes as four bytes, high byte first: 9600 is 00 00 25 80. It is escaped because one
    // of them can be 0xFF, as in 65280.
    const auto baud = static_cast<std::uint32_t>(line.baudRate);
    const std::uint8_t baudBytes[4]
        = { static_cast<std::uint8_t>(baud >> 24), static_cast<std::uint8_t>(baud >> 16),
              static_cast<std::uint8_t>(baud >> 8), static_cast<std::uint8_t>(baud) };
    QByteArray out;
    Put(out, { kIac, kSb, kComPort, kSetBaudRate });
    out.append(Escape(reinterpret_cast<const char*>(baudBytes), 4));
    Put(out, { kIac, kSe });
    const std::uint32_t small[] = { static_cast<std::uint32_t>(line.dataBits),
        ParityCode(line.parity), StopCode(line.stopBits), kNoFlowControl };
    const std::uint8_t codes[] = { kSetDataSize, kSetParity, kSetStopSize, kSetControl };
    // One-byte values, all small, so none can be mistaken for 0xFF and they go unescaped.
    for (int i = 0; i < 4; ++i)
        Put(out, { kIac, kSb, kComPort, codes[i], static_cast<std::uint8_t>(small[i]), kIac, kSe });
    return out;
}

void TelnetComPort::OnSubnegotiation(QByteArray&)
{
    // Option, code and at least one value byte are needed.
    if (sub.size() < 3 || static_cast<std::uint8_t>(sub.at(0)) != kComPort)
        return;
    const int code = static_cast<std::uint8_t>(sub.at(1)) - kServerOffset;
    if (code < kSetBaudRate || code > kSetControl)
        return; // line and modem state notices, flow suspend and resume
    // Reads up to four bytes, high byte first, so one loop serves both the rate and the one-byte
    // settings. 2C 65 00 00 25 80 is code 101 - 100 = 1 with the value 9600.
    std::uint32_t value = 0;
    for (qsizetype i = 2; i < sub.size() && i < 6; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(sub.at(i));
    // Codes start at 1, array places at 0. A repeated acknowledgement overwrites the earlier
    // value.
    acked[code - 1] = true;
    ackValue[code - 1] = value;
    CheckReady();
}

void TelnetComPort::CheckReady()
{
    if (state != State::Negotiating)
        return;
    // Waits for the flow control answer too, though its value is not compared below.
    for (const bool a : acked) {
        if (!a)
            return;
    }
    const std::uint32_t wanted[]
        = { static_cast<std::uint32_t>(line.baudRate), static_cast<std::uint32_t>(line.dataBits),
              ParityCode(line.parity), StopCode(line.stopBits) };
    for (int i = 0; i < 4; ++i) {
        // The server reports what it really set, which may differ from the request: an answer of 7
        // data bits gives "9600 7N1 instead of 9600 8N1".
        if (ackValue[i] != wanted[i]) {
            RefuseWith(QStringLiteral("the device server set the line to %1 instead of %2")
                           .arg(QStringLiteral("%1 %2%3%4")
                                    .arg(ackValue[0])
                                    .arg(ackValue[1])
                                    .arg(QLatin1String(ParityName(ackValue[2])))
                                    .arg(QLatin1String(StopName(ackValue[3]))),
                               QStringLiteral("%1 %2%3%4")
                                   .arg(wanted[0])
                                   .arg(wanted[1])
                                   .arg(QLatin1String(ParityName(wanted[2])))
                                   .arg(QLatin1String(StopName(wanted[3])))));
            return;
        }
    }
    state = State::Ready;
}

void TelnetComPort::RefuseWith(const QString& why)
{
    // The first reason is kept, as later ones tend to follow from it.
    if (state == State::Refused)
        return;
    state = State::Refused;
    refusal = why;
}

QString TelnetComPort::Result() const
{
    switch (state) {
    case State::Ready:
        return QStringLiteral("COM port control accepted, line set to %1 %2%3%4")
            .arg(ackValue[0])
            .arg(ackValue[1])
            .arg(QLatin1String(ParityName(ackValue[2])))
            .arg(QLatin1String(StopName(ackValue[3])));
    case State::Refused: return refusal;
    case State::Negotiating: break;
    }
    // Still negotiating: the reason depends on how far it got, before or after the server accepted
    // the option.
    if (!localOn[kComPort])
        return QStringLiteral("the device server did not take up COM port control");
    return QStringLiteral("the device server did not confirm the line settings");
}

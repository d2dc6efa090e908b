/*
 * Turns a received command into one log line: time, code, name and payload in hex. FormatLogLine
 * takes the name from the command table and the bytes from PayloadText, which masks what
 * kSecretPayloads marks as secret.
 */
#include "sim/FrameLog.h"

#include "catalog/Commands.h"

#include <QStringList>

#include <algorithm>

const char* HostCommandLogName(std::uint8_t code)
{
    // A code that isn't in the table gives a fixed text instead of null, so FormatLogLine can use
    // the result unchecked.
    const CommandRow* row = FindCommand(code);
    return row != nullptr ? row->logName : "UNKNOWN";
}

namespace {

// Passwords never reach a log in the clear; the bytes before them stay
// readable, so a log still shows which password was meant.
struct SecretPayload {
    std::uint8_t code;
    std::size_t shownBytes;
};
constexpr SecretPayload kSecretPayloads[] = {
    { Cmd::PassSubmit, 1 }, // selector, then the password
    { Cmd::SetLock, 0 },
};

std::size_t ShownBytes(const LCmd& command)
{
    for (const SecretPayload& s : kSecretPayloads) {
        // The limit is cut to the payload's size, so an empty PassSubmit shows 0 bytes, not 1.
        if (s.code == command.code)
            return std::min(s.shownBytes, command.payload.size());
    }
    return command.payload.size();
}

QString PayloadText(const LCmd& command)
{
    const std::size_t shown = ShownBytes(command);
    QStringList bytes;
    bytes.reserve(static_cast<qsizetype>(command.payload.size()));
    for (std::size_t i = 0; i < command.payload.size(); ++i) {
        // Each hidden byte keeps its place: a PassSubmit payload of 01 41 42 prints as "01 ** **".
        bytes.append(i < shown ? QString::number(command.payload[i], 16)
                                     .rightJustified(2, QLatin1Char('0'))
                                     .toUpper()
                               : QStringLiteral("**"));
    }
    return bytes.join(QLatin1Char(' '));
}

} // namespace

QString FormatLogLine(const QTime& time, const LCmd& command)
{
    const QString code = QString::number(command.code, 16).rightJustified(2, QLatin1Char('0'));
    // A bare command leaves a blank after its name, which trimmed() takes off.
    return QStringLiteral("%1 0x%2 %3 %4")
        .arg(time.toString(QStringLiteral("hh:mm:ss.zzz")), code.toUpper())
        .arg(QLatin1String(HostCommandLogName(command.code)))
        .arg(PayloadText(command))
        .trimmed();
}

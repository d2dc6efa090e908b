/*
 * Makes, reads and compares the bearer tokens that decide what a client may do. ReadTokenFile
 * takes the token from an existing file or, when asked to, has a new one made; a failure comes
 * back with ok false and the problem as text. For a request, CheckHeader takes the scheme off and
 * Check compares the rest with both tokens through TokensEqual.
 */
#include "service/ServiceTokens.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TokenFile MakeTokenFile(const QString& path)
{
    // 32 / 4 gives 8 words of 4 bytes, which become 64 hex characters.
    quint32 words[kTokenBytes / 4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray token = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL: a file that appears meanwhile is never overwritten; 0600 from
    // the first byte, whatever the umask.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return { false, {}, false,
            QString("cannot create %1: %2").arg(path, std::strerror(errno)) };
    const QByteArray line = token + '\n';
    // A short write counts as failed too, since part of a token is of no use.
    const bool written = ::write(fd, line.constData(), static_cast<size_t>(line.size()))
        == static_cast<ssize_t>(line.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // The file is removed on failure; left behind, it would be found by the next start and read as
    // the token instead of a new one being made.
    if (!written || !synced) {
        ::unlink(name.constData());
        return { false, {}, false, QString("cannot write %1").arg(path) };
    }
    return { true, token, true, {} };
}

} // namespace

TokenFile ReadTokenFile(const QString& path, bool create)
{
    if (!QFileInfo::exists(path)) {
        if (!create)
            return { false, {}, false, QString("%1 does not exist").arg(path) };
        return MakeTokenFile(path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { false, {}, false, QString("cannot read %1: %2").arg(path, file.errorString()) };
    // Trimming drops the newline that MakeTokenFile writes. An empty file gives an empty token,
    // which the length check refuses.
    const QByteArray token = file.readLine(4096).trimmed();
    // Anything shorter is guessable.
    if (token.size() < 16)
        return { false, {}, false,
            QString("%1 holds no token of at least 16 characters").arg(path) };
    for (const char c : token) {
        // Bytes above 127 are refused whether char is signed or not: they are then either negative
        // or greater than '~'.
        if (c <= ' ' || c > '~')
            return { false, {}, false,
                QString("%1: a token is printable ASCII without spaces").arg(path) };
    }
    return { true, token, false, {} };
}

bool TokensEqual(const QByteArray& given, const QByteArray& expected)
{
    // Both hashed first, so the comparison always runs over 32 bytes.
    const QByteArray a = QCryptographicHash::hash(given, QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected, QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    // An empty expected token matches nothing, not even an empty given one, whose hash would be
    // equal.
    return diff == 0 && !expected.isEmpty();
}

Access ServiceTokens::Check(const QByteArray& token) const
{
    // Both compared every time, so the answer's timing tells nothing either.
    const bool write = TokensEqual(token, writeToken);
    const bool read = !readToken.isEmpty() && TokensEqual(token, readToken);
    if (write)
        return Access::Write;
    return read ? Access::Read : Access::None;
}

Access ServiceTokens::CheckHeader(const QByteArray& header) const
{
    static const QByteArray kScheme = "bearer ";
    // The scheme is 7 characters with its space, so "Bearer " alone is refused, while "BEARER abc"
    // goes on with "abc".
    if (header.size() <= kScheme.size() || header.left(kScheme.size()).toLower() != kScheme)
        return Access::None;
    return Check(header.mid(kScheme.size()).trimmed());
}

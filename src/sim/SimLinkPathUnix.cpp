/*
 * Decides whether a symlink may be put at a path by looking at the link itself and then at its
 * target. In doubt the answer is one that forbids replacing: Taken for what cannot be read,
 * LivePty for a target whose absence is not certain.
 */
#include "sim/SimLinkPath.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsPtyPath(const QString& path)
{
    static const QRegularExpression pattern(QStringLiteral("^/dev/pts/[0-9]+$"));
    return pattern.match(path).hasMatch();
}

} // namespace

LinkSpot InspectLinkPath(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    // lstat looks at the link, not its target, so a dangling link is not mistaken for a free path.
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT ? LinkSpot::Free : LinkSpot::Taken;
    if (!S_ISLNK(st.st_mode))
        return LinkSpot::Taken;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target);
    // readlink cuts a long target without an error, so a full buffer counts as cut off.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target)
        return LinkSpot::Taken;
    // readlink adds no terminating zero; the QByteArray copy does, as stat below needs.
    const QByteArray to(target, static_cast<qsizetype>(n));
    if (!IsPtyPath(QFile::decodeName(to)))
        return LinkSpot::Taken;
    struct stat pty { };
    if (::stat(to.constData(), &pty) == 0 || errno != ENOENT)
        return LinkSpot::LivePty;
    return LinkSpot::StaleLink;
}

bool RemoveStaleLink(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

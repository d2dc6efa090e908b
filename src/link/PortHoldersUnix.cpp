#include "link/PortHolders.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SameDevice(const QString& path, dev_t device)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode)
        && st.st_rdev == device;
}

QString ProgramName(const QString& processDir)
{
    QFile comm(processDir + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLocal8Bit(comm.read(64)).trimmed();
}

} // namespace

QList<PortHolder> PortHolders(const QString& devicePath)
{
    QList<PortHolder> holders;
    struct stat target { };
    if (::stat(QFile::encodeName(devicePath).constData(), &target) != 0 || !S_ISCHR(target.st_mode))
        return holders;
    const qint64 self = ::getpid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || pid == self)
            continue;
        const QString processDir = proc.filePath(entry);
        const QDir fds(processDir + QStringLiteral("/fd"));
        // Unreadable for another user's process: nothing to learn there.
        for (const QString& fd :
            fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (SameDevice(fds.filePath(fd), target.st_rdev)) {
                holders.append({ pid, ProgramName(processDir) });
                break;
            }
        }
    }
    return holders;
}

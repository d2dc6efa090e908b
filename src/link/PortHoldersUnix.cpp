#include "link/PortHolders.h"

#include <QFile>
#include <QStringList>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ProgramName(const QByteArray& processDir)
{
    QFile comm(QFile::decodeName(processDir + "/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLocal8Bit(comm.read(64)).trimmed();
}

// Whether one of the process's descriptors is the device. Plain directory
// reads: every port opened looks through all of /proc, and it is in the time
// to connect.
bool HoldsDevice(const QByteArray& processDir, dev_t device)
{
    DIR* fds = ::opendir((processDir + "/fd").constData());
    // Unreadable for another user's process: nothing to learn there.
    if (fds == nullptr)
        return false;
    bool holds = false;
    while (const dirent* fd = ::readdir(fds)) {
        if (fd->d_name[0] == '.')
            continue;
        struct stat st { };
        if (::fstatat(::dirfd(fds), fd->d_name, &st, 0) == 0 && S_ISCHR(st.st_mode)
            && st.st_rdev == device) {
            holds = true;
            break;
        }
    }
    ::closedir(fds);
    return holds;
}

} // namespace

QList<PortHolder> PortHolders(const QString& devicePath)
{
    QList<PortHolder> holders;
    struct stat target { };
    if (::stat(QFile::encodeName(devicePath).constData(), &target) != 0 || !S_ISCHR(target.st_mode))
        return holders;
    const long self = static_cast<long>(::getpid());
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return holders;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid == self)
            continue;
        const QByteArray processDir = QByteArray("/proc/") + entry->d_name;
        if (HoldsDevice(processDir, target.st_rdev))
            holders.append({ pid, ProgramName(processDir) });
    }
    ::closedir(proc);
    return holders;
}

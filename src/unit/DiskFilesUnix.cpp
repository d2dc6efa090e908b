// Whole-file reads and the atomic writer on a POSIX system.
#include "unit/DiskFiles.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// The name for the system, or nothing when it cannot name a file at all.
std::optional<QByteArray> SystemName(const QString& path)
{
    QByteArray name = EncodeFileName(path);
    // An empty result also covers an empty path; callers report both cases as ENOENT without
    // asking the system.
    if (name.isEmpty() || name.contains('\0'))
        return std::nullopt;
    return name;
}

// Owns one descriptor and closes it on every return path of ReadRegularFile. A negative fd is a
// failed open and owns nothing; copying is barred because two owners would close the same number
// twice.
class OpenedFile {
public:
    explicit OpenedFile(int fd)
        : fd(fd)
    {
    }
    ~OpenedFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    const int fd;
};

QString ReasonForMode(mode_t mode)
{
    return S_ISDIR(mode) ? SystemReason(EISDIR)
                         : QCoreApplication::translate("DiskFiles", "not a regular file");
}

// A new file of this program's own in folder; the umask applies as to any
// other new file. Returns -1 with errno set when none could be made.
int CreateFileIn(const QByteArray& folder, QByteArray& name)
{
    // A clash of 64-bit random names is rare, so the bound only keeps the loop finite. After 100
    // clashes errno is still EEXIST, and name holds the last one tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.tunsora-"
            + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Where the bytes go: a link's target, so the link stays a link.
QByteArray ResolvedTarget(const QByteArray& name)
{
    // With a null buffer realpath allocates the result, hence the free below. It fails for a file
    // that does not exist yet, and then the name is used as given.
    char* real = ::realpath(name.constData(), nullptr);
    if (real == nullptr)
        return name;
    const QByteArray resolved(real);
    std::free(real);
    return resolved;
}

// Writes every byte and closes fd; the first error is the one kept.
int FillAndClose(int fd, const ByteVector& bytes, std::optional<mode_t> keepMode)
{
    // Some file systems (FAT) refuse modes; the file is still worth writing.
    if (keepMode) {
        [[maybe_unused]] const int ignored = ::fchmod(fd, *keepMode & 07777);
    }
    int error = 0;
    std::size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done. EINTR leaves error
        // at 0 and the same bytes are tried again.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    // The data has to be on disk before ReplaceFile renames the file, or a crash could leave the
    // final name on incomplete contents.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // The close runs even after a failed write, so the descriptor is not leaked; its own error
    // counts only when nothing failed earlier.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

QString SystemReason(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

FileRead ReadRegularFile(const QString& path, std::size_t limit)
{
    FileRead result;
    const std::optional<QByteArray> name = SystemName(path);
    if (!name) {
        result.reason = SystemReason(ENOENT);
        return result;
    }
    // Without O_NONBLOCK a FIFO with no writer would hold the open for ever.
    const OpenedFile file(::open(name->constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info { };
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        result.reason = SystemReason(errno);
        return result;
    }
    // A folder can be opened for reading, so it is turned away here and not by the open.
    if (!S_ISREG(info.st_mode)) {
        result.reason = ReasonForMode(info.st_mode);
        return result;
    }
    // The whole limit is allocated up front, whatever the file's size, and trimmed to got at the
    // end. A longer file still gives ok with its first limit bytes, so a caller that must notice
    // this has to ask for one byte more than it accepts.
    result.bytes.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(file.fd, result.bytes.data() + got, limit - got);
        if (n == 0)
            break;
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            result.reason = SystemReason(errno);
            result.bytes.clear();
            return result;
        }
    }
    result.bytes.resize(got);
    result.ok = true;
    return result;
}

bool IsFolder(const QString& path)
{
    const std::optional<QByteArray> name = SystemName(path);
    struct stat info { };
    return name && ::stat(name->constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Compares device and inode together, as an inode number is unique only within one file system.
// stat follows links, so a link matches its target. If either path cannot be examined the answer
// is false, even for two equal texts.
bool SameFile(const QString& a, const QString& b)
{
    const std::optional<QByteArray> nameA = SystemName(a);
    const std::optional<QByteArray> nameB = SystemName(b);
    struct stat sa { };
    struct stat sb { };
    return nameA && nameB && ::stat(nameA->constData(), &sa) == 0
        && ::stat(nameB->constData(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString ProbeWritableFolder(const QString& folder)
{
    const std::optional<QByteArray> name = SystemName(folder);
    if (!name)
        return SystemReason(ENOENT);
    QByteArray probe;
    const int fd = CreateFileIn(*name, probe);
    if (fd < 0)
        return SystemReason(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return QString();
}

QString CheckReplaceable(const QString& path)
{
    const std::optional<QByteArray> name = SystemName(path);
    if (!name)
        return SystemReason(ENOENT);
    struct stat info { };
    // A missing file is no obstacle, since there is nothing to replace. A missing folder also
    // gives ENOENT here and shows up only when ReplaceFile creates its temporary file.
    if (::stat(name->constData(), &info) != 0)
        return errno == ENOENT ? QString() : SystemReason(errno);
    if (!S_ISREG(info.st_mode))
        return ReasonForMode(info.st_mode);
    if (::access(name->constData(), W_OK) != 0)
        return SystemReason(errno);
    return QString();
}

QString ReplaceFile(const QString& path, const ByteVector& bytes)
{
    const std::optional<QByteArray> name = SystemName(path);
    const QString refused = CheckReplaceable(path);
    if (!name || !refused.isEmpty())
        return name ? refused : SystemReason(ENOENT);
    const QByteArray target = ResolvedTarget(*name);
    struct stat old { };
    // Empty for a new file, which then keeps the mode it was created with.
    const std::optional<mode_t> keepMode
        = ::stat(target.constData(), &old) == 0 ? std::optional<mode_t>(old.st_mode) : std::nullopt;
    QByteArray temporary;
    const int fd = CreateFileIn(EncodeFileName(FolderOf(DecodeFileName(target))), temporary);
    if (fd < 0)
        return SystemReason(errno);
    int error = FillAndClose(fd, bytes, keepMode);
    // The rename runs only after every byte is written, synced and closed. On failure the reason
    // is already in error, so the unlink below cannot overwrite it.
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error == 0)
        return QString();
    ::unlink(temporary.constData());
    return SystemReason(error);
}

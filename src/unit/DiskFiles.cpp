/*
 * Converts file names between raw bytes and QString without loss, and reads, probes and replaces
 * whole files through POSIX calls. SystemName encodes a path and refuses text that cannot name a
 * file before a system call sees it. ReplaceFile runs CheckReplaceable, resolves links, fills a
 * temporary file beside the target and renames it into place. Failures come back as text, mostly
 * made from errno, which has to be read before another call changes it.
 */
#include "unit/DiskFiles.h"

#include <QChar>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Gives 0xDC80..0xDCFF, low surrogates standing alone. Valid UTF-8 never decodes to a surrogate,
// so an escaped byte cannot be mistaken for a real character.
constexpr char16_t kEscapeBase = 0xDC00; // + the byte, for bytes 0x80..0xFF
constexpr char16_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence that starts s, 0 when there is none:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t left)
{
    // left must be at least 1: the lead byte is read before any length check.
    const unsigned char lead = s[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The limits on the second byte do the fine checking: E0 80..9F would be an overlong form
        // of a value below U+0800, and ED A0..BF would be a surrogate.
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 80..8F would be overlong for a value below U+10000, and F4 90..BF would pass
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        // Stray continuation bytes 80..BF, the overlong leads C0 and C1, and F5..FF.
        return 0;
    }
    // The length test comes first so that s[1] is not read past the end of a cut-off sequence.
    if (left < length || s[1] < low || s[1] > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

void AppendCodePoint(QString& out, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        out.append(QChar(QChar::highSurrogate(code)));
        out.append(QChar(QChar::lowSurrogate(code)));
    } else {
        out.append(QChar(static_cast<char16_t>(code)));
    }
}

void AppendUtf8(QByteArray& out, char32_t code)
{
    if (code < 0x80) {
        out.append(static_cast<char>(code));
        return;
    }
    // tail counts the continuation bytes, six bits each. U+20AC has tail 2: the lead is E0 | 2 =
    // E2, then come 82 and AC.
    const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    static const unsigned char kLeadMark[] = { 0, 0xC0, 0xE0, 0xF0 };
    out.append(static_cast<char>(kLeadMark[tail] | (code >> (6 * tail))));
    for (int k = tail - 1; k >= 0; --k)
        out.append(static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F)));
}

// The name for the system, or nothing when it cannot name a file at all.
std::optional<QByteArray> SystemName(const QString& path)
{
    QByteArray name = EncodeFileName(path);
    // System calls take a C string, so an embedded zero would cut the name short and reach another
    // file.
    if (name.isEmpty() || name.contains('\0'))
        return std::nullopt;
    return name;
}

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
    return S_ISDIR(mode) ? SystemReason(EISDIR) : QStringLiteral("not a regular file");
}

// A new file of this program's own in folder; the umask applies as to any
// other new file. Returns -1 with errno set when none could be made.
int CreateFileIn(const QByteArray& folder, QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.tunsora-"
            + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // O_EXCL makes an existing name, even a link, an error, so nothing already there is
        // opened. Only EEXIST earns another random name; other errors go straight back.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Where the bytes go: a link's target, so the link stays a link.
QByteArray ResolvedTarget(const QByteArray& name)
{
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
        // The mask drops the file type: 0100644 becomes 0644. fchmod is not subject to the umask,
        // which has already cut down the 0666 of the open.
        [[maybe_unused]] const int ignored = ::fchmod(fd, *keepMode & 07777);
    }
    int error = 0;
    std::size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

QString DecodeFileName(const QByteArray& bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    QString out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = Utf8SequenceLength(s + i, size - i);
        if (length == 0) {
            // A byte below 0x80 has length 1, so only 0x80..0xFF arrive here: a lone E9 becomes
            // 0xDCE9. Advancing by one byte lets a valid sequence right after it still be found.
            out.append(QChar(static_cast<char16_t>(kEscapeBase + s[i])));
            ++i;
            continue;
        }
        // The shift leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and
        // 4. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t code = length == 1 ? s[i] : s[i] & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (s[i + k] & 0x3F);
        AppendCodePoint(out, code);
        i += length;
    }
    return out;
}

QByteArray EncodeFileName(const QString& name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // Pairs have to be tested before escapes, because the low half of a real pair can lie in
        // the escape range: U+1F4A9 is D83D DCA9, and DCA9 alone would become the byte A9.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size()
            && QChar::isLowSurrogate(name[i + 1].unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            out.append(static_cast<char>(unit - kEscapeBase));
        } else {
            // A lone surrogate outside the escape range has no UTF-8 form, so it is written as
            // U+FFFD and does not survive a round trip.
            AppendUtf8(out, QChar::isSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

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
    // When the open fails, fstat is skipped and errno is still that of the open. Asking the
    // descriptor, not the path, checks the very file that is read.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        result.reason = SystemReason(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.reason = ReasonForMode(info.st_mode);
        return result;
    }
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
    if (::stat(name->constData(), &info) != 0)
        return errno == ENOENT ? QString() : SystemReason(errno);
    if (!S_ISREG(info.st_mode))
        return ReasonForMode(info.st_mode);
    // The rename in ReplaceFile needs rights on the folder only, so without this test a
    // write-protected file would be replaced.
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
    const std::optional<mode_t> keepMode
        = ::stat(target.constData(), &old) == 0 ? std::optional<mode_t>(old.st_mode) : std::nullopt;
    QByteArray temporary;
    // rename cannot cross file systems, so the temporary file goes into the target's own folder.
    // Decoding and encoding again gives back the same bytes, even for names that are not UTF-8.
    const int fd = CreateFileIn(EncodeFileName(FolderOf(DecodeFileName(target))), temporary);
    if (fd < 0)
        return SystemReason(errno);
    int error = FillAndClose(fd, bytes, keepMode);
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error == 0)
        return QString();
    ::unlink(temporary.constData());
    return SystemReason(error);
}

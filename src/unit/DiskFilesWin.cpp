// Whole-file reads and the atomic writer on Windows: the wide API throughout,
// so a name outside the ANSI code page is the same name.
#include "unit/DiskFiles.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include <windows.h>
// windows.h names its own ReplaceFile; ours is the one declared in DiskFiles.h.
#undef ReplaceFile

namespace {

// The system's name; empty when the text cannot name a file at all.
std::wstring WideName(const QString& path)
{
    // A wide C string ends at the first zero, so a name holding one would reach another file. The
    // empty string is the mark for refusal that callers test.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return std::wstring();
    return QString(path).replace(u'/', u'\\').toStdWString();
}

// Windows' errors in the words the same fault has on Linux, so messages match.
int ErrnoFor(DWORD error)
{
    // Several causes share one value: a file held open by another program reads as EACCES, like a
    // denied one. Codes not listed become EIO, so the text is then only a general input/output
    // error.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EIO;
    }
}

QString WindowsReason(DWORD error)
{
    return SystemReason(ErrnoFor(error));
}

// Closes its handle on every return path. CreateFileW reports failure as INVALID_HANDLE_VALUE, not
// null, so that is the value that owns nothing. Copies are barred because both would close one
// handle.
class OpenedFile {
public:
    explicit OpenedFile(HANDLE handle)
        : handle(handle)
    {
    }
    ~OpenedFile()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
    const HANDLE handle;
};

// Attributes of an existing path; INVALID_FILE_ATTRIBUTES with the error set when none.
DWORD AttributesOf(const std::wstring& name)
{
    return name.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(name.c_str());
}

bool IsDirectory(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A new file of this program's own in folder. INVALID_HANDLE_VALUE with the last
// error set when none could be made.
HANDLE CreateFileIn(const std::wstring& folder, std::wstring& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + L"\\.tunsora-"
            + QString::number(QRandomGenerator::global()->generate64(), 36).toStdWString();
        // CREATE_NEW fails on an existing name, so no other file is overwritten; only that failure
        // leads to another random name. The share mode 0 keeps other programs from opening the
        // file until the handle is closed.
        const HANDLE handle = ::CreateFileW(
            name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return handle;
    }
    return INVALID_HANDLE_VALUE;
}

// Writes every byte, flushes it to the disk and closes; the first error is kept.
DWORD FillAndClose(HANDLE handle, const ByteVector& bytes)
{
    DWORD error = 0;
    std::size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        // WriteFile counts in 32 bits while the size may be larger, so the data goes in pieces of
        // at most 1048576 bytes: 2500000 bytes are written as 1048576, 1048576 and 402848.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr))
            error = ::GetLastError();
        else if (written == 0)
            error = ERROR_DISK_FULL;
        // written was set to 0 beforehand, so a failed call adds nothing here and the loop ends on
        // error.
        done += written;
    }
    if (error == 0 && !::FlushFileBuffers(handle))
        error = ::GetLastError();
    // Closing is unconditional, so the handle is gone whatever happened before, and the caller
    // must not use it again.
    if (!::CloseHandle(handle) && error == 0)
        error = ::GetLastError();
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
    const std::wstring name = WideName(path);
    if (name.empty()) {
        result.reason = SystemReason(ENOENT);
        return result;
    }
    // Folders are sorted out before the open, because CreateFileW refuses them with an access
    // error and the message would then speak of permissions. A missing file passes this test and
    // gets its reason from the open.
    const DWORD attributes = AttributesOf(name);
    if (IsDirectory(attributes)) {
        result.reason = SystemReason(EISDIR);
        return result;
    }
    // Sharing everything lets the open succeed while another program has the file open for
    // writing, and does not stop others from renaming or deleting it meanwhile.
    const OpenedFile file(::CreateFileW(name.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        result.reason = WindowsReason(::GetLastError());
        return result;
    }
    // A pipe or a console would hold the read for ever.
    if (::GetFileType(file.handle) != FILE_TYPE_DISK) {
        result.reason = QCoreApplication::translate("DiskFiles", "not a regular file");
        return result;
    }
    result.bytes.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        // Capped like the writes, because the count is a DWORD. The loop goes on until limit bytes
        // are in or a read gives 0, the end of the file; a file longer than limit is cut there and
        // still counts as ok.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(limit - got, 1 << 20));
        DWORD n = 0;
        if (!::ReadFile(file.handle, result.bytes.data() + got, want, &n, nullptr)) {
            result.reason = WindowsReason(::GetLastError());
            // Bytes read before the failure are dropped, so a result that is not ok carries no
            // partial data.
            result.bytes.clear();
            return result;
        }
        if (n == 0)
            break;
        got += n;
    }
    result.bytes.resize(got);
    result.ok = true;
    return result;
}

bool IsFolder(const QString& path)
{
    return IsDirectory(AttributesOf(WideName(path)));
}

// Windows has no inode numbers in stat: the volume and the file's index say it.
bool SameFile(const QString& a, const QString& b)
{
    BY_HANDLE_FILE_INFORMATION info[2] {};
    const QString* names[2] = { &a, &b };
    for (int k = 0; k < 2; ++k) {
        const std::wstring name = WideName(*names[k]);
        if (name.empty())
            return false;
        // Access 0 asks for the file's details only, not its contents. FILE_FLAG_BACKUP_SEMANTICS
        // is needed to open a folder, so two folders can be compared as well.
        const OpenedFile file(
            ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file.IsOpen() || !::GetFileInformationByHandle(file.handle, &info[k]))
            return false;
    }
    // The index is split into two 32-bit halves and is unique only within one volume, so all three
    // numbers have to agree.
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber
        && info[0].nFileIndexHigh == info[1].nFileIndexHigh
        && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

QString FolderOf(const QString& path)
{
    // Both separators count, and the later one wins. A missing one gives -1, so slash is negative
    // only when the path has neither.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (slash < 0)
        return path.size() >= 2 && path.at(1) == u':' ? path.left(2) : QStringLiteral(".");
    // "C:\" and "\" stay the root they are.
    if (slash == 0 || (slash == 2 && path.at(1) == u':'))
        return path.left(slash + 1);
    // "C:\a\b" has its last separator at 4 and gives "C:\a". For "C:\a" it is at 2, and the branch
    // above keeps three characters, "C:\", because "C:" alone would mean another folder.
    return path.left(slash);
}

QString ProbeWritableFolder(const QString& folder)
{
    const std::wstring name = WideName(folder);
    if (name.empty())
        return SystemReason(ENOENT);
    std::wstring probe;
    const HANDLE handle = CreateFileIn(name, probe);
    if (handle == INVALID_HANDLE_VALUE)
        return WindowsReason(::GetLastError());
    ::CloseHandle(handle);
    ::DeleteFileW(probe.c_str());
    return QString();
}

QString CheckReplaceable(const QString& path)
{
    const std::wstring name = WideName(path);
    if (name.empty())
        return SystemReason(ENOENT);
    const DWORD attributes = AttributesOf(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        // Only a missing file in an existing folder may be created. A missing folder is
        // ERROR_PATH_NOT_FOUND and is reported already here.
        return error == ERROR_FILE_NOT_FOUND ? QString() : WindowsReason(error);
    }
    if (IsDirectory(attributes))
        return SystemReason(EISDIR);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return SystemReason(EACCES);
    return QString();
}

// FillAndClose has to close the temporary file before the move, as its share mode 0 would block
// it. The file lies in the folder of name, so the move stays on one volume and needs no copying.
QString ReplaceFile(const QString& path, const ByteVector& bytes)
{
    const std::wstring name = WideName(path);
    const QString refused = CheckReplaceable(path);
    if (name.empty() || !refused.isEmpty())
        return name.empty() ? SystemReason(ENOENT) : refused;
    std::wstring temporary;
    const HANDLE handle
        = CreateFileIn(WideName(FolderOf(QString::fromStdWString(name))), temporary);
    if (handle == INVALID_HANDLE_VALUE)
        return WindowsReason(::GetLastError());
    DWORD error = FillAndClose(handle, bytes);
    // MOVEFILE_WRITE_THROUGH holds the call until the move itself is on disk. Its error is saved
    // before DeleteFileW can change the last error.
    if (error == 0
        && !::MoveFileExW(
            temporary.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = ::GetLastError();
    if (error == 0)
        return QString();
    ::DeleteFileW(temporary.c_str());
    return WindowsReason(error);
}

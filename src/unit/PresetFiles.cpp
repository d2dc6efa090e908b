/*
 * Converts presets and whole sets of user presets to and from their file bytes, and saves and
 * opens those files. Saving builds the bytes, settles the extension, checks the target and then
 * replaces the file; opening reads a bounded number of bytes and parses them. Failures come back
 * in the result as a message and not as exceptions from this code. Values outside their range do
 * not make a file unreadable: they are listed in outOfRange beside ok, and the caller has to look
 * at both.
 */
#include "unit/PresetFiles.h"

#include "unit/DiskFiles.h"
#include "unit/LUnitControl.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// These two bytes end a preset file and each line of a unit file.
constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;

QString SaveMessage(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("PresetFiles", "Cannot save %1: %2").arg(path, reason);
}

// The name as typed, before an extension is put on it.
QString NameProblem(const QString& chosen, const QString& path, const QString& extension)
{
    if (chosen.isEmpty())
        return QCoreApplication::translate("PresetFiles", "no file name");
    // "dir/" would otherwise become the hidden file "dir/.prs".
    if (chosen.endsWith('/'))
        return QCoreApplication::translate("PresetFiles", "no file name after the folder");
    // Tests the name as typed: with the extension added, a folder "sets" would become "sets.prs"
    // and no longer be recognised as a folder.
    if (IsFolder(chosen))
        return SystemReason(EISDIR);
    // Catches a typed ".prs" or ".txt": nothing is left before the dot, so the path ends in the
    // bare extension.
    if (path.mid(path.lastIndexOf('/') + 1) == extension)
        return QCoreApplication::translate("PresetFiles", "the file name is only an extension");
    return QString();
}

SaveResult SaveBytes(const QString& chosen, FileKind kind, const ByteVector& bytes)
{
    // An empty name writes nothing and returns an untouched SaveResult, not the error text
    // CheckOutputPath would make for it.
    if (chosen.isEmpty())
        return SaveResult {};
    const SaveResult target = CheckOutputPath(chosen, kind);
    if (!target.ok)
        return target;
    // Writes to target.path, which has the extension and has been checked, and not to the name as
    // typed.
    return WriteFileAtomically(target.path, bytes);
}

QString WithDetail(const QString& message, const QString& detail)
{
    return detail.isEmpty() ? message : message + QStringLiteral(": ") + detail;
}

} // namespace

QString FileExtension(FileKind kind)
{
    return kind == FileKind::Preset ? QStringLiteral(".prs") : QStringLiteral(".unt");
}

QString FileNameWithExtension(const QString& chosen, const QString& extension)
{
    if (chosen.isEmpty())
        return QString();
    // Both separators count, so a dot in a folder name is never taken for
    // the extension, whichever way the path was typed.
    const qsizetype nameStart = std::max(chosen.lastIndexOf('/'), chosen.lastIndexOf('\\')) + 1;
    // Without a dot this is -1, below any nameStart, so the whole name is kept. "a.b/song" has its
    // dot at 1 and its name at 4 and becomes "a.b/song.prs".
    const qsizetype dot = chosen.lastIndexOf('.');
    const QString stem = dot >= nameStart ? chosen.left(dot) : chosen;
    // Whatever follows the last dot of the name is replaced: "song.unt" saved as a preset becomes
    // "song.prs", and so does "song.v2".
    return stem + extension;
}

// Unlike FileNameWithExtension, this keeps an extension that was typed: "song" becomes "song.prs",
// but "song.txt" stays as it is.
QString FileNameWithDefaultExtension(const QString& chosen, const QString& extension)
{
    if (chosen.isEmpty())
        return QString();
    const qsizetype nameStart = std::max(chosen.lastIndexOf('/'), chosen.lastIndexOf('\\')) + 1;
    // "dir/" has no file name to put an extension on; writing it fails later.
    if (nameStart == chosen.size() || chosen.lastIndexOf('.') >= nameStart)
        return chosen;
    return chosen + extension;
}

// The image is written as it stands, without a range check, and followed by the line end, which
// makes 217 bytes for an image of 215.
ByteVector BuildPresetFile(const PresetImage& image)
{
    ByteVector bytes(image.begin(), image.end());
    bytes.push_back(kCR);
    bytes.push_back(kLF);
    return bytes;
}

PresetFileResult ParsePresetFile(const std::uint8_t* data, std::size_t size)
{
    PresetFileResult result;
    // The size has to match exactly, since a preset file has no mark at its start to tell it by.
    if (data == nullptr || size != kPresetFileSize) {
        result.message = QString::fromLatin1(kMsgPresetFileUnmatched);
        // A longer file is read only one byte past the end.
        result.detail = data != nullptr && size > kPresetFileSize
            ? QCoreApplication::translate("PresetFiles", "more than %1 bytes").arg(kPresetFileSize)
            : QCoreApplication::translate("PresetFiles", "%1 bytes, not %2")
                  .arg(data != nullptr ? size : 0)
                  .arg(kPresetFileSize);
        return result;
    }
    // Copies the image only; the two end bytes are left behind, whatever they hold.
    std::copy(data, data + kPresetImageSize, result.image.begin());
    // Faults are reported but do not fail the parse, so a caller must look at outOfRange before
    // sending these values to a unit.
    result.outOfRange = ImageRangeFaults(result.image);
    result.ok = true;
    return result;
}

PresetFileResult ParsePresetFile(const ByteVector& bytes)
{
    return ParsePresetFile(bytes.data(), bytes.size());
}

// Here the unit's stored flags decide which slots are written; the overload for UnitSlots judges
// by the slots themselves.
ByteVector BuildUnitFile(const LUnitControl& unit)
{
    ByteVector bytes(kUnitFileMagic, kUnitFileMagic + kUnitMagicSize);
    bytes.reserve(kUnitFileSize);
    for (int k = 0; k < kUserPresetCount; ++k) {
        if (unit.IsStored(k)) {
            const UserSlot& slot = unit.GetUserSlot(k);
            bytes.insert(bytes.end(), slot.begin(), slot.end());
        } else {
            // An empty preset still fills a whole line, because ParseUnitFile finds line k by its
            // position, at the mark plus k strides.
            bytes.insert(bytes.end(), kUserSlotSize, kUnitEmptyLineByte);
        }
        bytes.push_back(kCR);
        bytes.push_back(kLF);
    }
    return bytes;
}

ByteVector BuildUnitFile(const UnitSlots& userSlots)
{
    ByteVector bytes(kUnitFileMagic, kUnitFileMagic + kUnitMagicSize);
    bytes.reserve(kUnitFileSize);
    for (int k = 0; k < kUserPresetCount; ++k) {
        const UserSlot& slot = userSlots[static_cast<std::size_t>(k)];
        // UnitSlotState needs the index as well as the slots; a line that is not in the Stored
        // state is written as filler, so its old content is not carried over.
        if (UnitSlotState(userSlots, k) == SlotState::Stored)
            bytes.insert(bytes.end(), slot.begin(), slot.end());
        else
            bytes.insert(bytes.end(), kUserSlotSize, kUnitEmptyLineByte);
        bytes.push_back(kCR);
        bytes.push_back(kLF);
    }
    return bytes;
}

UnitFileResult ParseUnitFile(const std::uint8_t* data, std::size_t size)
{
    UnitFileResult result;
    // Has to come before the comparison and the copies below, which read from data without testing
    // the size again.
    if (data == nullptr || size < kUnitFileMinSize) {
        result.message = QString::fromLatin1(kMsgUnitFileShort);
        result.detail = QCoreApplication::translate("PresetFiles", "%1 bytes, not at least %2")
                            .arg(data != nullptr ? size : 0)
                            .arg(kUnitFileMinSize);
        return result;
    }
    if (std::memcmp(data, kUnitFileMagic, kUnitMagicSize) != 0) {
        result.message = QString::fromLatin1(kMsgUnitFileForeign);
        result.detail = QCoreApplication::translate(
            "PresetFiles", "it does not start with the unit file mark");
        return result;
    }
    // Copies each line, filler included, without judging it; whether a slot is stored is left to
    // later code such as UnitRangeFaults.
    for (std::size_t k = 0; k < result.userSlots.size(); ++k) {
        const std::uint8_t* line = data + kUnitMagicSize + kUnitLineStride * k;
        std::copy(line, line + kUserSlotSize, result.userSlots[k].begin());
    }
    result.outOfRange = UnitRangeFaults(result.userSlots);
    result.ok = true;
    return result;
}

UnitFileResult ParseUnitFile(const ByteVector& bytes)
{
    return ParseUnitFile(bytes.data(), bytes.size());
}

SaveResult CheckOutputPath(const QString& chosen, FileKind kind)
{
    SaveResult result;
    const QString extension = FileExtension(kind);
    result.path = FileNameWithExtension(chosen, extension);
    const QString nameProblem = NameProblem(chosen, result.path, extension);
    if (!nameProblem.isEmpty()) {
        // An empty name cannot be quoted, so it gets a message of its own. Other name problems
        // quote the name as typed.
        result.message = chosen.isEmpty()
            ? QCoreApplication::translate("PresetFiles", "Cannot save: %1").arg(nameProblem)
            : SaveMessage(chosen, nameProblem);
        return result;
    }
    // An empty reason means no objection. The folder is probed only if the target itself may be
    // replaced, so the first problem found is the one reported.
    QString reason = CheckReplaceable(result.path);
    if (reason.isEmpty())
        reason = ProbeWritableFolder(FolderOf(result.path));
    result.ok = reason.isEmpty();
    if (!result.ok)
        result.message = SaveMessage(result.path, reason);
    return result;
}

SaveResult WriteFileAtomically(const QString& path, const ByteVector& bytes)
{
    SaveResult result;
    result.path = path;
    // ReplaceFile answers with the reason of a failure, and an empty string means the file was
    // written.
    const QString reason = ReplaceFile(path, bytes);
    result.ok = reason.isEmpty();
    if (!result.ok)
        result.message = SaveMessage(path, reason);
    return result;
}

SaveResult SavePresetFile(const QString& chosen, const PresetImage& image)
{
    return SaveBytes(chosen, FileKind::Preset, BuildPresetFile(image));
}

SaveResult SaveUnitFile(const QString& chosen, const LUnitControl& unit)
{
    return SaveBytes(chosen, FileKind::Unit, BuildUnitFile(unit));
}

PresetFileResult OpenPresetFile(const QString& path)
{
    // One byte more than a preset file, so a longer file is still refused.
    const FileRead file = ReadRegularFile(path, kPresetFileSize + 1);
    // A failed read is passed on as null data, so the parser sets ok to false and fills in its
    // usual message.
    PresetFileResult result
        = ParsePresetFile(file.ok ? file.bytes.data() : nullptr, file.bytes.size());
    // After a failed read the parser's detail would speak of a wrong size, so the reason of the
    // read takes its place. The path goes in front either way.
    if (!result.ok)
        result.detail = WithDetail(path, file.ok ? result.detail : file.reason);
    return result;
}

UnitFileResult OpenUnitFile(const QString& path)
{
    // Whatever follows the last line is ignored, so it need not be read.
    const FileRead file = ReadRegularFile(path, kUnitFileSize);
    // Takes the same route as OpenPresetFile: null data after a failed read, then the read's own
    // reason as the detail.
    UnitFileResult result = ParseUnitFile(file.ok ? file.bytes.data() : nullptr, file.bytes.size());
    if (!result.ok)
        result.detail = WithDetail(path, file.ok ? result.detail : file.reason);
    return result;
}

// For a result of OpenPresetFile this reads as message, path and reason, joined by colons; without
// a detail it is the message alone.
QString ErrorText(const PresetFileResult& result)
{
    return WithDetail(result.message, result.detail);
}

QString ErrorText(const UnitFileResult& result)
{
    return WithDetail(result.message, result.detail);
}

#include "unit/PresetFiles.h"

#include "unit/LUnitControl.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;

ByteVector ReadAtMost(QFile& file, std::size_t limit)
{
    const QByteArray data = file.read(static_cast<qint64>(limit));
    return ByteVector(data.begin(), data.end());
}

} // namespace

QString FileNameWithExtension(const QString& chosen, const QString& extension)
{
    if (chosen.isEmpty())
        return QString();
    // Both separators count, so a dot in a folder name is never taken for
    // the extension, whichever way the path was typed.
    const qsizetype nameStart = std::max(chosen.lastIndexOf('/'), chosen.lastIndexOf('\\')) + 1;
    const qsizetype dot = chosen.lastIndexOf('.');
    const QString stem = dot >= nameStart ? chosen.left(dot) : chosen;
    return stem + extension;
}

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
    if (data == nullptr || size != kPresetFileSize) {
        result.message = QString::fromLatin1(kMsgPresetFileUnmatched);
        return result;
    }
    std::copy(data, data + kPresetImageSize, result.image.begin());
    result.ok = true;
    return result;
}

PresetFileResult ParsePresetFile(const ByteVector& bytes)
{
    return ParsePresetFile(bytes.data(), bytes.size());
}

ByteVector BuildUnitFile(const LUnitControl& unit)
{
    ByteVector bytes(kUnitFileMagic, kUnitFileMagic + kUnitMagicSize);
    bytes.reserve(kUnitFileSize);
    for (int k = 0; k < kUserPresetCount; ++k) {
        if (unit.IsStored(k)) {
            const UserSlot& slot = unit.GetUserSlot(k);
            bytes.insert(bytes.end(), slot.begin(), slot.end());
        } else {
            bytes.insert(bytes.end(), kUserSlotSize, kUnitEmptyLineByte);
        }
        bytes.push_back(kCR);
        bytes.push_back(kLF);
    }
    return bytes;
}

UnitFileResult ParseUnitFile(const std::uint8_t* data, std::size_t size)
{
    UnitFileResult result;
    if (data == nullptr || size < kUnitFileMinSize) {
        result.message = QString::fromLatin1(kMsgUnitFileShort);
        return result;
    }
    if (std::memcmp(data, kUnitFileMagic, kUnitMagicSize) != 0) {
        result.message = QString::fromLatin1(kMsgUnitFileForeign);
        return result;
    }
    for (std::size_t k = 0; k < result.userSlots.size(); ++k) {
        const std::uint8_t* line = data + kUnitMagicSize + kUnitLineStride * k;
        std::copy(line, line + kUserSlotSize, result.userSlots[k].begin());
    }
    result.ok = true;
    return result;
}

UnitFileResult ParseUnitFile(const ByteVector& bytes)
{
    return ParseUnitFile(bytes.data(), bytes.size());
}

SaveResult WriteFileAtomically(const QString& path, const ByteVector& bytes)
{
    SaveResult result;
    result.path = path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.message = QStringLiteral("Cannot save %1: %2").arg(path, file.errorString());
        return result;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit()) {
        result.message = QStringLiteral("Cannot save %1: %2").arg(path, file.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

SaveResult SavePresetFile(const QString& chosen, const PresetImage& image)
{
    const QString path = FileNameWithExtension(chosen, QStringLiteral(".prs"));
    if (path.isEmpty())
        return SaveResult {};
    return WriteFileAtomically(path, BuildPresetFile(image));
}

SaveResult SaveUnitFile(const QString& chosen, const LUnitControl& unit)
{
    const QString path = FileNameWithExtension(chosen, QStringLiteral(".unt"));
    if (path.isEmpty())
        return SaveResult {};
    return WriteFileAtomically(path, BuildUnitFile(unit));
}

PresetFileResult OpenPresetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ParsePresetFile(nullptr, 0);
    // One byte more than a preset file, so a longer file is still refused.
    const ByteVector bytes = ReadAtMost(file, kPresetFileSize + 1);
    return ParsePresetFile(bytes);
}

UnitFileResult OpenUnitFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ParseUnitFile(nullptr, 0);
    // Whatever follows the last line is ignored, so it need not be read.
    const ByteVector bytes = ReadAtMost(file, kUnitFileSize);
    return ParseUnitFile(bytes);
}

#pragma once

// Preset files (.prs: one image and CR LF) and unit files (.unt: the magic
// and the 16 user presets of a processor). Nothing here shows a window: a
// failure comes back with the text to show.

#include "link/Bytes.h"
#include "unit/DeviceBlock.h"
#include "unit/FieldRanges.h"
#include "unit/PresetRecord.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

class LUnitControl;

constexpr std::size_t kPresetFileSize = 217;
constexpr std::size_t kUnitMagicSize = 16;
constexpr std::size_t kUnitLineStride = 224; // 222 bytes and CR LF
constexpr std::size_t kUnitFileSize = kUnitMagicSize + kUserPresetCount * kUnitLineStride; // 3600
// Enough to hold every line at its fixed place; the CR LF after the last
// line is not needed.
constexpr std::size_t kUnitFileMinSize = kUnitFileSize - 2; // 3598
constexpr char kUnitFileMagic[] = "***TunsoraFile**";

constexpr char kMsgPresetFileUnmatched[] = " The unit type is unmatched!! ";
constexpr char kMsgUnitFileShort[] = " The file can not be loaded all presets !! ";
constexpr char kMsgUnitFileForeign[] = " The file not match the machine !! ";

enum class FileKind { Preset, Unit }; // .prs, .unt

struct PresetFileResult {
    bool ok = false;
    QString message; // to show when not ok
    QString detail; // why, after the path when read from a file
    PresetImage image {};
    // Values the file holds outside their range: those who send refuse the
    // file, those who show it mark them.
    RangeFaults outOfRange;
};

struct UnitFileResult {
    bool ok = false;
    QString message; // to show when not ok
    QString detail; // why, after the path when read from a file
    UnitSlots userSlots {};
    RangeFaults outOfRange; // of the stored lines
};

struct SaveResult {
    bool ok = false;
    QString message; // empty when nothing was asked for (empty name)
    QString path; // the file written
};

// ".prs" or ".unt".
QString FileExtension(FileKind kind);
// The chosen path with its file name's extension replaced by extension
// (".prs" or ".unt"); dots in folder names are kept. Empty stays empty.
QString FileNameWithExtension(const QString& chosen, const QString& extension);

// The chosen path with extension appended when its file name has none
// (pictures and sheets keep an extension of another kind the user gave).
QString FileNameWithDefaultExtension(const QString& chosen, const QString& extension);

// 217 bytes: the image, 13, 10.
ByteVector BuildPresetFile(const PresetImage& image);
// Exactly 217 bytes, else kMsgPresetFileUnmatched. The values are only
// checked against their ranges (outOfRange).
PresetFileResult ParsePresetFile(const std::uint8_t* data, std::size_t size);
PresetFileResult ParsePresetFile(const ByteVector& bytes);

// 3600 bytes: the magic, then per user preset its slot (when stored) or 222
// letters 'd', each followed by CR LF.
ByteVector BuildUnitFile(const LUnitControl& unit);
// The same from the 16 lines of a unit file: stored lines as given, others
// as filler.
ByteVector BuildUnitFile(const UnitSlots& userSlots);
// Line k is read at 16 + 224 * k; length and magic are checked, and the
// values of the stored lines against their ranges (outOfRange).
UnitFileResult ParseUnitFile(const std::uint8_t* data, std::size_t size);
UnitFileResult ParseUnitFile(const ByteVector& bytes);

// Whether a file of this kind could be written under the chosen name, asked
// before anything is fetched to put in it. ok with the path to write (the
// name with its extension), else the message: a name that is a folder or only
// an extension, a folder that is missing or takes no new file, an old file
// that may not be replaced. Writing may still fail (a full disk).
SaveResult CheckOutputPath(const QString& chosen, FileKind kind);
// Writes a new file and renames it over path, so a failed save leaves any old
// file as it was, byte for byte.
SaveResult WriteFileAtomically(const QString& path, const ByteVector& bytes);
// chosen goes through CheckOutputPath first; an empty name writes nothing.
SaveResult SavePresetFile(const QString& chosen, const PresetImage& image);
SaveResult SaveUnitFile(const QString& chosen, const LUnitControl& unit);
// Only regular files are read. A file that cannot be read gets the same
// message as one of the wrong length; detail names the path and the reason.
PresetFileResult OpenPresetFile(const QString& path);
UnitFileResult OpenUnitFile(const QString& path);
// The message, then the detail when there is one.
QString ErrorText(const PresetFileResult& result);
QString ErrorText(const UnitFileResult& result);

#pragma once

// Presets as text and the difference of two presets. The text is JSON with
// one parameter per line in the order of the field table, each with its raw
// value and the text the pages show, so that a change is a one-line diff.

#include "unit/PresetFiles.h"
#include "unit/PresetNames.h"
#include "unit/PresetRecord.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

constexpr char kPresetTextFormat[] = "tunsora-preset";
constexpr char kUnitTextFormat[] = "tunsora-unit";
constexpr int kPresetTextVersion = 1;
// A text preset is small; anything larger is refused without parsing it.
// Readers read one byte more, so that a larger file is seen as such.
constexpr std::size_t kPresetTextLimit = 4 * 1024 * 1024;

// A unit file line: stored (status 255 and its own preset number), empty
// (all filler) or neither.
// The record of a stored line.
PresetRecord SlotRecord(const UserSlot& slot);
// A stored line for user index from record.
UserSlot RecordSlot(int userIndex, const PresetRecord& record);

// A value outside its range is written as it is, with an "expected" member
// beside raw and text that import reads past.
QByteArray PresetToText(const PresetImage& image);
// Refuses (problem set, nothing returned) a line that is neither stored nor empty.
std::optional<QByteArray> UnitToText(const UnitSlots& userSlots, QString* problem);

struct TextPreset {
    bool ok = false;
    // The first problem, naming the key; every value outside its range, one
    // per line, when those are the problem.
    QString message;
    FileKind kind = FileKind::Preset;
    PresetImage image {};
    UnitSlots userSlots {};
};
// Refuses a text over kPresetTextLimit, a key given twice in one object
// (named with both lines) and any value outside its range.
TextPreset ParsePresetText(const QByteArray& text);

// One parameter that differs. slot is empty for a single preset.
struct ParamDiff {
    QString slot;
    QString key; // as in the text form, e.g. "mic.peq3.gain"; "stored" for a slot's state
    QString channel; // "Mic"
    QString parameter; // "PEQ band 3  gain"
    QString before;
    QString after;
    std::uint32_t rawBefore = 0;
    std::uint32_t rawAfter = 0;
};

// Channel and parameter names of a field key, as the pages call them.
QString ChannelOfKey(const QString& key);
QString ParameterOfKey(const QString& key);

// Image fields always; the device-only fields too when withDeviceFields.
std::vector<ParamDiff> DiffPresets(
    const PresetRecord& a, const PresetRecord& b, bool withDeviceFields, const QString& slot = {});
// Slot by slot; a slot stored on one side only is one line.
std::vector<ParamDiff> DiffUnits(const UnitSlots& a, const UnitSlots& b);
// The fields a download carries to a slot: all but the last block byte.
std::vector<ParamDiff> DiffDownloaded(const UnitSlots& sent, const UnitSlots& readBack);
// "Mic  PEQ band 3  gain  +3.0dB → -2.5dB", with the slot first when there is one.
QString DiffLine(const ParamDiff& diff);

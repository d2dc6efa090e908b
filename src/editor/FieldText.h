#pragma once

// What the editor shows for each value of a preset, so the command line can
// list a preset exactly as the pages would.

#include "eq/PeqEntry.h" // PeqTypeTexts
#include "unit/PresetNames.h"
#include "unit/PresetRecord.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Item lists of the editor's choice controls, by raw value.
const QStringList& CutTypeTexts(); // 0 "BYPASS", 1 "Butterworth -6dB" .. 10
const QStringList& PeqTypeTexts(); // "Peak" .. "High Cut"
const QStringList& FbtTexts(); // "Normal", "Level 1" .. "Level 6"
const QStringList& InputSelectTexts(); // "AUTO", "DVD", "BGM"

// The display text of raw under a field's scale. Out-of-range list values
// come back as the bare number, so a damaged file still lists.
QString ScaleText(FieldScale scale, std::uint32_t raw);

// A field's raw range with its display ends: "0..48 (-12dB .. 12dB)".
QString FieldRangeText(const FieldInfo& field);

// The text of one field of record (the name for the name field).
QString FieldText(const FieldInfo& field, const PresetRecord& record);

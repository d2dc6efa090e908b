#pragma once

// Values outside the range the field table gives them. A damaged file, a
// hand-made one or a unit of another firmware may hold them; none of them
// may be sent to a unit.

#include "unit/DeviceBlock.h"
#include "unit/PresetRecord.h"

#include <QString>
#include <QStringList>

#include <vector>

// One value outside its field's range.
struct RangeFault {
    const FieldInfo* field = nullptr;
    double value = 0; // as found; a text preset may hold any number
    int userIndex = -1; // the unit file line, -1 for a single preset
};
using RangeFaults = std::vector<RangeFault>;

bool InRange(const FieldInfo& field, std::uint32_t value);
// The name is never out of range; the device-only fields count when
// withDeviceFields.
RangeFaults RecordRangeFaults(
    const PresetRecord& record, bool withDeviceFields, int userIndex = -1);
RangeFaults ImageRangeFaults(const PresetImage& image);
// The stored lines only (status 255 and their own preset number): filler and
// foreign lines hold no values.
RangeFaults UnitRangeFaults(const UnitSlots& userSlots);

// record with each value outside its range moved to the nearest end of it.
// A command built from both differs exactly when it would carry such a value.
PresetRecord NearestInRange(const PresetRecord& record);

// "mic.peq1.gain: 200, expected 0..48", with "U03 " first for a unit line.
QString RangeFaultText(const RangeFault& fault);
// "0..48"
QString ExpectedRange(const FieldInfo& field);
// "2 values outside their range"
QString RangeFaultCount(const RangeFaults& faults);
// The count, then each fault on its own indented line.
QString RangeFaultReport(const QString& where, const RangeFaults& faults, const QString& outcome);

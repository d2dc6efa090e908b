/*
 * Checks preset values against the raw limits in the PresetFields() table and words what it finds.
 * Images and unit lines are first decoded into a PresetRecord, then go through RecordRangeFaults.
 * The resulting list feeds the report functions, while NearestInRange uses the same InRange test
 * to pull values back inside.
 */
#include "unit/FieldRanges.h"

#include "unit/PresetNames.h"

#include <QCoreApplication>

bool InRange(const FieldInfo& field, std::uint32_t value)
{
    // Name fields pass whatever they hold; for the others both limits are allowed values.
    return field.scale == FieldScale::Name || (value >= field.minRaw && value <= field.maxRaw);
}

RangeFaults RecordRangeFaults(const PresetRecord& record, bool withDeviceFields, int userIndex)
{
    RangeFaults faults;
    for (const FieldInfo& field : PresetFields()) {
        // A negative imageOffset marks a field that a preset image does not carry.
        // ImageRangeFaults leaves these out, since they would only hold defaults.
        if (field.imageOffset < 0 && !withDeviceFields)
            continue;
        const std::uint32_t value = field.get(record);
        // The fault keeps a pointer to the table entry, so the table must outlive the list.
        if (!InRange(field, value))
            faults.push_back(RangeFault { &field, static_cast<double>(value), userIndex });
    }
    return faults;
}

PresetRecord NearestInRange(const PresetRecord& record)
{
    PresetRecord nearest = record;
    for (const FieldInfo& field : PresetFields()) {
        const std::uint32_t value = field.get(record);
        // With limits 4..19, 2 becomes 4 and 30 becomes 19.
        if (!InRange(field, value))
            field.set(nearest, value < field.minRaw ? field.minRaw : field.maxRaw);
    }
    return nearest;
}

RangeFaults ImageRangeFaults(const PresetImage& image)
{
    PresetRecord record = DefaultPreset();
    ReadPresetImage(image.data(), image.size(), record);
    return RecordRangeFaults(record, false);
}

RangeFaults UnitRangeFaults(const UnitSlots& userSlots)
{
    RangeFaults faults;
    for (int k = 0; k < kUserPresetCount; ++k) {
        if (UnitSlotState(userSlots, k) != SlotState::Stored)
            continue;
        const UserSlot& slot = userSlots[static_cast<std::size_t>(k)];
        PresetRecord record = DefaultPreset();
        // Skipping the preset number leaves 222 - 1 = 221 bytes, exactly the least ReadDeviceBlock
        // accepts.
        ReadDeviceBlock(slot.data() + 1, slot.size() - 1, record);
        const RangeFaults line = RecordRangeFaults(record, true, k);
        faults.insert(faults.end(), line.begin(), line.end());
    }
    return faults;
}

QString ExpectedRange(const FieldInfo& field)
{
    return QStringLiteral("%1..%2").arg(field.minRaw).arg(field.maxRaw);
}

QString RangeFaultText(const RangeFault& fault)
{
    // A negative userIndex means the fault belongs to no unit line, so no slot code is put in
    // front.
    const QString line
        = fault.userIndex >= 0 ? UserSlotCode(fault.userIndex) + QLatin1Char(' ') : QString();
    return line
        + QCoreApplication::translate("FieldRanges", "%1: %2, expected %3")
              .arg(QString::fromStdString(fault.field->key))
              .arg(fault.value, 0, 'f', 0)
              .arg(ExpectedRange(*fault.field));
}

QString RangeFaultCount(const RangeFaults& faults)
{
    return faults.size() == 1
        ? QCoreApplication::translate("FieldRanges", "1 value outside its range")
        : QCoreApplication::translate("FieldRanges", "%1 values outside their range")
              .arg(faults.size());
}

QString RangeFaultReport(const QString& where, const RangeFaults& faults, const QString& outcome)
{
    QString report = where.isEmpty() ? RangeFaultCount(faults)
                                     : where + QStringLiteral(": ") + RangeFaultCount(faults);
    if (!outcome.isEmpty())
        report += QStringLiteral("; ") + outcome;
    report += ':';
    for (const RangeFault& fault : faults)
        report += QStringLiteral("\n  ") + RangeFaultText(fault);
    return report;
}

/*
 * Checks the stored flags first and writes a backup of the whole unit only when the step would
 * lose something.
 */
#include "unit/UnitBackup.h"

#include "unit/LUnitControl.h"
#include "unit/PresetFiles.h"

BackupResult BackUpUnit(const QString& folder, const LUnitControl& unit, const QString& port,
    const QString& version, const QString& reason, int storeIndex, const QString& room,
    const QDateTime& time)
{
    bool anyStored = false;
    for (int i = 0; i < kUserPresetCount; ++i)
        anyStored = anyStored || unit.IsStored(i);
    // With a negative storeIndex, a single stored preset is enough to need one.
    if (!anyStored || (storeIndex >= 0 && !unit.IsStored(storeIndex)))
        return { true, {}, {} };
    return WriteBackup(
        folder, BuildUnitFile(unit), port, version, reason, time, kBackupLimit, room);
}

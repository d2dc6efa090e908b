/*
 * Decides whether a step would lose stored user presets and, if so, writes them to a backup first.
 * Keep joins the two halves: Needed looks at the unit's stored flags, Write builds the file and
 * also hands the same slots back in memory. The GuardedStep factories supply the reason text and
 * the index that Needed goes by.
 */
#include "workflow/StepBackups.h"

#include "editor/PresetText.h"
#include "unit/LUnitControl.h"
#include "unit/PresetFiles.h"

GuardedStep GuardedStep::Download()
{
    return { QStringLiteral("download"), -1 };
}

GuardedStep GuardedStep::FactoryDefault()
{
    return { QStringLiteral("factory-default"), -1 };
}

GuardedStep GuardedStep::Store(int userIndex)
{
    return { QStringLiteral("store ") + UserSlotCode(userIndex), userIndex };
}

GuardedStep GuardedStep::Restore(const QString& backupName)
{
    return { QStringLiteral("restore ") + backupName, -1 };
}

GuardedStep GuardedStep::Backup()
{
    return { QStringLiteral("backup"), -1 };
}

UnitSlots UserSlotsOf(const LUnitControl& unit)
{
    // Each slot is overwritten, an empty one with filler, so none keeps the zeros of this
    // initializer.
    UnitSlots lines {};
    for (int k = 0; k < kUserPresetCount; ++k) {
        UserSlot& line = lines[static_cast<std::size_t>(k)];
        if (unit.IsStored(k))
            line = unit.GetUserSlot(k);
        else
            line.fill(kUnitEmptyLineByte);
    }
    return lines;
}

StepBackups::StepBackups(QString folder)
    : folder(std::move(folder))
{
}

QString StepBackups::Folder() const
{
    return folder.isEmpty() ? BackupFolder() : folder;
}

bool StepBackups::Needed(const LUnitControl& unit, const GuardedStep& step)
{
    bool anyStored = false;
    for (int k = 0; k < kUserPresetCount; ++k)
        anyStored = anyStored || unit.IsStored(k);
    // With only index 4 stored, a store to 4 needs a backup, a store to 5 does not, and a download
    // (-1) does. Testing for a negative index first keeps -1 from reaching IsStored.
    return anyStored && (step.storeIndex < 0 || unit.IsStored(step.storeIndex));
}

KeptBackup StepBackups::Write(const LUnitControl& unit, const BackupSource& source,
    const GuardedStep& step, const QDateTime& time) const
{
    const BackupResult backup = WriteBackup(Folder(), BuildUnitFile(unit), source.port,
        source.version, step.reason, time, kBackupLimit, source.room);
    if (!backup.ok)
        return { {}, backup.message, std::nullopt };
    return { backup.path, {}, UserSlotsOf(unit) };
}

KeptBackup StepBackups::Keep(const LUnitControl& unit, const BackupSource& source,
    const GuardedStep& step, const QDateTime& time) const
{
    // An unneeded backup comes back with all fields empty, so an empty path alone does not mean
    // failure.
    return Needed(unit, step) ? Write(unit, source, step, time) : KeptBackup {};
}

std::vector<BackupInfo> StepBackups::List() const
{
    return ListBackups(Folder());
}

std::vector<BackupInfo> StepBackups::List(const QString& port) const
{
    std::vector<BackupInfo> mine;
    // The list is a temporary that lives through the loop, so matching entries can be moved out of
    // it.
    for (BackupInfo& info : ListBackups(Folder())) {
        if (info.port == port)
            mine.push_back(std::move(info));
    }
    return mine;
}

std::optional<BackupInfo> StepBackups::Find(const QString& which) const
{
    return FindBackup(Folder(), which);
}

std::optional<BackupInfo> StepBackups::Find(const QString& which, const QString& port) const
{
    return PickBackup(List(port), which);
}

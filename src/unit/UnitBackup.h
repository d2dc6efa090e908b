#pragma once

// A backup of what a unit store holds, taken before a step that erases user
// presets: only when a stored preset would be lost.

#include "unit/Backups.h"

#include <QDateTime>
#include <QString>

class LUnitControl;

// storeIndex >= 0: the step overwrites that user preset only, so a backup is
// needed only when it is stored. ok with an empty path when nothing needed
// keeping. room: the port's room name, kept in the backup's note.
BackupResult BackUpUnit(const QString& folder, const LUnitControl& unit, const QString& port,
    const QString& version, const QString& reason, int storeIndex, const QString& room = QString(),
    const QDateTime& time = QDateTime::currentDateTime());

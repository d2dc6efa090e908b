#pragma once

// Tests and the programs they start keep their per-user data (the unit
// backups) in a folder of their own, never in the user's home.

#include <QByteArray>
#include <QTemporaryDir>

inline void UsePrivateDataHome()
{
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
}

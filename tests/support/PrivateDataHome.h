#pragma once

// Tests and the programs they start keep their per-user data (the unit
// backups) and settings in folders of their own, never in the user's home.

#include <QByteArray>
#include <QTemporaryDir>

inline void UsePrivateDataHome()
{
    static QTemporaryDir home;
    static QTemporaryDir config;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
}

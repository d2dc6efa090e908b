#include "app/Cli.h"

// Placeholder until the device session exists: no device command yet.
bool IsDeviceCommand(const QString&)
{
    return false;
}

int RunDeviceCommand(const QString&, const QStringList&)
{
    return CliExit::Usage;
}

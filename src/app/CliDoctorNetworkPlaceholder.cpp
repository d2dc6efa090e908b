// TEMPORARY: stands in for the network checks until network ports are part
// of this build; replaced by the real implementation.

#include "app/CliDoctor.h"

QList<DoctorLine> DoctorNetworkChecks(const QString& portName, int)
{
    return { DoctorLine { false, "network port",
        portName + ": network ports are not available in this build",
        "use a serial port or pseudo-terminal" } };
}

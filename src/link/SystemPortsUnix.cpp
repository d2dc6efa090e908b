/*
 * Lists serial ports through QSerialPortInfo and completes bare port names.
 */
#include "link/SystemPorts.h"

#include <QSerialPortInfo>

QList<SystemPort> SystemSerialPorts()
{
    QList<SystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({ info.systemLocation(), info.description(), info.serialNumber() });
    return ports;
}

// A name with a slash anywhere counts as a path and is kept.
QString SerialPortPath(const QString& name)
{
    return name.contains(u'/') ? name : QStringLiteral("/dev/") + name;
}

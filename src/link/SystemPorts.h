#pragma once

// The serial ports the system itself knows of, from its own port list (one file per
// system: SystemPortsUnix.cpp, SystemPortsWin.cpp).

#include <QList>
#include <QString>

struct SystemPort {
    QString path; // what opens it: /dev/ttyUSB0, COM3
    QString description;
    QString serialNumber;
};

QList<SystemPort> SystemSerialPorts();

// The path a bare name stands for: ttyUSB0 is /dev/ttyUSB0; COM3 is itself.
QString SerialPortPath(const QString& name);

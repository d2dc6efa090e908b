#pragma once

#include <QStringList>

// Orders port names the way the scan tries them: by the number the name ends in
// (COM1, COM3, COM12), then by name; names without a number come last.
QStringList OrderPortNames(QStringList names);

// The serial ports this system offers, as device paths, together with the ones the user
// named (a pseudo-terminal, say), each once and in scan order. A bare name such as
// ttyUSB0 stands for /dev/ttyUSB0.
QStringList ListPorts(const QStringList& named = {});

// What is known of a port beside its path, for port lists: the system's description
// and serial number of the adapter, or the kind of a network port; empty when nothing.
// One entry per path, in the same order.
QStringList DescribePorts(const QStringList& paths);

// "USB-Serial Controller, S/N A10K3XYZ"; either part may be missing.
QString PortDetailsText(const QString& description, const QString& serialNumber);

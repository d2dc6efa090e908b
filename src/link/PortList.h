#pragma once

#include <QStringList>

// Orders port names the way the scan tries them: by the number the name ends in
// (COM1, COM3, COM12), then by name; names without a number come last.
QStringList OrderPortNames(QStringList names);

// The serial ports this system offers, as device paths, together with the ones the user
// named (a pseudo-terminal, say), each once and in scan order. A bare name such as
// ttyUSB0 stands for /dev/ttyUSB0.
QStringList ListPorts(const QStringList& named = {});

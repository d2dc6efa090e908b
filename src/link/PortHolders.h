#pragma once

#include <QList>
#include <QString>

// A process that has a device open.
struct PortHolder {
    qint64 pid = 0;
    QString name; // the program's name as the system shows it
};

// Other processes that have the device (any name of it) open, from /proc. Only the
// processes this user may look into are seen; this process itself is left out.
QList<PortHolder> PortHolders(const QString& devicePath);

// "screen (PID 1234), minicom (PID 99)".
QString DescribeHolders(const QList<PortHolder>& holders);

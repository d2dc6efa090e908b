#pragma once

// What the connection doctor asks of each system (ConnectionDoctorUnix.cpp,
// ConnectionDoctorWin.cpp); the report itself is put together in ConnectionDoctor.cpp.

#include "session/ConnectionDoctor.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DoctorDetail {

inline DoctorLine Ok(const QString& check, const QString& detail)
{
    return DoctorLine { true, check, detail, QString() };
}

inline DoctorLine Problem(const QString& check, const QString& detail, const QString& fix)
{
    return DoctorLine { false, check, detail, fix };
}

} // namespace DoctorDetail

// One line per serial port of the system: its name and what is known of the adapter.
QStringList SystemPortLines();
// What to do when the system offers no serial port at all.
QString NoPortsFix();
// Programs that take new adapters away from everyone else.
QList<DoctorLine> GrabberChecks();
// The port exists, is a serial port, opens, and nothing else holds it; opened: the
// identify exchange is worth trying.
QList<DoctorLine> SerialPortChecks(const QString& port, bool& opened);

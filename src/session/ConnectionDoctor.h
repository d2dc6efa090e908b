#pragma once

// Why a unit does not answer: the serial ports of the system, and for one
// port (or each) whether it can be opened, who else holds it, what may grab
// it, and whether a unit answers its identify exchange. Shared by the
// command-line tool and the editor's "Connection help".

#include <QList>
#include <QString>
#include <QStringList>

struct DoctorLine {
    bool ok = false;
    QString check;
    QString detail;
    QString fix;
};

// Checks of a network port name (tcp://, rfc2217://): name resolution, the
// TCP connection and, for rfc2217://, the negotiation result.
QList<DoctorLine> DoctorNetworkChecks(const QString& portName, int timeoutMs);

struct DoctorReport {
    QStringList portList; // one line per serial port of the system
    QList<DoctorLine> lines;
    bool unitAnswered = false;
    QString verdict;
    // The parts of the verdict, for a window that words it in its language:
    // where the unit answered ("PORT (VERSION)"), or the first problem found.
    QString answeredOn;
    QString firstProblem;
};

// The ports to look at; none: every serial port of the system. Runs an
// event loop of its own for the identify exchange, so call it from a thread
// that may block (the editor runs it on a worker thread).
DoctorReport RunConnectionDoctor(const QStringList& ports, int timeoutMs = 3000);

// "ok       CHECK - DETAIL" or "PROBLEM  CHECK - DETAIL; fix: FIX", one line.
QString DoctorLineText(const DoctorLine& line);
QString DoctorReportText(const DoctorReport& report);

// The pieces, open for tests (the serial checks of each system in ConnectionDoctorUnix.h).
namespace Doctor {

bool IsNetworkPort(const QString& port);

} // namespace Doctor

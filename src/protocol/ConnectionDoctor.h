#pragma once

// Why a unit does not answer: the serial ports of the system, and for one
// port (or each) whether it can be opened, who else holds it, what may grab
// it, and whether a unit answers its identify exchange. Shared by the
// command-line tool and the editor's "Connection help".

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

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

// The pieces, open for tests.
namespace Doctor {

bool IsNetworkPort(const QString& port);

// Whether this user may read and write a device with this owner, group and
// mode. groupMember: the user is listed in the group's entry (a login after
// usermod has it; the running one may not yet).
struct DeviceAccess {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    QString groupName;
    uid_t user = 0;
    QList<gid_t> userGroups; // of this process
    bool groupMember = false;
};
DoctorLine AccessCheck(const QString& port, const DeviceAccess& access);

// Lock files of the port (LCK..NAME) in these folders: none, in use by a
// running process, or left by one that is gone.
QList<DoctorLine> LockFileChecks(const QString& port, const QStringList& lockFolders);

struct Holder {
    qint64 pid = 0;
    QString name;
};
// Processes other than this one with the device open, from /proc.
// unreadable: processes whose open files could not be looked at.
QList<Holder> PortHolders(const QString& port, int* unreadable);

} // namespace Doctor

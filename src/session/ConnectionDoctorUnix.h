#pragma once

// The pieces of the Linux serial checks, open for tests.

#include "session/ConnectionDoctor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace Doctor {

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

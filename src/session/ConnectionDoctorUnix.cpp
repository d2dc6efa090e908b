// The connection doctor's checks of a serial port on Linux: the device node, its
// access rights and groups, holders, lock files and the programs that grab adapters.
#include "session/ConnectionDoctorUnix.h"

#include "session/DoctorChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using DoctorDetail::Ok;
using DoctorDetail::Problem;

// The file name in the bytes the system calls expect. Callers use constData() within the same
// expression, as the temporary array is gone after it.
QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

QString ProcessName(qint64 pid)
{
    // The kernel cuts this name to 15 characters, so ProcessesNamed can find "ModemManager" (12)
    // but would not match a longer name. The file ends in a newline, hence the trimming. An empty
    // result means the process has ended or cannot be read.
    QFile comm(QString("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

bool ProcessAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only tests whether the process can be reached; EPERM means it
    // exists but belongs to someone else. Zero and negative numbers must be kept out, because kill
    // takes them as process groups: kill(0, 0) would succeed and make a PID of 0 look alive.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

QList<qint64> ProcessIds()
{
    QList<qint64> pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Entries such as "self" or "meminfo" do not convert and are passed over.
        if (number)
            pids.append(pid);
    }
    return pids;
}

QList<qint64> ProcessesNamed(const QString& name)
{
    QList<qint64> found;
    for (const qint64 pid : ProcessIds()) {
        if (ProcessName(pid) == name)
            found.append(pid);
    }
    return found;
}

QString ByIdName(const QString& port)
{
    // Both sides are resolved through their links, so the port may itself be given as a link. A
    // path that does not exist resolves to an empty text, which must not match a dangling link
    // that resolves to an empty text too.
    const QString target = QFileInfo(port).canonicalFilePath();
    const QDir byId("/dev/serial/by-id");
    // The links lead to device files, which QDir lists only with the System filter.
    for (const QFileInfo& link : byId.entryInfoList(QDir::System | QDir::Files)) {
        if (!target.isEmpty() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return QString();
}

QString PortListLine(const QSerialPortInfo& info)
{
    QStringList fields { info.systemLocation() };
    // Four hex digits with leading zeros, so 0x403 shows as "0403". That is the form udev rules
    // compare with, and the advice in GrabberChecks sends the user to this list for the ids.
    if (info.hasVendorIdentifier() && info.hasProductIdentifier())
        fields << QString("%1:%2")
                      .arg(info.vendorIdentifier(), 4, 16, QChar('0'))
                      .arg(info.productIdentifier(), 4, 16, QChar('0'));
    else
        fields << QCoreApplication::translate("ConnectionDoctor", "no USB ids");
    fields << (info.description().isEmpty()
            ? QCoreApplication::translate("ConnectionDoctor", "no description")
            : info.description());
    if (!info.manufacturer().isEmpty())
        fields << info.manufacturer();
    if (!info.serialNumber().isEmpty())
        fields << "serial " + info.serialNumber();
    const QString byId = ByIdName(info.systemLocation());
    if (!byId.isEmpty())
        fields << byId;
    return fields.join(", ");
}

// Only marked for translation here; AccessCheck translates it when used and puts the group in for
// %1.
const char* const kGroupFix
    = QT_TRANSLATE_NOOP("ConnectionDoctor", "sudo usermod -aG %1 $USER, then log out and back in");

DoctorLine OpenCheck(const QString& port)
{
    const QString check = QCoreApplication::translate("ConnectionDoctor", "opens read-write");
    // O_NONBLOCK keeps the open from waiting for a carrier signal, O_NOCTTY keeps the port from
    // becoming this process's controlling terminal, and O_CLOEXEC keeps a child process from
    // inheriting it. The descriptor is closed at once, so the later identify session can open the
    // port itself.
    const int fd = ::open(Native(port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return Ok(check, port);
    }
    // Saved first, since the calls that build the texts may change errno.
    const int error = errno;
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case EACCES:
    case EPERM:
        // SerialPortChecks adds the access line right after this one when the port is a character
        // device.
        return Problem(check, reason,
            QCoreApplication::translate("ConnectionDoctor", "see the access check below"));
    case EBUSY:
        return Problem(check, reason,
            QCoreApplication::translate(
                "ConnectionDoctor", "another program has it open; close that program"));
    case ENXIO:
    case ENODEV:
    case EIO:
        return Problem(check, reason,
            QCoreApplication::translate(
                "ConnectionDoctor", "the device is gone or not ready; plug the adapter in again"));
    default:
        return Problem(check, reason,
            QCoreApplication::translate(
                "ConnectionDoctor", "name the serial device itself, e.g. /dev/ttyUSB0"));
    }
}

// Gathers two views of the user's groups that may differ: what the group database says
// (groupMember) and what this process really has (userGroups). AccessCheck needs both to tell a
// missing membership from one that awaits a new login.
Doctor::DeviceAccess ReadAccess(const struct stat& info)
{
    Doctor::DeviceAccess access;
    access.owner = info.st_uid;
    access.group = info.st_gid;
    access.mode = info.st_mode;
    access.user = ::geteuid();
    // A group without an entry leaves groupName empty, and AccessCheck then shows its number.
    if (const group* entry = ::getgrgid(info.st_gid)) {
        access.groupName = QString::fromLocal8Bit(entry->gr_name);
        const passwd* me = ::getpwuid(access.user);
        for (char** member = entry->gr_mem; me != nullptr && *member != nullptr; ++member)
            access.groupMember = access.groupMember || std::strcmp(*member, me->pw_name) == 0;
        // The member list normally leaves out users who have the group as their primary one, so
        // that case is tested separately.
        if (me != nullptr && me->pw_gid == info.st_gid)
            access.groupMember = true;
    }
    // Added by hand because getgroups need not include the effective group. A duplicate does no
    // harm, as the list is only searched.
    access.userGroups.append(::getegid());
    // The first call asks for the count, the second fills the list. If the second returns another
    // number, just the effective group is kept, so no unfilled entries are taken for groups.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        QList<gid_t> groups(count);
        if (::getgroups(count, groups.data()) == count)
            access.userGroups += groups;
    }
    return access;
}

DoctorLine HolderCheck(const QString& port)
{
    int unreadable = 0;
    const QList<Doctor::Holder> holders = Doctor::PortHolders(port, &unreadable);
    const QString check
        = QCoreApplication::translate("ConnectionDoctor", "not held by another program");
    if (!holders.isEmpty()) {
        QStringList names;
        for (const Doctor::Holder& holder : holders)
            names << QString("%1 (PID %2)").arg(holder.name).arg(holder.pid);
        // All holders are named, but the suggested kill command carries the PID of the first
        // alone.
        return Problem(check,
            QCoreApplication::translate("ConnectionDoctor", "held by %1").arg(names.join(", ")),
            QCoreApplication::translate(
                "ConnectionDoctor", "close that program, or end it: kill %1")
                .arg(holders.front().pid));
    }
    // Still counts as ok, since no holder was found, but the text says how far the search could
    // see. Without root, the open files of other users' processes are usually closed to it.
    if (unreadable > 0)
        return Ok(check,
            QCoreApplication::translate("ConnectionDoctor",
                "no process that could be looked at holds it (%1 of other users could not "
                "be looked at; run as root to see them)")
                .arg(unreadable));
    return Ok(
        check, QCoreApplication::translate("ConnectionDoctor", "no other process has it open"));
}

} // namespace

QStringList SystemPortLines()
{
    QStringList lines;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        lines << PortListLine(info);
    return lines;
}

QList<DoctorLine> GrabberChecks()
{
    QList<DoctorLine> lines;
    const QList<qint64> modemManager = ProcessesNamed("ModemManager");
    // A running program is reported as a problem whether or not it holds a port at this moment,
    // because it may take an adapter only briefly after plugging in.
    if (modemManager.isEmpty())
        lines << Ok("ModemManager", QCoreApplication::translate("ConnectionDoctor", "not running"));
    else
        lines << Problem("ModemManager",
            QCoreApplication::translate("ConnectionDoctor",
                "running (PID %1); it probes new USB-serial adapters for modems and holds "
                "them meanwhile")
                .arg(modemManager.front()),
            QCoreApplication::translate("ConnectionDoctor",
                "the tunsora package's /usr/lib/udev/rules.d/60-tunsora-serial.rules tells it to "
                "leave the common adapters alone (replug after installing); for another adapter "
                "copy "
                "that file to /etc/udev/rules.d/, add a line with its ids from the list above "
                "(ATTRS{idVendor}==\"VVVV\", ATTRS{idProduct}==\"PPPP\", "
                "ENV{ID_MM_DEVICE_IGNORE}=\"1\"), run sudo udevadm control --reload-rules and "
                "replug; with no modem to serve: sudo systemctl disable --now ModemManager"));
    const QList<qint64> brltty = ProcessesNamed("brltty");
    if (brltty.isEmpty())
        lines << Ok("brltty", QCoreApplication::translate("ConnectionDoctor", "not running"));
    else
        lines << Problem("brltty",
            QCoreApplication::translate("ConnectionDoctor",
                "running (PID %1); its udev rules may claim CH340/CH341 adapters as "
                "braille displays")
                .arg(brltty.front()),
            QCoreApplication::translate("ConnectionDoctor",
                "with no braille display: sudo apt-get remove brltty; with one, mask its udev rule "
                "(ls /usr/lib/udev/rules.d/ | grep -i brltty, then sudo ln -s /dev/null "
                "/etc/udev/rules.d/THAT-NAME, sudo udevadm control --reload-rules); then replug"));
    return lines;
}

QString NoPortsFix()
{
    return QCoreApplication::translate("ConnectionDoctor",
        "plug the USB-serial adapter in; 'sudo dmesg' shows whether the system saw it");
}

// Collects the lines from the plain to the particular: the node, its type, opening it, access,
// holders and lock files. Later checks run even when an earlier one fails, except that a missing
// node ends the list at once.
QList<DoctorLine> SerialPortChecks(const QString& port, bool& opened)
{
    QList<DoctorLine> lines;
    struct stat info { };
    // stat follows links, so for a by-id name the checks below see the device and not the link.
    if (::stat(Native(port).constData(), &info) != 0) {
        lines << Problem(QCoreApplication::translate("ConnectionDoctor", "exists"),
            port + ": " + QString::fromLocal8Bit(std::strerror(errno)),
            QCoreApplication::translate("ConnectionDoctor",
                "plug the adapter in and check the name; 'tunsora-cli ports' lists the ports"));
        // opened is not written on this path and keeps the caller's value; SerialChecks passes it
        // in as false.
        return lines;
    }
    const QString target = QFileInfo(port).canonicalFilePath();
    // A link is shown with its target, as in "/dev/serial/by-id/NAME -> /dev/ttyUSB0"; a plain
    // device name is shown alone.
    lines << Ok(QCoreApplication::translate("ConnectionDoctor", "exists"),
        target == port || target.isEmpty() ? port : port + " -> " + target);
    if (!S_ISCHR(info.st_mode))
        lines << Problem(QCoreApplication::translate("ConnectionDoctor", "is a serial device"),
            QCoreApplication::translate("ConnectionDoctor", "%1 is not a character device")
                .arg(port),
            QCoreApplication::translate(
                "ConnectionDoctor", "name the serial device itself, e.g. /dev/ttyUSB0"));
    else
        lines << Ok(QCoreApplication::translate("ConnectionDoctor", "is a serial device"),
            QCoreApplication::translate("ConnectionDoctor", "character device"));
    const DoctorLine open = OpenCheck(port);
    lines << open;
    // Owner, group and mode come from the stat above, and the advice about groups makes sense for
    // a device node only.
    if (S_ISCHR(info.st_mode))
        lines << Doctor::AccessCheck(port, ReadAccess(info));
    lines << HolderCheck(port);
    lines << Doctor::LockFileChecks(port, { "/var/lock", "/run/lock", "/var/lock/lockdev" });
    // Only the open attempt decides whether the unit is asked to identify itself. A holder or a
    // lock file is reported but does not stop that.
    opened = open.ok;
    return lines;
}

namespace Doctor {

// Goes through the ways to get access, from root to owner, everyone and group, and returns at the
// first that fits. What is left is a group problem, told apart by whether the process has the
// group, the user was merely added to it, or neither. It uses just the values passed in, so tests
// can make up any case.
DoctorLine AccessCheck(const QString& port, const DeviceAccess& access)
{
    const QString check = QCoreApplication::translate("ConnectionDoctor", "this user may use it");
    const QString group
        = access.groupName.isEmpty() ? QString::number(access.group) : access.groupName;
    // Root passes the permission bits, so the mode is not looked at.
    if (access.user == 0)
        return Ok(check, QCoreApplication::translate("ConnectionDoctor", "running as root"));
    if (access.owner == access.user && (access.mode & S_IRUSR) && (access.mode & S_IWUSR))
        return Ok(check, QCoreApplication::translate("ConnectionDoctor", "you own %1").arg(port));
    if ((access.mode & S_IROTH) && (access.mode & S_IWOTH))
        return Ok(check,
            QCoreApplication::translate("ConnectionDoctor", "anyone may read and write %1")
                .arg(port));
    // Both bits are needed. With mode 0660 and group 20, a user whose process has group 20 is let
    // through; with 0640 the same user gets the problem below, as the group may read but not
    // write.
    const bool groupRw = (access.mode & S_IRGRP) && (access.mode & S_IWGRP);
    if (access.userGroups.contains(access.group)) {
        if (groupRw)
            return Ok(check,
                QCoreApplication::translate("ConnectionDoctor", "you are in group %1").arg(group));
        return Problem(check,
            QCoreApplication::translate("ConnectionDoctor", "group %1 may not read and write %2")
                .arg(group, port),
            QCoreApplication::translate("ConnectionDoctor",
                "the device's permissions are wrong; plug the adapter in again, or check "
                "the udev rules that set its mode"));
    }
    // The group database lists the user but the process lacks the group: groups are set at login,
    // so a membership added since then is not in force yet.
    if (access.groupMember)
        return Problem(check,
            QCoreApplication::translate("ConnectionDoctor",
                "%1 belongs to group %2; you were added to it, but this login does not "
                "have it yet")
                .arg(port, group),
            QCoreApplication::translate(
                "ConnectionDoctor", "log out and back in (or run: newgrp %1)")
                .arg(group));
    return Problem(check,
        QCoreApplication::translate(
            "ConnectionDoctor", "%1 belongs to group %2 and you are not in it")
            .arg(port, group),
        QCoreApplication::translate("ConnectionDoctor", kGroupFix).arg(group));
}

QList<DoctorLine> LockFileChecks(const QString& port, const QStringList& lockFolders)
{
    QList<DoctorLine> lines;
    const QString name = QFileInfo(port).fileName();
    for (const QString& folder : lockFolders) {
        // For /dev/ttyUSB0 in /var/lock this gives /var/lock/LCK..ttyUSB0.
        const QString path = QDir(folder).filePath("LCK.." + name);
        QFile file(path);
        if (!file.exists())
            continue;
        qint64 pid = 0;
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            bool number = false;
            pid = content.trimmed().toLongLong(&number);
            // Some write the PID as a binary int.
            if (!number && content.size() == static_cast<qsizetype>(sizeof(int))) {
                // Reached only when the content is not a decimal number, so a four-digit PID
                // written as text without a newline is not taken for a binary one. The bytes are
                // copied because the buffer need not be aligned for an int; they are read in this
                // machine's byte order.
                int binary = 0;
                std::memcpy(&binary, content.constData(), sizeof binary);
                pid = binary;
            }
        }
        if (ProcessAlive(pid)) {
            // The name can be empty even here, for instance when the process ends between the two
            // looks, and "a process" stands in for it.
            const QString holder = ProcessName(pid);
            lines << Problem(QCoreApplication::translate("ConnectionDoctor", "lock file"),
                QCoreApplication::translate("ConnectionDoctor", "%1: in use by %2 (PID %3)")
                    .arg(path,
                        holder.isEmpty()
                            ? QCoreApplication::translate("ConnectionDoctor", "a process")
                            : holder)
                    .arg(pid),
                QCoreApplication::translate("ConnectionDoctor", "close that program"));
        } else {
            lines << Problem(QCoreApplication::translate("ConnectionDoctor", "lock file"),
                QCoreApplication::translate(
                    "ConnectionDoctor", "%1: left by a process that is gone (PID %2)")
                    .arg(path)
                    .arg(pid),
                QCoreApplication::translate("ConnectionDoctor", "remove it: sudo rm %1").arg(path));
        }
    }
    // The result thus holds at least one line, and the report shows that lock files were looked
    // for.
    if (lines.isEmpty())
        lines << Ok(QCoreApplication::translate("ConnectionDoctor", "lock file"),
            QCoreApplication::translate("ConnectionDoctor", "none"));
    return lines;
}

// Finds holders by comparing device numbers, not paths, so a process that opened the port through
// a by-id link or another node of the same device is found too.
QList<Holder> PortHolders(const QString& port, int* unreadable)
{
    QList<Holder> holders;
    int closed = 0;
    struct stat target { };
    // The device number means something for device files only, so other paths end here with no
    // holders and a count of zero.
    if (::stat(Native(port).constData(), &target) != 0 || !S_ISCHR(target.st_mode)) {
        if (unreadable != nullptr)
            *unreadable = 0;
        return holders;
    }
    const qint64 self = ::getpid();
    for (const qint64 pid : ProcessIds()) {
        // A port this program has open itself is not another program's doing.
        if (pid == self)
            continue;
        const QDir fds(QString("/proc/%1/fd").arg(pid));
        // Mostly processes of other users; one that ended since the listing is counted here as
        // well.
        if (!fds.isReadable()) {
            ++closed;
            continue;
        }
        // The entries are links to the open files. With the System filter the ones leading to
        // devices, sockets and pipes remain, and regular files drop out early.
        const QStringList entries = fds.entryList(QDir::System | QDir::NoDotAndDotDot);
        for (const QString& fd : entries) {
            struct stat opened { };
            // stat follows the link to what is open. A descriptor closed in the meantime makes it
            // fail and is passed over.
            if (::stat(Native(fds.filePath(fd)).constData(), &opened) == 0
                && S_ISCHR(opened.st_mode) && opened.st_rdev == target.st_rdev) {
                holders.append(Holder { pid, ProcessName(pid) });
                // One match is enough: a process with the port open on several descriptors is
                // listed once.
                break;
            }
        }
    }
    if (unreadable != nullptr)
        *unreadable = closed;
    return holders;
}

} // namespace Doctor

/*
 * Checks the verdicts that Doctor gives on a serial device without needing a real one. Access is
 * judged from hand-filled DeviceAccess values, so no test account or device node is involved. Lock
 * files are real files in temporary folders passed in place of the system's. Both tests compare
 * the ok flag, the detail text and the suggested fix of the resulting DoctorLine values.
 */
#include "session/ConnectionDoctorUnix.h"

#include "../support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Doctor::DeviceAccess;

constexpr uid_t kUser = 1000;
constexpr gid_t kDialout = 20;

// The group is fixed to kDialout and the user to kUser; mode takes only the permission bits.
// userGroups holds what the login has now, while member says the user was added to the group,
// which a running login may not reflect yet.
DeviceAccess Device(uid_t owner, mode_t mode, QList<gid_t> userGroups, bool member = false)
{
    DeviceAccess access;
    access.owner = owner;
    access.group = kDialout;
    access.mode = S_IFCHR | mode;
    access.groupName = "dialout";
    access.user = kUser;
    access.userGroups = userGroups;
    access.groupMember = member;
    return access;
}

TEST(ConnectionDoctor, AccessIsJudgedByOwnerGroupAndMode)
{
    struct Case {
        const char* what;
        DeviceAccess access;
        bool ok;
        const char* detail;
        const char* fix;
    };
    // User and owner are both 0 here, so the expected "running as root" also shows that root is
    // judged before ownership.
    DeviceAccess root = Device(0, 0600, {});
    root.user = 0;
    const Case cases[] = {
        { "root", root, true, "running as root", "" },
        { "owner", Device(kUser, 0600, {}), true, "you own /dev/ttyUSB0", "" },
        { "world", Device(0, 0666, {}), true, "anyone may read and write /dev/ttyUSB0", "" },
        { "in group", Device(0, 0660, { 100, kDialout }), true, "you are in group dialout", "" },
        { "group read only", Device(0, 0640, { kDialout }), false,
            "group dialout may not read and write /dev/ttyUSB0",
            "the device's permissions are wrong" },
        { "added, not yet in this login", Device(0, 0660, { 100 }, true), false,
            "you were added to it, but this login does not have it yet",
            "log out and back in (or run: newgrp dialout)" },
        { "not in group", Device(0, 0660, { 100 }), false,
            "/dev/ttyUSB0 belongs to group dialout and you are not in it",
            "sudo usermod -aG dialout $USER, then log out and back in" },
    };
    for (const Case& c : cases) {
        const DoctorLine line = Doctor::AccessCheck("/dev/ttyUSB0", c.access);
        EXPECT_EQ(line.ok, c.ok) << c.what;
        EXPECT_TRUE(line.detail.contains(c.detail)) << c.what << ": " << line.detail.toStdString();
        // Only the start of the fix is compared, so a row may give just its opening words. An
        // empty expectation matches any fix here; the next check catches a fix on an ok line.
        EXPECT_EQ(line.fix.left(static_cast<qsizetype>(std::strlen(c.fix))), c.fix) << c.what;
        EXPECT_EQ(line.fix.isEmpty(), c.ok) << c.what;
    }
}

TEST(ConnectionDoctor, LockFilesInUseLeftOverOrNone)
{
    QTemporaryDir run;
    QTemporaryDir lock;
    const QStringList folders { run.path(), lock.path() };
    const QList<DoctorLine> none = Doctor::LockFileChecks("/dev/ttyUSB0", folders);
    ASSERT_EQ(none.size(), 1);
    EXPECT_TRUE(none[0].ok);
    EXPECT_EQ(none[0].detail, "none");

    // This test process holds one, written as text; a PID no process has, the other (binary).
    const QString live = QDir(run.path()).filePath("LCK..ttyUSB0");
    const QString stale = QDir(lock.path()).filePath("LCK..ttyUSB0");
    ASSERT_TRUE(WriteAll(live, QByteArray::number(static_cast<qint64>(::getpid())) + "\n"));
    // 0x7FFFFFF0 is 2147483632 in decimal, the PID expected in the detail below.
    const int gone = 0x7FFFFFF0;
    QByteArray binary(sizeof gone, '\0');
    std::memcpy(binary.data(), &gone, sizeof gone);
    ASSERT_TRUE(WriteAll(stale, binary));

    const QList<DoctorLine> lines = Doctor::LockFileChecks("/dev/ttyUSB0", folders);
    // Lines come in the order of the folders: run first, then lock.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines[0].ok);
    EXPECT_TRUE(lines[0].detail.startsWith(live + ": in use by "));
    EXPECT_TRUE(lines[0].detail.endsWith(QString("(PID %1)").arg(::getpid())));
    EXPECT_EQ(lines[0].fix, "close that program");
    EXPECT_FALSE(lines[1].ok);
    EXPECT_EQ(lines[1].detail, stale + ": left by a process that is gone (PID 2147483632)");
    EXPECT_EQ(lines[1].fix, "remove it: sudo rm " + stale);

    // Another port's lock file is not this one's.
    EXPECT_TRUE(Doctor::LockFileChecks("/dev/ttyUSB1", folders)[0].ok);
}

} // namespace

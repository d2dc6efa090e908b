// Two programs on one port would garble each other's frames, whatever name each
// reached the port by. These tests run as root too, where the serial port's own
// exclusive mode lets a second opener through.

#include "../support/LinkTestSupport.h"

#include "link/LComm.h"
#include "session/SessionLink.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

enum Name { SlavePath, Symlink, SymlinkToSymlink };

struct LockCase {
    const char* name;
    Name first;
    Name second;
};

void PrintTo(const LockCase& c, std::ostream* out)
{
    *out << c.name;
}

class PortLock : public testing::TestWithParam<LockCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.IsValid());
        ASSERT_TRUE(dir.isValid());
        names[SlavePath] = device.SlavePath();
        names[Symlink] = dir.filePath(QStringLiteral("port"));
        names[SymlinkToSymlink] = dir.filePath(QStringLiteral("again"));
        ASSERT_TRUE(QFile::link(names[SlavePath], names[Symlink]));
        ASSERT_TRUE(QFile::link(names[Symlink], names[SymlinkToSymlink]));
    }

    PtyDevice device;
    QTemporaryDir dir;
    QString names[3];
    LinkRecorder recorder;
};

TEST_P(PortLock, SecondOpenUnderAnotherNameIsRefusedUntilTheFirstCloses)
{
    LComm first(&recorder);
    LComm second(&recorder);
    ASSERT_TRUE(first.Open(names[GetParam().first]));

    EXPECT_FALSE(second.Open(names[GetParam().second]));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(second.OpenFailure().contains(QStringLiteral("in use by another program")))
        << second.OpenFailure().toStdString();
    EXPECT_TRUE(first.IsOpen());

    first.Close();
    ASSERT_TRUE(second.Open(names[GetParam().second]));
    EXPECT_TRUE(second.OpenFailure().isEmpty());
    const ByteVector frame = EncodeFrame(CM_MCS_CMD(1, 0x13));
    second.WriteBuffer(frame);
    EXPECT_TRUE(SpinUntil([&] { return device.Wire() == frame; }));
}

INSTANTIATE_TEST_SUITE_P(LComm, PortLock,
    testing::Values(LockCase { "DeviceThenSymlink", SlavePath, Symlink },
        LockCase { "SymlinkThenDevice", Symlink, SlavePath },
        LockCase { "SymlinkThenSymlinkToIt", Symlink, SymlinkToSymlink }),
    [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// The session shows the reason to the user: it must be this one, not a probe's silence.
TEST_F(PortLock, SessionLinkGivesTheReason)
{
    LComm holder(&recorder);
    ASSERT_TRUE(holder.Open(names[SlavePath]));
    const std::unique_ptr<SessionLink> session = MakePortLink(recorder);
    QString reason;
    EXPECT_FALSE(session->Open(names[Symlink], &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("in use by another program")))
        << reason.toStdString();
}

} // namespace

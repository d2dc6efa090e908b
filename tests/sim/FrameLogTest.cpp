#include "sim/FrameLog.h"

#include "catalog/Commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LogCase {
    const char* what;
    std::uint8_t code;
    ByteVector payload;
    const char* expected; // the line after its time
};

TEST(FrameLog, ShowsPayloadsButNotPasswords)
{
    const std::vector<LogCase> cases = {
        { "password submit", Cmd::PassSubmit, { 0x00, 'A', 'B', '1', '2' },
            "0x2D CM_MCS_PASS_SUBMIT 00 ** ** ** **" },
        { "password submit, selector only", Cmd::PassSubmit, { 0x01 },
            "0x2D CM_MCS_PASS_SUBMIT 01" },
        { "password submit, empty", Cmd::PassSubmit, {}, "0x2D CM_MCS_PASS_SUBMIT" },
        { "password submit, overlong", Cmd::PassSubmit, { 0x00, 'A', 'B', '1', '2', 'C' },
            "0x2D CM_MCS_PASS_SUBMIT 00 ** ** ** ** **" },
        { "new lock", Cmd::SetLock, { 'W', 'X', 'Y', 'Z' }, "0x2F CM_MCS_SET_LOCK ** ** ** **" },
        { "new lock, short", Cmd::SetLock, { 'W' }, "0x2F CM_MCS_SET_LOCK **" },
        { "other command", Cmd::Gain, { 0x00, 0x2D, 0x5A }, "0x34 CM_MCS_GAIN 00 2D 5A" },
        { "bare command", Cmd::Poll, {}, "0x12 POLL" },
        { "unknown code", 0x77, { 0x01 }, "0x77 UNKNOWN 01" },
    };
    for (const LogCase& c : cases) {
        LCmd command(1, c.code);
        command.payload = c.payload;
        EXPECT_EQ(FormatLogLine(QTime(13, 4, 5, 67), command),
            QStringLiteral("13:04:05.067 ") + QLatin1String(c.expected))
            << c.what;
    }
}

} // namespace

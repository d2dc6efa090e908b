// tunsora-sim's front panel: SIGUSR1 turns its mic level knob, and the tool
// reads the change from the running preset.

#include "../support/CliProcess.h"
#include "../support/TestFiles.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSafetyMs = 10000;
constexpr int kMicGainOffset = 12; // in the image, and so in the preset file
// Long past the sim's answer to anything: a frame it sent would be here.
constexpr int kQuietMs = 300;

PresetRecord RecordOf(const QByteArray& file)
{
    PresetRecord record = DefaultPreset();
    ReadPresetImage(reinterpret_cast<const std::uint8_t*>(file.constData()),
        static_cast<std::size_t>(file.size()), record);
    return record;
}

// Waits for a line of stderr holding text; all of stderr read so far.
QByteArray WaitForError(QProcess& process, const QByteArray& text)
{
    process.setReadChannel(QProcess::StandardError);
    QByteArray seen;
    while (!seen.contains(text) && process.waitForReadyRead(kSafetyMs))
        seen += process.readAllStandardError();
    return seen;
}

TEST(SimKnob, SigusrOneTurnsTheMicLevelUpAStepAndTellsTheHostNothing)
{
    QTemporaryDir dir;
    QProcess sim;
    sim.start(TUNSORA_SIM, {});
    ASSERT_TRUE(sim.waitForStarted(kSafetyMs));
    ASSERT_TRUE(sim.waitForReadyRead(kSafetyMs));
    const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_FALSE(port.isEmpty());
    const QString before = dir.filePath("before.prs");
    const QString after = dir.filePath("after.prs");
    ASSERT_EQ(Cli({ "save", "--port", port, "-o", before }).exitCode, 0);
    const QByteArray old = ReadAll(before);
    ASSERT_EQ(old.size(), 217);

    // A host that has the line open hears nothing of the turn.
    const int host = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(host, 0);
    const int gain = static_cast<unsigned char>(old[kMicGainOffset]);
    ::kill(static_cast<pid_t>(sim.processId()), SIGUSR1);
    const QByteArray told = "mic level knob turned, mic.gain " + QByteArray::number(gain + 1);
    EXPECT_TRUE(WaitForError(sim, told).contains(told));
    pollfd wait { host, POLLIN, 0 };
    EXPECT_EQ(::poll(&wait, 1, kQuietMs), 0) << "the unit sent something";
    ::close(host);

    ASSERT_EQ(Cli({ "save", "--port", port, "-o", after }).exitCode, 0);
    QByteArray expected = old;
    expected[kMicGainOffset] = static_cast<char>(gain + 1);
    EXPECT_EQ(ReadAll(after), expected);
    // As a house check sees it.
    EXPECT_EQ(DriftFields(RecordOf(ReadAll(after)), RecordOf(old)),
        std::vector<std::string> { "mic.gain" });

    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(kSafetyMs));
    EXPECT_EQ(sim.exitCode(), 0);
}

} // namespace

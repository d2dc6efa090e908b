#pragma once

// tunsora-cli and tunsora-sim as separate programs, as a user runs them. The
// test's CMake defines TUNSORA_CLI and TUNSORA_SIM.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/types.h>

constexpr int kProgramSafetyMs = 60000; // only a guard against a hung program

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliRun Cli(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(TUNSORA_CLI, args);
    if (!p.waitForStarted(kProgramSafetyMs))
        return {};
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(kProgramSafetyMs))
        p.kill();
    p.waitForFinished();
    return CliRun { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
}

// A tunsora-sim of its own; its port is the first line it prints.
class SimProcess {
public:
    explicit SimProcess(const QStringList& args = {})
    {
        process.start(TUNSORA_SIM, args);
        if (process.waitForStarted(kProgramSafetyMs) && process.waitForReadyRead(kProgramSafetyMs)
            && process.canReadLine())
            port = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~SimProcess()
    {
        process.terminate();
        if (!process.waitForFinished(kProgramSafetyMs))
            process.kill();
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    QString Port() const { return port; }
    // Stopped, the unit keeps its port open but never answers.
    void Signal(int signal) { ::kill(static_cast<pid_t>(process.processId()), signal); }

private:
    QProcess process;
    QString port;
};

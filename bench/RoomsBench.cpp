// A venue at once: N software processors at the pace of a 9600-baud line,
// each with sixteen stored presets, and tunsora-cli --rooms upload of all of
// them against the upload of one. Prints both times, their ratio, the rooms
// run's peak resident memory and whether each goal is met.
//
//     bench_rooms [--rooms N] [--direct]
//
// By default every unit sits behind ser2net on 127.0.0.1 (RFC 2217 accepters
// from a generated configuration); --direct names the pseudo-terminals.

#include "BenchSupport.h"
#include "sim/SimServer.h"
#include "unit/DeviceBlock.h"
#include "unit/DiskFiles.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::RoomSlots;
using bench::UnitFileOf;

// Limit for each wait on a helper process, both when it starts and when it is told to stop.
constexpr int kStartMs = 10000;
constexpr double kRatioGoal = 1.3;
constexpr double kMemoryGoalMb = 150.0;

// The defaults stand for a run that failed: exitCode stays -1 if the fork or the wait fails, so it
// cannot pass for a success.
struct Measured {
    int exitCode = -1;
    double seconds = 0;
    double peakMb = 0;
};

// Runs the tool and waits for it; its own peak resident memory from wait4.
Measured RunCli(const QStringList& args)
{
    std::vector<std::string> owned { TUNSORA_CLI };
    for (const QString& arg : args)
        owned.push_back(QFile::encodeName(arg).toStdString());
    // The pointers are taken only after owned is complete, because a later push_back could move
    // the strings and leave them dangling. Both vectors are built before the fork, so the child
    // has nothing left to allocate.
    std::vector<char*> argv;
    for (std::string& s : owned)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The tool's output is dropped to keep it out of the figures printed here. If execv fails,
        // _exit ends the child with 127 without flushing stdio buffers copied from the parent.
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Measured m;
    int status = 0;
    rusage usage {};
    // Waiting for this pid alone leaves the simulators' exit statuses to their QProcess objects.
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        m.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        // A tool ended by a signal has no exit status and counts as -1.
        m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Linux gives ru_maxrss in KiB, so 153600 becomes 150 MB.
        m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    return m;
}

// A loopback port nobody listens on now, for one accepter.
quint16 FreeTcpPort()
{
    // Binding to port 0 lets the kernel choose a free port, and getsockname reads it back. The
    // socket is closed again so that ser2net can bind the port itself; the result is 0 if a call
    // failed.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

const char* Met(bool met)
{
    return met ? "met" : "not met";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption roomsOption { "rooms", "Number of rooms (default 50).", "N", "50" };
    const QCommandLineOption directOption { "direct",
        "Name the pseudo-terminals instead of putting ser2net in front." };
    parser.addOptions({ roomsOption, directOption });
    parser.addHelpOption();
    parser.process(app);
    // Text that is not a number converts to 0 and is raised to 1, so ports[0] exists for the
    // single-room run.
    const int count = std::max(1, parser.value(roomsOption).toInt());
    const bool direct = parser.isSet(directOption);

    QTemporaryDir dir;
    const QString unitFile = dir.filePath("venue.unt");
    // Every simulator loads this one file, so each upload, alone or among the rooms, must give
    // back exactly these bytes.
    const ByteVector expected = UnitFileOf(RoomSlots(0));
    if (!ReplaceFile(unitFile, expected).isEmpty()) {
        std::fprintf(stderr, "bench_rooms: cannot write %s\n", qPrintable(unitFile));
        return 1;
    }

    std::vector<std::unique_ptr<QProcess>> sims;
    QStringList ptys;
    for (int i = 0; i < count; ++i) {
        auto sim = std::make_unique<QProcess>();
        sim->start(TUNSORA_SIM, { "--wire-speed", "--load", unitFile });
        // The first line a simulator prints is taken as the path of its pseudo-terminal, so the
        // loop waits for output as well as for the start.
        if (!sim->waitForStarted(kStartMs) || !sim->waitForReadyRead(kStartMs)) {
            std::fprintf(stderr, "bench_rooms: simulator %d did not start\n", i + 1);
            return 1;
        }
        ptys << QString::fromLocal8Bit(sim->readLine()).trimmed();
        // Kept in step with ptys. An early return destroys these objects, and QProcess kills a
        // process that is still running when it is destroyed.
        sims.push_back(std::move(sim));
    }

    // With --direct these paths are used as they are; otherwise each entry is replaced by the URL
    // of its accepter.
    QStringList ports = ptys;
    QProcess ser2net;
    if (!direct) {
        QString config;
        for (int i = 0; i < count; ++i) {
            const quint16 tcp = FreeTcpPort();
            // Each room pairs its own TCP port with its own pseudo-terminal: room1 gets ptys[0],
            // room2 gets ptys[1].
            config += QString("connection: &room%1\n"
                              "  accepter: telnet(rfc2217),tcp,127.0.0.1,%2\n"
                              "  connector: serialdev,%3,9600n81,local\n"
                              "  options:\n"
                              "    kickolduser: true\n\n")
                          .arg(i + 1)
                          .arg(tcp)
                          .arg(ptys[i]);
            ports[i] = QString("rfc2217://127.0.0.1:%1").arg(tcp);
        }
        const QString configPath = dir.filePath("ser2net.yaml");
        QFile file(configPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0) {
            std::fprintf(stderr, "bench_rooms: cannot write %s\n", qPrintable(configPath));
            return 1;
        }
        // Closing flushes the configuration to disk before ser2net reads it.
        file.close();
        // With -n ser2net stays in the foreground, so this QProcess keeps hold of it and can end
        // it below.
        ser2net.start("ser2net", { "-n", "-c", configPath, "-P", dir.filePath("ser2net.pid") });
        if (!ser2net.waitForStarted(kStartMs)) {
            std::fprintf(stderr, "bench_rooms: ser2net did not start (try --direct)\n");
            return 1;
        }
        QThread::msleep(500); // its accepters come up after start
    }

    QString rooms;
    // The names matter: the check below looks for the upload of "Room 3" in backups/Room 3.unt.
    for (int i = 0; i < count; ++i)
        rooms += QString("Room %1 = %2\n").arg(i + 1).arg(ports[i]);
    const QString roomsPath = dir.filePath("rooms.txt");
    QFile roomsFile(roomsPath);
    if (!roomsFile.open(QIODevice::WriteOnly) || roomsFile.write(rooms.toUtf8()) < 0)
        return 1;
    roomsFile.close();

    std::printf(
        "%d rooms, %s\n", count, direct ? "pseudo-terminals" : "ser2net RFC 2217 on 127.0.0.1");
    // The single upload runs to its end before the rooms run starts, with all simulators already
    // up, so the two never share the line of the first unit.
    const Measured one = RunCli({ "upload", "--port", ports[0], "-o", dir.filePath("one.unt") });
    const bool oneExact = ReadRegularFile(dir.filePath("one.unt"), kUnitFileSize).bytes == expected;
    std::printf("one room upload:   %6.2f s  exit %d  %s\n", one.seconds, one.exitCode,
        oneExact ? "file exact" : "FILE WRONG");
    const Measured all = RunCli({ "--rooms", roomsPath, "upload", "-o", dir.filePath("backups") });
    int exact = 0;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QString("backups/Room %1.unt").arg(i + 1));
        exact += ReadRegularFile(path, kUnitFileSize).bytes == expected ? 1 : 0;
    }
    std::printf("all rooms upload:  %6.2f s  exit %d  %d of %d files exact\n", all.seconds,
        all.exitCode, exact, count);

    // Speed and memory count only if both runs exited with 0 and every file matches; a quick run
    // that lost a room meets no goal.
    const bool done = one.exitCode == 0 && oneExact && all.exitCode == 0 && exact == count;
    // 40 s for one room and 50 s for all give 1.25, within the goal of 1.3. A single run that
    // could not be measured gives 0, but done is then false.
    const double ratio = one.seconds > 0 ? all.seconds / one.seconds : 0;
    std::printf("ratio all/one:     %6.2f  (goal <= %.1f)  %s\n", ratio, kRatioGoal,
        Met(done && ratio <= kRatioGoal));
    std::printf("peak resident:     %6.1f MB  (goal < %.0f MB)  %s\n", all.peakMb, kMemoryGoalMb,
        Met(done && all.peakMb < kMemoryGoalMb));
    if (!done)
        std::printf("not every upload succeeded: the goals are not met\n");

    // With --direct ser2net was never started, so there is nothing to stop.
    if (ser2net.state() != QProcess::NotRunning) {
        ser2net.terminate();
        ser2net.waitForFinished(kStartMs);
    }
    for (auto& sim : sims) {
        sim->terminate();
        sim->waitForFinished(kStartMs);
    }
    // The exit code tells whether the uploads were exact, not whether the goals were met: a slow
    // but correct run still returns 0. A failed setup returns 1.
    return done ? 0 : 2;
}

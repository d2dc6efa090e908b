// A room's unit reached through tunsora-service (tunsora://) against the same
// unit on its line directly, both at the pace of a 9600-baud line:
//
// - `tunsora-cli apply FILE.prs` from process start to exit, on tunsora-sim
//   --wire-speed directly and through a tunsora-service that holds the same kind
//   of unit; the mean of each and their ratio, with its goal.
// - a scripted drag of a PEQ band (one step every 5 ms, as mouse moves reach the
//   session) from a device session in this process, directly and through the
//   service: the drag's frames counted at the unit, which must not be more.
//
//     bench_through [--runs N] [--steps N]

#include "BenchSupport.h"
#include "catalog/Commands.h"
#include "link/ServiceTransport.h"
#include "session/DeviceSession.h"
#include "sim/SimServer.h"
#include "unit/DiskFiles.h"
#include "unit/LUnitControl.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

using bench::RunUntil;

constexpr double kApplyGoal = 1.05;
constexpr int kGuardMs = 120000; // only against a hung run
constexpr int kStepMs = 5;

QString Program(const char* name)
{
    return QCoreApplication::applicationDirPath() + "/" + name;
}

// tunsora-sim at line pace, as a user starts it; ready once it printed its port.
class SimProcess {
public:
    SimProcess()
    {
        process.start(Program("tunsora-sim"), { "--wire-speed" });
        if (process.waitForStarted(5000) && process.waitForReadyRead(5000))
            port = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~SimProcess()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    QProcess process;
    QString port;
};

// tunsora-service with one room, "Room 1", on unitPort; ready once the room is.
class ServiceProcess {
public:
    ServiceProcess(const QString& unitPort, const QTemporaryDir& dir)
        : listen(static_cast<quint16>(20000 + (::getpid() % 20000)))
    {
        tokenPath = dir.filePath("token");
        QFile token(tokenPath);
        token.open(QIODevice::WriteOnly);
        token.write("bench-token-0123456789abcdef0123\n");
        token.close();
        token.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QString rooms = dir.filePath("rooms.txt");
        QFile file(rooms);
        file.open(QIODevice::WriteOnly);
        file.write(("[rooms]\nRoom 1 = " + unitPort + "\n").toUtf8());
        file.close();
        process.setStandardErrorFile(dir.filePath("service.log"));
        process.start(TUNSORA_SERVICE,
            { "--rooms", rooms, "--listen", QString("127.0.0.1:%1").arg(listen), "--token-file",
                tokenPath, "--state-dir", dir.filePath("state") });
    }
    ~ServiceProcess()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    QString RoomPort() const
    {
        return QString("tunsora://127.0.0.1:%1/%2")
            .arg(listen)
            .arg(QString::fromLatin1(QUrl::toPercentEncoding("Room 1")));
    }

    // The room's card says ready (the service has read its unit).
    bool WaitReady()
    {
        return RunUntil(
            [this] {
                QTcpSocket socket;
                socket.connectToHost("127.0.0.1", listen);
                if (!socket.waitForConnected(200))
                    return false;
                socket.write("GET /api/rooms HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
                             "bench-token-0123456789abcdef0123\r\nConnection: close\r\n\r\n");
                QByteArray answer;
                while (socket.waitForReadyRead(500))
                    answer += socket.readAll();
                return answer.contains("\"ready\": true");
            },
            30000);
    }

    quint16 listen;
    QString tokenPath;
    QProcess process;
};

struct Timed {
    bool ok = false;
    double ms = 0.0;
    QString error;
};

Timed RunCli(const QStringList& args)
{
    QProcess cli;
    QElapsedTimer clock;
    clock.start();
    cli.start(Program("tunsora-cli"), args);
    Timed t;
    // The event loop stays free: a service in this process would need it.
    if (!RunUntil([&] { return cli.state() == QProcess::NotRunning; }, kGuardMs)) {
        cli.kill();
        cli.waitForFinished();
        t.error = "hung";
        return t;
    }
    t.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    t.ok = cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    if (!t.ok)
        t.error = QString::fromLocal8Bit(cli.readAllStandardError()).trimmed();
    return t;
}

bool BenchApply(int runs)
{
    QTemporaryDir dir;
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName("Bench");
    record.inAGain = 40;
    const QString file = dir.filePath("in.prs");
    if (!ReplaceFile(file, BuildPresetFile(ToPresetImage(record))).isEmpty()) {
        std::printf("apply: cannot write %s\n", qPrintable(file));
        return false;
    }
    double direct = 0.0;
    double through = 0.0;
    for (int r = 0; r < runs; ++r) {
        {
            SimProcess sim;
            const Timed t = RunCli({ "apply", file, "--port", sim.port });
            if (!t.ok) {
                std::printf("apply: direct run %d failed: %s\n", r + 1, qPrintable(t.error));
                return false;
            }
            direct += t.ms;
        }
        {
            SimProcess sim;
            QTemporaryDir serviceDir;
            ServiceProcess service(sim.port, serviceDir);
            if (!service.WaitReady()) {
                std::printf("apply: the service did not get its room ready\n");
                return false;
            }
            const Timed t = RunCli(
                { "apply", file, "--port", service.RoomPort(), "--token-file", service.tokenPath });
            if (!t.ok) {
                std::printf(
                    "apply: run %d through the service failed: %s\n", r + 1, qPrintable(t.error));
                return false;
            }
            through += t.ms;
        }
    }
    direct /= runs;
    through /= runs;
    const double ratio = through / direct;
    std::printf("apply of a preset file, process start to exit, tunsora-sim --wire-speed, mean of "
                "%d runs:\n",
        runs);
    std::printf("  on the line directly %.1f ms, through tunsora-service %.1f ms: ratio %.3f, "
                "goal <= %.2f: %s\n",
        direct, through, ratio, kApplyGoal, ratio <= kApplyGoal ? "met" : "not met");
    return ratio <= kApplyGoal;
}

struct DragCount {
    int frames = 0; // the drag's PEQ frames at the unit
    int all = 0; // every frame at the unit meanwhile, polls included
    int last = -1; // the frequency the unit ended on
    bool ok = false;
};

// A band's frequency moved one step every kStepMs, as a drag's mouse moves reach
// the session, then the session left to drain its queue.
DragCount Drag(SimServer& sim, const QString& port, int steps)
{
    DragCount count;
    bench::CountingView view;
    DeviceSession session(view);
    session.ConnectClick({ port });
    if (!RunUntil([&] {
            return view.refreshes >= 1 && session.PendingFrameCount() == 0
                && session.PendingAfterAck() == DeviceSession::AckNone;
        }))
        return count;
    const std::size_t mark = sim.ReceivedCount();
    const ChannelIndex mic { 0, 0 };
    Band band = session.Unit().GetBand(mic, 4);
    int step = 0;
    QTimer mouse;
    mouse.setTimerType(Qt::PreciseTimer);
    QObject::connect(&mouse, &QTimer::timeout, [&] {
        band.freq = static_cast<std::uint16_t>(100 + step % 100);
        session.Unit().SetBand(mic, 4, band, false);
        ++step;
    });
    mouse.start(kStepMs);
    RunUntil([&] { return step >= steps; });
    mouse.stop();
    RunUntil([&] { return session.PendingFrameCount() == 0; });
    const std::vector<LCmd> all = sim.ReceivedCommands();
    for (std::size_t i = mark; i < all.size(); ++i) {
        ++count.all;
        if (all[i].code == Cmd::Peq && all[i].payload.size() >= 6) {
            ++count.frames;
            count.last = all[i].payload[4] | (all[i].payload[5] << 8);
        }
    }
    count.ok = true;
    session.Shutdown();
    return count;
}

bool BenchDrag(int steps)
{
    SimOptions options;
    options.wireSpeed = true;
    DragCount direct;
    {
        SimServer sim(options);
        if (!sim.Start())
            return false;
        direct = Drag(sim, sim.SlavePath(), steps);
    }
    DragCount through;
    {
        SimServer sim(options);
        if (!sim.Start())
            return false;
        QTemporaryDir dir;
        ServiceProcess service(sim.SlavePath(), dir);
        if (!service.WaitReady()) {
            std::printf("drag: the service did not get its room ready\n");
            return false;
        }
        qputenv(kServiceTokenFileVariable, QFile::encodeName(service.tokenPath));
        through = Drag(sim, service.RoomPort(), steps);
    }
    if (!direct.ok || !through.ok) {
        std::printf("drag: a session did not connect\n");
        return false;
    }
    const int lastFreq = 100 + (steps - 1) % 100;
    const bool met
        = through.frames <= direct.frames && through.last == lastFreq && direct.last == lastFreq;
    std::printf(
        "scripted drag, %d steps of a PEQ band %d ms apart, frames at the unit:\n", steps, kStepMs);
    std::printf("  on the line directly %d PEQ frames (%d in all), through tunsora-service %d PEQ "
                "frames (%d in all, the service's own polls included); the unit ends on the last "
                "step both ways: %s; no extra frames: %s\n",
        direct.frames, direct.all, through.frames, through.all,
        through.last == lastFreq && direct.last == lastFreq ? "yes" : "no",
        met ? "met" : "not met");
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption("runs", "Runs of each apply (default 3).", "N", "3");
    const QCommandLineOption stepsOption("steps", "Steps of the drag (default 400).", "N", "400");
    parser.addOptions({ runsOption, stepsOption });
    parser.process(app);
    const int runs = qMax(1, parser.value(runsOption).toInt());
    const int steps = qMax(2, parser.value(stepsOption).toInt());
    const bool apply = BenchApply(runs);
    const bool drag = BenchDrag(steps);
    return apply && drag ? 0 : 1;
}

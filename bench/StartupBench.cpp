// Editor start-up and memory.
//
// With a display (DISPLAY set, e.g. under xvfb-run): tunsora-editor is
// started as a user starts it, and the time runs from just before the exec
// to the moment the editor says its main window's first paint has been
// handled (TUNSORA_REPORT_FIRST_PAINT); X server compositing is not in it.
// Without a display, and for comparison: from QApplication in this process
// to the first paint of the window.
//
// Exec to connected: tunsora-editor --port on a unit served here at line
// speed, until the unit has told its version (the moment the lock query, the
// editor's next frame, came in less that frame's own time on the wire),
// against the wire time of the handshake's identify and version at the
// sim's pace; what the editor reads after it is listed too.
//
// Memory, in this process as `tunsora-editor --demo` runs: the simulated
// unit, the main window at 1920x1080, connected, every page shown once; then
// the level meter open on the connected session for --minutes (default 1),
// resident memory read every few seconds.
//
//     bench_startup [--runs N] [--minutes M] [--connect-only]

#include "LeastExchange.h"
#include "catalog/Commands.h"
#include "session/DeviceSession.h"
#include "sim/SimServer.h"
#include "ui/dialogs/DialogSet.h"
#include "ui/main/TfmMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr double kStartGoalMs = 200.0;
constexpr double kMemoryGoalMb = 70.0;
constexpr double kFlatGoalMb = 2.0;
constexpr double kConnectGoal = 1.10;

const char* Verdict(bool met)
{
    return met ? "met" : "not met";
}

class PaintCounter : public QObject {
public:
    long paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double ResidentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    return fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool SpinUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// One start of the real program; -1 when it never said it painted.
double ExecToFirstPaintMs(const QString& program, const QString& configHome)
{
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TUNSORA_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    // Settings of its own, so the user's remembered ports stay out of it.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    editor.setProcessEnvironment(env);
    const auto start = std::chrono::steady_clock::now();
    editor.start(program, {});
    double ms = -1;
    QByteArray err;
    QElapsedTimer guard;
    guard.start();
    while (ms < 0 && !guard.hasExpired(10000) && editor.state() != QProcess::NotRunning) {
        editor.waitForReadyRead(50);
        err += editor.readAllStandardError();
        const int at = err.indexOf("first-paint ");
        const int end = at < 0 ? -1 : err.indexOf('\n', at);
        if (end > at) {
            const long long ns = err.mid(at + 12, end - at - 12).toLongLong();
            const auto painted = std::chrono::steady_clock::time_point(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::nanoseconds(ns)));
            ms = std::chrono::duration<double, std::milli>(painted - start).count();
        }
    }
    editor.kill();
    editor.waitForFinished(5000);
    return ms;
}

void StartupFigures(int runs)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("exec to the first painted window: no DISPLAY, not measured (run under "
                    "xvfb-run for it)\n");
        return;
    }
    QTemporaryDir config;
    const QString program = QCoreApplication::applicationDirPath() + "/tunsora-editor";
    // One start not counted: the binaries and libraries come into the page cache.
    ExecToFirstPaintMs(program, config.path());
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const double one = ExecToFirstPaintMs(program, config.path());
        if (one < 0) {
            std::printf("exec to the first painted window: run %d never painted\n", i + 1);
            return;
        }
        ms.push_back(one);
    }
    const double median = Median(ms);
    const auto [low, high] = std::minmax_element(ms.begin(), ms.end());
    std::printf("exec of tunsora-editor to its first painted window on %s: median %.1f ms of %d "
                "(%.1f .. %.1f), goal < %.0f ms: %s\n",
        qPrintable(QGuiApplication::platformName()), median, runs, *low, *high, kStartGoalMs,
        Verdict(median < kStartGoalMs));
}

struct ConnectRun {
    double execToFirstMs = -1; // exec to the identify being in at the unit
    double execToConnectedMs = -1;
    std::map<std::uint8_t, int> readsAfter; // frames after the version, by code
};

// One start of the editor with --port on unit; -1 figures when it never connected.
ConnectRun ExecToConnected(const QString& program, const QString& configHome, SimServer& unit)
{
    unit.ClearReceived();
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    const QTime start = QTime::currentTime();
    editor.start(program, { QStringLiteral("--port"), unit.SlavePath() });
    ConnectRun run;
    QElapsedTimer guard;
    guard.start();
    // What it reads once connected: until the line has been quiet a while, or
    // for three seconds (the limiter lamps are asked for all the time).
    qint64 connectedAt = -1;
    std::size_t seen = 0;
    QElapsedTimer quiet;
    quiet.start();
    while (!guard.hasExpired(15000) && editor.state() != QProcess::NotRunning) {
        editor.waitForFinished(20);
        const std::size_t count = unit.ReceivedCount();
        if (count != seen) {
            seen = count;
            quiet.restart();
        }
        if (connectedAt >= 0 && (quiet.hasExpired(1000) || guard.elapsed() > connectedAt + 3000))
            break;
        if (run.execToConnectedMs >= 0)
            continue;
        for (const ReceivedFrame& frame : unit.ReceivedFrames()) {
            if (frame.command.code == Cmd::Identify && run.execToFirstMs < 0)
                run.execToFirstMs = start.msecsTo(frame.time);
            if (frame.command.code != Cmd::LockParamQuery)
                continue;
            const double frameMs = static_cast<double>(frame.bytes.size()) * 10.0 * 1000.0 / 9600.0;
            run.execToConnectedMs = start.msecsTo(frame.time) - frameMs;
            connectedAt = guard.elapsed();
            break;
        }
    }
    bool after = false;
    for (const ReceivedFrame& frame : unit.ReceivedFrames()) {
        if (after)
            ++run.readsAfter[frame.command.code];
        after = after || frame.command.code == Cmd::VersionQuery;
    }
    editor.kill();
    editor.waitForFinished(5000);
    return run;
}

void ConnectFigures(int runs)
{
    SimOptions options;
    options.wireSpeed = true;
    SimServer unit(options);
    QString error;
    if (!unit.Start(&error)) {
        std::printf("exec to connected: no simulated unit: %s\n", qPrintable(error));
        return;
    }
    Simulator copy;
    least::Exchange handshake;
    handshake.Add(
        { CM_MCS_CMD(copy.UnitId(), Cmd::Identify), CM_MCS_CMD(copy.UnitId(), Cmd::VersionQuery) },
        "identify, version");
    const least::Timing wire = least::Time(copy, handshake);
    QTemporaryDir config;
    const QString program = QCoreApplication::applicationDirPath() + "/tunsora-editor";
    // One start not counted: the binaries and libraries come into the page cache.
    ExecToConnected(program, config.path(), unit);
    std::vector<double> total;
    std::vector<double> first;
    ConnectRun last;
    for (int i = 0; i < runs; ++i) {
        last = ExecToConnected(program, config.path(), unit);
        if (last.execToConnectedMs < 0) {
            std::printf("exec to connected: run %d never connected\n", i + 1);
            return;
        }
        total.push_back(last.execToConnectedMs);
        first.push_back(last.execToFirstMs);
    }
    const double median = Median(total);
    const double ratio = median / wire.ms;
    std::printf("exec of tunsora-editor --port to connected (the unit's version in), against "
                "tunsora-sim --wire-speed, median of %d:\n",
        runs);
    std::printf("  handshake %d frames, %zu bytes both ways (%s): %.1f ms at the sim's pace\n",
        wire.frames, wire.bytes, qPrintable(handshake.what), wire.ms);
    std::printf("  exec to the identify at the unit %.1f ms, exec to connected %.1f ms\n",
        Median(first), median);
    std::printf(
        "  ratio %.2f, goal <= %.2f: %s\n", ratio, kConnectGoal, Verdict(ratio <= kConnectGoal));
    QStringList reads;
    for (const auto& [code, count] : last.readsAfter) {
        const CommandRow* row = FindCommand(code);
        reads << QString("%1 %2").arg(count).arg(
            row != nullptr ? QString::fromLatin1(row->logName) : QString::number(code, 16));
    }
    std::printf("  sent after the version within 3 s (what the window shows, its idle poll and "
                "limiter lamps): %s\n",
        qPrintable(reads.join(", ")));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runs { "runs", "Starts of the editor timed.", "N", "10" };
    const QCommandLineOption minutes { "minutes", "Length of the level-meter session.", "M", "1" };
    const QCommandLineOption connectOnly { "connect-only",
        "Only the start-up figures: exec to the first paint and to connected." };
    parser.addOptions({ runs, minutes, connectOnly });
    parser.addHelpOption();
    parser.process(app);
    const double sessionMinutes = std::max(0.1, parser.value(minutes).toDouble());

    auto unit = std::make_unique<SimServer>();
    QString error;
    if (!unit->Start(&error)) {
        std::fprintf(stderr, "bench_startup: no simulated unit: %s\n", qPrintable(error));
        return 1;
    }
    TfmMain window;
    window.OfferPorts({ unit->SlavePath() });
    PaintCounter paint;
    window.installEventFilter(&paint);
    window.show();
    SpinUntil([&] { return paint.paints > 0; }, 10000);
    const double inProcessMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    std::printf("platform %s; in this process, QApplication, the simulated unit and the window to "
                "its first paint: %.1f ms (no exec or library loading, no port listing; for "
                "comparison)\n",
        qPrintable(QGuiApplication::platformName()), inProcessMs);
    std::fflush(stdout);

    StartupFigures(std::max(1, parser.value(runs).toInt()));
    std::fflush(stdout);
    ConnectFigures(std::max(1, parser.value(runs).toInt()));
    if (parser.isSet(connectOnly))
        return 0;

    window.setGeometry(QRect(0, 0, 1920, 1080));
    window.Session().ConnectClick({ unit->SlavePath() });
    const bool online = SpinUntil(
        [&] {
            return window.CurrentLinkState() == ConnectionState::OnLine
                && window.Session().PendingFrameCount() == 0;
        },
        20000);
    const double connectedMb = ResidentMb();
    std::printf("resident memory in demo mode, %dx%d, connected, first page only: %.1f MB (for "
                "comparison)\n",
        window.width(), window.height(), connectedMb);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("pcMain"));
    int shown = 0;
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        PaintCounter pagePaint;
        tabs->widget(i)->installEventFilter(&pagePaint);
        SpinUntil([&] { return pagePaint.paints > 0; }, 5000);
        tabs->widget(i)->removeEventFilter(&pagePaint);
        SpinUntil([] { return false; }, 50);
        ++shown;
    }
    const double memoryMb = ResidentMb();
    std::printf("resident memory in demo mode, %dx%d, connected, %d pages shown: %.1f MB, goal < "
                "%.0f MB: %s%s\n",
        window.width(), window.height(), shown, memoryMb, kMemoryGoalMb,
        Verdict(online && memoryMb >= 0 && memoryMb < kMemoryGoalMb),
        online ? "" : " (did not connect)");
    std::fflush(stdout);

    // The level meter polls every 300 ms; the reading starts once it has run
    // a little, so that first-use allocations are not counted as growth.
    window.Dialogs()->OpenLevel();
    SpinUntil([] { return false; }, 5000);
    const double firstMb = ResidentMb();
    double lowest = firstMb;
    double highest = firstMb;
    QElapsedTimer session;
    session.start();
    const qint64 lengthMs = static_cast<qint64>(sessionMinutes * 60000.0);
    int minutesShown = 0;
    while (!session.hasExpired(lengthMs)) {
        SpinUntil([] { return false; }, 5000);
        const double now = ResidentMb();
        lowest = std::min(lowest, now);
        highest = std::max(highest, now);
        // A line a minute shows whether it still grows or has levelled off.
        if (session.elapsed() >= (minutesShown + 1) * 60000LL) {
            ++minutesShown;
            std::printf("  after %d min: %.1f MB\n", minutesShown, now);
            std::fflush(stdout);
        }
    }
    const double lastMb = ResidentMb();
    const bool connected = window.CurrentLinkState() == ConnectionState::OnLine;
    std::printf("level meter open for %.1f min on the connected session: %.1f MB at the start, "
                "%.1f MB at the end, range %.2f MB, goal within %.0f MB: %s%s\n",
        sessionMinutes, firstMb, lastMb, highest - lowest, kFlatGoalMb,
        Verdict(connected && highest - lowest <= kFlatGoalMb),
        connected ? "" : " (the link was lost)");
    window.Session().Shutdown();
    return online ? 0 : 1;
}

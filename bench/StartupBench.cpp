// Editor start-up: from nothing to the first painted main window (offscreen),
// and the resident memory once connected to the simulated unit of --demo.

#include "protocol/DeviceSession.h"
#include "sim/SimServer.h"
#include "ui/main/TfmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr double kStartGoalMs = 300.0;
constexpr double kMemoryGoalMb = 80.0;

class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    auto unit = std::make_unique<SimServer>();
    QString error;
    if (!unit->Start(&error)) {
        std::fprintf(stderr, "bench_startup: no simulated unit: %s\n", qPrintable(error));
        return 1;
    }
    TfmMain window;
    window.OfferPorts({ unit->SlavePath() });
    FirstPaint paint;
    window.installEventFilter(&paint);
    window.show();
    SpinUntil([&] { return paint.painted; }, 10000);
    const double startMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    window.Session().ConnectClick({ unit->SlavePath() });
    const bool online = SpinUntil(
        [&] {
            return window.CurrentLinkState() == ConnectionState::OnLine
                && window.Session().PendingFrameCount() == 0;
        },
        20000);
    const double memoryMb = ResidentMb();

    QTextStream out(stdout);
    out << "start-up to the first painted window: " << QString::number(startMs, 'f', 1)
        << " ms, goal < " << kStartGoalMs << " ms: " << (startMs < kStartGoalMs ? "met" : "not met")
        << '\n';
    out << "resident memory after connecting in demo mode: " << QString::number(memoryMb, 'f', 1)
        << " MB, goal < " << kMemoryGoalMb
        << " MB: " << (online && memoryMb >= 0 && memoryMb < kMemoryGoalMb ? "met" : "not met")
        << (online ? "" : " (did not connect)") << Qt::endl;
    window.Session().Shutdown();
    return online ? 0 : 1;
}

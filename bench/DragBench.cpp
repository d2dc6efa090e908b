// One drag step on the microphone page, as a mouse move reaches the plot:
// hit the grabbed band, move it in its group, recompute its slot and the
// total, queue its command and repaint the plot. First the page alone (Google
// Benchmark runs), then the real main window, connected to the simulated unit
// in this process, maximised at 1920x1080 and at 1280x800: median of each
// step from the mouse event to the end of the paint that follows it, with
// its goal. xcb when DISPLAY is set (Xvfb, say), offscreen otherwise; the
// time the X server takes to put the flushed pixels up is not included.

#include "eq/Plot.h"
#include "session/DeviceSession.h"
#include "sim/SimServer.h"
#include "ui/eq/EqEditor.h"
#include "ui/eq/LMyFFTDraw.h"
#include "ui/main/TfmMain.h"
#include "unit/LUnitControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Watches a widget as an event filter and counts the paint events on their way to it. The count
// runs for the object's whole life, so users note it before a run and subtract.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on to the widget. True would swallow the paint, and the timings
        // would leave out the drawing.
        return false;
    }
    long paints = 0;
};

// The page in a bare window with no session: commands end in a counter instead of on a line. The
// callbacks given to the unit and the editor hold this object's address, so it must stay where it
// was built.
class MicPage {
public:
    MicPage()
    {
        unit.SetCommandSink([this](const LCmd&, bool) { ++commands; });
        for (std::size_t tag = 0; tag < plots.size(); ++tag)
            plots[tag] = std::make_unique<Plot>();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        auto* place = new QWidget(window.get());
        layout->addWidget(place);
        // The editor reaches the unit and the plots through these calls. The tag indexes the array
        // unchecked, so it must be 0 to 6. This page has no cut filter sliders, hence the null.
        editor = new EqEditor(window.get(),
            { [this]() -> LUnitControl& { return unit; },
                [this](int tag) { return plots[static_cast<std::size_t>(tag)].get(); },
                [](int, CutSide) -> QSlider* { return nullptr; } });
        editor->BuildPage(place, 0);
        window->resize(920, 700);
        window->show();
        draw = window->findChild<LMyFFTDraw*>(EqEditor::PlotName(0));
        draw->installEventFilter(&counter);
        editor->RefreshPeqGroup(0);
        editor->RedrawResponsePlots();
        // Handles the show, layout and first paint pending by now, so that the first timed step
        // doesn't pay for them.
        QCoreApplication::processEvents();
    }

    // The block position is relative to the plot rectangle, while mouse events need widget
    // coordinates. With the rectangle at (40, 10) and a block at (200, 100), the marker is at
    // (240, 110).
    QPoint Marker(int slot) const { return draw->PlotRect().topLeft() + draw->GetBlockPos(slot); }

    // Delivered directly, so the widget's handler has run when this returns; a repaint it merely
    // schedules waits for the event loop. In a move, the button is none and the held buttons tell
    // a drag from a hover.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, draw->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(draw, &event);
    }

    void Report(benchmark::State& state, long paintsBefore, long commandsBefore) const
    {
        const auto steps = static_cast<double>(state.iterations());
        // Dividing by a double keeps fractions: 500 paints over 1000 steps give 0.5, a sign that
        // repaints were merged.
        state.counters["paints/step"] = (counter.paints - paintsBefore) / steps;
        state.counters["commands/step"] = (commands - commandsBefore) / steps;
        state.counters["plotW"] = draw->GetPlotWidth();
        state.counters["plotH"] = draw->GetPlotHeight();
    }

    // Members are destroyed in reverse order: the window goes first, while the counter, plots and
    // unit that its children use still exist. Keep the window declared after them.
    LUnitControl unit;
    std::array<std::unique_ptr<Plot>, 7> plots;
    long commands = 0;
    PaintCounter counter;
    std::unique_ptr<QWidget> window;
    EqEditor* editor = nullptr;
    LMyFFTDraw* draw = nullptr;
};

// Made on first use, and gone before the application object.
std::unique_ptr<MicPage> micPage;

// The benchmarks share one page, and Google Benchmark may call each function several times while
// it settles the iteration count. Needs a living QApplication.
MicPage& Page()
{
    if (!micPage)
        micPage = std::make_unique<MicPage>();
    return *micPage;
}

void BM_DragStep(benchmark::State& state)
{
    MicPage& mic = Page();
    const QPoint band = mic.Marker(4);
    mic.Send(QEvent::MouseButtonPress, band, Qt::LeftButton, Qt::LeftButton);
    // Without a grab the moves would be plain hovers, and the figure would measure the wrong
    // thing.
    if (mic.editor->DragSlot() != 4) {
        state.SkipWithError("the band was not grabbed");
        return;
    }
    // Read after the press, so commands sent by the press itself aren't counted as part of a step.
    const long paints = mic.counter.paints;
    const long commands = mic.commands;
    // Between 0 dB at the band and about +8 dB a little to the right.
    const QPoint steps[] = { band, band + QPoint(25, -70) };
    int step = 0;
    for (auto _ : state) {
        mic.Send(QEvent::MouseMove, steps[step], Qt::NoButton, Qt::LeftButton);
        // Alternates 0, 1, 0, 1, so that each move goes to a different point from the one before.
        step ^= 1;
        // Runs the scheduled repaint inside the timed step. Without it, Qt could merge the updates
        // of many moves into one paint.
        QCoreApplication::processEvents();
    }
    // Reported before the release, whose own effects then stay out of the counts.
    mic.Report(state, paints, commands);
    mic.Send(QEvent::MouseButtonRelease, band, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

void BM_HoverStep(benchmark::State& state)
{
    MicPage& mic = Page();
    const QPoint band = mic.Marker(4);
    const long paints = mic.counter.paints;
    const long commands = mic.commands;
    // The second point is about 57 pixels from the marker, to the right and up, as widget y grows
    // downwards.
    const QPoint steps[] = { band, band + QPoint(40, -40) };
    int step = 0;
    for (auto _ : state) {
        mic.Send(QEvent::MouseMove, steps[step], Qt::NoButton, Qt::NoButton);
        step ^= 1;
        QCoreApplication::processEvents();
    }
    mic.Report(state, paints, commands);
}
BENCHMARK(BM_HoverStep)->Unit(benchmark::kMicrosecond);

// No mouse event here: the total is redrawn directly. Set against the drag step, this shows how
// much of the time goes to the total and its repaint.
void BM_TotalRepaint(benchmark::State& state)
{
    MicPage& mic = Page();
    const long paints = mic.counter.paints;
    const long commands = mic.commands;
    for (auto _ : state) {
        mic.plots[0]->DrawTotal(0);
        QCoreApplication::processEvents();
    }
    mic.Report(state, paints, commands);
}
BENCHMARK(BM_TotalRepaint)->Unit(benchmark::kMicrosecond);

// The editor's own main window on a connected session.
class RealWindow {
public:
    // Empty on success, else what went wrong.
    QString Open(QSize size, bool maximised)
    {
        QString error;
        if (!unit.Start(&error))
            return "no simulated unit: " + error;
        window = std::make_unique<TfmMain>();
        window->OfferPorts({ unit.SlavePath() });
        window->resize(size);
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Maximises only if the free screen area is exactly the wanted size. With a panel leaving
        // 1920x1040, a 1920x1080 request is shown normally, then sized below.
        if (maximised && screen && screen->availableGeometry().size() == size)
            window->showMaximized();
        else
            window->show();
        // A condition that is never true makes Spin run for its full time, here 200 ms for the
        // window system to settle the size.
        Spin([] { return false; }, 200);
        // Without a window manager, or on a smaller screen, nothing
        // maximises: the size is then given by hand.
        maximisedByWindowManager = window->isMaximized() && window->size() == size;
        sizedByHand = window->size() != size;
        if (sizedByHand)
            window->setGeometry(QRect(QPoint(0, 0), size));
        window->Session().ConnectClick({ unit.SlavePath() });
        // Being online isn't enough: frames still pending from the connection would be handled
        // inside the timed steps.
        if (!Spin(
                [this] {
                    return window->CurrentLinkState() == ConnectionState::OnLine
                        && window->Session().PendingFrameCount() == 0;
                },
                20000))
            return "did not connect";
        draw = window->findChild<LMyFFTDraw*>(EqEditor::PlotName(0));
        editor = window->findChild<EqEditor*>();
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("pcMain"));
        if (!draw || !editor || !tabs)
            return "no microphone plot";
        // Climbs from the plot to the ancestor that is a page of the tab widget; indexOf gives -1
        // for the others. On a hidden page the plot would get no paint events.
        for (QWidget* w = draw; w; w = w->parentWidget()) {
            const int index = tabs->indexOf(w);
            if (index >= 0) {
                tabs->setCurrentIndex(index);
                break;
            }
        }
        draw->installEventFilter(&counter);
        Spin([this] { return counter.paints > 0; }, 5000);
        Spin([] { return false; }, 200);
        return draw->isVisible() ? QString() : QString("the plot is not shown");
    }

    // Runs the event loop in slices of up to 5 ms until the condition holds or the time is up. The
    // last test counts a condition met in the final slice; false means a timeout.
    static bool Spin(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    QPoint Marker(int slot) const { return draw->PlotRect().topLeft() + draw->GetBlockPos(slot); }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, draw->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(draw, &event);
    }

    struct Steps {
        double medianMs = 0.0;
        double paintsPerStep = 0.0;
    };

    // Each step: the move, then the events it leaves behind (the repaint
    // among them) until the loop is empty.
    Steps Measure(const QPoint (&at)[2], Qt::MouseButtons buttons, int count)
    {
        std::vector<double> ms;
        ms.reserve(static_cast<std::size_t>(count));
        const long paints = counter.paints;
        for (int i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            Send(QEvent::MouseMove, at[i % 2], Qt::NoButton, buttons);
            QCoreApplication::processEvents();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        // Puts the middle value in place without a full sort; one slow step hardly moves it. With
        // 400 steps it is index 200, the upper of the two middle values. The count must be above
        // zero.
        std::nth_element(ms.begin(), ms.begin() + count / 2, ms.end());
        return { ms[static_cast<std::size_t>(count / 2)],
            static_cast<double>(counter.paints - paints) / count };
    }

    // Runs before the members are destroyed, so the session shuts down while the simulated unit
    // still exists. The window is null if the unit failed to start.
    ~RealWindow()
    {
        if (window)
            window->Session().Shutdown();
    }

    SimServer unit;
    std::unique_ptr<TfmMain> window;
    PaintCounter counter;
    LMyFFTDraw* draw = nullptr;
    EqEditor* editor = nullptr;
    bool sizedByHand = false;
    bool maximisedByWindowManager = false;
};

const char* Verdict(bool met)
{
    return met ? "met" : "not met";
}

void RealWindowFigures(QSize size, bool maximised, double dragGoalMs, double hoverGoalMs, int steps)
{
    RealWindow real;
    const QString failed = real.Open(size, maximised);
    if (!failed.isEmpty()) {
        std::printf("  %dx%d: %s\n", size.width(), size.height(), qPrintable(failed));
        return;
    }
    const QPoint band = real.Marker(4);
    const QPoint drag[2] = { band, band + QPoint(25, -70) };
    const QPoint hover[2] = { band, band + QPoint(40, -40) };
    real.Send(QEvent::MouseButtonPress, band, Qt::LeftButton, Qt::LeftButton);
    if (real.editor->DragSlot() != 4) {
        std::printf("  %dx%d: the band was not grabbed\n", size.width(), size.height());
        return;
    }
    const RealWindow::Steps d = real.Measure(drag, Qt::LeftButton, steps);
    // Ends the drag before the hover moves; the short spin after it lets work left by the drag run
    // outside the hover timing.
    real.Send(QEvent::MouseButtonRelease, band, Qt::LeftButton, Qt::NoButton);
    RealWindow::Spin([] { return false; }, 100);
    const RealWindow::Steps h = real.Measure(hover, Qt::NoButton, steps);
    const char* how = !maximised ? ""
        : real.maximisedByWindowManager
        ? " (maximised)"
        : " (the screen's size given by hand: nothing maximises here)";
    std::printf("  window %dx%d%s, plot %dx%d, %d steps each\n", real.window->width(),
        real.window->height(), how, real.draw->GetPlotWidth(), real.draw->GetPlotHeight(), steps);
    // The verdict uses the unrounded median and a strict comparison: 0.9996 ms prints as 1.000 and
    // still meets a goal of 1.00, while exactly 1.0 doesn't.
    std::printf("    drag step median %.3f ms (%.2f paints a step), goal < %.2f ms: %s\n",
        d.medianMs, d.paintsPerStep, dragGoalMs, Verdict(d.medianMs < dragGoalMs));
    std::printf("    hover step median %.3f ms (%.2f paints a step), goal < %.2f ms: %s\n",
        h.medianMs, h.paintsPerStep, hoverGoalMs, Verdict(h.medianMs < hoverGoalMs));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which loads the platform plugin as it is built. An
    // empty DISPLAY counts as none.
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        std::printf("screen: %dx%d\n", screen->size().width(), screen->size().height());
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The page is a global, so left alone it would outlive the local application object, and
    // widgets must be destroyed before that.
    micPage.reset();

    std::printf("\nthe real main window, connected to the simulated unit:\n");
    RealWindowFigures(QSize(1920, 1080), true, 1.0, 0.1, 400);
    RealWindowFigures(QSize(1280, 800), false, 0.5, 0.1, 400);
    return 0;
}

// One drag step on the microphone page, as a mouse move reaches the plot:
// hit the grabbed band, move it in its group, recompute its slot and the
// total, queue its command and repaint the plot, all offscreen. Hovering and
// the plot repaint alone are measured for comparison.

#include "eq/Plot.h"
#include "ui/eq/EqEditor.h"
#include "ui/eq/LMyFFTDraw.h"
#include "unit/LUnitControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    long paints = 0;
};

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
        editor = new EqEditor(window.get(),
            { [this]() -> LUnitControl& { return unit; },
                [this](int tag) { return plots[static_cast<std::size_t>(tag)].get(); },
                [this] { return refreshing; } });
        editor->BuildPage(place, 0);
        window->resize(920, 700);
        window->show();
        draw = window->findChild<LMyFFTDraw*>(EqEditor::PlotName(0));
        draw->installEventFilter(&counter);
        refreshing = true;
        editor->RefreshPeqGroup(0);
        refreshing = false;
        editor->RedrawResponsePlots();
        QCoreApplication::processEvents();
    }

    QPoint Marker(int slot) const { return draw->PlotRect().topLeft() + draw->GetBlockPos(slot); }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, draw->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(draw, &event);
    }

    void Report(benchmark::State& state, long paintsBefore, long commandsBefore) const
    {
        const auto steps = static_cast<double>(state.iterations());
        state.counters["paints/step"] = (counter.paints - paintsBefore) / steps;
        state.counters["commands/step"] = (commands - commandsBefore) / steps;
        state.counters["plotW"] = draw->GetPlotWidth();
        state.counters["plotH"] = draw->GetPlotHeight();
    }

    LUnitControl unit;
    std::array<std::unique_ptr<Plot>, 7> plots;
    long commands = 0;
    bool refreshing = false;
    PaintCounter counter;
    std::unique_ptr<QWidget> window;
    EqEditor* editor = nullptr;
    LMyFFTDraw* draw = nullptr;
};

// Made on first use, and gone before the application object.
std::unique_ptr<MicPage> micPage;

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
    if (mic.editor->DragSlot() != 4) {
        state.SkipWithError("the band was not grabbed");
        return;
    }
    const long paints = mic.counter.paints;
    const long commands = mic.commands;
    // Between 0 dB at the band and about +8 dB a little to the right.
    const QPoint steps[] = { band, band + QPoint(25, -70) };
    int step = 0;
    for (auto _ : state) {
        mic.Send(QEvent::MouseMove, steps[step], Qt::NoButton, Qt::LeftButton);
        step ^= 1;
        QCoreApplication::processEvents();
    }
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    micPage.reset();
    return 0;
}

/*
 * Keeps the equalizer's plots, band tables, curve calculators and the unit in step. An edit in a
 * table or a drag on a plot is brought within range, laid out as a curve, redrawn and written to
 * the unit. The refresh methods go the other way, from the unit's data to tables and curves.
 * Widgets are found by names derived from the channel tag, and calculators come from the host by
 * the same tag. One dragSlot serves all plots: mouse down sets it, mouse move acts on it and mouse
 * up clears it.
 */
#include "ui/eq/EqEditor.h"

#include "editor/ControlNames.h"
#include "editor/PresetCurves.h"
#include "editor/ValueScales.h"
#include "eq/ChannelCurves.h"
#include "eq/DragEdit.h"
#include "eq/FreqScale.h"
#include "eq/PeqEntry.h"
#include "paint/PlotPicture.h"
#include "ui/eq/LMyFFTDraw.h"
#include "ui/eq/TMyPEQHpLp.h"
#include "unit/LUnitControl.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRefusalShownMs = 5000;
// Above this the change handler moves a woofer band back to the top.
constexpr double kWooferBandLimitHz = 300.0;
// Pages in the order the refresh redraws them.
constexpr int kPlotPageTags[] = { 0, 1, 2, 3, 4, 6 };
// Number of bands by channel tag, 0 to 6.
constexpr int kBandCounts[] = { 9, 5, 3, 3, 3, 3, 5 };

// Collects the markers the mouse can take hold of on one page. Slots without a placed marker are
// left out, as they have no position to compare with the cursor.
std::vector<MarkerTarget> Targets(const LMyFFTDraw& draw, const TMyPEQHpLp& group)
{
    std::vector<MarkerTarget> targets;
    for (const int slot : EditableSlots(draw.Tag(), group.GetChannelNumber())) {
        if (!draw.BlockPlaced(slot))
            continue;
        // Slots from kBandSlots up are cut markers. They have no gain row in the table, so 0.0 is
        // passed and the flag tells the search to treat them differently.
        const bool band = slot < kBandSlots;
        targets.push_back(
            { slot, draw.GetBlockPos(slot).x(), band ? group.GetGainValue(slot) : 0.0, band });
    }
    return targets;
}

// Packs shown values into the unit's raw form. Frequency, Q and type are clamped before the
// narrowing casts; a type of -1 would otherwise wrap round to 255.
Band BandRecord(double gain, double frequency, int qIndex, int type)
{
    Band band;
    band.gain = static_cast<std::uint8_t>(GainToIndex(gain));
    band.freq = static_cast<std::uint16_t>(
        std::clamp(FreqToIndex(frequency), kFreqIndexMin, kFreqIndexMax));
    band.q = static_cast<std::uint8_t>(std::clamp(qIndex, 0, kPeqQIndexMax));
    band.type = static_cast<std::uint8_t>(std::clamp(type, 0, kPeqTypeCount - 1));
    return band;
}

// The side makes a difference only on the woofer page.
Scale CutFaderScale(int tag, CutSide side)
{
    if (tag != kWooferTag)
        return Scale::LowCutFreq;
    return side == CutSide::LowCut ? Scale::WooferLowCutFreq : Scale::WooferHighCutFreq;
}

} // namespace

// The window is both the QObject parent, which deletes this editor with it, and the root of the
// widget searches in Find.
EqEditor::EqEditor(QWidget* window, Host host)
    : QObject(window)
    , window(window)
    , host(std::move(host))
{
}

int EqEditor::PeqBandCount(int channelTag)
{
    // An unknown tag gives 1, so a caller does not index past the table.
    if (channelTag < 0 || channelTag >= static_cast<int>(std::size(kBandCounts)))
        return 1;
    return kBandCounts[channelTag];
}

QString EqEditor::PlotName(int channelTag)
{
    // This name and PeqName are the keys Find searches by; BuildPage must give the widgets exactly
    // these names.
    return QStringLiteral("fft") + ChannelPart(channelTag) + QStringLiteral("Draw");
}

QString EqEditor::PeqName(int channelTag)
{
    return QStringLiteral("peq") + ChannelPart(channelTag) + QStringLiteral("Peq");
}

template <class T> T* EqEditor::Find(const QString& name)
{
    // The handlers run on every mouse move; a search of the whole window
    // each time would cost more than the redraw.
    QPointer<QObject>& cached = found[name];
    // QPointer turns null when the widget is deleted, and the name check drops an entry whose
    // widget was renamed. In both cases the window is searched again.
    if (cached && cached->objectName() == name) {
        if (T* hit = qobject_cast<T*>(cached.data()))
            return hit;
    }
    T* hit = window->findChild<T*>(name);
    // A failed search stores null, which does not count as a hit, so a page built later is still
    // found.
    cached = hit;
    return hit;
}

// --- building the pages ------------------------------------------------------

namespace {
constexpr int kPlotMinHeight = 260;
// Narrower than this beside the band table, a plot reads badly.
constexpr int kPlotMinWidthBeside = 420;

// The plot with its band table: side by side where the page is wide enough,
// so that a laptop screen shows both without scrolling, else one above the other.
class EqPair : public QWidget {
public:
    EqPair(QWidget* parent, LMyFFTDraw* draw, TMyPEQHpLp* group)
        : QWidget(parent)
        , group(group)
        , layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    {
        setObjectName(QStringLiteral("eqPair"));
        layout->setContentsMargins(0, 0, 0, 0);
        // The plot takes the spare space; the band table keeps its own height at the top.
        layout->addWidget(draw, 1);
        layout->addWidget(group, 0, Qt::AlignTop);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    bool SideBySide() const { return layout->direction() == QBoxLayout::LeftToRight; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // With a table hint of 400 and a spacing of 6, the page needs 420 + 400 + 6 = 826 pixels
        // to put the two side by side.
        const bool beside
            = width() >= kPlotMinWidthBeside + group->sizeHint().width() + layout->spacing();
        const QBoxLayout::Direction direction
            = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // The layout is touched only when the arrangement flips, not at each resize. Beside the
        // plot the table keeps a fixed width; below it, it may widen with the page.
        if (layout->direction() != direction) {
            layout->setDirection(direction);
            group->setSizePolicy(
                beside ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
        }
        QWidget::resizeEvent(event);
    }

private:
    TMyPEQHpLp* group;
    QBoxLayout* layout;
};
} // namespace

// Creates the plot and band table of one channel and wires them up. Names and tags are set before
// Attach, which uses the plot's tag to find its calculator.
void EqEditor::BuildPage(QWidget* place, int channelTag)
{
    auto* draw = new LMyFFTDraw(place);
    draw->setObjectName(PlotName(channelTag));
    draw->SetTag(channelTag);
    const PlotRange range = PagePlotRange(channelTag);
    draw->SetXRange(range.xMin, range.xMax);
    draw->SetYRange(range.yMin, range.yMax);
    draw->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Tall enough for the seven dB labels to stand apart; the page scrolls.
    draw->setMinimumHeight(kPlotMinHeight);

    auto* group = new TMyPEQHpLp(place);
    group->setObjectName(PeqName(channelTag));
    group->SetTag(channelTag);
    group->SetChannelNumber(PeqBandCount(channelTag));
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    QLayout* layout = place->layout();
    // A layout the place already has is reused, since a widget can hold only one.
    if (layout == nullptr)
        layout = new QVBoxLayout(place);
    // Adding both widgets to the pair's layout makes them children of the pair, so they are
    // deleted with it.
    layout->addWidget(new EqPair(place, draw, group));
    Attach(draw);
    Attach(group);
}

void EqEditor::Attach(LMyFFTDraw* plot)
{
    // The lambdas capture the plot itself; that holds because Qt drops the connection when the
    // plot, as sender, is destroyed.
    connect(plot, &LMyFFTDraw::MouseDown, this,
        [this, plot](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
            fftInADrawMouseDown(plot, button, shift, x, y);
        });
    connect(plot, &LMyFFTDraw::MouseMove, this,
        [this, plot](
            Qt::KeyboardModifiers shift, int x, int y) { fftInADrawMouseMove(plot, shift, x, y); });
    connect(plot, &LMyFFTDraw::MouseUp, this,
        [this, plot](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
            fftInADrawMouseUp(plot, button, shift, x, y);
        });
    // From here on the calculator draws on this plot. Without a calculator the plot stays
    // unconnected to one, and the mouse handlers return early in FindPage.
    if (Plot* calculator = host.plotOf(plot->Tag()))
        calculator->SetCanvas(plot);
}

void EqEditor::Attach(TMyPEQHpLp* group)
{
    connect(group, &TMyPEQHpLp::OnChange, this, [this, group] { peqInAPeqChange(group); });
    connect(group, &TMyPEQHpLp::Refused, this, [this](const QString& text) {
        // Refusals are shown for five seconds, and only if the window is a QMainWindow with a
        // status bar.
        if (auto* main = qobject_cast<QMainWindow*>(window))
            main->statusBar()->showMessage(text, kRefusalShownMs);
    });
}

// --- band changes from the group ---------------------------------------------

void EqEditor::peqInAPeqChange(TMyPEQHpLp* sender)
{
    // Handles an edit in the band table: it reads the row that changed, corrects it if needed,
    // redraws its curve and sends it to the unit.
    const int tag = sender->Tag();
    Plot* plot = host.plotOf(tag);
    // Without a calculator or a plot the edit stops here and is not sent to the unit either.
    if (plot == nullptr || Find<LMyFFTDraw>(PlotName(tag)) == nullptr)
        return;
    const int row = sender->GetNowIndex();
    double frequency = sender->GetFreqValue(row);
    if (tag == kWooferTag && frequency > kWooferBandLimitHz) {
        // The correction's own change report is not handled a second time.
        const QSignalBlocker quiet(sender);
        // The local copy is corrected along with the table, so table, curve and unit all get the
        // same frequency.
        sender->SetFreqValue(row, kWooferBandTopHz);
        frequency = kWooferBandTopHz;
    }
    const double gain = sender->GetGainValue(row);
    const double q = sender->GetQValue(row);
    const int type = sender->GetTypeValue(row);
    const bool bypass = sender->GetBypassValue(row);
    // The curve is laid out from the Q value, while the unit stores its index; hence both are read
    // from the table.
    const Band band = BandRecord(gain, frequency, sender->GetQIndex(row), type);
    // Rows beyond the band slots have no curve of their own, but are still sent to the unit.
    if (row < kBandSlots) {
        SetBandCurve(*plot, row, gain, frequency, q, type, bypass);
        plot->DrawTotal(tag);
    }
    Unit().SetBand(ChannelOfTag(tag), row, band, bypass);
}

// --- the mouse on the plots --------------------------------------------------

bool EqEditor::FindPage(LMyFFTDraw* draw, Page& page)
{
    // Gathers what a mouse handler needs for the plot's page. On false the page may be half filled
    // and must not be used.
    page.tag = draw->Tag();
    page.draw = draw;
    page.group = Find<TMyPEQHpLp>(PeqName(page.tag));
    page.plot = host.plotOf(page.tag);
    return page.group != nullptr && page.plot != nullptr;
}

void EqEditor::fftInADrawMouseDown(
    LMyFFTDraw* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // Cleared before the checks, so a press with another button or beside the markers leaves no
    // earlier drag active.
    dragSlot = -1;
    Page page;
    if (!FindPage(sender, page) || button != Qt::LeftButton)
        return;
    const QRect area = sender->PlotRect();
    // Mouse positions are relative to the widget, markers to the plot area inside it, so the
    // area's corner is subtracted first. With the area starting at x = 40, a press at 100 is
    // looked up at 60.
    dragSlot = FindGrabbedSlot(
        Targets(*sender, *page.group), x - area.left(), sender->Geometry().PlotY(y - area.top()));
}

void EqEditor::fftInADrawMouseMove(LMyFFTDraw* sender, Qt::KeyboardModifiers, int x, int y)
{
    Page page;
    if (!FindPage(sender, page))
        return;
    // -1 means that nothing is held, and the move only updates the cursor shape. The two cut
    // markers are told apart by their slot numbers; slots below kBandSlots are bands.
    if (dragSlot == -1)
        Hover(page, x, y);
    else if (dragSlot == kLowCutMarkerSlot)
        DragCut(page, CutSide::LowCut, x, y);
    else if (dragSlot == kHighCutMarkerSlot)
        DragCut(page, CutSide::HighCut, x, y);
    else if (dragSlot < kBandSlots)
        DragBand(page, x, y);
}

// Ends the drag on release of any button and takes the read-out away, even if the page cannot be
// resolved.
void EqEditor::fftInADrawMouseUp(
    LMyFFTDraw* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    dragSlot = -1;
    HideReadOut(sender);
    // The band's boxes show where the drag ended, without waiting.
    Page page;
    if (FindPage(sender, page))
        page.group->ShowMovedBands();
}

void EqEditor::Hover(const Page& page, int x, int y)
{
    const QRect area = page.draw->PlotRect();
    const int slot = FindHoveredSlot(Targets(*page.draw, *page.group), x - area.left(),
        page.draw->Geometry().PlotY(y - area.top()));
    // The cross cursor shows that a press here would find a marker near it.
    page.draw->setCursor(slot == -1 ? Qt::ArrowCursor : Qt::CrossCursor);
}

// Moves one band with the mouse. Type, bypass and Q come from the table and stay as they are; only
// frequency and gain follow the cursor.
void EqEditor::DragBand(const Page& page, int x, int y)
{
    const QRect area = page.draw->PlotRect();
    const PlotGeometry geometry = page.draw->Geometry();
    const int band = dragSlot;
    double frequency = DragFrequency(geometry, x - area.left());
    // Limited before first use, so table, curve, unit and read-out agree on the frequency.
    if (page.tag == kWooferTag)
        frequency = std::min(frequency, kWooferBandTopHz);
    // The gain is a whole number here, so a drag moves in full steps.
    const int gain = DragGain(geometry, y - area.top());
    TMyPEQHpLp& group = *page.group;
    const int type = group.GetTypeValue(band);
    const bool bypass = group.GetBypassValue(band);
    group.MoveBand(band, frequency, gain);
    SetBandCurve(*page.plot, band, gain, frequency, group.GetQValue(band), type, bypass);
    page.plot->DrawTotal(page.tag);
    Unit().SetBand(ChannelOfTag(page.tag), band,
        BandRecord(gain, frequency, group.GetQIndex(band), type), bypass);
    // Bands count from 0 inside and from 1 for the user: slot 2 reads "Band 3".
    ShowReadOut(page.draw,
        tr("Band %1: %2  %3  Q %4")
            .arg(band + 1)
            .arg(FormatPeqFreq(frequency), FormatPeqGain(gain), FormatPeqQ(group.GetQValue(band))),
        x, y);
}

// Moves a cut frequency with the mouse. The cursor's frequency becomes an index, CutFaderPosition
// limits it, and the limited index is used for the rest.
void EqEditor::DragCut(const Page& page, CutSide side, int x, int y)
{
    const QRect area = page.draw->PlotRect();
    const double frequency = DragFrequency(page.draw->Geometry(), x - area.left());
    const ChannelIndex channel = ChannelOfTag(page.tag);
    LUnitControl& unit = Unit();
    // The filter type is read from the unit and written back with the new frequency, so a drag
    // does not change it.
    const std::uint32_t type
        = (side == CutSide::LowCut ? unit.LowCut(channel) : unit.HighCut(channel)).type;
    const int position = CutFaderPosition(page.tag, side, FreqToIndex(frequency));
    // With a fader its change handling lays out the curve; without one that has to happen here.
    if (host.cutFader(page.tag, side) == nullptr)
        page.plot->SetCutFilter(side, static_cast<int>(type), IndexToFreq(position));
    // Sent also when the fader stayed put, so every move reaches the processor.
    if (side == CutSide::LowCut)
        unit.SetLowCut(channel, type, static_cast<std::uint32_t>(position));
    else
        unit.SetHighCut(channel, type, static_cast<std::uint32_t>(position));
    page.plot->DrawTotal(page.tag);
    // Converted back from the limited position, so the label shows the frequency in effect even
    // when the mouse has gone past the end.
    const QString shown = FormatPeqFreq(IndexToFreq(position));
    ShowReadOut(page.draw,
        side == CutSide::LowCut ? tr("Low cut: %1").arg(shown) : tr("High cut: %1").arg(shown), x,
        y);
}

void EqEditor::ShowReadOut(LMyFFTDraw* draw, const QString& text, int x, int y)
{
    // Each plot gets one label, created at the first drag and reused afterwards; as a child it is
    // deleted with the plot.
    auto* label = draw->findChild<QLabel*>(QStringLiteral("lblDragReadOut"));
    if (label == nullptr) {
        label = new QLabel(draw);
        label->setObjectName(QStringLiteral("lblDragReadOut"));
        label->setStyleSheet(QStringLiteral(
            "QLabel { background: rgba(0, 0, 0, 200); color: white; border: 1px solid #00ff00; "
            "padding: 2px 4px; }"));
        // Without this the label could catch mouse events when it lies under the cursor.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    label->setText(text);
    // The size must fit the new text before the placing below measures it.
    label->adjustSize();
    // Right of and above the cursor, or wherever it still fits on the plot.
    constexpr int kGap = 14;
    int left = x + kGap;
    // On a plot 400 wide, a label of 80 at x = 350 would end at 444, so it moves to the left of
    // the cursor, at 350 - 14 - 80 = 256.
    if (left + label->width() > draw->width())
        left = x - kGap - label->width();
    int top = y - kGap - label->height();
    // A label 20 high at y = 20 would start at -14, so it goes below the cursor, at 34.
    if (top < 0)
        top = y + kGap;
    // On a plot smaller than the label the upper limit would be negative; std::clamp requires it
    // not to be below the lower one, hence the inner max.
    label->move(std::clamp(left, 0, std::max(0, draw->width() - label->width())),
        std::clamp(top, 0, std::max(0, draw->height() - label->height())));
    label->show();
    label->raise();
}

void EqEditor::HideReadOut(LMyFFTDraw* draw)
{
    if (auto* label = draw->findChild<QLabel*>(QStringLiteral("lblDragReadOut")))
        label->hide();
}

int EqEditor::CutFaderPosition(int channelTag, CutSide side, int index)
{
    // The fader limits the index to its range, and its own change handling
    // lays out the curve and sends the cut when it moves.
    if (QSlider* fader = host.cutFader(channelTag, side)) {
        // QSlider clamps the value to its range and emits valueChanged only if the value really
        // changes. Reading it back gives the position that was accepted.
        fader->setValue(index);
        return fader->value();
    }
    // A page without a fader takes its limits from the scale instead.
    const ScaleRange range = RawRange(CutFaderScale(channelTag, side));
    return std::clamp(index, range.min, range.max);
}

// --- refresh -----------------------------------------------------------------

void EqEditor::RefreshPeqGroup(int channelTag)
{
    // Copies the unit's bands into the page's table, and does nothing if the page has no table.
    TMyPEQHpLp* group = Find<TMyPEQHpLp>(PeqName(channelTag));
    if (group == nullptr)
        return;
    const ChannelIndex channel = ChannelOfTag(channelTag);
    // Keeps the setters below from reporting changes, which would go through peqInAPeqChange and
    // be written back to the unit.
    const QSignalBlocker quiet(group);
    for (int row = 0; row < group->GetChannelNumber(); ++row) {
        const Band band = Unit().GetBand(channel, row);
        group->SetFreqValue(row, IndexToFreq(band.freq));
        group->SetQValue(row, band.q);
        // The stored gain counts from the bottom of the scale; taking off kPeqGainIndexZero makes
        // it signed, so that index itself becomes position 0.
        group->SetGainValue(row, PeqGainOfPosition(band.gain - kPeqGainIndexZero));
        group->SetTypeValue(row, band.type);
        // Bypass is cleared for each row. RefreshPeqCurves reads it from the table, so curves
        // refreshed after this show the bands active.
        group->SetBypassValue(row, false);
    }
}

void EqEditor::RefreshPeqCurves(LMyFFTDraw* plot)
{
    const int tag = plot->Tag();
    TMyPEQHpLp* group = Find<TMyPEQHpLp>(PeqName(tag));
    Plot* calculator = host.plotOf(tag);
    if (group == nullptr || calculator == nullptr)
        return;
    // Drawn as the command line draws a preset; the group's text plays no part.
    std::vector<PeqBandRaw> bands = BandsOf(Unit().Record(), tag);
    // Bypass is the one setting taken from the table; the other band values come from the unit's
    // record.
    for (std::size_t row = 0; row < bands.size(); ++row)
        bands[row].bypass = group->GetBypassValue(static_cast<int>(row));
    ::RefreshPeqCurves(*calculator, tag, bands);
}

void EqEditor::RefreshLowCut(LMyFFTDraw* plot)
{
    RefreshCut(plot, CutSide::LowCut);
}

void EqEditor::RefreshHighCut(LMyFFTDraw* plot)
{
    RefreshCut(plot, CutSide::HighCut);
}

void EqEditor::RefreshCut(LMyFFTDraw* plot, CutSide side)
{
    // Serves both cut sides: it reads the filter from the unit and passes it to the calculator,
    // without touching the fader.
    const int tag = plot->Tag();
    Plot* calculator = host.plotOf(tag);
    if (calculator == nullptr)
        return;
    const ChannelIndex channel = ChannelOfTag(tag);
    const CutFilter cut
        = side == CutSide::LowCut ? Unit().LowCut(channel) : Unit().HighCut(channel);
    // The leading :: selects the free function; without it the name would resolve to this class's
    // member, which takes other arguments.
    if (side == CutSide::LowCut)
        ::RefreshLowCut(*calculator, tag, { cut.type, cut.freq });
    else
        ::RefreshHighCut(*calculator, tag, { cut.type, cut.freq });
}

void EqEditor::RedrawResponsePlots()
{
    // Redraws from the unit's data, the bands before the cuts. Tag 5 has a band count but is not
    // in this list.
    for (const int tag : kPlotPageTags) {
        LMyFFTDraw* plot = Find<LMyFFTDraw>(PlotName(tag));
        // Pages whose plot cannot be found are skipped, so this may be called before all of them
        // are built.
        if (plot == nullptr)
            continue;
        RefreshPeqCurves(plot);
        // Some channels lack a cut on one side or the other, so each side is asked for separately.
        if (HasLowCut(tag))
            RefreshLowCut(plot);
        if (HasHighCut(tag))
            RefreshHighCut(plot);
    }
}

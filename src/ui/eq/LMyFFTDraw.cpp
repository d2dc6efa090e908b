/*
 * Shows a response plot on a widget and turns mouse events into signals. Setters change the
 * picture, then ask for a repaint: ranges and colours of the whole control, curves and markers of
 * just the box that changed. Nearly everything goes through Laid(), which lays the picture out for
 * the present size and font and drops the cached background and curve inks once they no longer
 * fit. Painting copies the cached background and draws curves, markers and legend over it.
 */
#include "ui/eq/LMyFFTDraw.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kLabelPixelSize = 11;

QColor ToColor(Rgb rgb)
{
    return { rgb.r, rgb.g, rgb.b };
}

} // namespace

LMyFFTDraw::LMyFFTDraw(QWidget* parent)
    : QWidget(parent)
{
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole dirty
    // box; copying the background does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and MouseMove could not
    // serve hovering.
    setMouseTracking(true);
    QFont labelFont = font();
    labelFont.setPixelSize(kLabelPixelSize);
    setFont(labelFont);
}

void LMyFFTDraw::SetXRange(double min, double max)
{
    picture.SetXRange(min, max);
    LabelsChanged();
}

void LMyFFTDraw::SetYRange(double min, double max)
{
    picture.SetYRange(min, max);
    LabelsChanged();
}

void LMyFFTDraw::SetColors(const QColor& backgroundColour, const QColor& axis, const QColor& grid)
{
    colours.background = backgroundColour;
    colours.axis = axis;
    colours.grid = grid;
    colours.labels = axis;
    LabelsChanged();
}

void LMyFFTDraw::FFTDraw(
    const double* y, int count, int plotIndex, const QColor& colour, PlotStyle style)
{
    // Capturing by reference is fine because CurveChanged runs the lambda before it returns.
    CurveChanged(plotIndex, [&] { picture.SetCurve(y, count, plotIndex, colour, style); });
}

bool LMyFFTDraw::RemovePlot(int plotIndex)
{
    if (picture.FindCurve(plotIndex) == nullptr)
        return false;
    CurveChanged(plotIndex, [&] { picture.RemoveCurve(plotIndex); });
    // Erased after the change, since CurveChanged has just stored an entry for this index again.
    inks.erase(plotIndex);
    return true;
}

// Only the columns whose lines changed are painted again: on a drag that
// is the grabbed band's hump, not the page.
void LMyFFTDraw::CurveChanged(int plotIndex, const std::function<void()>& change)
{
    // Must come before the lookup: a new layout clears inks.
    const PlotPicture::Regions& r = Laid();
    auto known = inks.find(plotIndex);
    // With no ink on record, the curve is measured as it stands before the change; otherwise the
    // columns it leaves would not be painted over.
    if (known == inks.end()) {
        known = inks.emplace(plotIndex, std::vector<PlotPicture::ColumnInk> {}).first;
        picture.InkColumns(plotIndex, known->second);
    }
    change();
    picture.InkColumns(plotIndex, scratchInk);
    const QRect box = picture.ChangedBox(known->second, scratchInk);
    // The new ink is kept for the next change, and the old vector becomes the scratch buffer, so a
    // drag reuses both allocations.
    known->second.swap(scratchInk);
    if (!box.isEmpty())
        Repaint(box.translated(r.plot.topLeft()));
}

void LMyFFTDraw::DrawBlock(
    double y, double x, const QColor& colour, int block, bool hidden, MarkerShape shape)
{
    if (block < 0 || block >= kBlockCount)
        return;
    const QRect plot = Laid().plot;
    // A copy, because SetBlock overwrites the entry that the comparison below still needs.
    const PlotPicture::Block old = picture.BlockAt(block);
    const QRect before = picture.BlockRect(block);
    picture.SetBlock(block, { x, y, colour, shape, hidden, true });
    const QRect after = picture.BlockRect(block);
    if (before == after && old.colour == colour && old.shape == shape && old.placed)
        return;
    // Covers both the old and the new place. A 9 x 9 marker moved from x = 10 to x = 40 repaints
    // one box 39 wide and 9 high.
    Repaint(before.united(after).translated(plot.topLeft()).intersected(plot));
}

QPoint LMyFFTDraw::GetBlockPos(int block) const
{
    if (!BlockPlaced(block))
        return {};
    const PlotPicture::Block& b = picture.BlockAt(block);
    // Called for its effect: it brings the geometry up to date with the widget's size before the
    // point is computed.
    Laid();
    return ScreenPoint(picture.Geometry(), b.x, b.y);
}

bool LMyFFTDraw::BlockPlaced(int block) const
{
    return block >= 0 && block < kBlockCount && picture.BlockAt(block).placed;
}

int LMyFFTDraw::GetPlotWidth() const
{
    return Laid().plot.width();
}

int LMyFFTDraw::GetPlotHeight() const
{
    return Laid().plot.height();
}

QRect LMyFFTDraw::PlotRect() const
{
    return Laid().plot;
}

QRect LMyFFTDraw::XLabelRect() const
{
    return Laid().xLabels;
}

QRect LMyFFTDraw::YLabelRect() const
{
    return Laid().yLabels;
}

PlotGeometry LMyFFTDraw::Geometry() const
{
    Laid();
    return picture.Geometry();
}

std::vector<LMyFFTDraw::Label> LMyFFTDraw::XLabels() const
{
    Laid();
    return picture.XLabels();
}

std::vector<LMyFFTDraw::Label> LMyFFTDraw::YLabels() const
{
    Laid();
    return picture.YLabels();
}

void LMyFFTDraw::Redraw()
{
    LabelsChanged();
}

void LMyFFTDraw::SetLegend(std::vector<LegendEntry> entries)
{
    legend = std::move(entries);
    // The legend is painted clipped to the plot area, so the label strips need no repaint.
    update(Laid().plot);
}

void LMyFFTDraw::DrawCurve(const double* y, int count, int plotIndex, Rgb colour, PlotStyle style)
{
    FFTDraw(y, count, plotIndex, ToColor(colour), style);
}

void LMyFFTDraw::DrawMarker(
    double y, double x, Rgb colour, int block, bool hidden, MarkerShape shape)
{
    DrawBlock(y, x, ToColor(colour), block, hidden, shape);
}

// --- layout and painting -----------------------------------------------------

const PlotPicture::Regions& LMyFFTDraw::Laid() const
{
    const PlotPicture::Regions& before = picture.Laid();
    // Size and plot are copied out first, as the reference may show the new layout once LayOut has
    // run.
    const QSize wasSize = before.size;
    const QRect wasPlot = before.plot;
    const PlotPicture::Regions& r = picture.LayOut(size(), font());
    if (r.size != wasSize || r.plot != wasPlot) {
        backgroundStale = true;
        inks.clear();
    }
    return r;
}

// One growing box rather than a region of several: a painter clipped to a
// plain rectangle copies and draws far faster than one clipped to a region.
void LMyFFTDraw::Repaint(const QRect& box)
{
    if (box.isEmpty())
        return;
    // Grows until paintEvent resets it, so several changes between two paints end up in one
    // rectangle.
    pendingBox = pendingBox.united(box);
    update(pendingBox);
}

void LMyFFTDraw::LabelsChanged()
{
    // The ranges or the colours changed: everything moves.
    backgroundStale = true;
    // The next CurveChanged then measures its curve afresh, under the new ranges.
    inks.clear();
    update();
}

void LMyFFTDraw::EnsureBackground()
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap is held in device pixels: 400 x 200 at a ratio of 1.5 gives 600 x 300. Comparing
    // sizes also catches a move to a screen with another ratio, and the null pixmap left by
    // hideEvent.
    const QSize device = size() * ratio;
    if (!backgroundStale && background.size() == device)
        return;
    if (background.size() != device)
        background = QPixmap(device);
    // Set before the painter opens, so that the picture is painted in widget coordinates.
    background.setDevicePixelRatio(ratio);
    QPainter painter(&background);
    picture.PaintBackground(painter, colours);
    backgroundStale = false;
}

void LMyFFTDraw::paintEvent(QPaintEvent* event)
{
    // Laying out may mark the background stale, so it has to precede EnsureBackground.
    const PlotPicture::Regions& r = Laid();
    if (size().isEmpty())
        return;
    EnsureBackground();
    const QRect dirty = event->rect();
    pendingBox = QRect();
    QPainter painter(this);
    // Copying the grid is cheaper than drawing its lines again.
    const qreal ratio = background.devicePixelRatio();
    // The source box is in device pixels: at a ratio of 2, a dirty box at (10, 20) is copied from
    // (20, 40).
    painter.drawPixmap(
        dirty, background, QRectF(dirty.topLeft() * ratio, dirty.size() * ratio).toAlignedRect());
    const QRect page = dirty.intersected(r.plot);
    if (page.isEmpty())
        return;
    // Clipped before the translation, as the box is in widget coordinates; the drawing after it
    // counts from the plot's corner.
    painter.setClipRect(page);
    painter.translate(r.plot.topLeft());
    picture.PaintData(painter, colours);
    PaintLegend(painter, picture, colours, legend);
}

void LMyFFTDraw::hideEvent(QHideEvent* event)
{
    // Only the page in view keeps its background.
    background = QPixmap();
    backgroundStale = true;
    QWidget::hideEvent(event);
}

// --- events ------------------------------------------------------------------

void LMyFFTDraw::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        LabelsChanged();
    QWidget::changeEvent(event);
}

void LMyFFTDraw::mousePressEvent(QMouseEvent* event)
{
    // In the widget's pixels, label strips included, not counted from the plot's corner.
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void LMyFFTDraw::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(event->modifiers(), at.x(), at.y());
}

void LMyFFTDraw::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

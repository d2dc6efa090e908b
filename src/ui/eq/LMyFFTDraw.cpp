#include "ui/eq/LMyFFTDraw.h"

#include "eq/ResponseMath.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPlotTop = 10;
constexpr int kRightMargin = 10;
// Without y labels the plot starts left of the control.
constexpr int kLeftWithoutLabels = -30;
constexpr int kWidestLabelTrim = 26;
constexpr double kXLabelStripHeight = 1.2; // text heights
constexpr int kYLabelRightGap = 2;
constexpr int kXLabelTopGap = 1;
constexpr int kLabelPrecision = 4;
constexpr int kLabelDigits = 4;
constexpr int kLabelPixelSize = 11;
constexpr int kGridDecades = 14;
constexpr int kSquareHalf = 4;
constexpr double kDiscRadius = 5.5;
constexpr double kPi = 3.14159265358979323846;

QString TrimZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Shortest form with up to `precision` significant digits; scientific
// outside 1e-5 .. 10^precision, with at least `digits` exponent digits.
QString GeneralText(double value, int precision, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    const char* e = std::strchr(buffer, 'e');
    if (e == nullptr)
        return QString::fromLatin1(buffer);
    const int exponent = std::atoi(e + 1);
    if (exponent >= -5 && exponent < precision) {
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, precision - 1 - exponent), value);
        return TrimZeros(QString::fromLatin1(buffer));
    }
    const QString mantissa = TrimZeros(QString::fromLatin1(buffer, static_cast<int>(e - buffer)));
    return mantissa + QLatin1Char('E') + QLatin1Char(exponent < 0 ? '-' : '+')
        + QString::number(std::abs(exponent)).rightJustified(digits, QLatin1Char('0'));
}

void EnsurePixmap(QPixmap& pixmap, const QSize& size, qreal ratio)
{
    const QSize device = size * ratio;
    if (pixmap.size() != device)
        pixmap = QPixmap(device);
    pixmap.setDevicePixelRatio(ratio);
}

QColor ToColor(Rgb rgb)
{
    return { rgb.r, rgb.g, rgb.b };
}

bool Joined(const PlotGeometry& geometry, QPointF p)
{
    return IsJoinable(geometry, p.x(), p.y());
}

// A far point pulled along its line towards `to`, so that it fits an int.
QPoint Reachable(QPointF from, QPointF to)
{
    constexpr double kFar = 1 << 20;
    const QPointF d = from - to;
    const double length = std::max(std::abs(d.x()), std::abs(d.y()));
    const QPointF p = length > kFar ? to + d * (kFar / length) : from;
    return { static_cast<int>(p.x()), static_cast<int>(p.y()) };
}

} // namespace

LMyFFTDraw::LMyFFTDraw(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    QFont labelFont = font();
    labelFont.setPixelSize(kLabelPixelSize);
    setFont(labelFont);
}

void LMyFFTDraw::SetXRange(double min, double max)
{
    geometry.xMin = min;
    geometry.xMax = max == min ? max + 1.0 : max;
    LabelsChanged();
}

void LMyFFTDraw::SetYRange(double min, double max)
{
    geometry.yMin = min;
    geometry.yMax = max == min ? max + 1.0 : max;
    LabelsChanged();
}

void LMyFFTDraw::SetColors(const QColor& backgroundColour, const QColor& axis, const QColor& grid)
{
    background = backgroundColour;
    axisColor = axis;
    gridColor = grid;
    LabelsChanged();
}

void LMyFFTDraw::FFTDraw(
    const double* y, int count, int plotIndex, const QColor& colour, PlotStyle style)
{
    count = std::max(count, 0);
    auto found = std::find_if(curves.begin(), curves.end(),
        [plotIndex](const Curve& curve) { return curve.plotIndex == plotIndex; });
    if (found == curves.end())
        found = curves.insert(curves.begin(), Curve { plotIndex, {}, colour, style });
    found->y.assign(y, y + count);
    PlotChanged();
}

bool LMyFFTDraw::RemovePlot(int plotIndex)
{
    const auto found = std::find_if(curves.begin(), curves.end(),
        [plotIndex](const Curve& curve) { return curve.plotIndex == plotIndex; });
    if (found == curves.end())
        return false;
    curves.erase(found);
    PlotChanged();
    return true;
}

void LMyFFTDraw::DrawBlock(
    double y, double x, const QColor& colour, int block, bool hidden, MarkerShape shape)
{
    if (block < 0 || block >= kBlockCount)
        return;
    blocks[static_cast<std::size_t>(block)] = { x, y, colour, shape, hidden, true };
    PlotChanged();
}

QPoint LMyFFTDraw::GetBlockPos(int block) const
{
    if (!BlockPlaced(block))
        return {};
    const Block& b = blocks[static_cast<std::size_t>(block)];
    Laid();
    return ScreenPoint(geometry, b.x, b.y);
}

bool LMyFFTDraw::BlockPlaced(int block) const
{
    return block >= 0 && block < kBlockCount && blocks[static_cast<std::size_t>(block)].placed;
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
    return geometry;
}

void LMyFFTDraw::Redraw()
{
    LabelsChanged();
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

// --- layout ------------------------------------------------------------------

const LMyFFTDraw::Regions& LMyFFTDraw::Laid() const
{
    if (!laidOut || regions.size != size())
        Relayout();
    return regions;
}

int LMyFFTDraw::WidestLabel() const
{
    // Room for any number the label format can print, as the control has
    // always reserved; measured once per font.
    if (widestLabel < 0) {
        const QFontMetrics metrics(font());
        widestLabel = 0;
        for (int k = -100; k <= 100; ++k) {
            const QString text
                = GeneralText(kPi * std::pow(10.0, k), kLabelPrecision, kLabelDigits);
            widestLabel = std::max(widestLabel, metrics.horizontalAdvance(text));
        }
    }
    return widestLabel;
}

void LMyFFTDraw::Relayout() const
{
    const int w = width();
    const int h = height();
    const QFontMetrics metrics(font());
    Regions r;
    r.size = size();
    int yTextWidth = 0;
    for (const Label& label : YLabelsFor(0))
        yTextWidth = std::max(yTextWidth, label.rect.width());
    for (;;) {
        const int bottom
            = r.showXLabels ? static_cast<int>(h - kXLabelStripHeight * metrics.height()) : h;
        // Never narrower than the dB labels themselves, whatever the font.
        const int left = r.showYLabels
            ? std::max(WidestLabel() - kWidestLabelTrim, yTextWidth + 2 * kYLabelRightGap)
            : kLeftWithoutLabels;
        if (bottom < kPlotTop && r.showXLabels) {
            r.showXLabels = false;
            continue;
        }
        if (w < left && r.showYLabels) {
            r.showYLabels = false;
            continue;
        }
        const int right = w - kRightMargin;
        r.plot = QRect(left, kPlotTop, std::max(0, right - left), std::max(0, bottom - kPlotTop));
        r.xLabels = QRect(left, bottom, std::max(0, right - left), std::max(0, h - bottom));
        r.yLabels = QRect(0, kPlotTop, std::max(0, left), std::max(0, h - kPlotTop));
        r.title = QRect(0, 0, std::max(0, right), kPlotTop);
        r.margin = QRect(right, 0, kRightMargin, h);
        break;
    }
    regions = r;
    geometry.width = r.plot.width();
    geometry.height = r.plot.height();
    laidOut = true;
    gridStale = true;
    plotStale = true;
    labelsStale = true;
}

std::vector<double> LMyFFTDraw::HorizontalGridY() const
{
    std::vector<double> values;
    const double step = (geometry.yMax - geometry.yMin) / (numHorzGrid + 1);
    for (int k = 1; k <= numHorzGrid; ++k)
        values.push_back(geometry.yMin + k * step);
    return values;
}

std::vector<double> LMyFFTDraw::VerticalGridX() const
{
    std::vector<double> values;
    for (int d = 1; d <= kGridDecades; ++d) {
        for (int j = 1; j <= 10; ++j)
            values.push_back(GridXOfFrequency(j * std::pow(10.0, d)));
    }
    return values;
}

std::vector<LMyFFTDraw::Label> LMyFFTDraw::XLabels() const
{
    Laid();
    std::vector<Label> labels;
    const QFontMetrics metrics(font());
    for (int d = 1; d <= kGridDecades; ++d) {
        const double hz = std::pow(10.0, d);
        const QString text = hz < 1000.0
            ? GeneralText(hz, kLabelPrecision, kLabelDigits) + QStringLiteral("Hz")
            : GeneralText(std::pow(10.0, d - 3), kLabelPrecision, kLabelDigits)
                + QStringLiteral("KHz");
        const int textWidth = metrics.horizontalAdvance(text);
        const int left = static_cast<int>(geometry.ScreenX(GridXOfFrequency(hz)) - textWidth / 2.0);
        labels.push_back({ text, QRect(left, kXLabelTopGap, textWidth, metrics.height()) });
    }
    return labels;
}

std::vector<LMyFFTDraw::Label> LMyFFTDraw::YLabels() const
{
    return YLabelsFor(Laid().yLabels.width());
}

// The layout asks for the texts' widths before it knows the strip.
std::vector<LMyFFTDraw::Label> LMyFFTDraw::YLabelsFor(int stripWidth) const
{
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    std::vector<Label> labels;
    const auto add = [&](double value, int top) {
        const QString text
            = GeneralText(value, kLabelPrecision, kLabelDigits) + QStringLiteral("dB");
        const int textWidth = metrics.horizontalAdvance(text);
        labels.push_back(
            { text, QRect(stripWidth - kYLabelRightGap - textWidth, top, textWidth, textHeight) });
    };
    add(geometry.yMax, 0);
    std::vector<double> grid = HorizontalGridY();
    std::reverse(grid.begin(), grid.end());
    for (const double value : grid)
        add(value, static_cast<int>(geometry.ScreenY(value)) - textHeight / 2);
    add(geometry.yMin, static_cast<int>(geometry.ScreenY(geometry.yMin)) - textHeight);
    return labels;
}

// --- drawing -----------------------------------------------------------------

void LMyFFTDraw::PlotChanged()
{
    plotStale = true;
    update(Laid().plot);
}

void LMyFFTDraw::LabelsChanged()
{
    laidOut = false;
    update();
}

void LMyFFTDraw::paintEvent(QPaintEvent* event)
{
    const Regions& r = Laid();
    if (labelsStale) {
        RenderXLabels();
        RenderYLabels();
        labelsStale = false;
    }
    if (plotStale) {
        RenderPlotPage();
        plotStale = false;
    }
    QPainter painter(this);
    const QRect dirty = event->rect();
    if (!plotPage.isNull() && dirty.intersects(r.plot))
        painter.drawPixmap(r.plot.topLeft(), plotPage);
    if (!xLabelPage.isNull() && dirty.intersects(r.xLabels))
        painter.drawPixmap(r.xLabels.topLeft(), xLabelPage);
    if (!yLabelPage.isNull() && dirty.intersects(r.yLabels))
        painter.drawPixmap(r.yLabels.topLeft(), yLabelPage);
    painter.fillRect(r.title, background);
    painter.fillRect(r.margin, background);
}

void LMyFFTDraw::RenderPlotPage()
{
    const QSize page = regions.plot.size();
    if (page.isEmpty()) {
        plotPage = QPixmap();
        gridPage = QPixmap();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (gridStale || gridPage.size() != page * ratio) {
        // The grid only changes with the layout; copying it is far cheaper
        // than drawing its lines on every move of a drag.
        EnsurePixmap(gridPage, page, ratio);
        QPainter painter(&gridPage);
        painter.fillRect(QRect(QPoint(0, 0), page), background);
        DrawGrid(painter);
        DrawAxis(painter);
        gridStale = false;
    }
    EnsurePixmap(plotPage, page, ratio);
    QPainter painter(&plotPage);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, gridPage);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawCurves(painter);
    DrawBlocks(painter);
}

void LMyFFTDraw::DrawGrid(QPainter& painter) const
{
    const int w = geometry.width;
    const int h = geometry.height;
    const std::vector<double> rows = HorizontalGridY();
    const std::vector<double> columns = VerticalGridX();
    painter.setPen(gridColor);
    for (const double value : rows) {
        const int y = static_cast<int>(geometry.ScreenY(value));
        painter.drawLine(0, y, w - 1, y);
    }
    for (const double value : columns) {
        const double x = geometry.ScreenX(value);
        if (x >= 0 && x < w)
            painter.drawLine(static_cast<int>(x), 0, static_cast<int>(x), h - 1);
    }
    painter.setPen(axisColor);
    for (const double value : rows) {
        const int y = static_cast<int>(geometry.ScreenY(value));
        painter.drawLine(0, y, horzTickLength - 1, y);
    }
    for (const double value : columns) {
        const double x = geometry.ScreenX(value);
        if (x >= 0 && x < w)
            painter.drawLine(
                static_cast<int>(x), h - 1, static_cast<int>(x), h - vertTickLength - 2);
    }
}

void LMyFFTDraw::DrawAxis(QPainter& painter) const
{
    const int w = geometry.width;
    const int h = geometry.height;
    painter.setPen(axisColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w - 1, h - 1);
    const double zeroY = geometry.ScreenY(0.0);
    if (geometry.yMax != geometry.yMin && zeroY >= 0 && zeroY < h)
        painter.drawLine(0, static_cast<int>(zeroY), w - 1, static_cast<int>(zeroY));
    const double zeroX = geometry.ScreenX(0.0);
    if (geometry.xMax != geometry.xMin && zeroX >= 0 && zeroX < w)
        painter.drawLine(static_cast<int>(zeroX), 0, static_cast<int>(zeroX), h - 1);
}

void LMyFFTDraw::DrawCurves(QPainter& painter)
{
    for (const Curve& curve : curves) {
        painter.setPen(curve.colour);
        TraceCurve(geometry, curve.y.data(), static_cast<int>(curve.y.size()), trace);
        int start = 0;
        for (const int end : trace.ends) {
            painter.drawPolyline(trace.points.data() + start, end - start);
            start = end;
        }
        DrawReentries(painter, curve.y);
    }
}

// The pen moves to a point that is not joined without drawing, and the next
// point is drawn from there: a curve coming back from far off the page
// enters it with a line, which the trace, ending at the break, leaves out.
void LMyFFTDraw::DrawReentries(QPainter& painter, const std::vector<double>& y) const
{
    for (std::size_t i = 1; i < y.size(); ++i) {
        const QPointF from(
            geometry.ScreenX(static_cast<double>(i - 1)), geometry.ScreenY(y[i - 1]));
        const QPointF to(geometry.ScreenX(static_cast<double>(i)), geometry.ScreenY(y[i]));
        // Nowhere to move to for a NaN or infinite value.
        if (Joined(geometry, from) || !Joined(geometry, to) || !std::isfinite(from.x())
            || !std::isfinite(from.y()))
            continue;
        painter.drawLine(Reachable(from, to), ScreenPoint(geometry, static_cast<double>(i), y[i]));
    }
}

void LMyFFTDraw::DrawBlocks(QPainter& painter) const
{
    painter.setPen(Qt::NoPen);
    for (const Block& block : blocks) {
        if (!block.placed || block.hidden)
            continue;
        const QPoint at = ScreenPoint(geometry, block.x, block.y);
        if (block.shape == MarkerShape::Square) {
            painter.fillRect(QRect(at.x() - kSquareHalf, at.y() - kSquareHalf, 2 * kSquareHalf + 1,
                                 2 * kSquareHalf + 1),
                block.colour);
            continue;
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(block.colour);
        painter.drawEllipse(QPointF(at) + QPointF(0.5, 0.5), kDiscRadius, kDiscRadius);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

void LMyFFTDraw::RenderXLabels()
{
    const QRect strip = regions.xLabels;
    if (!regions.showXLabels || strip.isEmpty()) {
        xLabelPage = QPixmap();
        return;
    }
    EnsurePixmap(xLabelPage, strip.size(), devicePixelRatioF());
    QPainter painter(&xLabelPage);
    painter.fillRect(QRect(QPoint(0, 0), strip.size()), background);
    painter.setPen(axisColor);
    painter.setFont(font());
    for (const Label& label : XLabels())
        painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignTop, label.text);
}

void LMyFFTDraw::RenderYLabels()
{
    const QRect strip = regions.yLabels;
    if (!regions.showYLabels || strip.isEmpty()) {
        yLabelPage = QPixmap();
        return;
    }
    EnsurePixmap(yLabelPage, strip.size(), devicePixelRatioF());
    QPainter painter(&yLabelPage);
    painter.fillRect(QRect(QPoint(0, 0), strip.size()), background);
    painter.setPen(axisColor);
    painter.setFont(font());
    for (const Label& label : YLabels())
        painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignTop, label.text);
}

// --- events ------------------------------------------------------------------

void LMyFFTDraw::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        widestLabel = -1;
        LabelsChanged();
    }
    QWidget::changeEvent(event);
}

void LMyFFTDraw::mousePressEvent(QMouseEvent* event)
{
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

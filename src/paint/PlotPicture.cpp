/*
 * Keeps the plot's ranges, curves and marker blocks, lays them out for a size and font, and paints
 * them on a painter the caller supplies. LayOut has to run before the painting methods, because it
 * turns size, font and dB range into the regions and the page size in pixels that they read.
 * Painting then goes back to front: background, grid, frame and labels first, then curves, then
 * blocks. Traced turns curve values into pixel lines once per geometry and keeps them with the
 * curve, and both PaintCurves and InkColumns read that result. A caller that repaints only what
 * changed takes InkColumns before and after new data and gives both to ChangedBox.
 */
#include "paint/PlotPicture.h"

#include "eq/ResponseMath.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Also the height of the title region: the rows above the plot belong to it, and the y label strip
// starts at this same row.
constexpr int kPlotTop = 10;
constexpr int kRightMargin = 10;
// Without y labels the plot starts left of the picture.
constexpr int kLeftWithoutLabels = -30;
constexpr int kWidestLabelTrim = 26;
constexpr double kXLabelStripHeight = 1.2; // text heights
constexpr int kYLabelRightGap = 2;
constexpr int kXLabelTopGap = 1;
constexpr int kLabelPrecision = 4;
constexpr int kLabelDigits = 4;
constexpr int kGridDecades = 14;
// Five lines inside the range cut it into six equal bands; the edges themselves are drawn by the
// frame.
constexpr int kNumHorzGrid = 5;
constexpr int kHorzTickLength = 6;
constexpr int kVertTickLength = 6;
constexpr int kSquareHalf = 4;
constexpr double kDiscRadius = 5.5;
constexpr double kPi = 3.14159265358979323846;

constexpr double kWooferXMin = 1000.0;
constexpr double kWooferXMax = 2500.0;
constexpr double kPageXMin = 1100.0;
constexpr double kPageXMax = 4096.0;
constexpr double kPageYMin = -18.0;
constexpr double kPageYMax = 18.0;
constexpr int kWooferTag = 4;

QString TrimZeros(QString text)
{
    // Without a point the zeros carry value: "1000" has to stay as it is, while "12.50" becomes
    // "12.5" and "6.000" becomes "6".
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
    // Zero, NaN and infinity all print as "0", so the exponent parsing below sees only finite
    // non-zero numbers.
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    char buffer[64];
    // The exponent is read from the rounded text, not from a logarithm, so rounding up is counted.
    // With precision 4, 9999.6 prints as 1.000e+04 and is treated as exponent 4.
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    const char* e = std::strchr(buffer, 'e');
    if (e == nullptr)
        return QString::fromLatin1(buffer);
    const int exponent = std::atoi(e + 1);
    if (exponent >= -5 && exponent < precision) {
        // The decimals left after the integer digits: 12.5 has exponent 1, so 4 - 1 - 1 = 2
        // decimals give "12.50", trimmed to "12.5".
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, precision - 1 - exponent), value);
        return TrimZeros(QString::fromLatin1(buffer));
    }
    // The exponent is padded to a fixed width: 31415.9 with precision 4 and 4 digits becomes
    // "3.142E+0004".
    const QString mantissa = TrimZeros(QString::fromLatin1(buffer, static_cast<int>(e - buffer)));
    return mantissa + QLatin1Char('E') + QLatin1Char(exponent < 0 ? '-' : '+')
        + QString::number(std::abs(exponent)).rightJustified(digits, QLatin1Char('0'));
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
    // Both components shrink by the same factor, so the line keeps its slope. From (9, 4194354)
    // towards (10, 50) the distance is 4194304, the factor 0.25, and the result (9.75, 1048626)
    // before the cast. The caller has to rule out NaN and infinite points first.
    const QPointF p = length > kFar ? to + d * (kFar / length) : from;
    return { static_cast<int>(p.x()), static_cast<int>(p.y()) };
}

} // namespace

QColor PlotColours::Ink(const QColor& colour) const
{
    if (!forPaper)
        return colour;
    // Aqua, yellow and cream vanish on white; keep the hue, drop the light.
    QColor ink = colour;
    // Each step divides the brightness by 1.3 and leaves the hue alone. Pure green has lightness
    // 0.5 and needs one step, to about 0.38; white needs four. Colours already at 0.45 or below
    // pass unchanged.
    while (ink.lightnessF() > 0.45)
        ink = ink.darker(130);
    return ink;
}

PlotColours ScreenColours()
{
    return { Qt::black, QColor(0, 255, 0), QColor(0, 128, 0), QColor(0, 255, 0), false };
}

PlotColours PaperColours()
{
    return { Qt::white, QColor(40, 40, 40), QColor(190, 190, 190), Qt::black, true };
}

PlotRange PagePlotRange(int channelTag)
{
    // Only the x range depends on the tag; the dB range is -18 to 18 in both cases.
    if (channelTag == kWooferTag)
        return { kWooferXMin, kWooferXMax, kPageYMin, kPageYMax };
    return { kPageXMin, kPageXMax, kPageYMin, kPageYMax };
}

PlotPicture::PlotPicture() = default;

void PlotPicture::SetXRange(double min, double max)
{
    geometry.xMin = min;
    // The range must not have zero width, since positions are scaled by it. A maximum below the
    // minimum is kept as given.
    geometry.xMax = max == min ? max + 1.0 : max;
    laidOut = false;
}

void PlotPicture::SetYRange(double min, double max)
{
    geometry.yMin = min;
    geometry.yMax = max == min ? max + 1.0 : max;
    // The dB labels' texts follow the range and their width can push the plot's left edge, so the
    // next LayOut has to work everything out again. The curves' cached ink needs no reset here,
    // because Traced compares the geometry itself.
    laidOut = false;
}

void PlotPicture::SetRange(const PlotRange& range)
{
    SetXRange(range.xMin, range.xMax);
    SetYRange(range.yMin, range.yMax);
}

// Replaces the values of the curve with this plot index, or adds it. For an existing curve the
// colour and style arguments are ignored. Adding shifts the other curves in the vector, so
// pointers from FindCurve do not outlive this call.
void PlotPicture::SetCurve(
    const double* y, int count, int plotIndex, const QColor& colour, PlotStyle style)
{
    count = std::max(count, 0);
    auto found = std::find_if(curves.begin(), curves.end(),
        [plotIndex](const Curve& curve) { return curve.plotIndex == plotIndex; });
    // Curves are painted from the start of the vector, so one inserted there is drawn first and
    // the others cover it.
    if (found == curves.end())
        found = curves.insert(curves.begin(), Curve { plotIndex, {}, colour, style, {} });
    found->y.assign(y, y + count);
    // The geometry may be unchanged while the values are new, so Traced cannot notice this by
    // itself and would go on returning the old lines.
    found->ink.valid = false;
}

bool PlotPicture::RemoveCurve(int plotIndex)
{
    const auto found = std::find_if(curves.begin(), curves.end(),
        [plotIndex](const Curve& curve) { return curve.plotIndex == plotIndex; });
    if (found == curves.end())
        return false;
    curves.erase(found);
    return true;
}

const PlotPicture::Curve* PlotPicture::FindCurve(int plotIndex) const
{
    for (const Curve& curve : curves) {
        if (curve.plotIndex == plotIndex)
            return &curve;
    }
    return nullptr;
}

void PlotPicture::SetBlock(int block, const Block& value)
{
    if (block < 0 || block >= kBlockCount)
        return;
    // The whole block is replaced, flags included: a value whose placed flag is false takes the
    // mark off the page.
    blocks[static_cast<std::size_t>(block)] = value;
}

// The box is in plot page coordinates and has the same size for both shapes: half is 6 + 2 = 8,
// which gives 17 by 17 pixels around the mark's centre. A block that is not painted has an empty
// box.
QRect PlotPicture::BlockRect(int block) const
{
    if (block < 0 || block >= kBlockCount)
        return {};
    const Block& b = blocks[static_cast<std::size_t>(block)];
    if (!b.placed || b.hidden)
        return {};
    const QPoint at = ScreenPoint(geometry, b.x, b.y);
    // The disc's edge pixels are anti-aliased one pixel further out.
    const int half = static_cast<int>(std::ceil(kDiscRadius)) + 2;
    return { at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1 };
}

// --- layout ------------------------------------------------------------------

int PlotPicture::WidestLabel() const
{
    // Room for any number the label format can print, as the control has
    // always reserved; measured once per font.
    if (widestLabel < 0) {
        const QFontMetrics metrics(font);
        widestLabel = 0;
        for (int k = -100; k <= 100; ++k) {
            // Pi keeps all four significant digits after trimming, where a plain power of ten
            // would shrink to "1". The range of k reaches both notations and both exponent signs,
            // for example "3.142E-0100".
            const QString text
                = GeneralText(kPi * std::pow(10.0, k), kLabelPrecision, kLabelDigits);
            widestLabel = std::max(widestLabel, metrics.horizontalAdvance(text));
        }
    }
    return widestLabel;
}

const PlotPicture::Regions& PlotPicture::LayOut(QSize size, const QFont& newFont)
{
    // The font is stored before anything is measured, because WidestLabel and YLabelsFor read the
    // member. The cached label width belongs to the old font and is dropped with it.
    if (newFont != font) {
        font = newFont;
        widestLabel = -1;
        laidOut = false;
    }
    if (laidOut && regions.size == size)
        return regions;
    const int w = size.width();
    const int h = size.height();
    const QFontMetrics metrics(font);
    Regions r;
    r.size = size;
    int yTextWidth = 0;
    // The geometry still holds the previous page height here, so the labels' rows are not usable
    // yet; only their widths are read.
    for (const Label& label : YLabelsFor(0))
        yTextWidth = std::max(yTextWidth, label.rect.width());
    // Every continue first clears a flag that was set, so the loop runs three times at most. With
    // a text height of 16 and h = 25, the strip would leave bottom at 5, above the plot's top; the
    // x labels go and the plot gets rows 10 to 24.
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
        // The strip runs down to the picture's bottom, past the plot, but starts at the plot's
        // top, so rows from ScreenY can be used in it directly. Without y labels left is negative
        // and the width becomes 0.
        r.yLabels = QRect(0, kPlotTop, std::max(0, left), std::max(0, h - kPlotTop));
        r.title = QRect(0, 0, std::max(0, right), kPlotTop);
        r.margin = QRect(right, 0, kRightMargin, h);
        break;
    }
    regions = r;
    // Page and plot region have the same pixel size, so painting needs only a shift to the
    // region's corner. Cached curve lines for another size no longer match and are traced again on
    // their next use.
    geometry.width = r.plot.width();
    geometry.height = r.plot.height();
    laidOut = true;
    return regions;
}

std::vector<double> PlotPicture::HorizontalGridY() const
{
    std::vector<double> values;
    // For -18 to 18 the step is 36 / 6 = 6, which puts lines at -12, -6, 0, 6 and 12.
    const double step = (geometry.yMax - geometry.yMin) / (kNumHorzGrid + 1);
    for (int k = 1; k <= kNumHorzGrid; ++k)
        values.push_back(geometry.yMin + k * step);
    return values;
}

std::vector<double> PlotPicture::VerticalGridX() const
{
    std::vector<double> values;
    for (int d = 1; d <= kGridDecades; ++d) {
        // The tenth step of one decade is the first of the next, so 100 Hz, 1000 Hz and so on
        // occur twice. PaintGrid draws them twice on the same column and skips values that fall
        // off the page.
        for (int j = 1; j <= 10; ++j)
            values.push_back(GridXOfFrequency(j * std::pow(10.0, d)));
    }
    return values;
}

std::vector<PlotPicture::Label> PlotPicture::XLabels() const
{
    std::vector<Label> labels;
    const QFontMetrics metrics(font);
    for (int d = 1; d <= kGridDecades; ++d) {
        const double hz = std::pow(10.0, d);
        const QString text = hz < 1000.0
            ? GeneralText(hz, kLabelPrecision, kLabelDigits) + QStringLiteral("Hz")
            : GeneralText(std::pow(10.0, d - 3), kLabelPrecision, kLabelDigits)
                + QStringLiteral("KHz");
        const int textWidth = metrics.horizontalAdvance(text);
        // The strip starts at the same column as the plot, so ScreenX gives the label's centre
        // directly. Labels beyond the strip are still returned; the clip in PaintBackground cuts
        // them off.
        const int left = static_cast<int>(geometry.ScreenX(GridXOfFrequency(hz)) - textWidth / 2.0);
        labels.push_back({ text, QRect(left, kXLabelTopGap, textWidth, metrics.height()) });
    }
    return labels;
}

std::vector<PlotPicture::Label> PlotPicture::YLabels() const
{
    return YLabelsFor(regions.yLabels.width());
}

// The layout asks for the texts' widths before it knows the strip.
std::vector<PlotPicture::Label> PlotPicture::YLabelsFor(int stripWidth) const
{
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();
    std::vector<Label> labels;
    // Labels end a fixed gap before the strip's right edge. With a strip width of 0 the rectangles
    // lie at negative x, but their widths are right, which is all LayOut asks for.
    const auto add = [&](double value, int top) {
        const QString text
            = GeneralText(value, kLabelPrecision, kLabelDigits) + QStringLiteral("dB");
        const int textWidth = metrics.horizontalAdvance(text);
        labels.push_back(
            { text, QRect(stripWidth - kYLabelRightGap - textWidth, top, textWidth, textHeight) });
    };
    // The end labels stay inside the page: the maximum hangs below the top edge and the minimum
    // stands on the bottom one, while those between are centred on their grid lines.
    add(geometry.yMax, 0);
    std::vector<double> grid = HorizontalGridY();
    std::reverse(grid.begin(), grid.end());
    for (const double value : grid)
        add(value, static_cast<int>(geometry.ScreenY(value)) - textHeight / 2);
    add(geometry.yMin, static_cast<int>(geometry.ScreenY(geometry.yMin)) - textHeight);
    return labels;
}

// --- painting ----------------------------------------------------------------

void PlotPicture::Paint(QPainter& painter, const PlotColours& colours) const
{
    PaintBackground(painter, colours);
    if (regions.plot.isEmpty())
        return;
    painter.save();
    // Intersecting keeps a clip the caller has already set, so a partial repaint stays partial.
    painter.setClipRect(regions.plot, Qt::IntersectClip);
    painter.translate(regions.plot.topLeft());
    PaintData(painter, colours);
    painter.restore();
}

void PlotPicture::PaintBackground(
    QPainter& painter, const PlotColours& colours, const QRect& only) const
{
    const QRect whole(QPoint(0, 0), regions.size);
    // The area to paint is given in picture coordinates, and a null rectangle means everything. A
    // box from ChangedBox or BlockRect is in page coordinates and has to be moved by the plot's
    // top left corner first.
    const QRect area = only.isNull() ? whole : only.intersected(whole);
    painter.fillRect(area, colours.background);
    painter.setFont(font);
    if (!regions.plot.isEmpty() && area.intersects(regions.plot)) {
        const QRect view = area.intersected(regions.plot).translated(-regions.plot.topLeft());
        painter.save();
        painter.translate(regions.plot.topLeft());
        PaintGrid(painter, colours, view);
        PaintAxis(painter, colours, view);
        painter.restore();
    }
    painter.setPen(colours.labels);
    // The labels are made only for a region that is painted.
    const auto paintLabels
        = [&](bool show, const QRect& region, std::vector<Label> (PlotPicture::*labels)() const) {
              if (!show || !area.intersects(region))
                  return;
              painter.save();
              painter.setClipRect(region, Qt::IntersectClip);
              painter.translate(region.topLeft());
              for (const Label& label : (this->*labels)())
                  painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignTop, label.text);
              painter.restore();
          };
    paintLabels(regions.showXLabels, regions.xLabels, &PlotPicture::XLabels);
    paintLabels(regions.showYLabels, regions.yLabels, &PlotPicture::YLabels);
}

void PlotPicture::PaintData(QPainter& painter, const PlotColours& colours) const
{
    PaintCurves(painter, colours);
    PaintBlocks(painter, colours);
}

namespace {

// Lines cut to the part being painted before they reach the painter: a
// repaint of a small box then draws a few short lines, not the whole grid
// against a clip.
struct ClippedLines {
    QPainter& painter;
    QRect view;

    // Both ends are inclusive and x0 must not exceed x1. Vertical also takes its ends in reverse
    // order, which the ticks in PaintGrid rely on.
    void Horizontal(int y, int x0, int x1) const
    {
        if (y < view.top() || y > view.bottom())
            return;
        x0 = std::max(x0, view.left());
        x1 = std::min(x1, view.right());
        if (x0 <= x1)
            painter.drawLine(x0, y, x1, y);
    }
    void Vertical(int x, int y0, int y1) const
    {
        if (x < view.left() || x > view.right())
            return;
        if (y0 > y1)
            std::swap(y0, y1);
        y0 = std::max(y0, view.top());
        y1 = std::min(y1, view.bottom());
        if (y0 <= y1)
            painter.drawLine(x, y0, x, y1);
    }
};

} // namespace

void PlotPicture::PaintGrid(QPainter& painter, const PlotColours& colours, const QRect& view) const
{
    const int w = geometry.width;
    const int h = geometry.height;
    const ClippedLines lines { painter, view };
    const std::vector<double> rows = HorizontalGridY();
    const std::vector<double> columns = VerticalGridX();
    painter.setPen(colours.grid);
    for (const double value : rows)
        lines.Horizontal(static_cast<int>(geometry.ScreenY(value)), 0, w - 1);
    for (const double value : columns) {
        const double x = geometry.ScreenX(value);
        // Tested before the cast: the high decades can lie far off the page, and -0.5 would be
        // truncated to 0 and drawn on the first column.
        if (x >= 0 && x < w)
            lines.Vertical(static_cast<int>(x), 0, h - 1);
    }
    // The ticks lie on the grid lines' own pixels, so they have to come after the grid to show in
    // the axis colour.
    painter.setPen(colours.axis);
    for (const double value : rows)
        lines.Horizontal(static_cast<int>(geometry.ScreenY(value)), 0, kHorzTickLength - 1);
    for (const double value : columns) {
        const double x = geometry.ScreenX(value);
        if (x >= 0 && x < w)
            lines.Vertical(static_cast<int>(x), h - 1, h - kVertTickLength - 2);
    }
}

void PlotPicture::PaintAxis(QPainter& painter, const PlotColours& colours, const QRect& view) const
{
    const int w = geometry.width;
    const int h = geometry.height;
    const ClippedLines lines { painter, view };
    painter.setPen(colours.axis);
    lines.Horizontal(0, 0, w - 1);
    lines.Horizontal(h - 1, 0, w - 1);
    lines.Vertical(0, 0, h - 1);
    lines.Vertical(w - 1, 0, h - 1);
    // The zero lines appear only when zero is in view. For -18 to 18 dB the horizontal one covers
    // the grid line at 0.
    const double zeroY = geometry.ScreenY(0.0);
    if (geometry.yMax != geometry.yMin && zeroY >= 0 && zeroY < h)
        lines.Horizontal(static_cast<int>(zeroY), 0, w - 1);
    const double zeroX = geometry.ScreenX(0.0);
    if (geometry.xMax != geometry.xMin && zeroX >= 0 && zeroX < w)
        lines.Vertical(static_cast<int>(zeroX), 0, h - 1);
}

void PlotPicture::PaintCurves(QPainter& painter, const PlotColours& colours) const
{
    for (const Curve& curve : curves) {
        painter.setPen(colours.Ink(curve.colour));
        const Ink& ink = Traced(curve);
        int start = 0;
        // Each entry is the index just past a run's last point: ends of 3 and 7 mean points 0 to 2
        // and 3 to 6, with no line between them.
        for (const int end : ink.trace.ends) {
            painter.drawPolyline(ink.trace.points.data() + start, end - start);
            start = end;
        }
        for (const auto& line : ink.reentries)
            painter.drawLine(line.first, line.second);
    }
}

namespace {

// Decides whether cached lines still hold. A field added to the geometry that moves points has to
// be compared here too, or Traced would return stale lines.
bool SameGeometry(const PlotGeometry& a, const PlotGeometry& b)
{
    return a.width == b.width && a.height == b.height && a.xMin == b.xMin && a.xMax == b.xMax
        && a.yMin == b.yMin && a.yMax == b.yMax;
}

} // namespace

// The pen moves to a point that is not joined without drawing, and the next
// point is drawn from there: a curve coming back from far off the page
// enters it with a line, which the trace, ending at the break, leaves out.
const PlotPicture::Ink& PlotPicture::Traced(const Curve& curve) const
{
    // The cache is written from a const method, so painting or InkColumns on one picture must not
    // run in two threads at once.
    Ink& ink = curve.ink;
    if (ink.valid && SameGeometry(ink.geometry, geometry))
        return ink;
    const std::vector<double>& y = curve.y;
    TraceCurve(geometry, y.data(), static_cast<int>(y.size()), ink.trace);
    ink.reentries.clear();
    if (!y.empty()) {
        QPointF from(geometry.ScreenX(0.0), geometry.ScreenY(y[0]));
        bool fromJoined = Joined(geometry, from);
        // Looks for each step from a point that is not joined to one that is. If point 4 is far
        // off the page and point 5 is on it, the line from 4 to 5 is added here; a step the other
        // way adds nothing.
        for (std::size_t i = 1; i < y.size(); ++i) {
            const QPointF to(geometry.ScreenX(static_cast<double>(i)), geometry.ScreenY(y[i]));
            const bool toJoined = Joined(geometry, to);
            // Nowhere to move to for a NaN or infinite value.
            if (!fromJoined && toJoined && std::isfinite(from.x()) && std::isfinite(from.y()))
                ink.reentries.emplace_back(
                    Reachable(from, to), ScreenPoint(geometry, static_cast<double>(i), y[i]));
            from = to;
            fromJoined = toJoined;
        }
    }
    ink.geometry = geometry;
    ink.valid = true;
    return ink;
}

void PlotPicture::PaintBlocks(QPainter& painter, const PlotColours& colours) const
{
    painter.setPen(Qt::NoPen);
    for (const Block& block : blocks) {
        if (!block.placed || block.hidden)
            continue;
        const QColor colour = colours.Ink(block.colour);
        const QPoint at = ScreenPoint(geometry, block.x, block.y);
        if (block.shape == MarkerShape::Square) {
            painter.fillRect(QRect(at.x() - kSquareHalf, at.y() - kSquareHalf, 2 * kSquareHalf + 1,
                                 2 * kSquareHalf + 1),
                colour);
            continue;
        }
        // Antialiasing is on only around the disc, which is centred on the middle of its pixel by
        // the added 0.5. The painter is left without a pen and with antialiasing off, so a caller
        // of PaintData should save and restore it as Paint does.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(at) + QPointF(0.5, 0.5), kDiscRadius, kDiscRadius);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

void PlotPicture::InkColumns(int plotIndex, std::vector<ColumnInk>& out) const
{
    const int w = std::max(geometry.width, 0);
    out.assign(static_cast<std::size_t>(w), ColumnInk {});
    const Curve* curve = FindCurve(plotIndex);
    if (curve == nullptr || w == 0)
        return;
    const Ink& ink = Traced(*curve);
    const CurveTrace& trace = ink.trace;
    const int h = geometry.height;
    // Enters one line into every column it spans. A line from (3, 40) to (5, 60) gives columns 3,
    // 4 and 5 the full rows 40 to 60, which is more than each one lights but never less.
    const auto mark = [&](QPoint p, QPoint q) {
        const int first = std::max(std::min(p.x(), q.x()), 0);
        const int last = std::min(std::max(p.x(), q.x()), w - 1);
        // Rows are cut to one outside the page on either side. A line wholly above or below comes
        // out with bottom less than top, so it counts as no rows in a fresh column, yet it still
        // changes the key.
        const int top = std::max(std::min(p.y(), q.y()), -1);
        const int bottom = std::min(std::max(p.y(), q.y()), h);
        const std::uint64_t segment
            = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x())) << 48)
            ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.y())) << 32)
            ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(q.x())) << 16)
            ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(q.y()));
        for (int c = first; c <= last; ++c) {
            ColumnInk& ink = out[static_cast<std::size_t>(c)];
            if (ink.bottom < ink.top) {
                ink.top = top;
                ink.bottom = bottom;
            } else {
                ink.top = std::min(ink.top, top);
                ink.bottom = std::max(ink.bottom, bottom);
            }
            // Multiplying and adding for each line makes the key depend on their order. The added
            // constant also gives a line from (0, 0) to (0, 0) a key other than 0, the key of an
            // untouched column.
            ink.key = (ink.key ^ segment) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
        }
    };
    int start = 0;
    for (const int end : trace.ends) {
        // A run of one point has no pair for the loop below, so it is entered as a line from the
        // point to itself.
        if (end - start == 1)
            mark(trace.points[static_cast<std::size_t>(start)],
                trace.points[static_cast<std::size_t>(start)]);
        for (int i = start + 1; i < end; ++i)
            mark(trace.points[static_cast<std::size_t>(i - 1)],
                trace.points[static_cast<std::size_t>(i)]);
        start = end;
    }
    for (const auto& line : ink.reentries)
        mark(line.first, line.second);
}

// Both inks have to come from the same layout, as columns are compared by number. Colour is not
// part of the ink, so a change of colour alone gives an empty box.
QRect PlotPicture::ChangedBox(
    const std::vector<ColumnInk>& before, const std::vector<ColumnInk>& after) const
{
    const std::size_t columns = std::max(before.size(), after.size());
    int left = -1;
    int right = -1;
    int top = 0;
    int bottom = -1;
    const ColumnInk none;
    for (std::size_t c = 0; c < columns; ++c) {
        const ColumnInk& a = c < before.size() ? before[c] : none;
        const ColumnInk& b = c < after.size() ? after[c] : none;
        if (a == b)
            continue;
        if (left < 0) {
            left = static_cast<int>(c);
            top = std::numeric_limits<int>::max();
            bottom = std::numeric_limits<int>::min();
        }
        right = static_cast<int>(c);
        // Old and new rows both count: the old ones have to be cleared and the new ones drawn.
        for (const ColumnInk* ink : { &a, &b }) {
            if (ink->bottom >= ink->top) {
                top = std::min(top, ink->top);
                bottom = std::max(bottom, ink->bottom);
            }
        }
    }
    // Also empty when the differing columns have no rows on the page, as for lines that changed
    // only above or below it.
    if (left < 0 || bottom < top)
        return {};
    // A pixel around, for the joins between columns.
    return QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1))
        .intersected(QRect(0, 0, geometry.width, geometry.height));
}

/*
 * Fills a PlotPicture with a channel's response and renders a picture, with an optional legend, as
 * an image. ShowChannel lets a Plot draw through PictureCanvas into the picture; ShowOverlay
 * refreshes a Plot that has no canvas and copies just its total curve across. PaintedImage expects
 * a picture that is already filled, lays it out, and then paints it and the legend, both of which
 * depend on that layout.
 */
#include "paint/ResponsePicture.h"

#include "editor/PresetCurves.h"
#include "eq/Plot.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLabelPixelSize = 11;
constexpr int kLegendPad = 6;
constexpr int kLegendLine = 18;

QColor ToColor(Rgb rgb)
{
    return { rgb.r, rgb.g, rgb.b };
}

} // namespace

QColor OverlayColour()
{
    return { 255, 140, 0 };
}

void PictureCanvas::DrawCurve(
    const double* y, int count, int plotIndex, Rgb colour, PlotStyle style)
{
    picture.SetCurve(y, count, plotIndex, ToColor(colour), style);
}

void PictureCanvas::DrawMarker(
    double y, double x, Rgb colour, int block, bool hidden, MarkerShape shape)
{
    picture.SetBlock(block, { x, y, ToColor(colour), shape, hidden, true });
}

void ShowChannel(PlotPicture& picture, int channelTag, const PresetRecord& record)
{
    picture.SetRange(PagePlotRange(channelTag));
    PictureCanvas canvas(picture);
    Plot plot(&canvas);
    RefreshChannelPlot(plot, channelTag, record);
}

void ShowOverlay(PlotPicture& picture, int channelTag, const PresetRecord& other)
{
    // This plot gets no canvas, so the other setting's range, markers and single curves never
    // reach the picture; what ShowChannel put there stays.
    Plot plot;
    RefreshChannelPlot(plot, channelTag, other);
    picture.SetCurve(
        plot.Total().data(), kGridPoints, kOverlayPlotIndex, OverlayColour(), PlotStyle::Line);
}

void PaintLegend(QPainter& painter, const PlotPicture& picture, const PlotColours& colours,
    const std::vector<LegendEntry>& entries)
{
    if (entries.empty())
        return;
    const QFontMetrics metrics(picture.Font());
    int textWidth = 0;
    for (const LegendEntry& entry : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(entry.text));
    const int rowHeight = metrics.height();
    // Three pads: before the sample line, between line and text, and after the text. A widest text
    // of 50 pixels gives 6 * 3 + 18 + 50 = 86.
    const int width = kLegendPad * 3 + kLegendLine + textWidth;
    const int height = kLegendPad * 2 + rowHeight * static_cast<int>(entries.size());
    const QRect box(picture.Geometry().width - width - kLegendPad, kLegendPad, width, height);
    painter.save();
    painter.setFont(picture.Font());
    painter.fillRect(box, colours.background);
    painter.setPen(colours.axis);
    // A one-pixel outline falls one pixel outside the rectangle's right and bottom edges, so the
    // box is shrunk to keep the border on the filled area.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    int top = box.top() + kLegendPad;
    for (const LegendEntry& entry : entries) {
        const int middle = top + rowHeight / 2;
        QPen pen(colours.Ink(entry.colour));
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawLine(
            box.left() + kLegendPad, middle, box.left() + kLegendPad + kLegendLine, middle);
        painter.setPen(colours.labels);
        painter.drawText(
            QRect(box.left() + 2 * kLegendPad + kLegendLine, top, textWidth, rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter, entry.text);
        top += rowHeight;
    }
    painter.restore();
}

QImage PaintedImage(
    PlotPicture& picture, QSize size, const QFont& font, const std::vector<LegendEntry>& legend)
{
    picture.LayOut(size, font);
    QImage image(size, QImage::Format_RGB32);
    const PlotColours colours = ScreenColours();
    QPainter painter(&image);
    picture.Paint(painter, colours);
    // PaintLegend measures from the plot area's corner, not the image's, so the origin moves there
    // first. Laid() has its values from the LayOut call above.
    painter.translate(picture.Laid().plot.topLeft());
    PaintLegend(painter, picture, colours, legend);
    painter.end();
    return image;
}

QFont PlotLabelFont()
{
    QFont font;
    font.setPixelSize(kLabelPixelSize);
    return font;
}

#pragma once

// A channel's response from a preset, on a plot picture, as its page shows
// it; a second setting's curve over it; and the picture as an image.

#include "paint/PlotPicture.h"
#include "unit/PresetRecord.h"

#include <QImage>
#include <QString>

#include <vector>

// The plot index of the compared setting's curve, behind no other.
constexpr int kOverlayPlotIndex = 40;

// Orange: apart from the aqua total and every marker colour.
QColor OverlayColour();

// A calculator's curves and markers go onto the picture.
class PictureCanvas : public PlotCanvas {
public:
    explicit PictureCanvas(PlotPicture& picture)
        : picture(picture)
    {
    }
    void DrawCurve(const double* y, int count, int plotIndex, Rgb colour, PlotStyle style) override;
    void DrawMarker(
        double y, double x, Rgb colour, int block, bool hidden, MarkerShape shape) override;

private:
    PlotPicture& picture;
};

// The page's range, curves and markers of channelTag (a channel with a plot).
void ShowChannel(PlotPicture& picture, int channelTag, const PresetRecord& record);
// The channel's total of another setting, in the overlay colour.
void ShowOverlay(PlotPicture& picture, int channelTag, const PresetRecord& other);

// A legend entry: a line in the curve's colour and its name.
struct LegendEntry {
    QColor colour;
    QString text;
};
// In the plot page's top right corner, over the curves.
void PaintLegend(QPainter& painter, const PlotPicture& picture, const PlotColours& colours,
    const std::vector<LegendEntry>& entries);

// The picture at size in screen colours, with the legend when given.
QImage PaintedImage(
    PlotPicture& picture, QSize size, const QFont& font, const std::vector<LegendEntry>& legend);

// The label font of the window's plot, at the same pixel size.
QFont PlotLabelFont();

#pragma once

// Where plot values land on a response plot's page, and the polylines that
// draw a curve there.

#include <QPoint>

#include <vector>

// x in grid-index units, y in dB; the page is width x height pixels.
struct PlotGeometry {
    int width = 0;
    int height = 0;
    double xMin = 150.0;
    double xMax = 800.0;
    double yMin = -15.0;
    double yMax = 15.0;

    double ScreenX(double x) const { return width * (x - xMin) / (xMax - xMin); }
    double ScreenY(double y) const { return height - height * (y - yMin) / (yMax - yMin); }
    // The plot value under a page pixel; a page without pixels gives the
    // range's low end.
    double PlotX(double column) const
    {
        return width > 0 ? xMin + column / width * (xMax - xMin) : xMin;
    }
    double PlotY(double row) const
    {
        return height > 0 ? yMax - row / height * (yMax - yMin) : yMin;
    }
};

// Page pixel of a plot point, truncated toward zero as every mark is drawn.
QPoint ScreenPoint(const PlotGeometry& geometry, double x, double y);

// Grid-index x of a frequency in Hz on the 4096-point grid.
double GridXOfFrequency(double frequency);

// Polylines on the plot page; polyline k is points[ends[k-1] .. ends[k]).
struct CurveTrace {
    std::vector<QPoint> points;
    std::vector<int> ends;
};

// Whether a screen point is near enough the page (within two page sizes) to be
// joined to its neighbours; false for NaN.
bool IsJoinable(const PlotGeometry& geometry, double sx, double sy);

// Traces y[i] drawn at x = i. A point more than two page sizes off the page
// is not joined to its neighbours, so a deep notch leaves and re-enters the
// page without a line across it. Within one pixel column only the entry, the
// extremes and the exit are kept, and a run of points off one side shrinks
// to the point next to the page: the pixels lit are those of a line through
// every point, at a few points per column.
void TraceCurve(const PlotGeometry& geometry, const double* y, int count, CurveTrace& out);

#pragma once

// The response plot as a picture: what it shows (ranges, curves, marker
// blocks), where each part sits for a size and font, and how it is painted
// on any QPainter, for the window, an image or a printed sheet alike.

#include "eq/PlotCanvas.h"
#include "eq/PlotGeometry.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class QPainter;

// The colours the plot is painted in.
struct PlotColours {
    QColor background;
    QColor axis;
    QColor grid;
    QColor labels;
    // On paper the bright screen colours of the curves and markers are
    // darkened until they stand out from white.
    bool forPaper = false;

    QColor Ink(const QColor& colour) const;
};

PlotColours ScreenColours(); // black, lime frame, green grid
PlotColours PaperColours(); // white, grey grid, dark frame

// The x and y ranges of an equaliser page's plot (grid index, dB).
struct PlotRange {
    double xMin;
    double xMax;
    double yMin;
    double yMax;
};
PlotRange PagePlotRange(int channelTag);

class PlotPicture {
public:
    static constexpr int kBlockCount = 50;

    struct Label {
        QString text;
        QRect rect; // on its own strip
    };
    // Where a curve's lines fall for one layout.
    struct Ink {
        CurveTrace trace;
        // Lines back onto the page from a far point, which the trace leaves out.
        std::vector<std::pair<QPoint, QPoint>> reentries;
        PlotGeometry geometry;
        bool valid = false;
    };
    struct Curve {
        int plotIndex;
        std::vector<double> y;
        QColor colour;
        PlotStyle style;
        mutable Ink ink;
    };
    struct Block {
        double x = 0.0;
        double y = 0.0;
        QColor colour;
        MarkerShape shape = MarkerShape::Square;
        bool hidden = false;
        bool placed = false;
    };
    // The parts of the picture for one size and font.
    struct Regions {
        QSize size;
        QRect plot;
        QRect xLabels;
        QRect yLabels;
        QRect title;
        QRect margin;
        bool showXLabels = true;
        bool showYLabels = true;
    };

    PlotPicture();

    // An empty range gets its maximum raised by 1.
    void SetXRange(double min, double max);
    void SetYRange(double min, double max);
    void SetRange(const PlotRange& range);
    const PlotGeometry& Geometry() const { return geometry; }

    // A new plot index goes behind the others and keeps its first colour.
    void SetCurve(const double* y, int count, int plotIndex, const QColor& colour, PlotStyle style);
    bool RemoveCurve(int plotIndex);
    const Curve* FindCurve(int plotIndex) const;
    const std::vector<Curve>& Curves() const { return curves; }

    // Numbers outside 0..49 are ignored.
    void SetBlock(int block, const Block& value);
    const Block& BlockAt(int block) const { return blocks.at(static_cast<std::size_t>(block)); }
    // The box a block's mark covers on the plot page.
    QRect BlockRect(int block) const;

    // Works out the regions for a size and font; cheap when neither changed.
    const Regions& LayOut(QSize size, const QFont& font);
    const Regions& Laid() const { return regions; }
    const QFont& Font() const { return font; }
    std::vector<Label> XLabels() const;
    std::vector<Label> YLabels() const;

    // Background, grid, frame and labels: what does not change with the data.
    // Parts outside `only` (when given) are left out.
    void PaintBackground(
        QPainter& painter, const PlotColours& colours, const QRect& only = QRect()) const;
    // Curves and blocks, in the plot page's coordinates.
    void PaintData(QPainter& painter, const PlotColours& colours) const;
    // The whole picture at the laid-out size.
    void Paint(QPainter& painter, const PlotColours& colours) const;

    // What a curve lights in one column of the plot page: a key that changes
    // whenever any line crossing the column changes, and the rows it may
    // light there.
    struct ColumnInk {
        std::uint64_t key = 0;
        int top = 0;
        int bottom = -1;
        friend bool operator==(const ColumnInk& a, const ColumnInk& b)
        {
            return a.key == b.key && a.top == b.top && a.bottom == b.bottom;
        }
    };
    // One entry per page column for the present layout.
    void InkColumns(int plotIndex, std::vector<ColumnInk>& out) const;
    // The page box where two inks of one curve differ; empty when equal.
    QRect ChangedBox(
        const std::vector<ColumnInk>& before, const std::vector<ColumnInk>& after) const;

private:
    // view: the part of the page to paint.
    void PaintGrid(QPainter& painter, const PlotColours& colours, const QRect& view) const;
    void PaintAxis(QPainter& painter, const PlotColours& colours, const QRect& view) const;
    void PaintCurves(QPainter& painter, const PlotColours& colours) const;
    const Ink& Traced(const Curve& curve) const;
    void PaintBlocks(QPainter& painter, const PlotColours& colours) const;
    int WidestLabel() const;
    std::vector<double> VerticalGridX() const;
    std::vector<double> HorizontalGridY() const;
    std::vector<Label> YLabelsFor(int stripWidth) const;

    PlotGeometry geometry;
    Regions regions;
    QFont font;
    bool laidOut = false;
    mutable int widestLabel = -1;
    std::vector<Curve> curves; // front first, as they are painted
    std::array<Block, kBlockCount> blocks;
};

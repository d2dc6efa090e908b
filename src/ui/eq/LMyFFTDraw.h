#pragma once

#include "eq/PlotCanvas.h"
#include "eq/PlotGeometry.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <vector>

class QPainter;

// The response plot of an equaliser page: a plot area with a logarithmic
// frequency grid, dB lines, ticks, frame and 0 dB line, labels below and to
// the left, the curves and up to 50 marker blocks. It only shows what it is
// given; its owner handles the mouse signals. Each region is drawn into its
// own pixmap, and a data change repaints only the plot area.
class LMyFFTDraw : public QWidget, public PlotCanvas {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    static constexpr int kBlockCount = 50;

    // A label's text and its box on its own strip.
    struct Label {
        QString text;
        QRect rect;
    };

    explicit LMyFFTDraw(QWidget* parent = nullptr);

    int Tag() const { return tag; }
    void SetTag(int value) { tag = value; }

    // x in grid-index units, y in dB. An empty range gets its maximum
    // raised by 1.
    void SetXRange(double min, double max);
    void SetYRange(double min, double max);
    double XMin() const { return geometry.xMin; }
    double XMax() const { return geometry.xMax; }
    double YMin() const { return geometry.yMin; }
    double YMax() const { return geometry.yMax; }
    void SetColors(const QColor& background, const QColor& axis, const QColor& grid);

    // The curve with this plot index gets the new values (x = 0 .. count-1)
    // and keeps the colour and style it was first given.
    void FFTDraw(const double* y, int count, int plotIndex, const QColor& colour, PlotStyle style);
    bool RemovePlot(int plotIndex);
    int PlotCount() const { return static_cast<int>(curves.size()); }

    // Block numbers outside 0..49 are ignored.
    void DrawBlock(
        double y, double x, const QColor& colour, int block, bool hidden, MarkerShape shape);
    // Where the block sits on the plot page for the present layout; (0, 0)
    // for an unplaced block.
    QPoint GetBlockPos(int block) const;
    bool BlockPlaced(int block) const;

    int GetPlotWidth() const;
    int GetPlotHeight() const;
    // The plot area in the control's pixels.
    QRect PlotRect() const;
    QRect XLabelRect() const;
    QRect YLabelRect() const;
    PlotGeometry Geometry() const;
    // Labels in the coordinates of their strips; empty when the strip is off.
    std::vector<Label> XLabels() const;
    std::vector<Label> YLabels() const;

    // Draws everything again at the next paint.
    void Redraw();

    // PlotCanvas
    void DrawCurve(const double* y, int count, int plotIndex, Rgb colour, PlotStyle style) override;
    void DrawMarker(
        double y, double x, Rgb colour, int block, bool hidden, MarkerShape shape) override;

    QSize sizeHint() const override { return { 640, 320 }; }
    QSize minimumSizeHint() const override { return { 160, 80 }; }

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Curve {
        int plotIndex;
        std::vector<double> y;
        QColor colour;
        PlotStyle style;
    };
    struct Block {
        double x = 0.0;
        double y = 0.0;
        QColor colour;
        MarkerShape shape = MarkerShape::Square;
        bool hidden = false;
        bool placed = false;
    };
    // The regions of the control, worked out for one size and font.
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

    const Regions& Laid() const;
    void Relayout() const;
    int WidestLabel() const;
    void PlotChanged();
    void LabelsChanged();
    void RenderPlotPage();
    void RenderXLabels();
    void RenderYLabels();
    void DrawGrid(QPainter& painter) const;
    void DrawAxis(QPainter& painter) const;
    void DrawCurves(QPainter& painter);
    void DrawReentries(QPainter& painter, const std::vector<double>& y) const;
    void DrawBlocks(QPainter& painter) const;
    std::vector<double> VerticalGridX() const;
    std::vector<Label> YLabelsFor(int stripWidth) const;
    std::vector<double> HorizontalGridY() const;

    int tag = 0;
    // width and height follow the layout; the ranges are the control's own.
    mutable PlotGeometry geometry;
    mutable Regions regions;
    mutable bool laidOut = false;
    mutable int widestLabel = -1;
    QColor background = Qt::black;
    QColor axisColor = QColor(0, 255, 0);
    QColor gridColor = QColor(0, 128, 0);
    int numHorzGrid = 5;
    int horzTickLength = 6;
    int vertTickLength = 6;

    std::vector<Curve> curves; // front first, as they are drawn
    std::array<Block, kBlockCount> blocks;
    CurveTrace trace;
    QPixmap gridPage; // the plot area before curves and blocks
    QPixmap plotPage;
    QPixmap xLabelPage;
    QPixmap yLabelPage;
    mutable bool gridStale = true;
    mutable bool plotStale = true;
    mutable bool labelsStale = true;
};

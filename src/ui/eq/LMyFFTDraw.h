#pragma once

#include "eq/PlotCanvas.h"
#include "eq/PlotGeometry.h"
#include "paint/PlotPicture.h"
#include "paint/ResponsePicture.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QPainter;

// The response plot of an equaliser page: a plot area with a logarithmic
// frequency grid, dB lines, ticks, frame and 0 dB line, labels below and to
// the left, the curves and up to 50 marker blocks. It only shows what it is
// given; its owner handles the mouse signals. The picture paints straight on
// the control over a background made once per layout, and a change repaints
// only the box where the picture changed.
class LMyFFTDraw : public QWidget, public PlotCanvas {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    static constexpr int kBlockCount = 50;

    // A label's text and its box on its own strip.
    using Label = PlotPicture::Label;

    explicit LMyFFTDraw(QWidget* parent = nullptr);

    int Tag() const { return tag; }
    void SetTag(int value) { tag = value; }

    // x in grid-index units, y in dB. An empty range gets its maximum
    // raised by 1.
    void SetXRange(double min, double max);
    void SetYRange(double min, double max);
    double XMin() const { return picture.Geometry().xMin; }
    double XMax() const { return picture.Geometry().xMax; }
    double YMin() const { return picture.Geometry().yMin; }
    double YMax() const { return picture.Geometry().yMax; }
    void SetColors(const QColor& background, const QColor& axis, const QColor& grid);

    // The curve with this plot index gets the new values (x = 0 .. count-1)
    // and keeps the colour and style it was first given.
    void FFTDraw(const double* y, int count, int plotIndex, const QColor& colour, PlotStyle style);
    bool RemovePlot(int plotIndex);
    int PlotCount() const { return static_cast<int>(picture.Curves().size()); }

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
    // Names of the curves in the page's corner; none when empty.
    void SetLegend(std::vector<LegendEntry> entries);
    const std::vector<LegendEntry>& Legend() const { return legend; }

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
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const PlotPicture::Regions& Laid() const;
    void LabelsChanged();
    void CurveChanged(int plotIndex, const std::function<void()>& change);
    void EnsureBackground();
    void Repaint(const QRect& box);

    int tag = 0;
    // Laid out lazily for the control's size and font.
    mutable PlotPicture picture;
    PlotColours colours = ScreenColours();
    // Grid, frame and labels at the control's size, made once per layout
    // and only while the control is shown.
    QPixmap background;
    mutable bool backgroundStale = true;
    // What each curve lit when last drawn, for the changed box of the next.
    mutable std::map<int, std::vector<PlotPicture::ColumnInk>> inks;
    std::vector<PlotPicture::ColumnInk> scratchInk;
    std::vector<LegendEntry> legend;
    QRect pendingBox; // asked to be repainted since the last paint
};

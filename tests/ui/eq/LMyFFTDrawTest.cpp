/*
 * Checks the response plot control in two ways: by reading the colours of the pixels it paints,
 * and by comparing the label and marker positions it reports with its geometry. Each test gets a
 * new, shown control of fixed size and range, so the expected positions can be worked out. The
 * painted plot area is fetched as an image whose pixels match the plot's own coordinates, so a
 * column or row from the geometry can be used as an index directly. An image is a snapshot and has
 * to be fetched again after a change.
 */
#include "ui/eq/LMyFFTDraw.h"

#include "eq/ResponseMath.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// These are compared exactly, channel by channel, so a line painted with softened edges would not
// match.
const QColor kLime(0, 255, 0);
const QColor kGreen(0, 128, 0);
const QColor kAqua(0, 255, 255);

class LMyFFTDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        draw = std::make_unique<LMyFFTDraw>();
        draw->resize(880, 340);
        draw->SetXRange(1100, 4096);
        draw->SetYRange(-18, 18);
        draw->show();
        // The tests read pixels and positions, so the control must be on the screen with its final
        // size first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(draw.get()));
    }

    // The plot area as it is on the screen.
    QImage Page() const
    {
        QImage image = draw->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // On a screen with a ratio of 2 the grabbed image has twice the pixels each way. The area
        // is cut out in those pixels and scaled back to its size in control units, so the tests
        // need not know the ratio.
        const qreal ratio = image.devicePixelRatio();
        image.setDevicePixelRatio(1);
        const QRect area = draw->PlotRect();
        // The fast transformation picks existing pixels. A smooth one would mix neighbouring
        // colours, and the exact comparisons would fail.
        return image.copy(QRect(area.topLeft() * ratio, area.size() * ratio))
            .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    int Row(double db) const { return static_cast<int>(draw->Geometry().ScreenY(db)); }

    // For curves whose row in a column is not known beforehand: any exact match in the column
    // counts. The column must lie inside the image.
    static bool ColumnHas(const QImage& page, int x, const QColor& colour)
    {
        for (int y = 0; y < page.height(); ++y) {
            if (page.pixelColor(x, y) == colour)
                return true;
        }
        return false;
    }

    std::set<QString> FullyShownXLabels() const
    {
        std::set<QString> shown;
        // Label rectangles count from the strip's own corner, so the strip is moved to the origin.
        // contains() wants the whole rectangle inside, so a label cut off at an edge is left out.
        const QRect strip(QPoint(0, 0), draw->XLabelRect().size());
        for (const LMyFFTDraw::Label& label : draw->XLabels()) {
            if (strip.contains(label.rect))
                shown.insert(label.text);
        }
        return shown;
    }

    std::unique_ptr<LMyFFTDraw> draw;
};

TEST_F(LMyFFTDrawTest, FrequencyLabelsFollowTheRange)
{
    EXPECT_EQ(FullyShownXLabels(), (std::set<QString> { "100Hz", "1KHz", "10KHz" }));
    ASSERT_GE(draw->XLabels().size(), 4u);
    // The list also holds labels outside the visible part: 10Hz is its first entry but is missing
    // from the fully shown ones above.
    EXPECT_EQ(draw->XLabels()[0].text, "10Hz");
    EXPECT_EQ(draw->XLabels()[3].text, "10KHz");

    draw->SetXRange(1000, 2500);
    // The smaller range ends before the 1KHz label fits, which leaves 100Hz alone.
    EXPECT_EQ(FullyShownXLabels(), (std::set<QString> { "100Hz" }));
}

TEST_F(LMyFFTDrawTest, DbLabelsSitOnTheirLinesRightAligned)
{
    const std::vector<LMyFFTDraw::Label> labels = draw->YLabels();
    std::vector<QString> texts;
    for (const LMyFFTDraw::Label& label : labels)
        texts.push_back(label.text);
    EXPECT_EQ(
        texts, (std::vector<QString> { "18dB", "12dB", "6dB", "0dB", "-6dB", "-12dB", "-18dB" }));
    const int stripWidth = draw->YLabelRect().width();
    for (const LMyFFTDraw::Label& label : labels) {
        // Uses left + width because QRect::right() is one less than that. The text ends 2 pixels
        // before the strip does.
        EXPECT_EQ(label.rect.left() + label.rect.width(), stripWidth - 2) << qPrintable(label.text);
        EXPECT_GE(label.rect.left(), 0) << qPrintable(label.text);
    }
    // The outer labels are not centred on their lines, where half of each would be cut off; they
    // are moved inward to touch the plot's top and bottom.
    EXPECT_EQ(labels.front().rect.top(), 0);
    EXPECT_EQ(labels.back().rect.top() + labels.back().rect.height(), draw->GetPlotHeight());
    // Covers the labels between the outer two: i = 1 is 18 - 6 = 12 dB and i = 5 is -12 dB. One
    // pixel of rounding is allowed.
    for (std::size_t i = 1; i + 1 < labels.size(); ++i) {
        const double value = 18.0 - 6.0 * static_cast<double>(i);
        EXPECT_NEAR(labels[i].rect.center().y(), Row(value), 1) << qPrintable(labels[i].text);
    }
    // The strips share the plot's left and top edges.
    EXPECT_EQ(draw->YLabelRect().right() + 1, draw->PlotRect().left());
    EXPECT_EQ(draw->XLabelRect().left(), draw->PlotRect().left());
    EXPECT_EQ(draw->PlotRect().top(), 10);
    // right() is the last column inside, so width - 11 leaves a margin of 10 pixels.
    EXPECT_EQ(draw->PlotRect().right(), draw->width() - 11);
}

TEST_F(LMyFFTDrawTest, GridFrameAndZeroLineColours)
{
    const QImage page = Page();
    // A column clear of the frequency lines.
    int column = page.width() / 2;
    // 3 dB lies between two horizontal lines, so a pixel there that is not black belongs to a
    // frequency line, and the search moves on to the right.
    while (page.pixelColor(column, Row(3.0)) != Qt::black)
        ++column;
    EXPECT_EQ(page.pixelColor(column, Row(0.0)), kLime);
    EXPECT_EQ(page.pixelColor(column, Row(6.0)), kGreen);
    EXPECT_EQ(page.pixelColor(column, Row(-12.0)), kGreen);
    EXPECT_EQ(page.pixelColor(column, 0), kLime);
    EXPECT_EQ(page.pixelColor(column, page.height() - 1), kLime);
    EXPECT_EQ(page.pixelColor(0, page.height() / 3), kLime);
    // The 1 kHz line, with its tick at the bottom.
    const int kilo = static_cast<int>(draw->Geometry().ScreenX(GridXOfFrequency(1000.0)));
    EXPECT_EQ(page.pixelColor(kilo, Row(3.0)), kGreen);
    // Five rows above the bottom the 1 kHz line is lime, while higher up it is green: the tick is
    // painted over the grid line.
    EXPECT_EQ(page.pixelColor(kilo, page.height() - 5), kLime);
}

TEST_F(LMyFFTDrawTest, CurveKeepsItsFirstColourAndCanBeRemoved)
{
    std::vector<double> y(kGridPoints, 3.0);
    draw->FFTDraw(y.data(), kGridPoints, 22, Qt::red, PlotStyle::Line);
    y.assign(kGridPoints, 9.0);
    // The same number, 22, replaces the values of the first curve but not its colour, so the count
    // stays 1 and no blue appears.
    draw->FFTDraw(y.data(), kGridPoints, 22, Qt::blue, PlotStyle::Line);
    EXPECT_EQ(draw->PlotCount(), 1);
    QImage page = Page();
    EXPECT_EQ(page.pixelColor(page.width() / 2, Row(9.0)), QColor(Qt::red));
    EXPECT_FALSE(ColumnHas(page, page.width() / 2, Qt::blue));

    EXPECT_TRUE(draw->RemovePlot(22));
    // The second call finds nothing left to remove and says so.
    EXPECT_FALSE(draw->RemovePlot(22));
    page = Page();
    EXPECT_FALSE(ColumnHas(page, page.width() / 2, Qt::red));
}

TEST_F(LMyFFTDrawTest, DeepNotchLeavesAndReentersWithoutALineAcross)
{
    std::vector<double> y(kGridPoints, 3.0);
    std::fill(y.begin() + 2600, y.begin() + 2800, -100.0);
    draw->FFTDraw(y.data(), kGridPoints, 22, kAqua, PlotStyle::Line);
    const QImage page = Page();
    const PlotGeometry g = draw->Geometry();
    // The notch covers the points 2600 to 2799, so 2590 and 2810 lie just outside it and 2700 in
    // its middle.
    const int before = static_cast<int>(g.ScreenX(2590));
    const int inside = static_cast<int>(g.ScreenX(2700));
    const int after = static_cast<int>(g.ScreenX(2810));
    EXPECT_TRUE(ColumnHas(page, before, kAqua));
    EXPECT_FALSE(ColumnHas(page, inside, kAqua));
    EXPECT_TRUE(ColumnHas(page, after, kAqua));
}

// The pen moves to a far point without drawing and draws on from it: the
// way back into the page is a line, the way out is not.
TEST_F(LMyFFTDrawTest, CurveReentersWithALineFromTheLastFarPoint)
{
    struct Case {
        const char* name;
        double depth;
        bool reentryLine;
    };
    // A value of -1e300 is far beyond what a pixel coordinate can hold, yet it must still give the
    // line back into the page. Not a number gives no point at all, so there is nothing to draw
    // from.
    const Case cases[] = {
        { "deep", -100.0, true },
        { "astronomic", -1e300, true },
        { "not a number", std::nan(""), false },
    };
    const PlotGeometry g = draw->Geometry();
    // 2599 is the last point on the page before the gap and 2800 the first after it.
    const int out = static_cast<int>(g.ScreenX(2599));
    const int back = static_cast<int>(g.ScreenX(2800));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> y(kGridPoints, 3.0);
        std::fill(y.begin() + 2600, y.begin() + 2800, c.depth);
        draw->FFTDraw(y.data(), kGridPoints, 22, kAqua, PlotStyle::Line);
        const QImage page = Page();
        EXPECT_EQ(page.pixelColor(back, Row(3.0)), kAqua);
        // -12 dB lies between the curve at 3 dB and the lower edge, so a line that comes back from
        // below crosses this row.
        EXPECT_EQ(page.pixelColor(back, Row(-12.0)) == kAqua, c.reentryLine);
        EXPECT_NE(page.pixelColor(out, Row(-12.0)), kAqua);
        // The next column is checked as well, since a line down to point 2600 could fall into
        // either of the two.
        EXPECT_NE(page.pixelColor(out + 1, Row(-12.0)), kAqua);
    }
}

TEST_F(LMyFFTDrawTest, FewerPointsLightTheSamePixels)
{
    // A curve with swings inside single columns and excursions off the page.
    std::vector<double> y(kGridPoints);
    for (int i = 0; i < kGridPoints; ++i)
        y[static_cast<std::size_t>(i)] = 30.0 * std::sin(i * 0.37) * std::sin(i * 0.004);
    y[3000] = -500.0;
    const PlotGeometry g = draw->Geometry();
    const QSize size(g.width, g.height);
    QImage every(size, QImage::Format_RGB32);
    QImage traced(size, QImage::Format_RGB32);
    every.fill(Qt::black);
    traced.fill(Qt::black);
    {
        // The inner braces end the painter's life before the image is compared; the second painter
        // below has the same scope.
        QPainter painter(&every);
        painter.setPen(Qt::white);
        std::vector<QPoint> run;
        // Runs one step past the last point. That step is never joined, so it draws the run still
        // open, and the index test comes first in the condition so that the value behind the end
        // is not read.
        for (int i = 0; i <= kGridPoints; ++i) {
            // The plain rule that the shorter trace must reproduce: a point joins the line within
            // two plot sizes around the page. The -500 dB point lies (18 + 500) / 36, about 14
            // heights, below the top and so splits the curve.
            const bool joined = i < kGridPoints && g.ScreenX(i) >= -2 * g.width
                && g.ScreenX(i) < 3 * g.width && g.ScreenY(y[i]) >= -2 * g.height
                && g.ScreenY(y[i]) < 3 * g.height;
            if (joined) {
                run.push_back(ScreenPoint(g, i, y[static_cast<std::size_t>(i)]));
                continue;
            }
            if (run.size() >= 2)
                painter.drawPolyline(run.data(), static_cast<int>(run.size()));
            run.clear();
        }
    }
    CurveTrace trace;
    TraceCurve(g, y.data(), kGridPoints, trace);
    {
        QPainter painter(&traced);
        painter.setPen(Qt::white);
        int start = 0;
        // Each entry is the index just after a run's last point: ends of 5 and 9 would mean the
        // points 0 to 4 and 5 to 8.
        for (const int end : trace.ends) {
            painter.drawPolyline(trace.points.data() + start, end - start);
            start = end;
        }
    }
    // The trace is bounded by the plot's width, about four points for each column, and not by the
    // number of grid points.
    EXPECT_LT(static_cast<int>(trace.points.size()), 4 * g.width + 8);
    EXPECT_EQ(every, traced);
}

TEST_F(LMyFFTDrawTest, BlocksAreDrawnWhereTheirPositionsSay)
{
    const double oneKilohertz = GridXOfFrequency(1000.0);
    draw->DrawBlock(6.0, oneKilohertz, Qt::red, 0, false, MarkerShape::Square);
    draw->DrawBlock(0.0, GridXOfFrequency(100.0), Qt::yellow, 14, false, MarkerShape::Circle);
    draw->DrawBlock(-6.0, oneKilohertz, Qt::blue, 3, true, MarkerShape::Square);
    // The x range starts at 1100, so 900 is a valid position that lies off the page.
    draw->DrawBlock(0.0, 900.0, Qt::magenta, 5, false, MarkerShape::Square);
    draw->DrawBlock(0.0, 2000.0, Qt::white, 50, false, MarkerShape::Square);

    const QPoint square = draw->GetBlockPos(0);
    EXPECT_EQ(square, ScreenPoint(draw->Geometry(), oneKilohertz, 6.0));
    const QImage page = Page();
    EXPECT_EQ(page.pixelColor(square), QColor(Qt::red));
    // Four pixels out on the diagonal is still inside a square marker.
    EXPECT_EQ(page.pixelColor(square + QPoint(4, -4)), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(draw->GetBlockPos(14)), QColor(Qt::yellow));
    // Hidden: placed, but not drawn.
    EXPECT_TRUE(draw->BlockPlaced(3));
    EXPECT_NE(page.pixelColor(draw->GetBlockPos(3)), QColor(Qt::blue));
    // Left of the range: off the page.
    EXPECT_LT(draw->GetBlockPos(5).x(), 0);
    // Number 50 was passed to DrawBlock() above but is not accepted, and number 7 was never drawn;
    // both read as not placed.
    EXPECT_FALSE(draw->BlockPlaced(50));
    EXPECT_FALSE(draw->BlockPlaced(7));

    // The positions follow the layout when the control changes size.
    draw->resize(600, 260);
    EXPECT_EQ(draw->GetBlockPos(0), ScreenPoint(draw->Geometry(), oneKilohertz, 6.0));
    EXPECT_EQ(draw->GetPlotWidth(), draw->PlotRect().width());
}

TEST_F(LMyFFTDrawTest, EmptyRangeGrowsAndTinyControlDropsItsLabels)
{
    draw->SetYRange(5, 5);
    // A range without height would leave nothing to divide the rows by, so the maximum is raised
    // by one.
    EXPECT_EQ(draw->YMax(), 6);
    draw->resize(20, 15);
    EXPECT_TRUE(draw->XLabels().empty() || draw->XLabelRect().height() == 0);
    // The left edge may become negative on so small a control, which leaves no room for the dB
    // strip.
    EXPECT_EQ(draw->PlotRect().left(), -30);
    EXPECT_TRUE(draw->YLabelRect().isEmpty());
    // Still paints without a page to draw on.
    EXPECT_FALSE(draw->grab().isNull());
}

TEST_F(LMyFFTDrawTest, MouseSignalsCarryButtonAndPosition)
{
    // The spies have to be connected before the events are sent.
    QSignalSpy downs(draw.get(), &LMyFFTDraw::MouseDown);
    QSignalSpy moves(draw.get(), &LMyFFTDraw::MouseMove);
    QSignalSpy ups(draw.get(), &LMyFFTDraw::MouseUp);
    QTest::mousePress(draw.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(100, 50));
    QTest::mouseMove(draw.get(), QPoint(120, 60));
    QTest::mouseRelease(draw.get(), Qt::RightButton, Qt::NoModifier, QPoint(130, 70));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(downs[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    // The positions arrive as control coordinates, exactly as sent, with no offset of the plot
    // area taken off.
    EXPECT_EQ(downs[0][2].toInt(), 100);
    EXPECT_EQ(downs[0][3].toInt(), 50);
    // More than one move may be delivered, so only the last is compared. A move carries no button,
    // which puts x at index 1 instead of 2.
    ASSERT_GE(moves.count(), 1);
    EXPECT_EQ(moves.last()[1].toInt(), 120);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups[0][3].toInt(), 70);
}

} // namespace

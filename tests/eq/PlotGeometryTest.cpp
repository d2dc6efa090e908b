/*
 * Checks the mapping between grid points, dB and screen pixels, and the tracing of a response
 * curve into pixel polylines. A CurveTrace keeps the points of all lines in one list, and each
 * entry of ends is the index just past one line's last point. The tests trace a flat curve, mostly
 * with one stretch altered, and look at which points remain at the page edges, inside a column and
 * around a gap.
 */
#include "eq/PlotGeometry.h"

#include "eq/ResponseMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// 2996 grid points over 800 pixels put three or four points in each column, and 36 dB over 300
// pixels makes about 8.3 pixels per dB.
PlotGeometry MainPage()
{
    PlotGeometry g;
    g.width = 800;
    g.height = 300;
    g.xMin = 1100;
    g.xMax = 4096;
    g.yMin = -18;
    g.yMax = 18;
    return g;
}

std::vector<double> Flat(double db)
{
    return std::vector<double>(kGridPoints, db);
}

int Polylines(const CurveTrace& trace)
{
    return static_cast<int>(trace.ends.size());
}

std::vector<QPoint> PointsInColumn(const CurveTrace& trace, int column)
{
    std::vector<QPoint> points;
    std::copy_if(trace.points.begin(), trace.points.end(), std::back_inserter(points),
        [column](const QPoint& p) { return p.x() == column; });
    return points;
}

TEST(PlotGeometryTest, MapsTheRangeOntoThePageAndBack)
{
    const PlotGeometry g = MainPage();
    EXPECT_EQ(ScreenPoint(g, 1100, 18), QPoint(0, 0));
    EXPECT_EQ(ScreenPoint(g, 4096, -18), QPoint(800, 300));
    EXPECT_EQ(ScreenPoint(g, 2598, 0), QPoint(400, 150));
    EXPECT_DOUBLE_EQ(g.PlotX(400), 2598);
    EXPECT_DOUBLE_EQ(g.PlotY(150), 0);
    // 1 kHz on the 4096-point grid.
    EXPECT_NEAR(GridXOfFrequency(1000.0), 2805.34, 0.01);
}

TEST(PlotGeometryTest, FlatCurveIsOneLineWithOnePointLeftOfThePage)
{
    const PlotGeometry g = MainPage();
    const std::vector<double> y = Flat(3.0);
    CurveTrace trace;
    TraceCurve(g, y.data(), kGridPoints, trace);
    ASSERT_EQ(Polylines(trace), 1);
    // The 1100 points left of the page shrink to the one the line enters from.
    EXPECT_LT(trace.points.front().x(), 0);
    EXPECT_GE(trace.points[1].x(), 0);
    EXPECT_LE(static_cast<int>(trace.points.size()), g.width + 2);
    // The last grid point, 4095, maps to 799.7 and is cut to column 799, so this page's line does
    // not pass the right edge.
    EXPECT_EQ(trace.points.back().x(), g.width - 1);
}

TEST(PlotGeometryTest, ColumnKeepsItsPeakAndDip)
{
    const PlotGeometry g = MainPage();
    std::vector<double> y = Flat(0.0);
    // Several grid points share a column; a spike and a dip at inner points
    // of one column must still be drawn.
    const int column = ScreenPoint(g, 3000, 0).x();
    int inner = 3000;
    // Walks back to the column's first grid point. A column has at least three, so the second and
    // third, changed below, both stay inside it.
    while (ScreenPoint(g, inner - 1, 0).x() == column)
        --inner;
    ++inner; // second point of the column
    y[static_cast<std::size_t>(inner)] = 12.0;
    y[static_cast<std::size_t>(inner + 1)] = -12.0;
    CurveTrace trace;
    TraceCurve(g, y.data(), kGridPoints, trace);
    const std::vector<QPoint> points = PointsInColumn(trace, column);
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
        [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
    // Rows grow downwards, so the smallest y is the 12 dB peak and the largest is the dip.
    EXPECT_EQ(low->y(), ScreenPoint(g, 0, 12.0).y());
    EXPECT_EQ(high->y(), ScreenPoint(g, 0, -12.0).y());
}

TEST(PlotGeometryTest, FarOffPagePointsBreakTheLine)
{
    const PlotGeometry g = MainPage();
    struct Case {
        double notch;
        int polylines;
    };
    // -100 dB lies beyond three page heights below the top; -40 dB does not.
    const Case cases[]
        = { { -100.0, 2 }, { -40.0, 1 }, { std::numeric_limits<double>::quiet_NaN(), 2 } };
    // The row is (18 - dB) / 36 * 300: -100 dB gives 983, past the limit of 900, and -40 dB gives
    // 483. NaN has no row and must break the line too.
    for (const Case& c : cases) {
        std::vector<double> y = Flat(3.0);
        std::fill(y.begin() + 2000, y.begin() + 2101, c.notch);
        CurveTrace trace;
        TraceCurve(g, y.data(), kGridPoints, trace);
        EXPECT_EQ(Polylines(trace), c.polylines) << c.notch;
        if (c.polylines == 2) {
            const QPoint lastBefore = trace.points[static_cast<std::size_t>(trace.ends[0] - 1)];
            const QPoint firstAfter = trace.points[static_cast<std::size_t>(trace.ends[0])];
            EXPECT_EQ(lastBefore, ScreenPoint(g, 1999, 3.0));
            EXPECT_EQ(firstAfter, ScreenPoint(g, 2101, 3.0));
        }
    }
}

TEST(PlotGeometryTest, RunPastTheRightEdgeEndsAtTheFirstPointBeyond)
{
    PlotGeometry g = MainPage();
    g.xMin = 1000;
    g.xMax = 2500; // the woofer page
    const std::vector<double> y = Flat(0.0);
    CurveTrace trace;
    TraceCurve(g, y.data(), kGridPoints, trace);
    ASSERT_EQ(Polylines(trace), 1);
    const auto beyond = std::count_if(trace.points.begin(), trace.points.end(),
        [&](const QPoint& p) { return p.x() >= g.width; });
    EXPECT_EQ(beyond, 1);
    // Grid point 2500 maps to column 800, the first off the page. Keeping it carries the line to
    // the edge, and the 1595 points after it are dropped.
    EXPECT_EQ(trace.points.back(), ScreenPoint(g, 2500, 0.0));
}

TEST(PlotGeometryTest, SinglePointsBetweenBreaksDrawNothing)
{
    const PlotGeometry g = MainPage();
    std::vector<double> y = Flat(-1000.0);
    y[3000] = 0.0;
    CurveTrace trace;
    TraceCurve(g, y.data(), kGridPoints, trace);
    // One point cannot form a line, so neither the point nor an end may be left behind.
    EXPECT_TRUE(trace.points.empty());
    EXPECT_TRUE(trace.ends.empty());
}

} // namespace

/*
 * Converts plot values to page pixels and thins a curve into short polylines. TraceCurve feeds
 * points in index order to a Tracer, which writes into the caller's CurveTrace but holds back the
 * open pixel column and the latest off-page point. Break writes out the column and closes the
 * polyline, so it must also follow the last point.
 */
#include "eq/PlotGeometry.h"

#include "eq/ResponseMath.h"

#include <cmath>

QPoint ScreenPoint(const PlotGeometry& geometry, double x, double y)
{
    return { static_cast<int>(geometry.ScreenX(x)), static_cast<int>(geometry.ScreenY(y)) };
}

double GridXOfFrequency(double frequency)
{
    // Inverse of GridFrequency: 1 Hz gives 0 and kNyquist gives kGridPoints, one past the last
    // index. The frequency must be positive for a finite result.
    return std::log10(frequency) / std::log10(kNyquist) * static_cast<float>(kGridPoints);
}

namespace {

class Tracer {
public:
    Tracer(const PlotGeometry& geometry, CurveTrace& out)
        : width(geometry.width)
        , out(out)
    {
        out.points.clear();
        out.ends.clear();
    }

    void Add(QPoint p)
    {
        // Only x decides the side; points above or below the page still go through the column
        // thinning.
        const int side = p.x() < 0 ? -1 : (p.x() >= width ? 1 : 0);
        if (side == 0)
            AddOnPage(p);
        else
            AddOffPage(p, side);
        lastSide = side;
        started = true;
    }

    // A point that is not joined ends the polyline.
    void Break()
    {
        FlushColumn();
        const int start = out.ends.empty() ? 0 : out.ends.back();
        // A lone point draws no line, so it is removed again and ends never records a polyline
        // shorter than two points.
        if (static_cast<int>(out.points.size()) - start >= 2)
            out.ends.push_back(static_cast<int>(out.points.size()));
        else
            out.points.resize(static_cast<std::size_t>(start));
        started = false;
        pendingOff = false;
        lastSide = 0;
    }

private:
    void AddOnPage(QPoint p)
    {
        // The held point is where the line enters the page from, so it must precede the first
        // point on it.
        if (pendingOff) {
            Emit(offPoint);
            pendingOff = false;
        }
        if (!columnOpen || p.x() != first.x()) {
            FlushColumn();
            columnOpen = true;
            first = low = high = last = p;
            lowIndex = highIndex = 0;
            index = 0;
            return;
        }
        ++index;
        last = p;
        if (p.y() < low.y()) {
            low = p;
            lowIndex = index;
        }
        if (p.y() > high.y()) {
            high = p;
            highIndex = index;
        }
    }

    void AddOffPage(QPoint p, int side)
    {
        FlushColumn();
        // Lines between two points off the same side never reach the page;
        // only the point next to the page matters.
        if (started && (lastSide == 0 || lastSide == -side)) {
            // Going from one side straight to the other crosses the page, so both end points are
            // needed.
            if (pendingOff)
                Emit(offPoint);
            Emit(p);
            pendingOff = false;
            return;
        }
        offPoint = p;
        pendingOff = true;
    }

    void FlushColumn()
    {
        if (!columnOpen)
            return;
        columnOpen = false;
        Emit(first);
        // Extremes go out in the order they were reached: y of 5, 2, 9, 4 gives 5, 2, 9, 4, while
        // a single-point column collapses to one through Emit.
        Emit(lowIndex < highIndex ? low : high);
        Emit(lowIndex < highIndex ? high : low);
        Emit(last);
    }

    void Emit(QPoint p)
    {
        const int start = out.ends.empty() ? 0 : out.ends.back();
        // Comparing only within the current polyline lets a new one start on the pixel where the
        // previous one ended.
        if (static_cast<int>(out.points.size()) > start && out.points.back() == p)
            return;
        out.points.push_back(p);
    }

    const int width;
    CurveTrace& out;
    bool started = false;
    int lastSide = 0;
    bool pendingOff = false;
    QPoint offPoint;
    bool columnOpen = false;
    QPoint first, low, high, last;
    int index = 0;
    int lowIndex = 0;
    int highIndex = 0;
};

} // namespace

bool IsJoinable(const PlotGeometry& geometry, double sx, double sy)
{
    const double w = geometry.width;
    const double h = geometry.height;
    // Written so that NaN fails too.
    return sx >= -2 * w && sx < 3 * w && sy >= -2 * h && sy < 3 * h;
}

void TraceCurve(const PlotGeometry& geometry, const double* y, int count, CurveTrace& out)
{
    Tracer tracer(geometry, out);
    for (int i = 0; i < count; ++i) {
        const double sx = geometry.ScreenX(i);
        const double sy = geometry.ScreenY(y[i]);
        // Tested before the casts, since converting NaN or a value beyond int is undefined.
        if (IsJoinable(geometry, sx, sy))
            tracer.Add({ static_cast<int>(sx), static_cast<int>(sy) });
        else
            tracer.Break();
    }
    tracer.Break();
}

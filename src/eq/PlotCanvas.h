#pragma once

#include <cstdint>

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb& x, const Rgb& y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b;
    }
    friend bool operator!=(const Rgb& x, const Rgb& y) { return !(x == y); }
};

enum class MarkerShape : int { Square = 0, Circle = 1 };
enum class PlotStyle : int { Line = 0 };

// What a response calculator draws on: the window's plot control implements
// it; without one the calculator only computes.
class PlotCanvas {
public:
    virtual ~PlotCanvas() = default;

    // x is implicit, 0 .. count - 1. A curve with the same plotIndex is
    // replaced and keeps its first colour and style.
    virtual void DrawCurve(const double* y, int count, int plotIndex, Rgb colour, PlotStyle style)
        = 0;
    // x in grid-index units, y in dB; block numbers 0..49.
    virtual void DrawMarker(
        double y, double x, Rgb colour, int block, bool hidden, MarkerShape shape)
        = 0;
};

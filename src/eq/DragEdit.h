#pragma once

// Grabbing and dragging markers on an equaliser page's response plot: the
// hit tests and the values a mouse position stands for. Columns and rows are
// plot-page pixels; gains are dB.

#include "eq/PlotGeometry.h"

#include <vector>

// A marker is under the mouse when nearer than this many pixels across and,
// for bands, this many dB up or down.
constexpr int kMarkerHitPixels = 5;
constexpr double kMarkerHitDb = 2.0;
constexpr int kDragGainLimit = 12;
constexpr double kDragFreqBottomHz = 19.7;
constexpr double kDragFreqTopHz = 20160.0;
// The woofer's bands go no higher.
constexpr double kWooferBandTopHz = 300.8;
constexpr int kWooferTag = 4;
constexpr int kLowCutMarkerSlot = 14;
constexpr int kHighCutMarkerSlot = 20;

struct MarkerTarget {
    int slot = -1;
    int x = 0; // stored column of the marker
    double gain = 0.0; // where it sits; cut markers sit at 0 dB
    bool band = false;
};

// Markers a page lets the user grab, in slot order: its bands (at most nine)
// and the cut markers of the filters the channel has.
std::vector<int> EditableSlots(int channelTag, int bandCount);
bool HasLowCut(int channelTag);
bool HasHighCut(int channelTag);

// A press takes the lowest-numbered marker under it (cut markers take any
// height); -1 when none.
int FindGrabbedSlot(const std::vector<MarkerTarget>& markers, int column, double mouseGain);
// Hovering finds the highest-numbered one, the cut markers only near 0 dB.
int FindHoveredSlot(const std::vector<MarkerTarget>& markers, int column, double mouseGain);

// The frequency under the column, snapped to the 1/30-octave scale and kept
// within 19.7 Hz .. 20 160 Hz.
double DragFrequency(const PlotGeometry& geometry, int column);
// The gain under the row to the nearest whole dB, within -12..+12.
int DragGain(const PlotGeometry& geometry, int row);

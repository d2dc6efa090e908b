#pragma once

#include "eq/PlotCanvas.h"
#include "eq/ResponseMath.h"

#include <array>
#include <vector>

// Slots 0..8 are the PEQ bands, 9..14 the low cut, 15..20 the high cut; the
// last slot of each cut chain carries its marker.
constexpr int kSlotCount = 23;
constexpr int kSummedSlots = 21;
constexpr int kSpareSlot = 21;
constexpr int kTotalSlot = 22;
constexpr int kBandSlots = 9;
constexpr int kLowCutFirstSlot = 9;
constexpr int kHighCutFirstSlot = 15;
// A cut chain is this many slots; its marker slot is first + 5.
constexpr int kCutChainSlots = 6;
constexpr int kCutTypeCount = 11;

struct ResponseSlot {
    double gain = 0.0;
    double q = 0.05;
    float b = 0.0f;
    float c = 0.0f;
    SectionKind kind = SectionKind::Flat;
    double frequency = 1000.0;
    // Aligned, so that the response loops never store across a cache line.
    alignas(64) std::array<double, kGridPoints> response {};
};

enum class CutSide { LowCut, HighCut };

// The response calculator of one equaliser page.
class Plot {
public:
    explicit Plot(PlotCanvas* canvas = nullptr);

    // Not owned; may be null.
    void SetCanvas(PlotCanvas* canvas) { this->canvas = canvas; }
    PlotCanvas* Canvas() const { return canvas; }

    // Slots outside 0..21 are ignored: 22 is the total.
    void SetSlot(int slot, double gain, double frequency, double q, SectionKind kind);
    void SetSlot(
        int slot, double gain, double frequency, double q, SectionKind kind, float b, float c);
    void ComputeResponse(int slot);
    void SumSlots();
    void DrawTotal(int channelTag);
    void DrawSlotMarker(int slot, double y, MarkerShape shape);
    // typeIndex 0..10 (0 is BYPASS); anything else is laid out as BYPASS.
    // Leaves the total to the caller's DrawTotal.
    void SetCutFilter(CutSide side, int typeIndex, double frequency);

    // Throws std::out_of_range outside 0..22.
    const ResponseSlot& Slot(int slot) const { return responseSlots.at(slot); }
    const std::array<double, kGridPoints>& Total() const
    {
        return responseSlots[kTotalSlot].response;
    }

    static Rgb MarkerColour(int slot);
    static Rgb TotalColour(int channelTag);

private:
    static bool Writable(int slot) { return slot >= 0 && slot < kTotalSlot; }
    void MoveSection(int from, int to);
    void Changed(int slot);

    PlotCanvas* canvas = nullptr;
    std::vector<ResponseSlot> responseSlots;
    // A drag changes one slot again and again: the sum of all the others is
    // kept, and the total is that plus the one slot.
    static constexpr int kNoSlot = -1;
    static constexpr int kSeveralSlots = -2;
    int changedSinceSum = kSeveralSlots;
    int restSlot = kNoSlot; // the slot left out of rest; kNoSlot: rest not valid
    std::array<double, kGridPoints> rest {};
};

/*
 * Keeps one response in dB per filter slot and draws their sum as the total curve. Writing a slot
 * recomputes its response at once and notes the slot as changed; DrawTotal then adds the slots up,
 * using a stored partial sum when only one slot keeps changing. Cut filters are spread over a
 * chain of slots whose last one carries the marker. Callers set the slots first, then draw markers
 * and the total, since both read what the slots hold.
 */
#include "eq/Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr double kCutQ = 0.05;
constexpr double kCutRestFrequency = 1000.0;

struct CutSection {
    bool firstOrder;
    float b;
    float c; // non-zero: a Bessel pair c s^2 + b s + 1
};

struct CutType {
    int count;
    bool linkwitzRiley; // two identical sections in the first two slots
    CutSection sections[2];
};

// Indexed by the cut type list; damping terms of Butterworth and Bessel
// prototypes normalised to -3 dB at the corner.
const CutType kCutTypes[kCutTypeCount] = {
    { 0, false, {} }, // BYPASS
    { 1, false, { { true, 1.0f, 0.0f } } }, // Butterworth -6
    { 1, false, { { true, 1.0f, 0.0f } } }, // Bessel -6
    { 1, false, { { false, 1.4142f, 0.0f } } }, // Butterworth -12
    { 1, false, { { false, 1.3617f, 0.618f } } }, // Bessel -12
    { 2, true, { { true, 1.0f, 0.0f }, { true, 1.0f, 0.0f } } }, // Linkwitz-Riley -12
    { 2, false, { { true, 1.0f, 0.0f }, { false, 1.0f, 0.0f } } }, // Butterworth -18
    { 2, false, { { true, 0.756f, 0.0f }, { false, 0.9996f, 0.4772f } } }, // Bessel -18
    { 2, false, { { false, 0.7654f, 0.0f }, { false, 1.8478f, 0.0f } } }, // Butterworth -24
    { 2, false, { { false, 1.3397f, 0.4889f }, { false, 0.7743f, 0.389f } } }, // Bessel -24
    { 2, true, { { false, 1.4142f, 0.0f }, { false, 1.4142f, 0.0f } } }, // Linkwitz-Riley -24
};
constexpr int kBypassType = 0;
// The one type whose section goes straight to the marker slot.
constexpr int kButterworth6Type = 1;

SectionKind CutSectionKind(CutSide side, const CutSection& section)
{
    const bool low = side == CutSide::LowCut;
    if (section.firstOrder)
        return low ? SectionKind::HighPass1 : SectionKind::LowPass1;
    if (section.c != 0.0f)
        return low ? SectionKind::HighPass2Pair : SectionKind::LowPass2Pair;
    return low ? SectionKind::HighPass2 : SectionKind::LowPass2;
}

const Rgb kRed { 255, 0, 0 };
const Rgb kYellow { 255, 255, 0 };
const Rgb kFuchsia { 255, 0, 255 };
const Rgb kAqua { 0, 255, 255 };
const Rgb kLime { 0, 255, 0 };
const Rgb kBlue { 0, 0, 255 };
const Rgb kSkyBlue { 166, 202, 240 };
const Rgb kPurple { 128, 0, 128 };
const Rgb kTeal { 0, 128, 128 };
const Rgb kMaroon { 128, 0, 0 };
const Rgb kCream { 255, 251, 240 };

} // namespace

// A null canvas is allowed: responses and sums are still worked out and only the drawing is
// skipped.
Plot::Plot(PlotCanvas* canvas)
    : canvas(canvas)
    , responseSlots(kSlotCount)
{
}

void Plot::SetSlot(int slot, double gain, double frequency, double q, SectionKind kind)
{
    // Checked here too, because the call below reads b and c from the slot before the other
    // overload can test it.
    if (!Writable(slot))
        return;
    SetSlot(slot, gain, frequency, q, kind, responseSlots[slot].b, responseSlots[slot].c);
}

void Plot::SetSlot(
    int slot, double gain, double frequency, double q, SectionKind kind, float b, float c)
{
    if (!Writable(slot))
        return;
    ResponseSlot& s = responseSlots[slot];
    s.gain = gain;
    s.frequency = frequency;
    s.q = q;
    s.kind = kind;
    s.b = b;
    s.c = c;
    ComputeResponse(slot);
}

void Plot::ComputeResponse(int slot)
{
    if (!Writable(slot))
        return;
    Changed(slot);
    ResponseSlot& s = responseSlots[slot];
    const BiquadCoefficients k = SectionCoefficients(s.kind, s.gain, s.frequency, s.q, s.b, s.c);
    double* out = s.response.data();
    // Coefficients that pass the signal unchanged mean 0 dB at every grid point, so the grid need
    // not be evaluated.
    if (k.b0 == 1.0 && k.b1 == 0.0 && k.b2 == 0.0 && k.a1 == 0.0 && k.a2 == 0.0) {
        std::fill_n(out, kGridPoints, 0.0);
        return;
    }
    GridResponseDb(k, out);
}

void Plot::Changed(int slot)
{
    if (slot >= kSummedSlots)
        return;
    // Writing slot 3 twice still counts as one slot; slot 5 after it makes this kSeveralSlots,
    // which stays until the next sum.
    if (changedSinceSum == kNoSlot)
        changedSinceSum = slot;
    else if (changedSinceSum != slot)
        changedSinceSum = kSeveralSlots;
}

void Plot::SumSlots()
{
    const int changed = std::exchange(changedSinceSum, kNoSlot);
    std::array<double, kGridPoints>& total = responseSlots[kTotalSlot].response;
    // rest holds the sum of all summed slots but restSlot, so it stays valid while no other slot
    // changes; dragging one band then costs one addition per grid point.
    if (restSlot != kNoSlot && (changed == kNoSlot || changed == restSlot)) {
        const std::array<double, kGridPoints>& r = responseSlots[restSlot].response;
        for (int i = 0; i < kGridPoints; ++i)
            total[i] = rest[i] + r[i];
        return;
    }
    // A local sum cannot alias the slots, so the additions vectorise.
    std::array<double, kGridPoints> sum {};
    std::array<double, kGridPoints> others {};
    for (int slot = 0; slot < kSummedSlots; ++slot) {
        const std::array<double, kGridPoints>& r = responseSlots[slot].response;
        for (int i = 0; i < kGridPoints; ++i)
            sum[i] += r[i];
        if (slot != changed) {
            for (int i = 0; i < kGridPoints; ++i)
                others[i] += r[i];
        }
    }
    total = sum;
    // One slot changed alone: it may well be the start of a drag.
    restSlot = changed >= 0 ? changed : kNoSlot;
    if (restSlot != kNoSlot)
        rest = others;
}

void Plot::DrawTotal(int channelTag)
{
    SumSlots();
    if (canvas)
        canvas->DrawCurve(
            Total().data(), kGridPoints, kTotalSlot, TotalColour(channelTag), PlotStyle::Line);
}

void Plot::DrawSlotMarker(int slot, double y, MarkerShape shape)
{
    if (!canvas || !Writable(slot))
        return;
    // Logarithmic axis from 1 Hz at 0 to kNyquist at kGridPoints. It reads the stored frequency,
    // so the slot must be set before its marker is drawn.
    const double x = std::log10(responseSlots[slot].frequency) / std::log10(kNyquist) * kGridPoints;
    canvas->DrawMarker(y, x, MarkerColour(slot), slot, false, shape);
}

void Plot::SetCutFilter(CutSide side, int typeIndex, double frequency)
{
    const int first = side == CutSide::LowCut ? kLowCutFirstSlot : kHighCutFirstSlot;
    const int markerSlot = first + kCutChainSlots - 1;
    // Clears what a previous type left in the chain; a -24 type uses more slots than a -6 one, and
    // the leftovers would stay in the total.
    for (int slot = first; slot < markerSlot; ++slot)
        SetSlot(slot, 0.0, kCutRestFrequency, kCutQ, SectionKind::Flat, 0.0f, 0.0f);

    if (typeIndex < 0 || typeIndex >= kCutTypeCount)
        typeIndex = kBypassType;
    const CutType& type = kCutTypes[typeIndex];
    if (type.count == 0) {
        SetSlot(markerSlot, 0.0, frequency, kCutQ, SectionKind::Flat, 0.0f, 0.0f);
    } else if (typeIndex == kButterworth6Type) {
        const CutSection& s = type.sections[0];
        SetSlot(markerSlot, 0.0, frequency, kCutQ, CutSectionKind(side, s), s.b, s.c);
    } else {
        int highest = first;
        int secondOrder = 0;
        for (int n = 0; n < type.count; ++n) {
            const CutSection& s = type.sections[n];
            int slot = first + n;
            // First-order sections take the first slot and second-order ones start a slot later:
            // Butterworth -18 fills first and first + 1, Butterworth -24 fills first + 1 and first
            // + 2.
            if (!type.linkwitzRiley)
                slot = s.firstOrder ? first : first + ++secondOrder;
            SetSlot(slot, 0.0, frequency, kCutQ, CutSectionKind(side, s), s.b, s.c);
            highest = std::max(highest, slot);
        }
        // The marker slot was not cleared above; this move overwrites its old response and gives
        // it the frequency the marker needs.
        MoveSection(highest, markerSlot);
    }
    DrawSlotMarker(markerSlot, 0.0, MarkerShape::Circle);
}

// Copies the finished response instead of computing it again. Both must be valid slots and must
// differ, or the fill below would wipe the moved response.
void Plot::MoveSection(int from, int to)
{
    ResponseSlot& source = responseSlots[from];
    ResponseSlot& target = responseSlots[to];
    target.kind = source.kind;
    target.b = source.b;
    target.c = source.c;
    target.frequency = source.frequency;
    target.response = source.response;
    // The source keeps its fields; only its contribution to the total goes.
    source.response.fill(0.0);
    // Both must be noted, or the next sum could reuse a partial sum that no longer fits.
    Changed(from);
    Changed(to);
}

Rgb Plot::MarkerColour(int slot)
{
    static const Rgb bands[]
        = { kRed, kYellow, kFuchsia, kAqua, kLime, kBlue, kSkyBlue, kPurple, kTeal, kMaroon };
    if (slot >= 0 && slot <= 9)
        return bands[slot];
    if (slot >= 10 && slot <= 15)
        return kCream;
    // Reached by the high cut's marker at slot 20, while the low cut's at slot 14 is cream.
    return kBlue;
}

Rgb Plot::TotalColour(int /*channelTag*/)
{
    return kAqua;
}

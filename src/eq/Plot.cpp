#include "eq/Plot.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// cos(k w) and sin(k w) for k = 1, 2 at every grid point: with these a slot
// update costs a few multiplications, one division and one logarithm per point.
struct GridTables {
    std::array<double, kGridPoints> cos1;
    std::array<double, kGridPoints> sin1;
    std::array<double, kGridPoints> cos2;
    std::array<double, kGridPoints> sin2;

    GridTables()
    {
        for (int i = 0; i < kGridPoints; ++i) {
            const double w = GridOmega(i);
            cos1[i] = std::cos(w);
            sin1[i] = std::sin(w);
            cos2[i] = std::cos(2 * w);
            sin2[i] = std::sin(2 * w);
        }
    }
};

const GridTables& Tables()
{
    static const GridTables tables;
    return tables;
}

std::uint64_t Bits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Natural logarithm of a positive normal double, within an ulp of the C
// library's, without a call or a branch so that the loop around it
// vectorises: the library's log costs more than the rest of a slot together.
inline double LnPositiveNormal(double x)
{
    constexpr double lg1 = 6.666666666666735130e-01;
    constexpr double lg2 = 3.999999999940941908e-01;
    constexpr double lg3 = 2.857142874366239149e-01;
    constexpr double lg4 = 2.222219843214978396e-01;
    constexpr double lg5 = 1.818357216161805012e-01;
    constexpr double lg6 = 1.531383769920937332e-01;
    constexpr double lg7 = 1.479819860511658591e-01;
    constexpr double ln2Hi = 6.93147180369123816490e-01;
    constexpr double ln2Lo = 1.90821492927058770002e-10;
    constexpr std::uint64_t sqrtHalfBits = 0x3fe6a09e667f3bcdull;
    constexpr std::uint64_t oneBits = 0x3ff0000000000000ull;
    constexpr std::uint64_t mantissaMask = 0x000fffffffffffffull;
    // 2^52 as bits: OR-ing a small integer in gives 2^52 + n exactly.
    constexpr std::uint64_t twoTo52Bits = 0x4330000000000000ull;
    constexpr double twoTo52 = 4503599627370496.0;

    // x = 2^k * m with m in [sqrt(1/2), sqrt(2)).
    const std::uint64_t u = Bits(x) + (oneBits - sqrtHalfBits);
    const double k = FromBits((u >> 52) | twoTo52Bits) - (twoTo52 + 1023.0);
    const double m = FromBits((u & mantissaMask) + sqrtHalfBits);
    const double f = m - 1.0;
    const double halfSquare = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double even = w * (lg2 + w * (lg4 + w * lg6));
    const double odd = z * (lg1 + w * (lg3 + w * (lg5 + w * lg7)));
    return s * (halfSquare + odd + even) + k * ln2Lo - halfSquare + f + k * ln2Hi;
}

// 10 / ln 10: dB of a squared magnitude ratio.
constexpr double kDbPerNeperSquared = 4.342944819032518;

// The slot kernel is the whole cost of a drag step; build it twice where the
// compiler can, and let the loader pick the wider one on CPUs that have it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define TUNSORA_WIDE_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define TUNSORA_WIDE_CLONES
#endif

// Returns false when some ratio is not a positive normal number (a zero or
// a pole exactly on a grid point), which the fast logarithm cannot take. The
// sign bits catch zeros, infinities and the x86 default NaN of 0/0.
TUNSORA_WIDE_CLONES bool FillResponse(const BiquadCoefficients& k, const GridTables& t, double* out)
{
    // Locals throughout, so that nothing may alias and both loops vectorise.
    const double b0 = k.b0, b1 = k.b1, b2 = k.b2, a1 = k.a1, a2 = k.a2;
    std::array<double, kGridPoints> ratio;
    std::uint64_t signs = 0;
    for (int i = 0; i < kGridPoints; ++i) {
        const double nr = b0 + b1 * t.cos1[i] + b2 * t.cos2[i];
        const double ni = b1 * t.sin1[i] + b2 * t.sin2[i];
        const double ar = 1.0 + a1 * t.cos1[i] + a2 * t.cos2[i];
        const double ai = a1 * t.sin1[i] + a2 * t.sin2[i];
        const double r = (nr * nr + ni * ni) / (ar * ar + ai * ai);
        signs |= Bits(r - DBL_MIN) | Bits(DBL_MAX - r);
        ratio[i] = r;
    }
    for (int i = 0; i < kGridPoints; ++i)
        out[i] = kDbPerNeperSquared * LnPositiveNormal(ratio[i]);
    return (signs >> 63) == 0;
}

// The same with the library's logarithm, for the rare slot that needs it.
void FillResponseSlowly(const BiquadCoefficients& k, const GridTables& t, double* out)
{
    for (int i = 0; i < kGridPoints; ++i) {
        const double nr = k.b0 + k.b1 * t.cos1[i] + k.b2 * t.cos2[i];
        const double ni = k.b1 * t.sin1[i] + k.b2 * t.sin2[i];
        const double ar = 1.0 + k.a1 * t.cos1[i] + k.a2 * t.cos2[i];
        const double ai = k.a1 * t.sin1[i] + k.a2 * t.sin2[i];
        out[i] = 10.0 * std::log10((nr * nr + ni * ni) / (ar * ar + ai * ai));
    }
}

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

Plot::Plot(PlotCanvas* canvas)
    : canvas(canvas)
    , responseSlots(kSlotCount)
{
}

void Plot::SetSlot(int slot, double gain, double frequency, double q, SectionKind kind)
{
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
    ResponseSlot& s = responseSlots[slot];
    const BiquadCoefficients k = SectionCoefficients(s.kind, s.gain, s.frequency, s.q, s.b, s.c);
    double* out = s.response.data();
    if (k.b0 == 1.0 && k.b1 == 0.0 && k.b2 == 0.0 && k.a1 == 0.0 && k.a2 == 0.0) {
        std::fill_n(out, kGridPoints, 0.0);
        return;
    }
    if (!FillResponse(k, Tables(), out))
        FillResponseSlowly(k, Tables(), out);
}

void Plot::SumSlots()
{
    // A local sum cannot alias the slots, so the additions vectorise.
    std::array<double, kGridPoints> sum = responseSlots[0].response;
    for (int slot = 1; slot < kSummedSlots; ++slot) {
        const std::array<double, kGridPoints>& r = responseSlots[slot].response;
        for (int i = 0; i < kGridPoints; ++i)
            sum[i] += r[i];
    }
    responseSlots[kTotalSlot].response = sum;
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
    const double x = std::log10(responseSlots[slot].frequency) / std::log10(kNyquist) * kGridPoints;
    canvas->DrawMarker(y, x, MarkerColour(slot), slot, false, shape);
}

void Plot::SetCutFilter(CutSide side, int typeIndex, double frequency)
{
    const int first = side == CutSide::LowCut ? kLowCutFirstSlot : kHighCutFirstSlot;
    const int markerSlot = first + kCutChainSlots - 1;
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
            if (!type.linkwitzRiley)
                slot = s.firstOrder ? first : first + ++secondOrder;
            SetSlot(slot, 0.0, frequency, kCutQ, CutSectionKind(side, s), s.b, s.c);
            highest = std::max(highest, slot);
        }
        MoveSection(highest, markerSlot);
    }
    DrawSlotMarker(markerSlot, 0.0, MarkerShape::Circle);
}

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
}

Rgb Plot::MarkerColour(int slot)
{
    static const Rgb bands[]
        = { kRed, kYellow, kFuchsia, kAqua, kLime, kBlue, kSkyBlue, kPurple, kTeal, kMaroon };
    if (slot >= 0 && slot <= 9)
        return bands[slot];
    if (slot >= 10 && slot <= 15)
        return kCream;
    return kBlue;
}

Rgb Plot::TotalColour(int /*channelTag*/)
{
    return kAqua;
}

#include "eq/ResponseMath.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kSqrt2 = std::sqrt(2.0);

BiquadCoefficients Normalised(double b0, double b1, double b2, double a1, double a2, double d)
{
    return { b0 / d, b1 / d, b2 / d, a1 / d, a2 / d };
}

BiquadCoefficients PeakCoefficients(double k, double v, double q, bool boost)
{
    const double k2 = k * k;
    if (boost)
        return Normalised(k2 + v * k / q + 1, 2 * (k2 - 1), k2 - v * k / q + 1, 2 * (k2 - 1),
            k2 - k / q + 1, k2 + k / q + 1);
    return Normalised(k2 + k / q + 1, 2 * (k2 - 1), k2 - k / q + 1, 2 * (k2 - 1),
        k2 - v * k / q + 1, k2 + v * k / q + 1);
}

BiquadCoefficients LowShelfCoefficients(double k, double v, bool boost)
{
    const double k2 = k * k;
    const double r = std::sqrt(2 * v);
    if (boost)
        return Normalised(v * k2 + r * k + 1, 2 * (v * k2 - 1), v * k2 - r * k + 1, 2 * (k2 - 1),
            k2 - kSqrt2 * k + 1, k2 + kSqrt2 * k + 1);
    return Normalised(k2 + kSqrt2 * k + 1, 2 * (k2 - 1), k2 - kSqrt2 * k + 1, 2 * (v * k2 - 1),
        v * k2 - r * k + 1, v * k2 + r * k + 1);
}

BiquadCoefficients HighShelfCoefficients(double k, double v, bool boost)
{
    const double k2 = k * k;
    const double r = std::sqrt(2 * v);
    if (boost)
        return Normalised(k2 + r * k + v, 2 * (k2 - v), k2 - r * k + v, 2 * (k2 - 1),
            k2 - kSqrt2 * k + 1, k2 + kSqrt2 * k + 1);
    // The cut's numerator and denominator normalise by different terms; the
    // ratio of the two carries the 1/V of the treble.
    const double d1 = k2 + r * k + v;
    const double rv = std::sqrt(2 / v);
    const double d2 = k2 / v + rv * k + 1;
    return { (k2 + kSqrt2 * k + 1) / d1, 2 * (k2 - 1) / d1, (k2 - kSqrt2 * k + 1) / d1,
        2 * (k2 / v - 1) / d2, (k2 / v - rv * k + 1) / d2 };
}

BiquadCoefficients LowPass2(double k, double b)
{
    const double k2 = k * k;
    return Normalised(k2, 2 * k2, k2, 2 * (k2 - 1), k2 - b * k + 1, k2 + b * k + 1);
}

BiquadCoefficients HighPass2(double k, double b)
{
    const double k2 = k * k;
    return Normalised(1, -2, 1, 2 * (k2 - 1), k2 - b * k + 1, k2 + b * k + 1);
}

BiquadCoefficients RawCoefficients(
    SectionKind kind, double gain, double frequency, double q, double b, double c)
{
    const double k = std::tan(kPi * frequency / kSampleRate);
    const double v = std::pow(10.0, std::fabs(gain) / 20.0);
    const bool boost = gain >= 0;
    switch (kind) {
    case SectionKind::Peak: return PeakCoefficients(k, v, q, boost);
    case SectionKind::LowShelf: return LowShelfCoefficients(k, v, boost);
    case SectionKind::HighShelf: return HighShelfCoefficients(k, v, boost);
    case SectionKind::LowCut: return HighPass2(k, kSqrt2);
    case SectionKind::HighCut: return LowPass2(k, kSqrt2);
    case SectionKind::LowPass1: {
        const double u = k / b;
        return { u / (u + 1), u / (u + 1), 0, (u - 1) / (u + 1), 0 };
    }
    case SectionKind::LowPass2: return LowPass2(k, b);
    case SectionKind::LowPass2Pair: {
        const double kc = k * k / c;
        return Normalised(kc, 2 * kc, kc, 2 * (kc - 1), kc - (b / c) * k + 1, kc + (b / c) * k + 1);
    }
    case SectionKind::HighPass1: return Normalised(1, -1, 0, b * k - 1, 0, b * k + 1);
    case SectionKind::HighPass2: return HighPass2(k, b);
    case SectionKind::HighPass2Pair: {
        const double ck = c * (k * k);
        return Normalised(1, -2, 1, 2 * (ck - 1), ck - b * k + 1, ck + b * k + 1);
    }
    case SectionKind::Flat: break;
    }
    return {};
}

} // namespace

BiquadCoefficients SectionCoefficients(
    SectionKind kind, double gain, double frequency, double q, float b, float c)
{
    const BiquadCoefficients set = RawCoefficients(kind, gain, frequency, q, b, c);
    // A zero prototype term or Q would otherwise paint NaN over the whole
    // total curve.
    for (double x : { set.b0, set.b1, set.b2, set.a1, set.a2 }) {
        if (!std::isfinite(x))
            return {};
    }
    return set;
}

double GridFrequency(int i)
{
    return std::pow(10.0, std::log10(kNyquist) * i / kGridPoints);
}

double GridOmega(int i)
{
    return kPi * GridFrequency(i) / kNyquist;
}

double SectionResponseDb(const BiquadCoefficients& coefficients, double w)
{
    const double nr
        = coefficients.b0 + coefficients.b1 * std::cos(-w) + coefficients.b2 * std::cos(-2 * w);
    const double ni = coefficients.b1 * std::sin(-w) + coefficients.b2 * std::sin(-2 * w);
    const double ar = 1.0 + coefficients.a1 * std::cos(-w) + coefficients.a2 * std::cos(-2 * w);
    const double ai = coefficients.a1 * std::sin(-w) + coefficients.a2 * std::sin(-2 * w);
    const double n = std::sqrt(nr * nr + ni * ni);
    const double a = std::sqrt(ar * ar + ai * ai);
    return -20.0 * std::log10(a / n);
}

namespace {

// tan^2(w/2) at every grid point.
struct TangentTable {
    std::array<double, kGridPoints> t;

    TangentTable()
    {
        for (int i = 0; i < kGridPoints; ++i) {
            const double x = std::tan(GridOmega(i) / 2);
            t[static_cast<std::size_t>(i)] = x * x;
        }
    }
};

const TangentTable& Tangents()
{
    static const TangentTable table;
    return table;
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

// The section as b(s) / a(s) at s = j tan(w/2): z = (1 + s) / (1 - s) turns
// b0 + b1/z + b2/z^2 into (up to a factor common to both sides)
// (b0 + b1 + b2) + 2 (b0 - b2) s + (b0 - b1 + b2) s^2. With t = tan^2(w/2),
// |H|^2 = ((n0 - n2 t)^2 + n1sq t) / ((d0 - d2 t)^2 + d1sq t): no sines, and
// a zero at DC or Nyquist stays an exact zero term instead of a difference.
struct AnalogTerms {
    double n0, n1sq, n2, d0, d1sq, d2;

    explicit AnalogTerms(const BiquadCoefficients& k)
        : n0(k.b0 + k.b1 + k.b2)
        , n1sq(4 * (k.b0 - k.b2) * (k.b0 - k.b2))
        , n2(k.b0 - k.b1 + k.b2)
        , d0(1.0 + k.a1 + k.a2)
        , d1sq(4 * (1.0 - k.a2) * (1.0 - k.a2))
        , d2(1.0 - k.a1 + k.a2)
    {
    }
};

// 10 / ln 10: dB of a ratio of squared magnitudes.
constexpr double kDbPerNeperSquared = 4.342944819032518;

// The kernel is the whole cost of a drag step; build it twice where the
// compiler can, and pick the wider one at run time on CPUs that have it (a
// choice of our own rather than target_clones, whose loader hook Windows lacks).
// TUNSORA_NO_WIDE_CLONES builds the default one only, to measure it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)                                \
    && !defined(TUNSORA_NO_WIDE_CLONES)
#define TUNSORA_WIDE_CLONES_BUILT
#endif

// 10 log10 of r = num / den as 2^k m with m in [sqrt(1/2), sqrt(2)):
// ln m = 2s + s R(s^2), s = (m - 1) / (m + 1), with the series of the C
// library's log, every term scaled to dB at once: the logarithm within
// about 1e-14 dB of the library's, without a call or a branch, so that both
// loops vectorise. False when some r is not a positive normal number (a zero or a
// pole on a grid point), which this cannot take; the sign bits catch zeros,
// infinities and the x86 default NaN. t and out never overlap.
inline __attribute__((always_inline)) bool FastResponseKernel(
    const AnalogTerms& a, const double* __restrict t, double* __restrict out)
{
    constexpr double db = kDbPerNeperSquared;
    constexpr double c0 = db * 2.0;
    constexpr double c1 = db * 6.666666666666735130e-01;
    constexpr double c2 = db * 3.999999999940941908e-01;
    constexpr double c3 = db * 2.857142874366239149e-01;
    constexpr double c4 = db * 2.222219843214978396e-01;
    constexpr double c5 = db * 1.818357216161805012e-01;
    constexpr double c6 = db * 1.531383769920937332e-01;
    constexpr double c7 = db * 1.479819860511658591e-01;
    constexpr double dbPerOctave = db * 0.69314718055994530942;
    constexpr std::uint64_t oneBits = 0x3ff0000000000000ull;
    constexpr std::uint64_t mantissaMask = 0x000fffffffffffffull;
    // 2^52 as bits: OR-ing a small integer in gives 2^52 + n exactly.
    constexpr std::uint64_t twoTo52Bits = 0x4330000000000000ull;
    constexpr double twoTo52 = 4503599627370496.0;
    constexpr std::uint64_t sqrtHalfBits = 0x3fe6a09e667f3bcdull;

    // Locals throughout, so that nothing may alias.
    const double n0 = a.n0, n1sq = a.n1sq, n2 = a.n2, d0 = a.d0, d1sq = a.d1sq, d2 = a.d2;
    std::uint64_t signs = 0;
    std::array<double, kGridPoints> ratio;
    for (int i = 0; i < kGridPoints; ++i) {
        const double x = t[i];
        const double nr = n0 - n2 * x;
        const double dr = d0 - d2 * x;
        const double num = nr * nr + n1sq * x;
        const double den = dr * dr + d1sq * x;
        const double r = num / den;
        signs |= Bits(r - DBL_MIN) | Bits(DBL_MAX - r);
        ratio[i] = r;
    }
    for (int i = 0; i < kGridPoints; ++i) {
        const double r = ratio[i];
        // r = 2^k * m with m in [sqrt(1/2), sqrt(2)).
        const std::uint64_t u = Bits(r) + (oneBits - sqrtHalfBits);
        const double k = FromBits((u >> 52) | twoTo52Bits) - (twoTo52 + 1023.0);
        const double m = FromBits((u & mantissaMask) + sqrtHalfBits);
        const double f = m - 1.0;
        const double s = f / (2.0 + f);
        const double z = s * s;
        const double w = z * z;
        const double even = w * (c2 + w * (c4 + w * c6));
        const double odd = z * (c1 + w * (c3 + w * (c5 + w * c7)));
        out[i] = k * dbPerOctave + s * (c0 + odd + even);
    }
    return (signs >> 63) == 0;
}

bool FastResponseDefault(const AnalogTerms& a, const double* __restrict t, double* __restrict out)
{
    return FastResponseKernel(a, t, out);
}

#ifdef TUNSORA_WIDE_CLONES_BUILT
__attribute__((target("arch=x86-64-v3"))) bool FastResponseWide(
    const AnalogTerms& a, const double* __restrict t, double* __restrict out)
{
    return FastResponseKernel(a, t, out);
}
#endif

// The path of CPUs without AVX2: on two lanes of doubles the logarithm
// above, with its second division and long series, takes twice as long as
// this. Here the mantissa m goes through a table instead: with c the lower
// end of one of 4096 cells of [1, 2), ln m = ln c + ln(1 + r) with
// r = m / c - 1 below 2^-12, so two terms of the series leave under 3e-11 dB,
// and a ratio of exactly 1 gives exactly 0 dB, as on the other path. The
// ratio takes the quadratics expanded, one multiplication fewer each; Fits
// proves beforehand that they stay positive, normal and accurate over the
// whole grid, so that the loop checks nothing per point.
constexpr int kCellBits = 12;
constexpr int kCells = 1 << kCellBits;
constexpr int kExponents = 2048;

struct LogCells {
    // 1 / c and the dB of c, side by side: one load fetches a cell.
    struct Cell {
        double inverse;
        double db;
    };
    alignas(64) std::array<Cell, kCells> cells;
    // The dB of 2^(e - 1023) for the exponent field e.
    alignas(64) std::array<double, kExponents> octaves;

    LogCells()
    {
        // 10 / ln 10 and 10 log10 2 beyond double precision, so that every
        // entry is the nearest double to its value.
        const long double dbPerNeper = 4.3429448190325182765112891891660508L;
        const long double dbPerOctave = 3.0102999566398119521373889472449303L;
        for (int j = 0; j < kCells; ++j) {
            const long double lower = 1.0L + static_cast<long double>(j) / kCells;
            const double inverse = static_cast<double>(1.0L / lower);
            cells[static_cast<std::size_t>(j)] = { inverse,
                static_cast<double>(-dbPerNeper * std::log(static_cast<long double>(inverse))) };
        }
        for (int e = 0; e < kExponents; ++e)
            octaves[static_cast<std::size_t>(e)] = static_cast<double>((e - 1023) * dbPerOctave);
    }
};

const LogCells& Cells()
{
    static const LogCells table;
    return table;
}

// (a x + b) x + c against (n0 - n2 x)^2 + n1sq x, the same quadratic.
struct Expanded {
    double a, b, c;
    explicit Expanded(double n0, double n1sq, double n2)
        : a(n2 * n2)
        , b(n1sq - 2 * n0 * n2)
        , c(n0 * n0)
    {
    }
};

// True when p(x) = (n0 - n2 x)^2 + n1sq x, evaluated expanded, stays within
// a relative 1e-10 of its value at every x in [lo, hi], and between 2^-250
// and 2^250, so that the ratio of two such is a normal number. Expanded, the
// rounding is at most six ulps of n2^2 x^2 + (n1sq + 2 |n0 n2|) x + n0^2,
// which exceeds p only by 4 n0 n2 x where n0 n2 > 0; with p >= n1sq x that
// bounds the loss by 1 + 4 n0 n2 / n1sq. A peak of Q 128, the sharpest band,
// loses 65537.
bool Fits(double n0, double n1sq, double n2, double lo, double hi)
{
    const double cross = n0 * n2;
    double cancellation = 1.0;
    if (cross > 0) {
        if (!(n1sq > 0))
            return false;
        cancellation += 4 * cross / n1sq;
    }
    if (!(cancellation <= 131072.0))
        return false;
    double least = n1sq * lo;
    if (cross <= 0) {
        const double edge = std::fabs(n0) + std::fabs(n2) * lo;
        least = std::max(least, edge * edge);
    }
    const double far = std::fabs(n0) + std::fabs(n2) * hi;
    const double most = far * far + n1sq * hi;
    // Halving and doubling cover the rounding of the bounds themselves.
    return least * 0.5 >= 0x1p-250 && most * 2.0 <= 0x1p250;
}

typedef double Lanes __attribute__((vector_size(16)));
typedef std::uint64_t LaneBits __attribute__((vector_size(16)));

template <class To, class From> To Reinterpret(const From& from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// { a[lane], b[lane] }, as one shuffle.
#if defined(__clang__)
#define TUNSORA_INTERLEAVE(a, b, lane) __builtin_shufflevector(a, b, lane, 2 + lane)
#else
#define TUNSORA_INTERLEAVE(a, b, lane) __builtin_shuffle(a, b, LaneBits { lane, 2 + lane })
#endif

// The ratio runs this many points ahead of its logarithm, parked in out, so
// that the divisions overlap the table work instead of waiting on it.
constexpr int kLead = 128;

void TableResponse(const AnalogTerms& terms, const double* __restrict t, double* __restrict out)
{
    constexpr double p1 = kDbPerNeperSquared;
    constexpr double p2 = -kDbPerNeperSquared / 2;
    const LaneBits mantissa = { 0x000fffffffffffffull, 0x000fffffffffffffull };
    const LaneBits one = { 0x3ff0000000000000ull, 0x3ff0000000000000ull };
    const LogCells& table = Cells();
    const Expanded num(terms.n0, terms.n1sq, terms.n2);
    const Expanded den(terms.d0, terms.d1sq, terms.d2);

    const auto ratio = [&](int i) {
        Lanes x;
        std::memcpy(&x, t + i, sizeof x);
        const Lanes q = ((num.a * x + num.b) * x + num.c) / ((den.a * x + den.b) * x + den.c);
        std::memcpy(out + i, &q, sizeof q);
    };
    const auto logarithm = [&](int i) {
        // The integer side reads the bits from memory: moving them out of
        // the vector registers costs more than the load.
        std::uint64_t b0, b1;
        std::memcpy(&b0, out + i, sizeof b0);
        std::memcpy(&b1, out + i + 1, sizeof b1);
        Lanes c0, c1;
        std::memcpy(&c0, &table.cells[(b0 >> (52 - kCellBits)) & (kCells - 1)], sizeof c0);
        std::memcpy(&c1, &table.cells[(b1 >> (52 - kCellBits)) & (kCells - 1)], sizeof c1);
        const Lanes inverse = TUNSORA_INTERLEAVE(c0, c1, 0);
        const Lanes cellDb = TUNSORA_INTERLEAVE(c0, c1, 1);
        const Lanes octaveDb = { table.octaves[(b0 >> 52) & (kExponents - 1)],
            table.octaves[(b1 >> 52) & (kExponents - 1)] };
        Lanes q;
        std::memcpy(&q, out + i, sizeof q);
        const Lanes m = Reinterpret<Lanes>((Reinterpret<LaneBits>(q) & mantissa) | one);
        const Lanes r = m * inverse - 1.0;
        const Lanes db = (octaveDb + cellDb) + r * (p1 + r * p2);
        std::memcpy(out + i, &db, sizeof db);
    };
    for (int i = 0; i < kLead; i += 2)
        ratio(i);
    for (int i = 0; i < kGridPoints - kLead; i += 4) {
        ratio(i + kLead);
        ratio(i + kLead + 2);
        logarithm(i);
        logarithm(i + 2);
    }
    for (int i = kGridPoints - kLead; i < kGridPoints; i += 2)
        logarithm(i);
}

bool WideCpu()
{
#ifdef TUNSORA_WIDE_CLONES_BUILT
    static const bool wide = __builtin_cpu_supports("x86-64-v3");
    return wide;
#else
    return false;
#endif
}

bool FastResponse(const AnalogTerms& a, const double* t, double* out)
{
#ifdef TUNSORA_WIDE_CLONES_BUILT
    if (WideCpu())
        return FastResponseWide(a, t, out);
#endif
    return FastResponseDefault(a, t, out);
}

bool TableFits(const AnalogTerms& a, const double* t)
{
    return Fits(a.n0, a.n1sq, a.n2, t[0], t[kGridPoints - 1])
        && Fits(a.d0, a.d1sq, a.d2, t[0], t[kGridPoints - 1]);
}

} // namespace

void PortableGridResponseDb(const BiquadCoefficients& coefficients, double* out)
{
    const AnalogTerms a(coefficients);
    const double* t = Tangents().t.data();
    if (TableFits(a, t))
        TableResponse(a, t, out);
    else
        GridResponseDb(coefficients, out);
}

bool PortableTableTakes(const BiquadCoefficients& coefficients)
{
    return TableFits(AnalogTerms(coefficients), Tangents().t.data());
}

void GridResponseDb(const BiquadCoefficients& coefficients, double* out)
{
    const AnalogTerms a(coefficients);
    const double* t = Tangents().t.data();
    if (!WideCpu() && TableFits(a, t)) {
        TableResponse(a, t, out);
        return;
    }
    if (FastResponse(a, t, out))
        return;
    // The rare section with a zero or pole on the grid: the library's log.
    for (int i = 0; i < kGridPoints; ++i) {
        const double nr = a.n0 - a.n2 * t[i];
        const double dr = a.d0 - a.d2 * t[i];
        out[i] = 10.0 * std::log10((nr * nr + a.n1sq * t[i]) / (dr * dr + a.d1sq * t[i]));
    }
}

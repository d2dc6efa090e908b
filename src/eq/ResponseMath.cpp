#include "eq/ResponseMath.h"

#include <cmath>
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

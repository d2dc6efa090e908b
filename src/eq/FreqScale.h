#pragma once

#include <cmath>

// The 1/30-octave frequency scale shared by the cut faders, the PEQ bands and
// the band record: index 0..300, index 170 = 1000 Hz.
constexpr int kFreqIndexMin = 0;
constexpr int kFreqIndexMax = 300;
constexpr int kFreqIndex1k = 170;
constexpr double kFreqStepRatio = 1.023373891996775; // 2^(1/30)

// Kept inline: the editor's scales use these too, and the editor library
// must not depend on the link order of the eq library.

// 1000 * 2^((index - 170) / 30) Hz, rounded to single precision.
inline float IndexToFreq(int index)
{
    return static_cast<float>(1000.0 * std::pow(kFreqStepRatio, index - kFreqIndex1k));
}

// Nearest index of f, not limited to 0..300 (callers limit). Worked in single
// precision, each logarithm rounded to float before the division, as the
// processor's own table was built; every IndexToFreq value maps back to its
// index. Non-positive or NaN frequencies give a large negative index rather
// than an undefined conversion.
inline int FreqToIndex(double frequency)
{
    constexpr float floor = -1.0e6f;
    constexpr float ceiling = 1.0e6f;
    const float num = static_cast<float>(std::log(frequency / 1000.0));
    const float den = static_cast<float>(std::log(kFreqStepRatio));
    float a = num / den + static_cast<float>(kFreqIndex1k);
    a = std::isnan(a) ? floor : std::fmin(std::fmax(a, floor), ceiling);
    const float whole = std::trunc(a);
    const int index = static_cast<int>(whole);
    return a - whole > 0.5f ? index + 1 : index;
}

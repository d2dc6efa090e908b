#pragma once

// One equaliser band or filter section as a digital biquad at 48 kHz, and the
// fixed logarithmic frequency grid every response is drawn on.

constexpr double kSampleRate = 48000.0;
constexpr double kNyquist = 24000.0;
// Grid point i sits at 24000^(i / 4096) Hz: 1 Hz .. just below 24 kHz.
constexpr int kGridPoints = 4096;

// The codes are those of the band type list plus one; 6..9 are unused.
enum class SectionKind : int {
    Peak = 1,
    LowShelf = 2,
    HighShelf = 3,
    LowCut = 4,
    HighCut = 5,
    Flat = 10,
    LowPass1 = 11,
    LowPass2 = 12,
    LowPass2Pair = 13,
    HighPass1 = 14,
    HighPass2 = 15,
    HighPass2Pair = 16,
};

// a0 is always 1.
struct BiquadCoefficients {
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// gain in dB (peak and shelves), q (peak only), b and c the prototype terms of
// the cut-filter kinds. Unknown kinds, and sections whose terms give no finite
// coefficients, come back flat.
BiquadCoefficients SectionCoefficients(
    SectionKind kind, double gain, double frequency, double q, float b, float c);

double GridFrequency(int i);
// Radians per sample at 48 kHz.
double GridOmega(int i);

// 20 log10 |H(e^jw)|, summed term by term with fresh cosines and sines: slow,
// but independent of any table, and valid at any w, not just grid points.
double SectionResponseDb(const BiquadCoefficients& coefficients, double w);

// 10 log10 |H|^2 at every grid point, into out[0 .. kGridPoints). Through the
// bilinear transform |H|^2 is a ratio of two quadratics in tan^2(w/2), so a
// point costs a few multiplications, a division or two and a logarithm that
// is not a call: what a drag step spends on the curve. CPUs with AVX2 take
// four points at a time; others take two, with a table for the logarithm.
void GridResponseDb(const BiquadCoefficients& coefficients, double* out);
// The same by the way a CPU without AVX2 takes, whatever this one has:
// for tests and benchmarks.
void PortableGridResponseDb(const BiquadCoefficients& coefficients, double* out);
// Whether that way takes its table for the section, as it should for every
// band and filter the editor sets, rather than the slower checked loops.
bool PortableTableTakes(const BiquadCoefficients& coefficients);

#pragma once

#include "eq/TypedNumber.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Q of each Q position 0..100 (roughly 128 * 1.0594^(i - 100)).
extern const std::array<float, 101> QTable;

// Up/down ranges of a band row. The band record holds frequency index =
// position + 170, Q index = position, gain index = position + 24.
constexpr int kPeqFreqPositionMin = -170;
constexpr int kPeqFreqPositionMax = 130;
constexpr int kPeqQIndexMax = 100;
constexpr int kPeqQIndexInitial = 20;
constexpr int kPeqGainPositionMax = 24;
constexpr int kPeqGainIndexZero = 24; // 0 dB; also what a bypassed band sends
constexpr int kPeqGainIndexMax = 48;
constexpr int kPeqEditMaxLength = 7;
// Longer typed texts are refused outright; no good entry comes near this.
constexpr int kPeqMaxTypedLength = 32;

// Band texts: "1.00KHz" / "977.2Hz", "1.26", "-3.5dB".
QString FormatPeqFreq(double frequency);
QString FormatPeqQ(float q);
QString FormatPeqGain(double gain);

// Value of an up/down position: 1000 * 2^(p/30) Hz and p/2 dB.
double PeqFreqOfPosition(int position);
double PeqGainOfPosition(int position);

// Typed text -> band record index, or nothing when the text is bad (the
// caller restores the text from the up/down position and fires the change
// as for a good entry) or when the value, after the box's own rounding to
// its steps, lies beyond the range (the caller restores the text and sends
// nothing).
TypedNumber ParseTypedFreq(const QString& text); // frequency index 0..300
TypedNumber ParseTypedQ(const QString& text); // Q index 0..100
TypedNumber ParseTypedGain(const QString& text); // gain index 0..48

// Frequency index of a typed value (x1000 with a k), limited to 0..300.
int TypedFreqToIndex(double value, bool kilo);
// Q index of a typed Q by the ratio formula (not the nearest table entry),
// limited to 0..100.
int QToIndex(double q);
// Band record gain index trunc(2g + 24), limited to 0..48.
int GainToIndex(double gain);

// Up/down positions taken by SetFreqValue and SetGainValue, limited.
int FreqValueToPosition(double frequency);
int GainValueToPosition(double gain);

// Items of a band's type list, by type index: "Peak" .. "High Cut".
const QStringList& PeqTypeTexts();

#pragma once

#include "eq/TypedNumber.h"

#include <QString>

#include <optional>

// Typed entries of the dynamics boxes. Each returns the raw value to store,
// or nothing when the text is bad or the value lies beyond the up/down's
// range; the caller then restores the box from its up/down and stores and
// sends nothing.

// Longer texts are refused outright; no good entry comes near this.
constexpr int kMaxTypedLength = 32;

// Attack box: "50", "50ms", "50MS" -> raw 49; 1..200 ms (raw 0..199).
TypedNumber ParseTypedAttack(const QString& text);
// Release box: as the attack, 1..999 ms (raw 0..998).
TypedNumber ParseTypedRelease(const QString& text);
// Ratio box: "3", "1:3", "2.2" -> ratio index 0..15 (the first ratio not below
// the typed one; anything above the table is the limiter); below 1:1 is out
// of range.
TypedNumber ParseTypedRatio(const QString& text);
// AGC box (on Enter): "-12.5", "-12.5dB" -> raw 25 (raw = -up/down position,
// 0..60, shown as 0..-30 dB); below -30 dB or above 0 dB is out of range.
TypedNumber ParseTypedAgc(const QString& text);

#pragma once

#include <QString>

#include <optional>

// Typed entries of the dynamics boxes. Each returns the raw value to store,
// or nothing when the text is bad; the caller then restores the box from its
// up/down and stores and sends nothing.

// Longer texts are refused outright; no good entry comes near this.
constexpr int kMaxTypedLength = 32;

// Attack box: "50", "50ms", "50MS" -> raw 49; limited to 1..200 ms (raw 0..199).
std::optional<int> ParseTypedAttack(const QString& text);
// Release box: as the attack, limited to 1..999 ms (raw 0..998).
std::optional<int> ParseTypedRelease(const QString& text);
// Ratio box: "3", "1:3", "2.2" -> ratio index 0..15 (the first ratio not below
// the typed one; anything above the table is the limiter).
std::optional<int> ParseTypedRatio(const QString& text);
// AGC box (on Enter): "-12.5", "-12.5dB" -> raw 25 (raw = -up/down position,
// 0..60, shown as 0..-30 dB).
std::optional<int> ParseTypedAgc(const QString& text);

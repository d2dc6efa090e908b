#pragma once

// How a LEVEL SHOW value becomes a bar position of the level meter.

#include "link/Bytes.h"
#include "session/SessionView.h"

#include <array>
#include <cstdint>

// Ascending; 5 dB apart up to the sixth, then 4 dB.
constexpr std::array<std::uint32_t, 8> kLevelThresholds { 333165, 592461, 1053561, 1873526, 3331652,
    5924611, 9389877, 14881952 };

// The number of leading thresholds below value (0..8).
int LevelPosition(std::uint32_t value);

// Nine 32-bit values, low byte first; bytes missing from a short payload count as 0.
LevelPositions LevelPositionsFromPayload(const ByteVector& payload);

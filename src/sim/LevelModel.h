#pragma once

// Live signal levels and limiter activity of a unit with music playing.

#include "unit/PresetRecord.h"

#include <array>
#include <cstdint>
#include <random>

// MIC, IN L, IN R, OUT L, OUT R, CNT, WOOF, AUX L, AUX R.
constexpr int kLevelCount = 9;
using LevelValues = std::array<std::uint32_t, kLevelCount>;

class LevelModel {
public:
    explicit LevelModel(std::uint32_t seed);

    // Moves every level a little; the same seed gives the same course.
    void Step();
    // Raw meter values; a muted unit only shows its noise floor.
    LevelValues Values(bool muted) const;
    // Bits 0, 1, 2 set while Out1, Out2, Out3 run above their threshold.
    std::uint8_t LimitFlags(const PresetRecord& preset, bool muted) const;

private:
    int LevelTenthsDb(int channel) const { return program + offset[channel]; }
    int Draw(int spread);

    std::mt19937 rng;
    int program = -150; // common programme level, 1/10 dB
    std::array<int, kLevelCount> offset {};
};

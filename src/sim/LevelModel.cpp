/*
 * Simulates meter levels as a seeded random walk. Step moves a programme level shared by all
 * channels and a smaller offset for each one; Values and LimitFlags only read that state, so
 * between two steps they describe the same moment.
 */
#include "sim/LevelModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Meter value of 0 dB, and the floor shown when nothing plays.
constexpr double kZeroDbValue = 3331652.0;
constexpr int kFloorTenthsDb = -600;
constexpr int kProgramMin = -300;
constexpr int kProgramMax = 120;
constexpr int kOffsetLimit = 60;

// Threshold raw 180 is 0 dB, two steps per dB.
int ThresholdTenthsDb(std::uint8_t raw)
{
    // Half a dB per step is 5 tenths: raw 176 gives -20, which is -2 dB.
    return (static_cast<int>(raw) - 180) * 5;
}

std::uint32_t ToMeterValue(int tenthsDb)
{
    // Tenths of a dB over 200 is dB over 20, the amplitude ratio: -200 gives a tenth of the 0 dB
    // value, 333165.
    return static_cast<std::uint32_t>(std::lround(kZeroDbValue * std::pow(10.0, tenthsDb / 200.0)));
}

} // namespace

LevelModel::LevelModel(std::uint32_t seed)
    : rng(seed)
{
}

int LevelModel::Draw(int spread)
{
    // A spread of 40 takes the remainder of 81, 0..80, and shifts it to -40..40.
    return static_cast<int>(rng() % static_cast<std::uint32_t>(2 * spread + 1)) - spread;
}

void LevelModel::Step()
{
    program = std::clamp(program + Draw(40), kProgramMin, kProgramMax);
    for (int& drift : offset)
        drift = std::clamp(drift + Draw(15), -kOffsetLimit, kOffsetLimit);
}

LevelValues LevelModel::Values(bool muted) const
{
    LevelValues values {};
    for (int i = 0; i < kLevelCount; ++i)
        values[i] = ToMeterValue(muted ? kFloorTenthsDb : LevelTenthsDb(i));
    return values;
}

std::uint8_t LevelModel::LimitFlags(const PresetRecord& preset, bool muted) const
{
    if (muted)
        return 0;
    // OUT L and OUT R share one compressor, so the louder of them decides.
    const int out1 = std::max(LevelTenthsDb(3), LevelTenthsDb(4));
    const int levels[3] = { out1, LevelTenthsDb(5), LevelTenthsDb(6) };
    const Compressor* comps[3] = { &preset.out1Comp, &preset.out2Comp, &preset.out3Comp };
    std::uint8_t flags = 0;
    for (int i = 0; i < 3; ++i) {
        if (levels[i] > ThresholdTenthsDb(comps[i]->threshold))
            flags |= static_cast<std::uint8_t>(1u << i);
    }
    return flags;
}

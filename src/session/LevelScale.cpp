/*
 * Turns a level payload into bar positions by joining four bytes per bar and counting the
 * thresholds each value exceeds.
 */
#include "session/LevelScale.h"

#include <cstddef>

int LevelPosition(std::uint32_t value)
{
    int position = 0;
    // Strictly below: 333165 gives 0, 333166 gives 1, and a value above the last threshold stops
    // at 8.
    while (position < static_cast<int>(kLevelThresholds.size())
        && kLevelThresholds[static_cast<std::size_t>(position)] < value)
        ++position;
    return position;
}

LevelPositions LevelPositionsFromPayload(const ByteVector& payload)
{
    LevelPositions positions {};
    for (std::size_t bar = 0; bar < positions.size(); ++bar) {
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = 4 * bar + k;
            if (at < payload.size())
                value |= std::uint32_t { payload[at] } << (8 * k);
        }
        positions[bar] = LevelPosition(value);
    }
    return positions;
}

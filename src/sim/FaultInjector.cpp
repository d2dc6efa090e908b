#include "sim/FaultInjector.h"

#include <algorithm>

FaultInjector::FaultInjector(double dropProbability, double corruptProbability, std::uint32_t seed)
    : drop_(std::clamp(dropProbability, 0.0, 1.0))
    , corrupt_(std::clamp(corruptProbability, 0.0, 1.0))
    , rng_(seed)
{
}

bool FaultInjector::Chance(double probability)
{
    if (probability <= 0.0)
        return false;
    // Own mapping instead of a std distribution, whose output differs by library.
    const double draw = static_cast<double>(rng_()) / 4294967296.0;
    return draw < probability;
}

ByteVector FaultInjector::Apply(ByteVector frame)
{
    if (frame.empty())
        return frame;
    if (Chance(drop_)) {
        ++dropped_;
        return {};
    }
    if (Chance(corrupt_)) {
        const std::size_t at = rng_() % frame.size();
        frame[at] ^= static_cast<std::uint8_t>(1 + rng_() % 255);
        ++corrupted_;
    }
    return frame;
}

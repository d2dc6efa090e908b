#pragma once

// Damages the unit's answers on purpose, to exercise the editor's recovery.

#include "link/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <random>

class FaultInjector {
public:
    // Probabilities are clamped to 0..1; the same seed damages the same answers.
    FaultInjector(double dropProbability, double corruptProbability, std::uint32_t seed);

    // The bytes to send instead: empty when the answer is lost, otherwise the
    // answer, possibly with one byte changed.
    ByteVector Apply(ByteVector frame);

    std::size_t Dropped() const { return dropped_; }
    std::size_t Corrupted() const { return corrupted_; }

private:
    bool Chance(double probability);

    double drop_;
    double corrupt_;
    std::mt19937 rng_;
    std::size_t dropped_ = 0;
    std::size_t corrupted_ = 0;
};

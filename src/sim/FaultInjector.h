#pragma once

// Damages the unit's answers on purpose, to exercise the editor's recovery.

#include "link/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <random>

// Probabilities 0..1 of each kind of damage to one answer.
struct FaultRates {
    double drop = 0.0; // the answer is lost
    double corrupt = 0.0; // one byte changed
    double late = 0.0; // held back past the host's answer time-out
    double duplicate = 0.0; // sent twice, back to back
    // A well-formed frame whose payload is a byte or more shorter, or one
    // byte longer, than it should be.
    double resize = 0.0;
};

struct FaultCounts {
    std::size_t dropped = 0;
    std::size_t corrupted = 0;
    std::size_t late = 0;
    std::size_t duplicated = 0;
    std::size_t resized = 0;
};

// One answer after the injector has had its way.
struct FaultedAnswer {
    ByteVector bytes; // empty: lost
    bool late = false;
};

class FaultInjector {
public:
    // Probabilities are clamped to 0..1; the same seed damages the same answers.
    FaultInjector(const FaultRates& rates, std::uint32_t seed);
    FaultInjector(double dropProbability, double corruptProbability, std::uint32_t seed)
        : FaultInjector(FaultRates { dropProbability, corruptProbability }, seed)
    {
    }

    // frame is a whole answer as the unit sends it.
    FaultedAnswer Apply(ByteVector frame);

    std::size_t Dropped() const { return counts.dropped; }
    std::size_t Corrupted() const { return counts.corrupted; }
    const FaultCounts& Counts() const { return counts; }

private:
    // What the later kinds decided for one answer, drawn before anything else.
    struct Plan {
        bool late = false;
        bool duplicate = false;
        bool resize = false;
        std::uint32_t resizeDraw = 0;
    };

    static bool Chance(std::mt19937& rng, double probability);
    Plan Draw();
    ByteVector Resize(const ByteVector& frame, std::uint32_t draw);

    FaultRates rates;
    // Drop and corrupt keep the stream they always had, so a seed picks the
    // same answers with or without the later kinds switched on.
    std::mt19937 rng;
    std::mt19937 laterRng;
    FaultCounts counts;
};

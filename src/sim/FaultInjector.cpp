/*
 * Damages answer frames at random but repeatably. Apply first draws a Plan from laterRng, then
 * decides drop and corrupt from rng, and changes the frame in the order resize, corrupt,
 * duplicate. A dropped answer ends there and counts as nothing else.
 */
#include "sim/FaultInjector.h"

#include "link/LCmd.h"

#include <algorithm>

namespace {

// Only keeps the second stream apart from the first for the same seed.
constexpr std::uint32_t kLaterSeedMix = 0x5851F42Du;

double Clamped(double p)
{
    return std::clamp(p, 0.0, 1.0);
}

FaultRates ClampedRates(const FaultRates& r)
{
    return { Clamped(r.drop), Clamped(r.corrupt), Clamped(r.late), Clamped(r.duplicate),
        Clamped(r.resize) };
}

} // namespace

FaultInjector::FaultInjector(const FaultRates& rates, std::uint32_t seed)
    : rates(ClampedRates(rates))
    , rng(seed)
    , laterRng(seed ^ kLaterSeedMix)
{
}

bool FaultInjector::Chance(std::mt19937& rng, double probability)
{
    // Returns before drawing, so a kind that is switched off uses up no number of its stream.
    if (probability <= 0.0)
        return false;
    // Own mapping instead of a std distribution, whose output differs by library.
    const double draw = static_cast<double>(rng()) / 4294967296.0;
    return draw < probability;
}

FaultInjector::Plan FaultInjector::Draw()
{
    Plan plan;
    plan.late = Chance(laterRng, rates.late);
    plan.duplicate = Chance(laterRng, rates.duplicate);
    plan.resize = Chance(laterRng, rates.resize);
    if (plan.resize)
        plan.resizeDraw = laterRng();
    return plan;
}

ByteVector FaultInjector::Resize(const ByteVector& frame, std::uint32_t draw)
{
    LCmd answer = ParseFrame(frame);
    ByteVector& payload = answer.payload;
    // An answer without payload can only grow; a full one (254 bytes) only shrink.
    const bool canShrink = !payload.empty();
    const bool canGrow = payload.size() + 1 < 255;
    const bool shrink = canShrink && (!canGrow || (draw & 1u) == 0);
    if (shrink) {
        // The cut is at least 1 and at most the whole payload. With 10 payload bytes and draw 6,
        // the even draw picks shrinking and 1 + 3 % 10 cuts 4, leaving 6.
        const std::size_t cut = 1 + (draw >> 1) % payload.size();
        payload.resize(payload.size() - cut);
    } else if (canGrow) {
        payload.push_back(static_cast<std::uint8_t>(draw >> 8));
    } else {
        return frame;
    }
    ++counts.resized;
    return EncodeDeviceFrame(answer);
}

FaultedAnswer FaultInjector::Apply(ByteVector frame)
{
    if (frame.empty())
        return {};
    // Drawn even for an answer that is then dropped, so the drop rate doesn't shift the later
    // kinds' stream.
    const Plan plan = Draw();
    if (Chance(rng, rates.drop)) {
        ++counts.dropped;
        return {};
    }
    if (plan.resize)
        frame = Resize(frame, plan.resizeDraw);
    if (Chance(rng, rates.corrupt)) {
        const std::size_t at = rng() % frame.size();
        // The mask is 1..255 and never 0, so the byte surely changes.
        frame[at] ^= static_cast<std::uint8_t>(1 + rng() % 255);
        ++counts.corrupted;
    }
    if (plan.duplicate) {
        // A vector must not insert a range of itself, hence the copy. Coming after the corruption,
        // both copies carry the same damage.
        const ByteVector once = frame;
        frame.insert(frame.end(), once.begin(), once.end());
        ++counts.duplicated;
    }
    if (plan.late)
        ++counts.late;
    return { std::move(frame), plan.late };
}

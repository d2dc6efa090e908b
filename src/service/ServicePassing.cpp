/*
 * Carries a client's acknowledged write over into the service's own LUnitControl, so that its
 * values follow what the unit now runs. ApplyPassedRequest sorts out by answer and command code
 * whether there is anything to store; StoreValues then takes the payload apart and calls the
 * matching setter. The object's refreshing flag is raised around the setters and put back
 * afterwards. A switch to another preset is only reported, and the caller reads the unit again.
 */
#include "service/ServicePassing.h"

#include "catalog/Commands.h"
#include "unit/ChannelIndex.h"
#include "unit/LUnitControl.h"
#include "unit/PresetRecord.h"

#include <algorithm>

namespace {

// Low byte first: 0x34, 0x12 give 0x1234. The caller must have checked that at + 1 is inside the
// payload.
std::uint16_t Read16(const ByteVector& p, std::size_t at)
{
    return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}

ChannelIndex ChannelOf(const ByteVector& p)
{
    return { p[0], p[1] };
}

// The shortest payload each multi-byte command needs here; its catalogue row has
// already let the unit take it.
std::size_t Needed(std::uint8_t code)
{
    // Each figure is the highest index StoreValues reads plus one: Peq reads up to p[7], so it
    // needs 8. Zero marks a code StoreValues turns down.
    switch (code) {
    case Cmd::Gain:
    case Cmd::Limit:
    case Cmd::Bal: return 3;
    case Cmd::Delay: return 4;
    case Cmd::LowPass:
    case Cmd::HighPass:
    case Cmd::Echo: return 5;
    case Cmd::Comp: return 7;
    case Cmd::Peq: return 8;
    case Cmd::Polarity:
    case Cmd::PreGain: return 2;
    case Cmd::PresetName: return kPresetNameSize;
    default: return 0;
    }
}

bool StoreValues(LUnitControl& unit, const LCmd& request)
{
    const ByteVector& p = request.payload;
    const std::uint8_t code = request.code;
    // A command tied to one field has its value in the first byte. An empty payload goes on to the
    // length test and is turned down there.
    if (CommandField(code) != nullptr && !p.empty()) {
        unit.SetByteParameter(code, p[0]);
        return true;
    }
    if (Needed(code) == 0 || p.size() < Needed(code))
        return false;
    switch (code) {
    case Cmd::Gain: unit.SetGain(ChannelOf(p), p[2]); break;
    case Cmd::Limit: unit.SetLimit(ChannelOf(p), p[2]); break;
    case Cmd::Bal: unit.SetBalance(ChannelOf(p), p[2]); break;
    case Cmd::Delay: unit.SetDelay(ChannelOf(p), Read16(p, 2)); break;
    // The payload has the 16-bit value ahead of the byte at 4; the setter takes them the other way
    // round.
    case Cmd::LowPass: unit.SetHighCut(ChannelOf(p), p[4], Read16(p, 2)); break;
    case Cmd::HighPass: unit.SetLowCut(ChannelOf(p), p[4], Read16(p, 2)); break;
    case Cmd::Comp:
        unit.SetCompressor(ChannelOf(p), Compressor { p[2], p[3], Read16(p, 4), p[6] });
        break;
    case Cmd::Peq:
        unit.SetBand(ChannelOf(p), p[2], Band { p[3], Read16(p, 4), p[6], p[7] }, false);
        break;
    case Cmd::Polarity: unit.SetPolarity(p[0], p[1]); break;
    case Cmd::PreGain: unit.SetPreGain(p[0], p[1]); break;
    // No channel bytes here: the delay starts at p[0] and is kept under channel {0, 0}.
    case Cmd::Echo:
        unit.SetDelay(ChannelIndex { 0, 0 }, Read16(p, 0));
        unit.SetEchoRepeat(p[2]);
        unit.SetEchoLevel(p[3]);
        unit.SetEchoDouble(p[4]);
        break;
    case Cmd::PresetName: {
        PresetName name {};
        std::copy(p.begin(), p.begin() + kPresetNameSize, name.begin());
        unit.SetPresetName(name);
        break;
    }
    default: return false;
    }
    return true;
}

} // namespace

PassedChange ApplyPassedRequest(LUnitControl& unit, const LCmd& request, const LCmd& answer)
{
    if (answer.code != Msg::Ack)
        return PassedChange::None;
    if (request.code == Cmd::Recall || request.code == Cmd::FactoryReset)
        return PassedChange::Running;
    // Stored without a word to the unit: the client has already told it.
    const bool was = unit.Refreshing();
    unit.SetRefreshing(true);
    const bool stored = StoreValues(unit, request);
    // Put back to what it was, not to false, so a refresh already under way keeps its flag.
    unit.SetRefreshing(was);
    return stored ? PassedChange::Values : PassedChange::None;
}

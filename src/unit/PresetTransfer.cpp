// Moving whole presets between the working set and the processor.

#include "unit/LUnitControl.h"

#include "catalog/Commands.h"
#include "unit/FieldRanges.h"

#include <vector>

namespace {

enum class Op {
    PresetName,
    Polarity,
    Fbt,
    HighPass,
    Gain,
    Peq, // every band of the channel
    Limit,
    Echo,
    RvbPreDelay,
    RvbTime,
    RvbLevel,
    RvbExciter,
    LowPass,
    Effect,
    Balance,
    Delay,
    Comp,
    MicEffect,
    Agc,
    // Device-only values: never in a preset file, but part of what is heard.
    InSelect,
    Mute,
    PreGain, // slot: 0 DVD, 1 BGM
};

struct ApplyStep {
    Op op;
    ChannelIndex ch {};
    int slot = 0; // polarity slot
};

// The effect return's bands and reverb high cut go to (1, 4), where the live
// editors put them, so that a preset file really reaches the effect return.
constexpr ChannelIndex kEffectReturn = Channel::Out5;

const ApplyStep kApplySteps[] = {
    { Op::PresetName },
    { Op::Polarity, {}, 0 },
    { Op::Fbt },
    { Op::HighPass, Channel::InA },
    { Op::Gain, Channel::InA },
    { Op::Peq, Channel::InA },
    { Op::Peq, kEffectReturn },
    { Op::Limit, Channel::InA },
    { Op::Limit, Channel::Out5 },
    { Op::Echo },
    { Op::Polarity, {}, 1 },
    { Op::RvbPreDelay },
    { Op::RvbTime },
    { Op::RvbLevel },
    { Op::RvbExciter },
    { Op::Polarity, {}, 2 },
    { Op::LowPass, kEffectReturn },
    { Op::Effect },
    { Op::HighPass, Channel::InB },
    { Op::Gain, Channel::InB },
    { Op::Peq, Channel::InB },
    { Op::Limit, Channel::InB },
    { Op::Balance, Channel::Out1 },
    { Op::Peq, Channel::Out1 },
    { Op::Gain, Channel::Out1 },
    { Op::Delay, Channel::Out1Left },
    { Op::Delay, Channel::Out1Right },
    { Op::Polarity, {}, 3 },
    { Op::Comp, Channel::Out1 },
    { Op::Balance, Channel::Out2 },
    { Op::MicEffect, Channel::Out2 },
    { Op::Peq, Channel::Out2 },
    { Op::Gain, Channel::Out2 },
    { Op::Delay, Channel::Out2 },
    { Op::Polarity, {}, 4 },
    { Op::Comp, Channel::Out2 },
    { Op::Peq, Channel::Out3 },
    { Op::HighPass, Channel::Out3 },
    { Op::LowPass, Channel::Out3 },
    { Op::Agc },
    { Op::Gain, Channel::Out3 },
    { Op::Balance, Channel::Out3 },
    { Op::Delay, Channel::Out3 },
    { Op::Polarity, {}, 5 },
    { Op::Comp, Channel::Out3 },
};

// Applied after the image steps by a difference; a plain apply leaves them.
const ApplyStep kDeviceOnlySteps[] = {
    { Op::InSelect },
    { Op::Mute },
    { Op::PreGain, {}, 0 },
    { Op::PreGain, {}, 1 },
};

std::uint16_t Low16(std::uint32_t v)
{
    return static_cast<std::uint16_t>(v & 0xFFFF);
}
std::uint8_t Low8(std::uint32_t v)
{
    return static_cast<std::uint8_t>(v & 0xFF);
}

// The commands of one step, built from the working set.
std::vector<LCmd> StepCommands(const LUnitControl& u, const ApplyStep& s)
{
    const std::uint8_t id = u.UnitId();
    const std::uint8_t g = s.ch.group;
    const std::uint8_t n = s.ch.number;
    switch (s.op) {
    case Op::PresetName: return { CM_MCS_PRESETNAME(id, u.PresetNamePayload()) };
    case Op::Polarity:
        return { CM_MCS_POLARITY(id, static_cast<std::uint8_t>(s.slot), u.Polarity(s.slot)) };
    case Op::Fbt: return { CM_MCS_FBT(id, u.Fbt()) };
    case Op::HighPass: {
        const CutFilter c = u.LowCut(s.ch);
        return { CM_MCS_HIGH_PASS(id, g, n, Low16(c.freq), Low8(c.type)) };
    }
    case Op::LowPass: {
        const CutFilter c = u.HighCut(s.ch);
        return { CM_MCS_LOW_PASS(id, g, n, Low16(c.freq), Low8(c.type)) };
    }
    case Op::Gain: return { CM_MCS_GAIN(id, g, n, u.Gain(s.ch)) };
    case Op::Peq: {
        std::vector<LCmd> out;
        for (int band = 0; band < BandCount(s.ch.Flat()); ++band) {
            const Band b = u.GetBand(s.ch, band);
            out.push_back(CM_MCS_PEQ(
                id, g, n, static_cast<std::uint8_t>(band), b.gain, b.freq, b.q, b.type, false));
        }
        return out;
    }
    case Op::Limit: return { CM_MCS_LIMIT(id, g, n, u.Limit(s.ch)) };
    case Op::Echo:
        return { CM_MCS_ECHO(id, Low16(u.Delay(Channel::EchoDelay)), u.EchoRepeat(), u.EchoLevel(),
            u.EchoDouble()) };
    case Op::RvbPreDelay: return { CM_MCS_RVB_PREDLY(id, u.RvbPreDelay()) };
    case Op::RvbTime: return { CM_MCS_RVB_TIME(id, u.RvbTime()) };
    case Op::RvbLevel: return { CM_MCS_RVB(id, u.RvbLevel()) };
    case Op::RvbExciter: return { CM_MCS_RVB_EXCITER(id, u.RvbExciter()) };
    case Op::Effect: return { CM_MCS_EFFECT(id, u.EffectLevel()) };
    case Op::Balance: return { CM_MCS_BAL(id, g, n, u.Balance(s.ch)) };
    case Op::Delay: return { CM_MCS_DELAY(id, g, n, Low16(u.Delay(s.ch))) };
    case Op::Comp: {
        const Compressor c = u.GetCompressor(s.ch);
        return { CM_MCS_COMP(id, g, n, c.ratio, c.attack, c.release, c.threshold) };
    }
    case Op::MicEffect: return { CM_MCS_MIC_EFFECT(id, g, n, u.MicEffect() != 0) };
    case Op::Agc: return { CM_MCS_AGC(id, u.Agc()) };
    case Op::InSelect: return { CM_MCS_CMD(id, Cmd::InSel, u.InputSelect()) };
    case Op::Mute: return { CM_MCS_CMD(id, Cmd::Mute, u.Mute()) };
    case Op::PreGain:
        return { CM_MCS_PRE_GAIN(id, static_cast<std::uint8_t>(s.slot), u.PreGain(s.slot)) };
    }
    return {};
}

bool SameCommand(const LCmd& a, const LCmd& b)
{
    return a.code == b.code && a.payload == b.payload;
}

// The commands of step whose values differ between the two sets. The name
// command also carries values that have steps of their own, so it counts as
// changed only when the name is.
// The step's commands of u that carry no value outside its range; nearest
// holds u's set with every such value moved into range.
std::vector<LCmd> InRangeCommands(
    const LUnitControl& u, const LUnitControl& nearest, const ApplyStep& step)
{
    std::vector<LCmd> commands = StepCommands(u, step);
    const std::vector<LCmd> safe = StepCommands(nearest, step);
    std::vector<LCmd> out;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (SameCommand(commands[i], safe[i]))
            out.push_back(std::move(commands[i]));
    }
    return out;
}

void AddDifferingCommands(const LUnitControl& from, const LUnitControl& to,
    const LUnitControl& nearestTo, const ApplyStep& step, std::vector<LCmd>& out)
{
    if (step.op == Op::PresetName) {
        if (from.Name() != to.Name()) {
            const std::vector<LCmd> after = InRangeCommands(to, nearestTo, step);
            out.insert(out.end(), after.begin(), after.end());
        }
        return;
    }
    const std::vector<LCmd> after = StepCommands(to, step);
    const std::vector<LCmd> safe = StepCommands(nearestTo, step);
    const std::vector<LCmd> before = StepCommands(from, step);
    for (std::size_t i = 0; i < after.size(); ++i) {
        if ((i >= before.size() || !SameCommand(before[i], after[i]))
            && SameCommand(after[i], safe[i]))
            out.push_back(after[i]);
    }
}

} // namespace

std::vector<LCmd> DifferingCommands(
    const PresetRecord& from, const PresetRecord& to, std::uint8_t unitId)
{
    LUnitControl a;
    LUnitControl b;
    LUnitControl nearest;
    a.SetUnitId(unitId);
    b.SetUnitId(unitId);
    nearest.SetUnitId(unitId);
    a.ReplaceRecord(from);
    b.ReplaceRecord(to);
    nearest.ReplaceRecord(NearestInRange(to));
    std::vector<LCmd> out;
    for (const ApplyStep& step : kApplySteps)
        AddDifferingCommands(a, b, nearest, step, out);
    for (const ApplyStep& step : kDeviceOnlySteps)
        AddDifferingCommands(a, b, nearest, step, out);
    return out;
}

std::size_t LUnitControl::ApplyDifference(const PresetRecord& target)
{
    const std::vector<LCmd> commands = DifferingCommands(record, target, unitId);
    // The backup switch is a mode of the unit, not a setting of the set.
    const std::uint8_t backup = record.paramBackup;
    record = target;
    record.paramBackup = backup;
    if (refreshing)
        return 0;
    // All of them must arrive: the replaceable lane keeps only the newest.
    for (const LCmd& command : commands)
        Send(command, true);
    return commands.size();
}

void LUnitControl::ApplyPresetImage(const std::uint8_t* data, std::size_t size)
{
    if (!ReadPresetImage(data, size, record))
        return;
    LUnitControl nearest;
    nearest.SetUnitId(unitId);
    nearest.ReplaceRecord(NearestInRange(record));
    for (const ApplyStep& step : kApplySteps) {
        // FBT may be overtaken by a newer FBT change; everything else must arrive.
        const bool append = step.op != Op::Fbt;
        for (const LCmd& command : InRangeCommands(*this, nearest, step))
            Send(command, append);
    }
}

void LUnitControl::ApplyPresetImage(const ByteVector& bytes)
{
    ApplyPresetImage(bytes.data(), bytes.size());
}

bool LUnitControl::StorePiece(const ByteVector& payload)
{
    if (payload.empty() || payload[0] > kLastPiece)
        return false;
    const std::size_t start = kPieceSize * payload[0];
    for (std::size_t i = 1; i < payload.size() && start + i - 1 < buffer.size(); ++i)
        buffer[start + i - 1] = payload[i];
    return payload[0] == kLastPiece;
}

bool LUnitControl::ReceivePresetData(const ByteVector& payload)
{
    if (!StorePiece(payload))
        return false;
    ReadDeviceBlock(buffer.data(), buffer.size(), record);
    return true;
}

bool LUnitControl::ReceiveRomData(int presetNumber, const ByteVector& payload)
{
    if (!StorePiece(payload))
        return false;
    const int userIndex = presetNumber - kFirstUserPreset;
    if (userIndex >= 0 && userIndex < kUserPresetCount)
        userSlots[static_cast<std::size_t>(userIndex)] = MakeUserSlot(presetNumber, buffer);
    return true;
}

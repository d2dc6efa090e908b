#include "unit/LUnitControl.h"

#include "protocol/Commands.h"

namespace {

bool ValidUserIndex(int i)
{
    return i >= 0 && i < kUserPresetCount;
}

template <class T> T ValueOr0(const T* field)
{
    return field != nullptr ? *field : T {};
}

} // namespace

LUnitControl::LUnitControl()
{
    ResetToDefaults();
    ResetUserNames();
}

void LUnitControl::RecordUnitId(std::size_t position, std::uint8_t unitId)
{
    if (position >= unitIds_.size())
        unitIds_.resize(position + 1, 0);
    unitIds_[position] = unitId;
}

void LUnitControl::ResetToDefaults()
{
    record_ = DefaultPreset();
}

PresetImage LUnitControl::ToPresetImage() const
{
    return ::ToPresetImage(record_);
}

ByteVector LUnitControl::PresetNamePayload() const
{
    ByteVector payload(record_.name.begin(), record_.name.end());
    const auto lowCutType = static_cast<std::uint8_t>(record_.inALowCut.type & 0xFF);
    payload.insert(payload.end(), { record_.polarity0, record_.fbt, 0, 0, lowCutType, 0, 0 });
    return payload;
}

void LUnitControl::SetStoredFlags(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < storedFlags_.size(); ++i)
        storedFlags_[i] = (data != nullptr && i < size && data[i] == kBlockStored) ? 1 : 0;
}

void LUnitControl::SetStoredFlags(const ByteVector& payload)
{
    SetStoredFlags(payload.data(), payload.size());
}

bool LUnitControl::IsStored(int userIndex) const
{
    return ValidUserIndex(userIndex) && storedFlags_[static_cast<std::size_t>(userIndex)] != 0;
}

void LUnitControl::MarkStored(int userIndex)
{
    if (ValidUserIndex(userIndex))
        storedFlags_[static_cast<std::size_t>(userIndex)] = 1;
}

const PresetName& LUnitControl::UserName(int userIndex) const
{
    static const PresetName none = MakePresetName("");
    return ValidUserIndex(userIndex) ? userNames_[static_cast<std::size_t>(userIndex)] : none;
}

void LUnitControl::SetUserName(int userIndex, const PresetName& name)
{
    if (ValidUserIndex(userIndex))
        userNames_[static_cast<std::size_t>(userIndex)] = name;
}

void LUnitControl::ResetUserNames()
{
    userNames_.fill(MakePresetName("Default"));
}

const UserSlot& LUnitControl::GetUserSlot(int userIndex) const
{
    static const UserSlot none {};
    return ValidUserIndex(userIndex) ? userSlots_[static_cast<std::size_t>(userIndex)] : none;
}

void LUnitControl::SetUserSlot(int userIndex, const UserSlot& slot)
{
    if (ValidUserIndex(userIndex))
        userSlots_[static_cast<std::size_t>(userIndex)] = slot;
}

// Getters.

std::uint8_t LUnitControl::Gain(ChannelIndex ch) const
{
    return ValueOr0(GainField(record_, ch.Flat()));
}

Band LUnitControl::GetBand(ChannelIndex ch, int band) const
{
    const Band* b = BandField(record_, ch.Flat(), band);
    return b != nullptr ? *b : Band { 0, 0, 0, 0 };
}

CutFilter LUnitControl::LowCut(ChannelIndex ch) const
{
    return ValueOr0(LowCutField(record_, ch.Flat()));
}

CutFilter LUnitControl::HighCut(ChannelIndex ch) const
{
    return ValueOr0(HighCutField(record_, ch.Flat()));
}

std::uint8_t LUnitControl::Limit(ChannelIndex ch) const
{
    return ValueOr0(LimitField(record_, ch.Flat()));
}

Compressor LUnitControl::GetCompressor(ChannelIndex ch) const
{
    return ValueOr0(CompressorField(record_, ch.Flat()));
}

std::uint8_t LUnitControl::Balance(ChannelIndex ch) const
{
    return ValueOr0(BalanceField(record_, ch.Flat()));
}

std::uint32_t LUnitControl::Delay(ChannelIndex ch) const
{
    return ValueOr0(DelayField(record_, ch.Flat()));
}

std::uint8_t LUnitControl::Polarity(int slot) const
{
    return ValueOr0(PolarityField(record_, slot));
}

std::uint8_t LUnitControl::PreGain(int source) const
{
    switch (source) {
    case 0: return record_.preGain0;
    case 1: return record_.preGain1;
    default: return 0;
    }
}

// Setters.

void LUnitControl::Send(const LCmd& command, bool append) const
{
    if (sink_)
        sink_(command, append);
}

void LUnitControl::SendParameter(const LCmd& command) const
{
    if (!refreshing_)
        Send(command, false);
}

void LUnitControl::SendEcho() const
{
    SendParameter(CM_MCS_ECHO(unitId_, static_cast<std::uint16_t>(record_.echoDelay),
        record_.echoRepeat, record_.echoLevel, record_.echoDouble));
}

void LUnitControl::SetGain(ChannelIndex ch, std::uint8_t gain)
{
    if (std::uint8_t* f = GainField(record_, ch.Flat()))
        *f = gain;
    SendParameter(CM_MCS_GAIN(unitId_, ch.group, ch.number, gain));
}

void LUnitControl::SetBand(ChannelIndex ch, int band, const Band& value, bool bypass)
{
    if (Band* f = BandField(record_, ch.Flat(), band))
        *f = value;
    SendParameter(CM_MCS_PEQ(unitId_, ch.group, ch.number, static_cast<std::uint8_t>(band),
        value.gain, value.freq, value.q, value.type, bypass));
}

void LUnitControl::SetLowCut(ChannelIndex ch, std::uint32_t type, std::uint32_t freq)
{
    if (CutFilter* f = LowCutField(record_, ch.Flat()))
        *f = { type, freq };
    SendParameter(CM_MCS_HIGH_PASS(unitId_, ch.group, ch.number, static_cast<std::uint16_t>(freq),
        static_cast<std::uint8_t>(type)));
}

void LUnitControl::SetHighCut(ChannelIndex ch, std::uint32_t type, std::uint32_t freq)
{
    if (CutFilter* f = HighCutField(record_, ch.Flat()))
        *f = { type, freq };
    SendParameter(CM_MCS_LOW_PASS(unitId_, ch.group, ch.number, static_cast<std::uint16_t>(freq),
        static_cast<std::uint8_t>(type)));
}

void LUnitControl::SetLimit(ChannelIndex ch, std::uint8_t limit)
{
    if (std::uint8_t* f = LimitField(record_, ch.Flat()))
        *f = limit;
    SendParameter(CM_MCS_LIMIT(unitId_, ch.group, ch.number, limit));
}

void LUnitControl::SetCompressor(ChannelIndex ch, const Compressor& value)
{
    if (Compressor* f = CompressorField(record_, ch.Flat()))
        *f = value;
    SendParameter(CM_MCS_COMP(
        unitId_, ch.group, ch.number, value.ratio, value.attack, value.release, value.threshold));
}

void LUnitControl::SetBalance(ChannelIndex ch, std::uint8_t balance)
{
    if (std::uint8_t* f = BalanceField(record_, ch.Flat()))
        *f = balance;
    SendParameter(CM_MCS_BAL(unitId_, ch.group, ch.number, balance));
}

void LUnitControl::SetDelay(ChannelIndex ch, std::uint32_t delay)
{
    if (std::uint32_t* f = DelayField(record_, ch.Flat()))
        *f = delay;
    SendParameter(CM_MCS_DELAY(unitId_, ch.group, ch.number, static_cast<std::uint16_t>(delay)));
}

void LUnitControl::SetPolarity(int slot, std::uint8_t setting)
{
    if (std::uint8_t* f = PolarityField(record_, slot))
        *f = setting;
    SendParameter(CM_MCS_POLARITY(unitId_, static_cast<std::uint8_t>(slot), setting));
}

void LUnitControl::SetFbt(std::uint8_t level)
{
    record_.fbt = level;
    SendParameter(CM_MCS_FBT(unitId_, level));
}

void LUnitControl::SetEchoRepeat(std::uint8_t value)
{
    record_.echoRepeat = value;
    SendEcho();
}

void LUnitControl::SetEchoLevel(std::uint8_t value)
{
    record_.echoLevel = value;
    SendEcho();
}

void LUnitControl::SetEchoDouble(std::uint8_t value)
{
    record_.echoDouble = value;
    SendEcho();
}

void LUnitControl::SetRvbPreDelay(std::uint8_t value)
{
    record_.rvbPreDelay = value;
    SendParameter(CM_MCS_RVB_PREDLY(unitId_, value));
}

void LUnitControl::SetRvbTime(std::uint8_t value)
{
    record_.rvbTime = value;
    SendParameter(CM_MCS_RVB_TIME(unitId_, value));
}

void LUnitControl::SetRvbLevel(std::uint8_t value)
{
    record_.rvbLevel = value;
    SendParameter(CM_MCS_RVB(unitId_, value));
}

void LUnitControl::SetRvbExciter(std::uint8_t value)
{
    record_.rvbExciter = value;
    SendParameter(CM_MCS_RVB_EXCITER(unitId_, value));
}

void LUnitControl::SetEffectLevel(std::uint8_t value)
{
    record_.effectLevel = value;
    SendParameter(CM_MCS_EFFECT(unitId_, value));
}

void LUnitControl::SetAgc(std::uint8_t value)
{
    record_.out3Agc = value;
    SendParameter(CM_MCS_AGC(unitId_, value));
}

void LUnitControl::SetInputSelect(std::uint8_t value)
{
    record_.inSelect = value;
    SendParameter(CM_MCS_IN_SEL(unitId_, value));
}

void LUnitControl::SetMute(std::uint8_t value)
{
    record_.mute = value;
    SendParameter(CM_MCS_MUTE(unitId_, value));
}

void LUnitControl::SetPreGain(int source, std::uint8_t level)
{
    if (source == 0)
        record_.preGain0 = level;
    else if (source == 1)
        record_.preGain1 = level;
    SendParameter(CM_MCS_PRE_GAIN(unitId_, static_cast<std::uint8_t>(source), level));
}

void LUnitControl::SetMicEffect(std::uint8_t flag)
{
    record_.centerMicEffect = flag;
    SendParameter(CM_MCS_MIC_EFFECT(unitId_, Channel::Out2.group, Channel::Out2.number, flag != 0));
}

void LUnitControl::SetParameterBackup(std::uint8_t flag)
{
    record_.paramBackup = flag;
    if (!refreshing_)
        Send(CM_MCS_CMD(unitId_, Cmd::ParameterBackup, flag), true);
}

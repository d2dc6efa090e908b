/*
 * Keeps the working values of a unit and turns changes to them into commands. A parameter setter
 * writes into record first, then normally passes its command through SendParameter, which holds it
 * back while refreshing is set, to Send, which does nothing until a sink has been given. Commands
 * that carry several values of the record are built through SendInRange, so that one bad value
 * stops the whole command. Getters read the same record, while the flags, names and slots of the
 * user presets sit beside it under a zero-based index.
 */
#include "unit/LUnitControl.h"

#include "catalog/Commands.h"
#include "unit/FieldRanges.h"

namespace {

// The index counts from 0, so U01 is 0. Callers test it before the cast to size_t, where -1 would
// turn into a huge array index.
bool ValidUserIndex(int i)
{
    return i >= 0 && i < kUserPresetCount;
}

// The field finders return null for a channel or slot that lacks the value; this turns that null
// into a zeroed T, so the getters need no test of their own.
template <class T> T ValueOr0(const T* field)
{
    return field != nullptr ? *field : T {};
}

} // namespace

LUnitControl::LUnitControl()
{
    // Only the record and the names need filling here; the flags, slots and buffer start zeroed by
    // their own initializers.
    ResetToDefaults();
    ResetUserNames();
}

void LUnitControl::RecordUnitId(std::size_t position, std::uint8_t id)
{
    // Ids may arrive in any order, so skipped positions are filled with 0. With an empty list,
    // position 2 gives 0, 0, id.
    if (position >= unitIds.size())
        unitIds.resize(position + 1, 0);
    unitIds[position] = id;
}

void LUnitControl::ResetToDefaults()
{
    record = DefaultPreset();
}

PresetImage LUnitControl::ToPresetImage() const
{
    // The leading :: is required: without it the name finds this member, which takes no argument,
    // and the call does not compile.
    return ::ToPresetImage(record);
}

ByteVector LUnitControl::PresetNamePayload() const
{
    ByteVector payload(record.name.begin(), record.name.end());
    // The type is kept in a wider integer, but the payload has one byte for it, so only the low 8
    // bits go out.
    const auto lowCutType = static_cast<std::uint8_t>(record.inALowCut.type & 0xFF);
    payload.insert(payload.end(), { record.polarity0, record.fbt, 0, 0, lowCutType, 0, 0 });
    return payload;
}

void LUnitControl::SetStoredFlags(const std::uint8_t* data, std::size_t size)
{
    // Runs over the flags and not over the data, so null data clears the lot. A payload of 255, 0,
    // 255 sets flags 0 and 2 and clears the rest.
    for (std::size_t i = 0; i < storedFlags.size(); ++i)
        storedFlags[i] = (data != nullptr && i < size && data[i] == kBlockStored) ? 1 : 0;
}

void LUnitControl::SetStoredFlags(const ByteVector& payload)
{
    SetStoredFlags(payload.data(), payload.size());
}

bool LUnitControl::IsStored(int userIndex) const
{
    return ValidUserIndex(userIndex) && storedFlags[static_cast<std::size_t>(userIndex)] != 0;
}

void LUnitControl::MarkStored(int userIndex)
{
    if (ValidUserIndex(userIndex))
        storedFlags[static_cast<std::size_t>(userIndex)] = 1;
}

const PresetName& LUnitControl::UserName(int userIndex) const
{
    // Static because a reference is returned; a local would be gone before the caller reads it.
    // GetUserSlot does the same.
    static const PresetName none = MakePresetName("");
    return ValidUserIndex(userIndex) ? userNames[static_cast<std::size_t>(userIndex)] : none;
}

void LUnitControl::SetUserName(int userIndex, const PresetName& name)
{
    if (ValidUserIndex(userIndex))
        userNames[static_cast<std::size_t>(userIndex)] = name;
}

void LUnitControl::ResetUserNames()
{
    userNames.fill(MakePresetName("Default"));
}

const UserSlot& LUnitControl::GetUserSlot(int userIndex) const
{
    static const UserSlot none {};
    return ValidUserIndex(userIndex) ? userSlots[static_cast<std::size_t>(userIndex)] : none;
}

void LUnitControl::SetUserSlot(int userIndex, const UserSlot& slot)
{
    if (ValidUserIndex(userIndex))
        userSlots[static_cast<std::size_t>(userIndex)] = slot;
}

// Getters.

std::uint8_t LUnitControl::Gain(ChannelIndex ch) const
{
    return ValueOr0(GainField(record, ch.Flat()));
}

Band LUnitControl::GetBand(ChannelIndex ch, int band) const
{
    // An unknown channel or band number gives a null pointer here and reads as a band of zeros.
    const Band* b = BandField(record, ch.Flat(), band);
    return b != nullptr ? *b : Band { 0, 0, 0, 0 };
}

CutFilter LUnitControl::LowCut(ChannelIndex ch) const
{
    return ValueOr0(LowCutField(record, ch.Flat()));
}

CutFilter LUnitControl::HighCut(ChannelIndex ch) const
{
    return ValueOr0(HighCutField(record, ch.Flat()));
}

std::uint8_t LUnitControl::Limit(ChannelIndex ch) const
{
    return ValueOr0(LimitField(record, ch.Flat()));
}

Compressor LUnitControl::GetCompressor(ChannelIndex ch) const
{
    return ValueOr0(CompressorField(record, ch.Flat()));
}

std::uint8_t LUnitControl::Balance(ChannelIndex ch) const
{
    return ValueOr0(BalanceField(record, ch.Flat()));
}

std::uint32_t LUnitControl::Delay(ChannelIndex ch) const
{
    return ValueOr0(DelayField(record, ch.Flat()));
}

std::uint8_t LUnitControl::Polarity(int slot) const
{
    return ValueOr0(PolarityField(record, slot));
}

std::uint8_t LUnitControl::PreGain(int source) const
{
    switch (source) {
    case 0: return record.preGain0;
    case 1: return record.preGain1;
    default: return 0;
    }
}

// Setters.

void LUnitControl::Send(const LCmd& command, bool append) const
{
    if (sink)
        sink(command, append);
}

// The replaceable lane for parameter changes. Filling the pages calls the setters too, and the
// refreshing test keeps those calls from being sent back to the unit.
void LUnitControl::SendParameter(const LCmd& command) const
{
    if (!refreshing)
        Send(command, false);
}

void LUnitControl::SendInRange(const std::function<LCmd(const PresetRecord&)>& build) const
{
    // Builds the command twice, from the record and from its copy moved into range, and sends it
    // only if both agree. With a band gain of 200 the second payload holds 48, so nothing goes
    // out. A bad value in a field this command does not carry has no effect. The builder must take
    // its values from its argument: whatever it captures is the same in both builds and cannot
    // make them differ.
    const LCmd command = build(record);
    const LCmd nearest = build(NearestInRange(record));
    if (command.code == nearest.code && command.payload == nearest.payload)
        SendParameter(command);
}

void LUnitControl::SendEcho() const
{
    // The four values travel together, so one of them can block a change to another: an echo delay
    // of 500 in the record becomes 400 in the nearest copy, and then a new repeat value is stored
    // but not sent.
    SendInRange([this](const PresetRecord& r) {
        return CM_MCS_ECHO(unitId, static_cast<std::uint16_t>(r.echoDelay), r.echoRepeat,
            r.echoLevel, r.echoDouble);
    });
}

void LUnitControl::SetGain(ChannelIndex ch, std::uint8_t gain)
{
    if (std::uint8_t* f = GainField(record, ch.Flat()))
        *f = gain;
    SendParameter(CM_MCS_GAIN(unitId, ch.group, ch.number, gain));
}

void LUnitControl::SetBand(ChannelIndex ch, int band, const Band& value, bool bypass)
{
    if (Band* f = BandField(record, ch.Flat(), band))
        *f = value;
    // The band is read back from r so that the range test sees it. For a channel without this band
    // both builds fall back to value, come out equal, and the command is sent.
    SendInRange([&](const PresetRecord& r) {
        const Band* f = BandField(r, ch.Flat(), band);
        const Band b = f != nullptr ? *f : value;
        return CM_MCS_PEQ(unitId, ch.group, ch.number, static_cast<std::uint8_t>(band), b.gain,
            b.freq, b.q, b.type, bypass);
    });
}

void LUnitControl::SetLowCut(ChannelIndex ch, std::uint32_t type, std::uint32_t freq)
{
    if (CutFilter* f = LowCutField(record, ch.Flat()))
        *f = { type, freq };
    // A low cut is sent as a high pass. Mind the order: the filter is stored as type, then
    // frequency, but the command takes the frequency first.
    SendInRange([&](const PresetRecord& r) {
        const CutFilter* f = LowCutField(r, ch.Flat());
        const CutFilter c = f != nullptr ? *f : CutFilter { type, freq };
        return CM_MCS_HIGH_PASS(unitId, ch.group, ch.number, static_cast<std::uint16_t>(c.freq),
            static_cast<std::uint8_t>(c.type));
    });
}

void LUnitControl::SetHighCut(ChannelIndex ch, std::uint32_t type, std::uint32_t freq)
{
    if (CutFilter* f = HighCutField(record, ch.Flat()))
        *f = { type, freq };
    SendInRange([&](const PresetRecord& r) {
        const CutFilter* f = HighCutField(r, ch.Flat());
        const CutFilter c = f != nullptr ? *f : CutFilter { type, freq };
        return CM_MCS_LOW_PASS(unitId, ch.group, ch.number, static_cast<std::uint16_t>(c.freq),
            static_cast<std::uint8_t>(c.type));
    });
}

void LUnitControl::SetLimit(ChannelIndex ch, std::uint8_t limit)
{
    if (std::uint8_t* f = LimitField(record, ch.Flat()))
        *f = limit;
    SendParameter(CM_MCS_LIMIT(unitId, ch.group, ch.number, limit));
}

void LUnitControl::SetCompressor(ChannelIndex ch, const Compressor& value)
{
    if (Compressor* f = CompressorField(record, ch.Flat()))
        *f = value;
    SendInRange([&](const PresetRecord& r) {
        const Compressor* f = CompressorField(r, ch.Flat());
        const Compressor c = f != nullptr ? *f : value;
        return CM_MCS_COMP(unitId, ch.group, ch.number, c.ratio, c.attack, c.release, c.threshold);
    });
}

void LUnitControl::SetBalance(ChannelIndex ch, std::uint8_t balance)
{
    if (std::uint8_t* f = BalanceField(record, ch.Flat()))
        *f = balance;
    SendParameter(CM_MCS_BAL(unitId, ch.group, ch.number, balance));
}

void LUnitControl::SetDelay(ChannelIndex ch, std::uint32_t delay)
{
    if (std::uint32_t* f = DelayField(record, ch.Flat()))
        *f = delay;
    // The record keeps the full number, while the command carries its low 16 bits, enough for the
    // table's largest output delay of 4800.
    SendParameter(CM_MCS_DELAY(unitId, ch.group, ch.number, static_cast<std::uint16_t>(delay)));
}

void LUnitControl::SetPolarity(int slot, std::uint8_t setting)
{
    if (std::uint8_t* f = PolarityField(record, slot))
        *f = setting;
    SendParameter(CM_MCS_POLARITY(unitId, static_cast<std::uint8_t>(slot), setting));
}

void LUnitControl::SetEchoRepeat(std::uint8_t value)
{
    record.echoRepeat = value;
    SendEcho();
}

void LUnitControl::SetEchoLevel(std::uint8_t value)
{
    record.echoLevel = value;
    SendEcho();
}

void LUnitControl::SetEchoDouble(std::uint8_t value)
{
    record.echoDouble = value;
    SendEcho();
}

void LUnitControl::SetPreGain(int source, std::uint8_t level)
{
    // Another source number changes nothing in the record, yet its command is still sent.
    if (source == 0)
        record.preGain0 = level;
    else if (source == 1)
        record.preGain1 = level;
    SendParameter(CM_MCS_PRE_GAIN(unitId, static_cast<std::uint8_t>(source), level));
}

void LUnitControl::SetMicEffect(std::uint8_t flag)
{
    record.centerMicEffect = flag;
    // The command takes a yes or no, so any nonzero flag goes out as true, while the record keeps
    // the byte as given.
    SendParameter(CM_MCS_MIC_EFFECT(unitId, Channel::Out2.group, Channel::Out2.number, flag != 0));
}

bool LUnitControl::StoreByteParameter(std::uint8_t code, std::uint8_t value)
{
    // The field table decides where the value lands, so a new one-byte command needs a catalogue
    // row naming its field, not a new case here. False tells the caller to send nothing.
    const FieldInfo* field = CommandField(code);
    if (field == nullptr)
        return false;
    field->set(record, value);
    return true;
}

void LUnitControl::SetByteParameter(std::uint8_t code, std::uint8_t value)
{
    if (StoreByteParameter(code, value))
        SendParameter(CM_MCS_CMD(unitId, code, value));
}

void LUnitControl::SetParameterBackup(std::uint8_t flag)
{
    // Calls Send directly because SendParameter would put it in the replaceable lane. The value is
    // stored before refreshing is tested, so it is kept even when nothing is sent.
    if (StoreByteParameter(Cmd::ParameterBackup, flag) && !refreshing)
        Send(CM_MCS_CMD(unitId, Cmd::ParameterBackup, flag), true);
}

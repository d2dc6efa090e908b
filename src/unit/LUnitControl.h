#pragma once

// The unit store: the working parameter set, the stored-slot flags, the
// upload copies of the user presets and the buffer where received blocks
// are put together.

#include "catalog/Commands.h"
#include "link/Bytes.h"
#include "link/LCmd.h"
#include "unit/ChannelIndex.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Receives every command the store queues. append false is the replaceable
// lane of parameter changes; true joins the end of the queue.
using CommandSink = std::function<void(const LCmd& command, bool append)>;

class LUnitControl;

// The commands that take a unit running from to running to: those of an
// apply whose values differ, in apply order, then the device-only values
// (source select, mute, source gains) that differ. Empty for equal sets.
// A command that would carry a value of to outside its range is left out.
std::vector<LCmd> DifferingCommands(
    const PresetRecord& from, const PresetRecord& to, std::uint8_t unitId);

class LUnitControl {
public:
    // Starts with the default preset, all stored flags 0.
    LUnitControl();

    void SetCommandSink(CommandSink commandSink) { sink = std::move(commandSink); }
    // unitId of every command built here.
    void SetUnitId(std::uint8_t id) { unitId = id; }
    std::uint8_t UnitId() const { return unitId; }
    // While set, setters store but send nothing (the pages are being filled).
    void SetRefreshing(bool on) { refreshing = on; }
    bool Refreshing() const { return refreshing; }

    // Ids of the units that answered the scan, by position.
    void RecordUnitId(std::size_t position, std::uint8_t id);
    const std::vector<std::uint8_t>& UnitIds() const { return unitIds; }

    void ResetToDefaults();
    const PresetRecord& Record() const { return record; }
    PresetImage ToPresetImage() const;

    const PresetName& Name() const { return record.name; }
    void SetPresetName(const PresetName& name) { record.name = name; }
    // The 14 bytes of CM_MCS_PRESETNAME: name, polarity 0, FBT, 0, 0, InA
    // low-cut type, 0, 0.
    ByteVector PresetNamePayload() const;

    // Flag i := byte i == 255; flags beyond a short payload are cleared.
    void SetStoredFlags(const std::uint8_t* data, std::size_t size);
    void SetStoredFlags(const ByteVector& payload);
    bool IsStored(int userIndex) const;
    void MarkStored(int userIndex);

    // Names of U01..U16 as last reported; "Default" until then.
    const PresetName& UserName(int userIndex) const;
    void SetUserName(int userIndex, const PresetName& name);
    void ResetUserNames();

    const UserSlot& GetUserSlot(int userIndex) const;
    void SetUserSlot(int userIndex, const UserSlot& slot);
    const DeviceBlock& ReassemblyBuffer() const { return buffer; }

    // Getters: a channel without the value reads 0.
    std::uint8_t Gain(ChannelIndex ch) const; // flat 6: the effect level
    Band GetBand(ChannelIndex ch, int band) const;
    CutFilter LowCut(ChannelIndex ch) const;
    CutFilter HighCut(ChannelIndex ch) const;
    std::uint8_t Limit(ChannelIndex ch) const;
    Compressor GetCompressor(ChannelIndex ch) const;
    std::uint8_t Balance(ChannelIndex ch) const;
    std::uint32_t Delay(ChannelIndex ch) const; // flat 0: the echo delay
    std::uint8_t Polarity(int slot) const;
    std::uint8_t Fbt() const { return record.fbt; }
    std::uint8_t EchoRepeat() const { return record.echoRepeat; }
    std::uint8_t EchoLevel() const { return record.echoLevel; }
    std::uint8_t EchoDouble() const { return record.echoDouble; }
    std::uint8_t RvbPreDelay() const { return record.rvbPreDelay; }
    std::uint8_t RvbTime() const { return record.rvbTime; }
    std::uint8_t RvbLevel() const { return record.rvbLevel; }
    std::uint8_t RvbExciter() const { return record.rvbExciter; }
    std::uint8_t EffectLevel() const { return record.effectLevel; }
    std::uint8_t Agc() const { return record.out3Agc; }
    std::uint8_t InputSelect() const { return record.inSelect; }
    std::uint8_t Mute() const { return record.mute; }
    std::uint8_t PreGain(int source) const; // 0 DVD, 1 BGM
    std::uint8_t MicEffect() const { return record.centerMicEffect; }
    std::uint8_t ParameterBackup() const { return record.paramBackup; }

    // Setters store, then queue their command in the replaceable lane unless
    // refreshing. A channel without the value stores nothing but still sends.
    // The one-byte commands store into the field their catalogue row names; a
    // code whose row names none stores and sends nothing.
    void SetByteParameter(std::uint8_t code, std::uint8_t value);
    void SetGain(ChannelIndex ch, std::uint8_t gain); // CM_MCS_GAIN
    void SetBand(ChannelIndex ch, int band, const Band& value, bool bypass); // CM_MCS_PEQ
    void SetLowCut(ChannelIndex ch, std::uint32_t type, std::uint32_t freq); // CM_MCS_HIGH_PASS
    void SetHighCut(ChannelIndex ch, std::uint32_t type, std::uint32_t freq); // CM_MCS_LOW_PASS
    void SetLimit(ChannelIndex ch, std::uint8_t limit); // CM_MCS_LIMIT
    void SetCompressor(ChannelIndex ch, const Compressor& value); // CM_MCS_COMP
    void SetBalance(ChannelIndex ch, std::uint8_t balance); // CM_MCS_BAL
    void SetDelay(ChannelIndex ch, std::uint32_t delay); // CM_MCS_DELAY
    void SetPolarity(int slot, std::uint8_t setting); // CM_MCS_POLARITY
    void SetFbt(std::uint8_t level) { SetByteParameter(Cmd::Fbt, level); }
    // Each sends the whole echo: delay, repeat, level, double (CM_MCS_ECHO).
    void SetEchoRepeat(std::uint8_t value);
    void SetEchoLevel(std::uint8_t value);
    void SetEchoDouble(std::uint8_t value);
    void SetRvbPreDelay(std::uint8_t value) { SetByteParameter(Cmd::RvbPredly, value); }
    void SetRvbTime(std::uint8_t value) { SetByteParameter(Cmd::RvbTime, value); }
    void SetRvbLevel(std::uint8_t value) { SetByteParameter(Cmd::Rvb, value); }
    void SetRvbExciter(std::uint8_t value) { SetByteParameter(Cmd::RvbExciter, value); }
    void SetEffectLevel(std::uint8_t value) { SetByteParameter(Cmd::Effect, value); }
    void SetAgc(std::uint8_t value) { SetByteParameter(Cmd::Agc, value); }
    void SetInputSelect(std::uint8_t value) { SetByteParameter(Cmd::InSel, value); }
    void SetMute(std::uint8_t value) { SetByteParameter(Cmd::Mute, value); }
    void SetPreGain(int source, std::uint8_t level); // CM_MCS_PRE_GAIN
    void SetMicEffect(std::uint8_t flag); // CM_MCS_MIC_EFFECT for (1, 1)
    // Plain command 106, in the append lane like every plain command.
    void SetParameterBackup(std::uint8_t flag);

    // The image becomes the working set (device-only fields kept) and its 67
    // commands are queued: all appended, except FBT which is replaceable.
    // None that would carry a value outside its range is queued.
    // Does nothing when fewer than 215 bytes are given.
    void ApplyPresetImage(const std::uint8_t* data, std::size_t size);
    void ApplyPresetImage(const ByteVector& bytes);
    // The working set becomes target; only the commands whose values differ
    // are queued, in the order an apply sends them, all appended. The backup
    // flag is kept. The number of commands queued.
    std::size_t ApplyDifference(const PresetRecord& target);
    // Replaces the working set and sends nothing.
    void ReplaceRecord(const PresetRecord& replacement) { record = replacement; }
    // One PRESET DATA piece. True when the piece completed the block; the
    // working set has then been replaced. Sends nothing.
    bool ReceivePresetData(const ByteVector& payload);
    // One ROM DATA piece of user preset number (4..19). True when complete;
    // that preset's UserSlot has then been replaced.
    bool ReceiveRomData(int presetNumber, const ByteVector& payload);

private:
    bool StorePiece(const ByteVector& payload);
    bool StoreByteParameter(std::uint8_t code, std::uint8_t value);
    void Send(const LCmd& command, bool append = false) const;
    void SendParameter(const LCmd& command) const;
    // Sends the command build makes of the working set, unless it would carry
    // a value outside its range (one a unit answered with): the unit then
    // keeps its own, and the pages show only the nearest value in range.
    void SendInRange(const std::function<LCmd(const PresetRecord&)>& build) const;
    void SendEcho() const;

    PresetRecord record;
    std::array<std::uint8_t, kUserPresetCount> storedFlags {};
    std::array<PresetName, kUserPresetCount> userNames {};
    std::array<UserSlot, kUserPresetCount> userSlots {};
    DeviceBlock buffer {};
    std::vector<std::uint8_t> unitIds;
    CommandSink sink;
    std::uint8_t unitId = 0;
    bool refreshing = false;
};

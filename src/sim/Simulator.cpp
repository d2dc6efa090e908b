/*
 * Plays the unit's side of the link: it takes one host command at a time and returns the answer,
 * or none where the unit stays silent. Handle checks address, payload size and lock; Dispatch then
 * stores a plain one-byte field or calls the handler from kEntries. Edits change the running
 * state, while preset memory changes through store, download, factory reset and LoadUserSlot.
 * Reads build device blocks and send them in pieces. The class takes no lock of its own, so calls
 * from several threads must be serialized by the caller.
 */
#include "sim/Simulator.h"

#include "catalog/Commands.h"
#include "sim/DeviceFrames.h"
#include "sim/FactoryPresets.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kLockParamSize = 6;
constexpr std::size_t kLockFlagOffset = 5;
constexpr std::uint8_t kPasswordLockSelector = 0;
constexpr int kPolaritySlots = 6;
constexpr int kMaxBands = 9;
// The length byte counts the code too.
constexpr std::size_t kMaxPayload = 254;

// Low byte first: 0x2C, 0x01 gives 0x012C, which is 300. The caller must make sure that at + 1
// lies within the payload.
std::uint16_t Read16(const ByteVector& p, std::size_t at)
{
    return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}

// The unit files every channel value under its flat index, which is why the
// effect limit arrives both as (0, 6) and as (1, 4).
std::optional<int> FlatChannel(const ByteVector& p)
{
    // Group 1 starts two places up: (1, 4) gives 4 + 2 = 6, the same as (0, 6). Numbers above 8 in
    // group 0 or 4 in group 1, and other groups, give no channel.
    const int group = p[0];
    const int number = p[1];
    if ((group == 0 && number <= 8) || (group == 1 && number <= 4))
        return number + 2 * group;
    return std::nullopt;
}

// A null field means that the channel lacks this setting. The value is then dropped and the
// handler still answers with Ack.
template <typename T> void StoreIfPresent(T* field, T value)
{
    if (field != nullptr)
        *field = value;
}

} // namespace

// The handler of every code whose row names no field; a row's payload rule and
// lock rule are checked before any handler runs.
const Simulator::Entry Simulator::kEntries[] = {
    { Cmd::Identify, &Simulator::OnIdentify },
    { Cmd::EndLink, &Simulator::OnEndLink },
    { Cmd::Poll, &Simulator::OnPoll },
    { Cmd::VersionQuery, &Simulator::OnVersion },
    { Cmd::PresetNumberQuery, &Simulator::OnPresetNumber },
    { Cmd::Recall, &Simulator::OnRecall },
    { Cmd::Store, &Simulator::OnStore },
    { Cmd::StoredFlagsQuery, &Simulator::OnStoredFlags },
    { Cmd::FactoryReset, &Simulator::OnFactoryReset },
    { Cmd::SelectStored, &Simulator::OnSelectStored },
    { Cmd::ReadWorkingBlock, &Simulator::OnReadWorkingBlock },
    { Cmd::ReadStoredBlock, &Simulator::OnReadStoredBlock },
    { Cmd::ReadName, &Simulator::OnReadName },
    { Cmd::LockParamQuery, &Simulator::OnLockParam },
    { Cmd::LevelQuery, &Simulator::OnLevels },
    { Cmd::LimitFlagQuery, &Simulator::OnLimitFlags },
    { Cmd::LonagAllpass, &Simulator::OnCoefficients },
    { Cmd::DspThousand, &Simulator::OnCoefficients },
    { Cmd::Download, &Simulator::OnDownload },
    { Cmd::PresetName, &Simulator::OnPresetName },
    { Cmd::PassSubmit, &Simulator::OnPassSubmit },
    { Cmd::SetLock, &Simulator::OnSetLock },
    { Cmd::Comp, &Simulator::OnComp },
    { Cmd::LowPass, &Simulator::OnLowPass },
    { Cmd::HighPass, &Simulator::OnHighPass },
    { Cmd::Peq, &Simulator::OnPeq },
    { Cmd::Gain, &Simulator::OnGain },
    { Cmd::Polarity, &Simulator::OnPolarity },
    { Cmd::Limit, &Simulator::OnLimit },
    { Cmd::Delay, &Simulator::OnDelay },
    { Cmd::Echo, &Simulator::OnEcho },
    { Cmd::Bal, &Simulator::OnBal },
    { Cmd::MicEffect, &Simulator::OnMicEffect },
    { Cmd::PreGain, &Simulator::OnPreGain },
};

// Starts with factory presets in the low numbers, empty user presets after them and preset 0
// running.
Simulator::Simulator(SimSettings given)
    : settings(std::move(given))
    , levels(settings.seed)
{
    // A longer text would not fit the frame's length byte: 254 bytes and the code make 255.
    if (settings.versionText.size() > kMaxPayload)
        settings.versionText.resize(kMaxPayload);
    for (int i = 0; i < kFirstUserPreset; ++i)
        presets[i] = FactoryPresetBlock(i);
    for (int i = 0; i < kUserPresetCount; ++i)
        UserBlock(i) = EmptyUserBlock();
    ReadDeviceBlock(presets[0].data(), presets[0].size(), running);
    // A PIN sets the lock from the start. Characters past the size of password are ignored, and a
    // shorter PIN leaves the remaining bytes as they were.
    if (!settings.lockPin.empty()) {
        locked = true;
        for (std::size_t i = 0; i < password.size() && i < settings.lockPin.size(); ++i)
            password[i] = static_cast<std::uint8_t>(settings.lockPin[i]);
    }
}

Simulator::Handler Simulator::FindHandler(std::uint8_t code)
{
    for (const Entry& entry : kEntries) {
        if (entry.code == code)
            return entry.handle;
    }
    return nullptr;
}

std::optional<LCmd> Simulator::Handle(const LCmd& command)
{
    // A frame for another unit gets silence, not a Nak, since several units may share the line.
    if (command.unitId != settings.unitId && command.unitId != kAllUnits)
        return std::nullopt;
    const CommandRow* row = FindCommand(command.code);
    // Handlers index their payload without checking its size and rely on minPayload here. Longer
    // payloads pass.
    if (row == nullptr || command.payload.size() < row->minPayload)
        return Nak();
    if (!IsUnlocked() && !row->whileLocked)
        return Nak();
    return Dispatch(command.code, command.payload);
}

std::optional<LCmd> Simulator::Dispatch(std::uint8_t code, const ByteVector& payload)
{
    // The field lookup comes first, so a code with a field never reaches the table.
    if (const FieldInfo* field = CommandField(code))
        return OnStoreByte(*field, payload);
    const Handler handle = FindHandler(code);
    // A known command without a handler is refused like an unknown one.
    return handle != nullptr ? (this->*handle)(payload) : Nak();
}

// The same path as Handle, from raw host bytes to raw answer bytes; an empty result means silence.
ByteVector Simulator::HandleFrame(const ByteVector& hostFrame)
{
    const std::optional<LCmd> answer = Handle(ParseHostFrame(hostFrame));
    return answer ? EncodeDeviceFrame(*answer) : ByteVector {};
}

DeviceBlock Simulator::RunningBlock() const
{
    // kBlockStored goes in because OnStore keeps this block as a preset, and IsStored looks for
    // that value in the status byte.
    return ToDeviceBlock(running, kBlockStored);
}

const DeviceBlock& Simulator::PresetBlock(int number) const
{
    // A number out of range gives preset 0, so the reference is always valid.
    return presets[number >= 0 && number < kPresetCount ? number : 0];
}

bool Simulator::IsStored(int userIndex) const
{
    if (userIndex < 0 || userIndex >= kUserPresetCount)
        return false;
    return presets[kFirstUserPreset + userIndex][kBlockStatusOffset] == kBlockStored;
}

bool Simulator::LoadUserSlot(const UserSlot& slot)
{
    // The first byte is the preset number counted over all presets, not the user index; the rest
    // is the block.
    const int number = slot[0];
    if (number < kFirstUserPreset || number >= kPresetCount)
        return false;
    DeviceBlock& block = presets[number];
    std::copy(slot.begin() + 1, slot.end(), block.begin());
    block[kBlockSpareOffset] = 0;
    return true;
}

// Changes the gain as a hand on the unit would, with no message to the host. It stops at the
// field's maximum.
void Simulator::TurnMicLevelKnob()
{
    if (running.inAGain < FindField("mic.gain")->maxRaw)
        ++running.inAGain;
}

std::optional<LCmd> Simulator::Ack() const
{
    return LCmd(settings.unitId, Msg::Ack);
}

std::optional<LCmd> Simulator::Nak() const
{
    return LCmd(settings.unitId, Msg::Nak);
}

std::optional<LCmd> Simulator::Message(std::uint8_t code, ByteVector payload) const
{
    LCmd message(settings.unitId, code);
    message.payload = std::move(payload);
    return message;
}

// Answers with the piece number followed by that part of the block, so the last piece carries 1 +
// 22 = 23 bytes. A number past kLastPiece gets a Nak.
std::optional<LCmd> Simulator::Piece(
    std::uint8_t code, const DeviceBlock& block, std::uint8_t piece) const
{
    if (piece > kLastPiece)
        return Nak();
    // The last piece runs to the end of the block: 22 bytes.
    const std::size_t begin = kPieceSize * piece;
    const std::size_t end = piece == kLastPiece ? block.size() : begin + kPieceSize;
    ByteVector payload { piece };
    payload.insert(payload.end(), block.begin() + static_cast<long>(begin),
        block.begin() + static_cast<long>(end));
    return Message(code, std::move(payload));
}

std::optional<LCmd> Simulator::OnIdentify(const ByteVector&)
{
    return Message(Msg::IdType);
}

std::optional<LCmd> Simulator::OnEndLink(const ByteVector&)
{
    // The next connection has to give the password again.
    unlocked = false;
    // The command gets no answer.
    return std::nullopt;
}

std::optional<LCmd> Simulator::OnPoll(const ByteVector&)
{
    return Ack();
}

std::optional<LCmd> Simulator::OnVersion(const ByteVector&)
{
    return Message(
        Msg::Version, ByteVector(settings.versionText.begin(), settings.versionText.end()));
}

std::optional<LCmd> Simulator::OnPresetNumber(const ByteVector&)
{
    return Message(Msg::PresetNumber, { static_cast<std::uint8_t>(currentPreset) });
}

std::optional<LCmd> Simulator::OnRecall(const ByteVector& p)
{
    if (p[0] >= kPresetCount)
        return Nak();
    // Unsaved edits in the running state are overwritten by the preset.
    ReadDeviceBlock(presets[p[0]].data(), presets[p[0]].size(), running);
    currentPreset = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnStore(const ByteVector& p)
{
    // Factory presets are read-only.
    if (p[0] < kFirstUserPreset || p[0] >= kPresetCount)
        return Nak();
    // The block comes from the running state, name included, and the preset stored to becomes the
    // current one.
    presets[p[0]] = RunningBlock();
    currentPreset = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnStoredFlags(const ByteVector&)
{
    ByteVector flags(kUserPresetCount, 0);
    // One byte per user preset, in index order from 0.
    for (int i = 0; i < kUserPresetCount; ++i)
        flags[i] = IsStored(i) ? kBlockStored : 0;
    return Message(Msg::SaveFlag, std::move(flags));
}

std::optional<LCmd> Simulator::OnFactoryReset(const ByteVector&)
{
    // The lock is the owner's, not the preset memory's: it survives a reset.
    for (int i = 0; i < kUserPresetCount; ++i)
        UserBlock(i) = EmptyUserBlock();
    ReadDeviceBlock(presets[0].data(), presets[0].size(), running);
    currentPreset = 0;
    selectedPreset = 0;
    // Drops a download in progress, so that its remaining pieces start from the emptied slot.
    downloadSlot = -1;
    return Ack();
}

std::optional<LCmd> Simulator::OnSelectStored(const ByteVector& p)
{
    if (p[0] >= kPresetCount)
        return Nak();
    // Picks the preset that OnReadStoredBlock reads; the running state and the current preset stay
    // as they are.
    selectedPreset = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnReadWorkingBlock(const ByteVector& p)
{
    // The block is built anew for each piece, so an edit between two requests shows in the later
    // pieces.
    return Piece(Msg::PresetData, RunningBlock(), p[0]);
}

std::optional<LCmd> Simulator::OnReadStoredBlock(const ByteVector& p)
{
    return Piece(Msg::RomData, presets[selectedPreset], p[0]);
}

std::optional<LCmd> Simulator::OnReadName(const ByteVector& p)
{
    // The index counts user presets from 0, unlike the overall number in OnRecall, and is sent
    // back ahead of the name.
    if (p[0] >= kUserPresetCount)
        return Nak();
    const DeviceBlock& block = UserBlock(p[0]);
    ByteVector payload { p[0] };
    const auto name = block.begin() + kBlockImageOffset;
    payload.insert(payload.end(), name, name + kPresetNameSize);
    return Message(Msg::PresetName, std::move(payload));
}

std::optional<LCmd> Simulator::OnLockParam(const ByteVector&)
{
    // Only the lock state goes out; the password never leaves the unit.
    ByteVector payload(kLockParamSize, 0);
    payload[kLockFlagOffset] = locked ? 1 : 0;
    return Message(Msg::LockParam, std::move(payload));
}

std::optional<LCmd> Simulator::OnLevels(const ByteVector&)
{
    // Levels move on per query, not with time, so the same seed and the same sequence of commands
    // give the same readings.
    levels.Step();
    ByteVector payload;
    payload.reserve(4 * kLevelCount);
    for (std::uint32_t v : CurrentLevels()) {
        // Each level goes out low byte first: 0x01020304 is sent as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            payload.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return Message(Msg::LevelShow, std::move(payload));
}

std::optional<LCmd> Simulator::OnLimitFlags(const ByteVector&)
{
    // Advances the same level state as OnLevels, so mixing the two queries changes what each of
    // them sees.
    levels.Step();
    return Message(Msg::LimitFlag, { levels.LimitFlags(running, running.mute != 0) });
}

// Gathers a preset piece by piece in download and writes it to the slot with the last piece, so
// the slot keeps its old content until then. The answer repeats the piece number. Payload: piece,
// slot, data.
std::optional<LCmd> Simulator::OnDownload(const ByteVector& p)
{
    const std::uint8_t piece = p[0];
    const int slot = p[1];
    if (piece > kLastPiece || slot >= kUserPresetCount)
        return Nak();
    const std::size_t data = p.size() - 2;
    const std::size_t begin = kPieceSize * piece;
    // The last piece has a minimum of its own, kLastPieceSentSize; extra bytes are allowed and cut
    // off below.
    if (data < (piece == kLastPiece ? kLastPieceSentSize : kPieceSize))
        return Nak();
    // A piece 0, or a piece for another slot, starts over from what the slot
    // holds, so a broken-off download never mixes two presets.
    if (piece == 0 || slot != downloadSlot) {
        download = UserBlock(slot);
        downloadSlot = slot;
    }
    // Limits the copy to the piece's place in the block. If a last piece is shorter than the rest
    // of the block, the bytes after it keep what the slot held.
    const std::size_t count
        = std::min(data, piece == kLastPiece ? download.size() - begin : kPieceSize);
    std::copy(p.begin() + 2, p.begin() + 2 + static_cast<long>(count),
        download.begin() + static_cast<long>(begin));
    if (piece == kLastPiece) {
        // For the slot set in misstoreSlot, the stored gain differs by one from what was sent
        // although the answer looks normal, so a read-back shows a mismatch. A byte at maxRaw goes
        // down instead of up, to stay in range.
        if (slot == settings.misstoreSlot) {
            const FieldInfo* gain = FindField("mic.gain");
            std::uint8_t& byte = download[static_cast<std::size_t>(gain->blockOffset)];
            byte = static_cast<std::uint8_t>(byte == gain->maxRaw ? byte - 1 : byte + 1);
        }
        UserBlock(slot) = download;
        // No slot byte equals -1, so the next piece starts from the slot's content again.
        downloadSlot = -1;
    }
    return Message(Msg::DownloadPreset, { piece });
}

std::optional<LCmd> Simulator::OnPresetName(const ByteVector& p)
{
    // The rest of the 14 bytes repeats values the unit already has.
    std::copy(p.begin(), p.begin() + kPresetNameSize, running.name.begin());
    return Ack();
}

std::optional<LCmd> Simulator::OnPassSubmit(const ByteVector& p)
{
    const std::uint8_t selector = p[0];
    std::uint8_t verdict = 0;
    if (selector == kPasswordLockSelector) {
        // With no lock set, any password is accepted. A wrong one gives 0 but does not take back
        // an earlier unlock.
        verdict = !locked || std::equal(password.begin(), password.end(), p.begin() + 1) ? 1 : 0;
        if (verdict == 1)
            unlocked = true;
    }
    // The selector is sent back with the verdict; other selectors get 0.
    return Message(Msg::Password, { selector, verdict });
}

std::optional<LCmd> Simulator::OnSetLock(const ByteVector& p)
{
    std::copy(p.begin(), p.begin() + 4, password.begin());
    // An empty password is the only way to take the lock off again.
    locked = std::any_of(password.begin(), password.end(), [](std::uint8_t b) { return b != 0; });
    // The connection that sets the password stays unlocked; the lock takes hold once OnEndLink
    // clears the flag.
    unlocked = true;
    return Ack();
}

// Coefficients are acknowledged and dropped, as no state here depends on them.
std::optional<LCmd> Simulator::OnCoefficients(const ByteVector&)
{
    return Ack();
}

std::optional<LCmd> Simulator::OnStoreByte(const FieldInfo& field, const ByteVector& p)
{
    // The field's own setter picks the member, so this one handler serves every code that
    // CommandField knows.
    field.set(running, p[0]);
    return Ack();
}

std::optional<LCmd> Simulator::OnComp(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    // A channel without a compressor is acknowledged and left unchanged.
    if (Compressor* comp = CompressorField(running, *flat)) {
        comp->ratio = p[2];
        comp->attack = p[3];
        comp->release = Read16(p, 4);
        comp->threshold = p[6];
    }
    return Ack();
}

std::optional<LCmd> Simulator::OnLowPass(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    // A low-pass filter cuts the highs, hence the high-cut field. The word at 2 and the byte at 4
    // go in swapped order, as CutFilter takes them.
    StoreIfPresent(HighCutField(running, *flat), CutFilter { p[4], Read16(p, 2) });
    return Ack();
}

std::optional<LCmd> Simulator::OnHighPass(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    // The mirror case: a high-pass filter is kept as the low cut, with the same payload layout.
    StoreIfPresent(LowCutField(running, *flat), CutFilter { p[4], Read16(p, 2) });
    return Ack();
}

std::optional<LCmd> Simulator::OnPeq(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    // Bands run from 0 to 8. A higher one gets a Nak, while one in range for which BandField gives
    // null is acknowledged and ignored.
    if (!flat || p[2] >= kMaxBands)
        return Nak();
    // A bypassed band arrives as 0 dB "Peak" and is kept that way: the unit
    // has no bypass state of its own.
    StoreIfPresent(BandField(running, *flat, p[2]), Band { p[3], Read16(p, 4), p[6], p[7] });
    return Ack();
}

std::optional<LCmd> Simulator::OnGain(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    StoreIfPresent(GainField(running, *flat), p[2]);
    return Ack();
}

std::optional<LCmd> Simulator::OnPolarity(const ByteVector& p)
{
    // The first byte is a slot from 0 to 5, not a group and number, so FlatChannel is not used.
    if (p[0] >= kPolaritySlots)
        return Nak();
    StoreIfPresent(PolarityField(running, p[0]), p[1]);
    return Ack();
}

std::optional<LCmd> Simulator::OnLimit(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    StoreIfPresent(LimitField(running, *flat), p[2]);
    return Ack();
}

std::optional<LCmd> Simulator::OnDelay(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    // The wire carries 16 bits, so the 32-bit field gets at most 65535 from this command.
    StoreIfPresent(DelayField(running, *flat), static_cast<std::uint32_t>(Read16(p, 2)));
    return Ack();
}

std::optional<LCmd> Simulator::OnEcho(const ByteVector& p)
{
    // Echo has no channel: the payload starts with the 16-bit delay, followed by three single
    // bytes.
    running.echoDelay = Read16(p, 0);
    running.echoRepeat = p[2];
    running.echoLevel = p[3];
    running.echoDouble = p[4];
    return Ack();
}

std::optional<LCmd> Simulator::OnBal(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    StoreIfPresent(BalanceField(running, *flat), p[2]);
    return Ack();
}

std::optional<LCmd> Simulator::OnMicEffect(const ByteVector& p)
{
    // Flat index 3 arrives as (0, 3) or (1, 1). Other valid channels are acknowledged without
    // effect.
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    // Only the center output can take the microphone effect.
    if (*flat == 3)
        running.centerMicEffect = p[2];
    return Ack();
}

std::optional<LCmd> Simulator::OnPreGain(const ByteVector& p)
{
    // The first byte chooses between the two pre-gains; anything above 1 is refused.
    if (p[0] > 1)
        return Nak();
    (p[0] == 0 ? running.preGain0 : running.preGain1) = p[1];
    return Ack();
}

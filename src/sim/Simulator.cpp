#include "sim/Simulator.h"

#include "protocol/Commands.h"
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

std::uint16_t Read16(const ByteVector& p, std::size_t at)
{
    return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}

// The unit files every channel value under its flat index, which is why the
// effect limit arrives both as (0, 6) and as (1, 4).
std::optional<int> FlatChannel(const ByteVector& p)
{
    const int group = p[0];
    const int number = p[1];
    if ((group == 0 && number <= 8) || (group == 1 && number <= 4))
        return number + 2 * group;
    return std::nullopt;
}

template <typename T> void StoreIfPresent(T* field, T value)
{
    if (field != nullptr)
        *field = value;
}

} // namespace

// Every code the unit knows, the shortest payload it reads, and whether it
// is served while the lock holds. The handlers read no byte beyond minPayload
// unless they check the size themselves.
const Simulator::Entry Simulator::kEntries[] = {
    { Cmd::Identify, 0, true, &Simulator::OnIdentify },
    { Cmd::EndLink, 0, true, &Simulator::OnEndLink },
    { Cmd::Poll, 0, true, &Simulator::OnPoll },
    { Cmd::VersionQuery, 0, true, &Simulator::OnVersion },
    { Cmd::PresetNumberQuery, 0, false, &Simulator::OnPresetNumber },
    { Cmd::Recall, 1, false, &Simulator::OnRecall },
    { Cmd::Store, 1, false, &Simulator::OnStore },
    { Cmd::StoredFlagsQuery, 0, false, &Simulator::OnStoredFlags },
    { Cmd::FactoryReset, 0, false, &Simulator::OnFactoryReset },
    { Cmd::SelectStored, 1, false, &Simulator::OnSelectStored },
    { Cmd::ReadWorkingBlock, 1, false, &Simulator::OnReadWorkingBlock },
    { Cmd::ReadStoredBlock, 1, false, &Simulator::OnReadStoredBlock },
    { Cmd::ReadName, 1, false, &Simulator::OnReadName },
    { Cmd::LockParamQuery, 0, true, &Simulator::OnLockParam },
    { Cmd::LevelQuery, 0, true, &Simulator::OnLevels },
    { Cmd::LimitFlagQuery, 0, true, &Simulator::OnLimitFlags },
    { Cmd::ParameterBackup, 1, false, &Simulator::OnBackupFlag },
    { Cmd::LonagAllpass, 11, false, &Simulator::OnCoefficients },
    { Cmd::DspThousand, 4, false, &Simulator::OnCoefficients },
    { Cmd::Download, 2, false, &Simulator::OnDownload },
    { Cmd::PresetName, 14, false, &Simulator::OnPresetName },
    { Cmd::InSel, 1, false, &Simulator::OnInSel },
    { Cmd::PassSubmit, 5, true, &Simulator::OnPassSubmit },
    { Cmd::SetLock, 4, false, &Simulator::OnSetLock },
    { Cmd::Comp, 7, false, &Simulator::OnComp },
    { Cmd::LowPass, 5, false, &Simulator::OnLowPass },
    { Cmd::HighPass, 5, false, &Simulator::OnHighPass },
    { Cmd::Peq, 9, false, &Simulator::OnPeq },
    { Cmd::Gain, 3, false, &Simulator::OnGain },
    { Cmd::Mute, 1, false, &Simulator::OnMute },
    { Cmd::Polarity, 2, false, &Simulator::OnPolarity },
    { Cmd::Limit, 3, false, &Simulator::OnLimit },
    { Cmd::Delay, 4, false, &Simulator::OnDelay },
    { Cmd::Echo, 5, false, &Simulator::OnEcho },
    { Cmd::Rvb, 1, false, &Simulator::OnRvb },
    { Cmd::Agc, 1, false, &Simulator::OnAgc },
    { Cmd::Bal, 3, false, &Simulator::OnBal },
    { Cmd::RvbPredly, 1, false, &Simulator::OnRvbPreDelay },
    { Cmd::RvbTime, 1, false, &Simulator::OnRvbTime },
    { Cmd::Effect, 1, false, &Simulator::OnEffect },
    { Cmd::Fbt, 1, false, &Simulator::OnFbt },
    { Cmd::MicEffect, 3, false, &Simulator::OnMicEffect },
    { Cmd::RvbExciter, 1, false, &Simulator::OnRvbExciter },
    { Cmd::PreGain, 2, false, &Simulator::OnPreGain },
};

Simulator::Simulator(SimSettings settings)
    : settings_(std::move(settings))
    , levels_(settings_.seed)
{
    if (settings_.versionText.size() > kMaxPayload)
        settings_.versionText.resize(kMaxPayload);
    for (int i = 0; i < kFirstUserPreset; ++i)
        presets_[i] = FactoryPresetBlock(i);
    for (int i = 0; i < kUserPresetCount; ++i)
        UserBlock(i) = EmptyUserBlock();
    ReadDeviceBlock(presets_[0].data(), presets_[0].size(), running_);
    if (!settings_.lockPin.empty()) {
        locked_ = true;
        for (std::size_t i = 0; i < password_.size() && i < settings_.lockPin.size(); ++i)
            password_[i] = static_cast<std::uint8_t>(settings_.lockPin[i]);
    }
}

const Simulator::Entry* Simulator::FindEntry(std::uint8_t code)
{
    for (const Entry& entry : kEntries) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

std::optional<LCmd> Simulator::Handle(const LCmd& command)
{
    if (command.unitId != settings_.unitId && command.unitId != kAllUnits)
        return std::nullopt;
    const Entry* entry = FindEntry(command.code);
    if (entry == nullptr || command.payload.size() < entry->minPayload)
        return Nak();
    if (!IsUnlocked() && !entry->whileLocked)
        return Nak();
    return (this->*entry->handle)(command.payload);
}

ByteVector Simulator::HandleFrame(const ByteVector& hostFrame)
{
    const std::optional<LCmd> answer = Handle(ParseHostFrame(hostFrame));
    return answer ? EncodeDeviceFrame(*answer) : ByteVector {};
}

DeviceBlock Simulator::RunningBlock() const
{
    return ToDeviceBlock(running_, kBlockStored);
}

const DeviceBlock& Simulator::PresetBlock(int number) const
{
    return presets_[number >= 0 && number < kPresetCount ? number : 0];
}

bool Simulator::IsStored(int userIndex) const
{
    if (userIndex < 0 || userIndex >= kUserPresetCount)
        return false;
    return presets_[kFirstUserPreset + userIndex][kBlockStatusOffset] == kBlockStored;
}

bool Simulator::LoadUserSlot(const UserSlot& slot)
{
    const int number = slot[0];
    if (number < kFirstUserPreset || number >= kPresetCount)
        return false;
    DeviceBlock& block = presets_[number];
    std::copy(slot.begin() + 1, slot.end(), block.begin());
    block[kBlockSpareOffset] = 0;
    return true;
}

std::optional<LCmd> Simulator::Ack() const
{
    return LCmd(settings_.unitId, Msg::Ack);
}

std::optional<LCmd> Simulator::Nak() const
{
    return LCmd(settings_.unitId, Msg::Nak);
}

std::optional<LCmd> Simulator::Message(std::uint8_t code, ByteVector payload) const
{
    LCmd message(settings_.unitId, code);
    message.payload = std::move(payload);
    return message;
}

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
    unlocked_ = false;
    return std::nullopt;
}

std::optional<LCmd> Simulator::OnPoll(const ByteVector&)
{
    return Ack();
}

std::optional<LCmd> Simulator::OnVersion(const ByteVector&)
{
    return Message(
        Msg::Version, ByteVector(settings_.versionText.begin(), settings_.versionText.end()));
}

std::optional<LCmd> Simulator::OnPresetNumber(const ByteVector&)
{
    return Message(Msg::PresetNumber, { static_cast<std::uint8_t>(currentPreset_) });
}

std::optional<LCmd> Simulator::OnRecall(const ByteVector& p)
{
    if (p[0] >= kPresetCount)
        return Nak();
    ReadDeviceBlock(presets_[p[0]].data(), presets_[p[0]].size(), running_);
    currentPreset_ = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnStore(const ByteVector& p)
{
    // Factory presets are read-only.
    if (p[0] < kFirstUserPreset || p[0] >= kPresetCount)
        return Nak();
    presets_[p[0]] = RunningBlock();
    currentPreset_ = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnStoredFlags(const ByteVector&)
{
    ByteVector flags(kUserPresetCount, 0);
    for (int i = 0; i < kUserPresetCount; ++i)
        flags[i] = IsStored(i) ? kBlockStored : 0;
    return Message(Msg::SaveFlag, std::move(flags));
}

std::optional<LCmd> Simulator::OnFactoryReset(const ByteVector&)
{
    // The lock is the owner's, not the preset memory's: it survives a reset.
    for (int i = 0; i < kUserPresetCount; ++i)
        UserBlock(i) = EmptyUserBlock();
    ReadDeviceBlock(presets_[0].data(), presets_[0].size(), running_);
    currentPreset_ = 0;
    selectedPreset_ = 0;
    downloadSlot_ = -1;
    return Ack();
}

std::optional<LCmd> Simulator::OnSelectStored(const ByteVector& p)
{
    if (p[0] >= kPresetCount)
        return Nak();
    selectedPreset_ = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnReadWorkingBlock(const ByteVector& p)
{
    return Piece(Msg::PresetData, RunningBlock(), p[0]);
}

std::optional<LCmd> Simulator::OnReadStoredBlock(const ByteVector& p)
{
    return Piece(Msg::RomData, presets_[selectedPreset_], p[0]);
}

std::optional<LCmd> Simulator::OnReadName(const ByteVector& p)
{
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
    payload[kLockFlagOffset] = locked_ ? 1 : 0;
    return Message(Msg::LockParam, std::move(payload));
}

std::optional<LCmd> Simulator::OnLevels(const ByteVector&)
{
    levels_.Step();
    ByteVector payload;
    payload.reserve(4 * kLevelCount);
    for (std::uint32_t v : CurrentLevels()) {
        for (int shift = 0; shift < 32; shift += 8)
            payload.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return Message(Msg::LevelShow, std::move(payload));
}

std::optional<LCmd> Simulator::OnLimitFlags(const ByteVector&)
{
    levels_.Step();
    return Message(Msg::LimitFlag, { levels_.LimitFlags(running_, running_.mute != 0) });
}

std::optional<LCmd> Simulator::OnDownload(const ByteVector& p)
{
    const std::uint8_t piece = p[0];
    const int slot = p[1];
    if (piece > kLastPiece || slot >= kUserPresetCount)
        return Nak();
    const std::size_t data = p.size() - 2;
    const std::size_t begin = kPieceSize * piece;
    if (data < (piece == kLastPiece ? kLastPieceSentSize : kPieceSize))
        return Nak();
    // A piece 0, or a piece for another slot, starts over from what the slot
    // holds, so a broken-off download never mixes two presets.
    if (piece == 0 || slot != downloadSlot_) {
        download_ = UserBlock(slot);
        downloadSlot_ = slot;
    }
    const std::size_t count
        = std::min(data, piece == kLastPiece ? download_.size() - begin : kPieceSize);
    std::copy(p.begin() + 2, p.begin() + 2 + static_cast<long>(count),
        download_.begin() + static_cast<long>(begin));
    if (piece == kLastPiece) {
        UserBlock(slot) = download_;
        downloadSlot_ = -1;
    }
    return Message(Msg::DownloadPreset, { piece });
}

std::optional<LCmd> Simulator::OnPresetName(const ByteVector& p)
{
    // The rest of the 14 bytes repeats values the unit already has.
    std::copy(p.begin(), p.begin() + kPresetNameSize, running_.name.begin());
    return Ack();
}

std::optional<LCmd> Simulator::OnPassSubmit(const ByteVector& p)
{
    const std::uint8_t selector = p[0];
    std::uint8_t verdict = 0;
    if (selector == kPasswordLockSelector) {
        verdict = !locked_ || std::equal(password_.begin(), password_.end(), p.begin() + 1) ? 1 : 0;
        if (verdict == 1)
            unlocked_ = true;
    }
    return Message(Msg::Password, { selector, verdict });
}

std::optional<LCmd> Simulator::OnSetLock(const ByteVector& p)
{
    std::copy(p.begin(), p.begin() + 4, password_.begin());
    // An empty password is the only way to take the lock off again.
    locked_
        = std::any_of(password_.begin(), password_.end(), [](std::uint8_t b) { return b != 0; });
    unlocked_ = true;
    return Ack();
}

std::optional<LCmd> Simulator::OnCoefficients(const ByteVector&)
{
    return Ack();
}

std::optional<LCmd> Simulator::OnBackupFlag(const ByteVector& p)
{
    running_.paramBackup = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnInSel(const ByteVector& p)
{
    running_.inSelect = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnComp(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    if (Compressor* comp = CompressorField(running_, *flat)) {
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
    StoreIfPresent(HighCutField(running_, *flat), CutFilter { p[4], Read16(p, 2) });
    return Ack();
}

std::optional<LCmd> Simulator::OnHighPass(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    StoreIfPresent(LowCutField(running_, *flat), CutFilter { p[4], Read16(p, 2) });
    return Ack();
}

std::optional<LCmd> Simulator::OnPeq(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat || p[2] >= kMaxBands)
        return Nak();
    // A bypassed band arrives as 0 dB "Peak" and is kept that way: the unit
    // has no bypass state of its own.
    StoreIfPresent(BandField(running_, *flat, p[2]), Band { p[3], Read16(p, 4), p[6], p[7] });
    return Ack();
}

std::optional<LCmd> Simulator::OnGain(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    StoreIfPresent(GainField(running_, *flat), p[2]);
    return Ack();
}

std::optional<LCmd> Simulator::OnMute(const ByteVector& p)
{
    running_.mute = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnPolarity(const ByteVector& p)
{
    if (p[0] >= kPolaritySlots)
        return Nak();
    StoreIfPresent(PolarityField(running_, p[0]), p[1]);
    return Ack();
}

std::optional<LCmd> Simulator::OnLimit(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    StoreIfPresent(LimitField(running_, *flat), p[2]);
    return Ack();
}

std::optional<LCmd> Simulator::OnDelay(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    StoreIfPresent(DelayField(running_, *flat), static_cast<std::uint32_t>(Read16(p, 2)));
    return Ack();
}

std::optional<LCmd> Simulator::OnEcho(const ByteVector& p)
{
    running_.echoDelay = Read16(p, 0);
    running_.echoRepeat = p[2];
    running_.echoLevel = p[3];
    running_.echoDouble = p[4];
    return Ack();
}

std::optional<LCmd> Simulator::OnRvb(const ByteVector& p)
{
    running_.rvbLevel = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnAgc(const ByteVector& p)
{
    running_.out3Agc = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnBal(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    StoreIfPresent(BalanceField(running_, *flat), p[2]);
    return Ack();
}

std::optional<LCmd> Simulator::OnRvbPreDelay(const ByteVector& p)
{
    running_.rvbPreDelay = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnRvbTime(const ByteVector& p)
{
    running_.rvbTime = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnEffect(const ByteVector& p)
{
    running_.effectLevel = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnFbt(const ByteVector& p)
{
    running_.fbt = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnMicEffect(const ByteVector& p)
{
    const std::optional<int> flat = FlatChannel(p);
    if (!flat)
        return Nak();
    // Only the center output can take the microphone effect.
    if (*flat == 3)
        running_.centerMicEffect = p[2];
    return Ack();
}

std::optional<LCmd> Simulator::OnRvbExciter(const ByteVector& p)
{
    running_.rvbExciter = p[0];
    return Ack();
}

std::optional<LCmd> Simulator::OnPreGain(const ByteVector& p)
{
    if (p[0] > 1)
        return Nak();
    (p[0] == 0 ? running_.preGain0 : running_.preGain1) = p[1];
    return Ack();
}

#pragma once

// The processor itself, without any I/O: a host command in, the unit's
// answer out. Given the same settings and commands it answers the same way.

#include "link/Bytes.h"
#include "link/LCmd.h"
#include "sim/LevelModel.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

constexpr const char* kDefaultVersionText = "4CHTUNSORA D010M";

struct SimSettings {
    std::uint8_t unitId = 1;
    std::string versionText = kDefaultVersionText;
    // Password the unit starts locked with, up to 4 characters compared byte
    // for byte (the editor sends upper case); empty: not locked.
    std::string lockPin;
    std::uint32_t seed = 1;
    // A fault to test read-back checks: a download into this user preset
    // (0..15) keeps a mic gain one step off. -1: every download is kept as sent.
    int misstoreSlot = -1;
};

class Simulator {
public:
    explicit Simulator(SimSettings given = {});

    // command.unitId is the unit the frame is addressed to. Commands for
    // another unit, and the end of a connection, get no answer.
    std::optional<LCmd> Handle(const LCmd& command);
    // The same on whole frames (as HostFrameReader hands them out); empty
    // when the unit stays silent.
    ByteVector HandleFrame(const ByteVector& hostFrame);

    std::uint8_t UnitId() const { return settings.unitId; }
    const PresetRecord& Running() const { return running; }
    DeviceBlock RunningBlock() const;
    // Preset number 0..19; any other number gives F01.
    const DeviceBlock& PresetBlock(int number) const;
    bool IsStored(int userIndex) const;
    int CurrentPreset() const { return currentPreset; }
    // The lock is set; IsUnlocked: its password was given in this connection.
    bool IsLocked() const { return locked; }
    bool IsUnlocked() const { return !locked || unlocked; }
    LevelValues CurrentLevels() const { return levels.Values(running.mute != 0); }

    // One turn of the front panel's mic level knob: the running mic gain a
    // step up, no further than its top. The host is not told; it sees the
    // change when it reads the running preset again.
    void TurnMicLevelKnob();

    // Puts an uploaded user preset (a line of a unit file) into the slot its
    // byte 0 names; false, and nothing changed, for a number outside 4..19.
    bool LoadUserSlot(const UserSlot& slot);

private:
    using Answer = std::optional<LCmd>;
    using Handler = Answer (Simulator::*)(const ByteVector& payload);
    struct Entry {
        std::uint8_t code;
        Handler handle;
    };
    static Handler FindHandler(std::uint8_t code);
    // A payload the command's row allows, from a host allowed to send it.
    Answer Dispatch(std::uint8_t code, const ByteVector& payload);

    Answer Ack() const;
    Answer Nak() const;
    Answer Message(std::uint8_t code, ByteVector payload = {}) const;
    Answer Piece(std::uint8_t code, const DeviceBlock& block, std::uint8_t piece) const;
    DeviceBlock& UserBlock(int userIndex) { return presets[kFirstUserPreset + userIndex]; }

    // Queries and preset handling.
    Answer OnIdentify(const ByteVector& p);
    Answer OnEndLink(const ByteVector& p);
    Answer OnPoll(const ByteVector& p);
    Answer OnVersion(const ByteVector& p);
    Answer OnPresetNumber(const ByteVector& p);
    Answer OnRecall(const ByteVector& p);
    Answer OnStore(const ByteVector& p);
    Answer OnStoredFlags(const ByteVector& p);
    Answer OnFactoryReset(const ByteVector& p);
    Answer OnSelectStored(const ByteVector& p);
    Answer OnReadWorkingBlock(const ByteVector& p);
    Answer OnReadStoredBlock(const ByteVector& p);
    Answer OnReadName(const ByteVector& p);
    Answer OnLockParam(const ByteVector& p);
    Answer OnLevels(const ByteVector& p);
    Answer OnLimitFlags(const ByteVector& p);
    Answer OnDownload(const ByteVector& p);
    Answer OnPresetName(const ByteVector& p);
    Answer OnPassSubmit(const ByteVector& p);
    Answer OnSetLock(const ByteVector& p);
    Answer OnCoefficients(const ByteVector& p);

    // Parameters of the running preset.
    Answer OnStoreByte(const FieldInfo& field, const ByteVector& p);
    Answer OnComp(const ByteVector& p);
    Answer OnLowPass(const ByteVector& p);
    Answer OnHighPass(const ByteVector& p);
    Answer OnPeq(const ByteVector& p);
    Answer OnGain(const ByteVector& p);
    Answer OnPolarity(const ByteVector& p);
    Answer OnLimit(const ByteVector& p);
    Answer OnDelay(const ByteVector& p);
    Answer OnEcho(const ByteVector& p);
    Answer OnBal(const ByteVector& p);
    Answer OnMicEffect(const ByteVector& p);
    Answer OnPreGain(const ByteVector& p);

    static const Entry kEntries[];

    SimSettings settings;
    PresetRecord running;
    std::array<DeviceBlock, kPresetCount> presets {};
    int currentPreset = 0;
    int selectedPreset = 0; // the preset ROM DATA reads come from
    // A download is gathered here and takes effect with its last piece.
    DeviceBlock download {};
    int downloadSlot = -1;
    bool locked = false;
    bool unlocked = false;
    std::array<std::uint8_t, 4> password {};
    LevelModel levels;
};

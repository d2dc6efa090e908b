#pragma once

// Every command the host sends and every message the unit answers with.
// Multi-byte values in payloads are little-endian.

#include "link/LCmd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Codes of the commands that carry no payload or one byte.
namespace Cmd {
constexpr std::uint8_t Identify = 0x10;
constexpr std::uint8_t EndLink = 0x11; // to unit 255, no answer
constexpr std::uint8_t Poll = 0x12;
constexpr std::uint8_t VersionQuery = 0x13;
constexpr std::uint8_t PresetNumberQuery = 0x14;
constexpr std::uint8_t Recall = 0x20;
constexpr std::uint8_t Store = 0x21;
constexpr std::uint8_t StoredFlagsQuery = 0x22;
constexpr std::uint8_t FactoryReset = 0x23;
constexpr std::uint8_t SelectStored = 0x24;
constexpr std::uint8_t ReadWorkingBlock = 0x27;
constexpr std::uint8_t ReadStoredBlock = 0x28;
constexpr std::uint8_t ReadName = 0x29;
constexpr std::uint8_t LockParamQuery = 0x2C;
constexpr std::uint8_t LevelQuery = 0x40;
constexpr std::uint8_t LimitFlagQuery = 0x41;
constexpr std::uint8_t ParameterBackup = 0x6A;

// Codes of the named command classes below.
constexpr std::uint8_t LonagAllpass = 0x16;
constexpr std::uint8_t DspThousand = 0x17;
constexpr std::uint8_t Download = 0x25;
constexpr std::uint8_t PresetName = 0x26;
constexpr std::uint8_t InSel = 0x2B;
constexpr std::uint8_t PassSubmit = 0x2D;
constexpr std::uint8_t SetLock = 0x2F;
constexpr std::uint8_t Comp = 0x30;
constexpr std::uint8_t LowPass = 0x31;
constexpr std::uint8_t HighPass = 0x32;
constexpr std::uint8_t Peq = 0x33;
constexpr std::uint8_t Gain = 0x34;
constexpr std::uint8_t Mute = 0x35;
constexpr std::uint8_t Polarity = 0x36;
constexpr std::uint8_t Limit = 0x37;
constexpr std::uint8_t Delay = 0x38;
constexpr std::uint8_t Echo = 0x3B;
constexpr std::uint8_t Rvb = 0x3C;
constexpr std::uint8_t Agc = 0x3D;
constexpr std::uint8_t Bal = 0x3F;
constexpr std::uint8_t RvbPredly = 0x60;
constexpr std::uint8_t RvbTime = 0x61;
constexpr std::uint8_t Effect = 0x62;
constexpr std::uint8_t Fbt = 0x63;
constexpr std::uint8_t MicEffect = 0x64;
constexpr std::uint8_t RvbExciter = 0x66;
constexpr std::uint8_t PreGain = 0x68;
} // namespace Cmd

// Codes of the messages the unit sends.
namespace Msg {
constexpr std::uint8_t Ack = 0x01;
constexpr std::uint8_t Nak = 0x02;
constexpr std::uint8_t IdType = 0x10;
constexpr std::uint8_t Version = 0x13;
constexpr std::uint8_t PresetNumber = 0x14;
constexpr std::uint8_t SaveFlag = 0x22;
constexpr std::uint8_t PresetData = 0x24;
constexpr std::uint8_t DownloadPreset = 0x25;
constexpr std::uint8_t RomData = 0x28;
constexpr std::uint8_t PresetName = 0x29;
constexpr std::uint8_t LockParam = 0x2C;
constexpr std::uint8_t Password = 0x2D;
constexpr std::uint8_t LevelShow = 0x40;
constexpr std::uint8_t LimitFlag = 0x41;
} // namespace Msg

// What part of the request an answer repeats in its first payload byte.
enum class AnswerEcho {
    Nothing,
    FirstByte, // the piece, slot or selector
    Piece, // the piece number, and the piece must be whole
    AnyFrame, // whatever the unit sends is an answer
};

// The answer a command waits for.
struct AnswerRule {
    std::uint8_t code; // the message; not looked at for AnyFrame
    AnswerEcho echo;
    // The bytes the session reads of it: a shorter answer was cut on the way.
    std::size_t minPayload;
};

// One host command code and everything the programs know of it.
struct CommandRow {
    std::uint8_t code;
    const char* logName; // as the unit's frame log shows it
    // The shortest payload the unit reads; a shorter one is refused.
    std::size_t minPayload;
    bool whileLocked; // served before the password was given
    AnswerRule answer;
    // Preset field key of the working-set value carried in its one payload byte;
    // nullptr for a command that stores anything else or nothing.
    const char* field;
};

struct CommandRows {
    const CommandRow* first;
    const CommandRow* last;
    const CommandRow* begin() const { return first; }
    const CommandRow* end() const { return last; }
};

// Every host command, one row per code.
CommandRows CommandCatalogue();
// nullptr for a code the unit does not know.
const CommandRow* FindCommand(std::uint8_t code);

// Name written to the protocol log for a received message; "RECEIVE" for
// any code not in the catalogue.
const char* MessageLogName(std::uint8_t code);

// Whether answer is what the unit sends for requestFrame, a host frame as encoded: the
// answer message of that command, for the piece, slot or selector the request names, with
// at least the bytes the session reads of it and a piece exactly its size. NAK answers
// anything, any frame answers the idle poll, and the sender's unit id is not looked at.
// A code without a row, or a damaged request, waits for an ACK.
bool AnswersRequest(const ByteVector& requestFrame, const LCmd& answer);
// Whether answer, which does not answer requestFrame, is that answer damaged in a well-formed
// frame: the answer message of the command, too short to be read, or naming the piece asked
// for at a wrong size. An answer that names another piece or slot is a stray instead (an
// earlier answer repeated), and so is every other code.
bool MisshapenAnswer(const ByteVector& requestFrame, const LCmd& answer);
// Whether answer, taken for requestFrame, repeats nothing of the request (an ACK, a NAK, a
// reply without the piece, slot or selector): a second copy of it could pass for the
// answer to another request.
bool UnechoedAnswer(const ByteVector& requestFrame, const LCmd& answer);

// Phaser coefficients: five 16-bit values, then the bypass byte.
class CM_MCS_LONAG_ALLPASS : public LCmd {
public:
    CM_MCS_LONAG_ALLPASS(
        std::uint8_t unitId, const std::array<std::uint16_t, 5>& values, std::uint8_t bypass);
};

// Reverb tank coefficient: address, value.
class CM_MCS_DSP_THOUSAND : public LCmd {
public:
    CM_MCS_DSP_THOUSAND(std::uint8_t unitId, std::uint16_t address, std::uint16_t value);
};

// One piece of a user preset: piece number, user slot, then the data.
class CM_MCS_DOWNLOAD : public LCmd {
public:
    CM_MCS_DOWNLOAD(std::uint8_t unitId, std::uint8_t block, std::uint8_t userSlot,
        const std::uint8_t* data, std::size_t count);
};

// Always exactly 14 bytes; shorter input is padded with zeros.
class CM_MCS_PRESETNAME : public LCmd {
public:
    CM_MCS_PRESETNAME(std::uint8_t unitId, const ByteVector& fourteenBytes);
};

class CM_MCS_IN_SEL : public LCmd {
public:
    CM_MCS_IN_SEL(std::uint8_t unitId, std::uint8_t selection);
};

// Selector 0, then the 4 password characters (zero-padded).
class CM_MCS_PASS_SUBMIT : public LCmd {
public:
    CM_MCS_PASS_SUBMIT(std::uint8_t unitId, const std::string& password);
};

class CM_MCS_SET_LOCK : public LCmd {
public:
    CM_MCS_SET_LOCK(std::uint8_t unitId, const std::string& password);
};

// group, number, ratio, attack, release (low, high), threshold.
class CM_MCS_COMP : public LCmd {
public:
    CM_MCS_COMP(std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint8_t ratio,
        std::uint8_t attack, std::uint16_t release, std::uint8_t threshold);
};

// High cut: group, number, frequency index (16 bit), filter type.
class CM_MCS_LOW_PASS : public LCmd {
public:
    CM_MCS_LOW_PASS(std::uint8_t unitId, std::uint8_t group, std::uint8_t number,
        std::uint16_t freqIndex, std::uint8_t type);
};

// Low cut: group, number, frequency index (16 bit), filter type.
class CM_MCS_HIGH_PASS : public LCmd {
public:
    CM_MCS_HIGH_PASS(std::uint8_t unitId, std::uint8_t group, std::uint8_t number,
        std::uint16_t freqIndex, std::uint8_t type);
};

// A bypassed band goes out as 0 dB "Peak" whatever it holds.
class CM_MCS_PEQ : public LCmd {
public:
    CM_MCS_PEQ(std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint8_t band,
        std::uint8_t gain, std::uint16_t freqIndex, std::uint8_t q, std::uint8_t type, bool bypass);
};

class CM_MCS_GAIN : public LCmd {
public:
    CM_MCS_GAIN(std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint8_t gain);
};

class CM_MCS_MUTE : public LCmd {
public:
    CM_MCS_MUTE(std::uint8_t unitId, std::uint8_t muteBits);
};

// Any non-zero setting goes out as 1.
class CM_MCS_POLARITY : public LCmd {
public:
    CM_MCS_POLARITY(std::uint8_t unitId, std::uint8_t slot, std::uint8_t setting);
};

class CM_MCS_LIMIT : public LCmd {
public:
    CM_MCS_LIMIT(std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint8_t limit);
};

class CM_MCS_DELAY : public LCmd {
public:
    CM_MCS_DELAY(std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint16_t delay);
};

// delay (16 bit), repeat, level, double.
class CM_MCS_ECHO : public LCmd {
public:
    CM_MCS_ECHO(std::uint8_t unitId, std::uint16_t delay, std::uint8_t repeat, std::uint8_t level,
        std::uint8_t dbl);
};

// Commands with one value byte and nothing else.
#define TUNSORA_ONE_BYTE_COMMAND(NAME)                                                             \
    class NAME : public LCmd {                                                                     \
    public:                                                                                        \
        NAME(std::uint8_t unitId, std::uint8_t value);                                             \
    };
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_RVB)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_AGC)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_RVB_PREDLY)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_RVB_TIME)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_EFFECT)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_FBT)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_RVB_EXCITER)
#undef TUNSORA_ONE_BYTE_COMMAND

class CM_MCS_BAL : public LCmd {
public:
    CM_MCS_BAL(std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint8_t balance);
};

class CM_MCS_MIC_EFFECT : public LCmd {
public:
    CM_MCS_MIC_EFFECT(std::uint8_t unitId, std::uint8_t group, std::uint8_t number, bool on);
};

// source: 0 DVD, 1 BGM.
class CM_MCS_PRE_GAIN : public LCmd {
public:
    CM_MCS_PRE_GAIN(std::uint8_t unitId, std::uint8_t source, std::uint8_t level);
};

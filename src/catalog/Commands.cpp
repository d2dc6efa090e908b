/*
 * Builds the payloads of the host's commands and judges whether a received message answers the
 * request that was sent. One constant table holds, per command code, the shortest request and the
 * rule its answer must meet. AnswersRequest, MisshapenAnswer and UnechoedAnswer take that rule
 * through RuleFor, so they judge a request by the same row. The command constructors hand unit id
 * and code to LCmd and then fill payload in the byte order the unit reads, so the order of the
 * pushes is the wire format.
 */
#include "catalog/Commands.h"

#include <iterator>

namespace {

// Low byte first: 0x1234 is appended as 0x34, 0x12.
void Put16(ByteVector& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The result is four bytes whatever the text: "12" gives '1', '2', 0, 0, and anything after the
// fourth character is dropped.
ByteVector Password4(const std::string& text)
{
    ByteVector out(4, 0);
    for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
        out[i] = static_cast<std::uint8_t>(text[i]);
    return out;
}

constexpr std::size_t kNameBytes = 7;
constexpr std::size_t kUserSlots = 16;
// 36 bytes; a level answer with fewer is not accepted.
constexpr std::size_t kLevelBytes = 9 * 4;
constexpr std::size_t kLockParamBytes = 6;

constexpr bool kWhileLocked = true;
constexpr bool kUnlockedOnly = false;

constexpr AnswerRule kAck { Msg::Ack, AnswerEcho::Nothing, 0 };
// The code 0 is a filler: both AnswersRequest and MisshapenAnswer deal with AnyFrame before they
// compare codes.
constexpr AnswerRule kAnyFrame { 0, AnswerEcho::AnyFrame, 0 };

// For answers recognised by message code and length alone.
constexpr AnswerRule Reply(std::uint8_t code, std::size_t minPayload = 0)
{
    return { code, AnswerEcho::Nothing, minPayload };
}

// minPayload counts the echoed byte too, which is why the name reply asks for 1 + kNameBytes, 8
// bytes in all.
constexpr AnswerRule Echoed(std::uint8_t code, std::size_t minPayload)
{
    return { code, AnswerEcho::FirstByte, minPayload };
}

// The minimum of 1 only makes sure there is a piece number to read; IsWholePiece then checks the
// exact size.
constexpr AnswerRule PieceOf(std::uint8_t code)
{
    return { code, AnswerEcho::Piece, 1 };
}

// The simulator's handlers read no byte beyond minPayload unless they check
// the size themselves, so a payload rule here also bounds those reads.
constexpr CommandRow kCommands[] = {
    { Cmd::Identify, "IDENTIFY", 0, kWhileLocked, Reply(Msg::IdType), nullptr },
    { Cmd::EndLink, "END LINK", 0, kWhileLocked, kAck, nullptr },
    { Cmd::Poll, "POLL", 0, kWhileLocked, kAnyFrame, nullptr },
    { Cmd::VersionQuery, "VERSION QUERY", 0, kWhileLocked, Reply(Msg::Version), nullptr },
    { Cmd::PresetNumberQuery, "PRESET NUMBER QUERY", 0, kUnlockedOnly, Reply(Msg::PresetNumber, 1),
        nullptr },
    { Cmd::Recall, "RECALL", 1, kUnlockedOnly, kAck, nullptr },
    { Cmd::Store, "STORE", 1, kUnlockedOnly, kAck, nullptr },
    { Cmd::StoredFlagsQuery, "SAVE FLAG QUERY", 0, kUnlockedOnly, Reply(Msg::SaveFlag, kUserSlots),
        nullptr },
    { Cmd::FactoryReset, "FACTORY DEFAULT", 0, kUnlockedOnly, kAck, nullptr },
    { Cmd::SelectStored, "SELECT PRESET", 1, kUnlockedOnly, kAck, nullptr },
    { Cmd::ReadWorkingBlock, "READ PRESET DATA", 1, kUnlockedOnly, PieceOf(Msg::PresetData),
        nullptr },
    { Cmd::ReadStoredBlock, "READ ROM DATA", 1, kUnlockedOnly, PieceOf(Msg::RomData), nullptr },
    { Cmd::ReadName, "READ PRESET NAME", 1, kUnlockedOnly, Echoed(Msg::PresetName, 1 + kNameBytes),
        nullptr },
    { Cmd::LockParamQuery, "LOCK PARAM QUERY", 0, kWhileLocked,
        Reply(Msg::LockParam, kLockParamBytes), nullptr },
    { Cmd::LevelQuery, "LEVEL QUERY", 0, kWhileLocked, Reply(Msg::LevelShow, kLevelBytes),
        nullptr },
    { Cmd::LimitFlagQuery, "LIMIT FLAG QUERY", 0, kWhileLocked, Reply(Msg::LimitFlag, 1), nullptr },
    { Cmd::ParameterBackup, "PARAMETER BACKUP", 1, kUnlockedOnly, kAck, "backup" },
    { Cmd::LonagAllpass, "CM_MCS_LONAG_ALLPASS", 11, kUnlockedOnly, kAck, nullptr },
    { Cmd::DspThousand, "CM_MCS_DSP_THOUSAND", 4, kUnlockedOnly, kAck, nullptr },
    { Cmd::Download, "CM_MCS_DOWNLOAD", 2, kUnlockedOnly, Echoed(Msg::DownloadPreset, 1), nullptr },
    { Cmd::PresetName, "CM_MCS_PRESETNAME", 14, kUnlockedOnly, kAck, nullptr },
    { Cmd::InSel, "CM_MCS_IN_SEL", 1, kUnlockedOnly, kAck, "music.source" },
    { Cmd::PassSubmit, "CM_MCS_PASS_SUBMIT", 5, kWhileLocked, Echoed(Msg::Password, 2), nullptr },
    { Cmd::SetLock, "CM_MCS_SET_LOCK", 4, kUnlockedOnly, kAck, nullptr },
    { Cmd::Comp, "CM_MCS_COMP", 7, kUnlockedOnly, kAck, nullptr },
    { Cmd::LowPass, "CM_MCS_LOW_PASS", 5, kUnlockedOnly, kAck, nullptr },
    { Cmd::HighPass, "CM_MCS_HIGH_PASS", 5, kUnlockedOnly, kAck, nullptr },
    { Cmd::Peq, "CM_MCS_PEQ", 9, kUnlockedOnly, kAck, nullptr },
    { Cmd::Gain, "CM_MCS_GAIN", 3, kUnlockedOnly, kAck, nullptr },
    { Cmd::Mute, "CM_MCS_MUTE", 1, kUnlockedOnly, kAck, "mute" },
    { Cmd::Polarity, "CM_MCS_POLARITY", 2, kUnlockedOnly, kAck, nullptr },
    { Cmd::Limit, "CM_MCS_LIMIT", 3, kUnlockedOnly, kAck, nullptr },
    { Cmd::Delay, "CM_MCS_DELAY", 4, kUnlockedOnly, kAck, nullptr },
    { Cmd::Echo, "CM_MCS_ECHO", 5, kUnlockedOnly, kAck, nullptr },
    { Cmd::Rvb, "CM_MCS_RVB", 1, kUnlockedOnly, kAck, "effect.reverb.level" },
    { Cmd::Agc, "CM_MCS_AGC", 1, kUnlockedOnly, kAck, "woofer.agc" },
    { Cmd::Bal, "CM_MCS_BAL", 3, kUnlockedOnly, kAck, nullptr },
    { Cmd::RvbPredly, "CM_MCS_RVB_PREDLY", 1, kUnlockedOnly, kAck, "effect.reverb.predelay" },
    { Cmd::RvbTime, "CM_MCS_RVB_TIME", 1, kUnlockedOnly, kAck, "effect.reverb.time" },
    { Cmd::Effect, "CM_MCS_EFFECT", 1, kUnlockedOnly, kAck, "effect.level" },
    { Cmd::Fbt, "CM_MCS_FBT", 1, kUnlockedOnly, kAck, "mic.fbt" },
    { Cmd::MicEffect, "CM_MCS_MIC_EFFECT", 3, kUnlockedOnly, kAck, nullptr },
    { Cmd::RvbExciter, "CM_MCS_RVB_EXCITER", 1, kUnlockedOnly, kAck, "effect.reverb.exciter" },
    { Cmd::PreGain, "CM_MCS_PRE_GAIN", 2, kUnlockedOnly, kAck, nullptr },
};

// Pieces are numbered 0 to 5: five of 40 bytes and a last one of 22, together 222 bytes. The sizes
// leave out the piece number that precedes the data in a payload.
constexpr std::uint8_t kLastPiece = 5;
constexpr std::size_t kPieceBytes = 40;
constexpr std::size_t kLastPieceBytes = 22;

// A host frame whose length byte and trailer agree; anything else is no known request.
bool IsHostFrame(const ByteVector& frame)
{
    // n > 5 has to be tested first: it keeps the fixed indexes, the n - 3 and n - 2 below, and the
    // command code at index 5 that RuleFor reads, inside the frame.
    const std::size_t n = frame.size();
    return n > 5 && frame[0] == kDLE && frame[1] == kSTX
        && n == std::size_t { frame[4] } + kFrameOverhead && frame[n - 3] == kDLE
        && frame[n - 2] == kETX;
}

// The returned reference points into constants of this file, so it stays valid after the call.
const AnswerRule& RuleFor(const ByteVector& requestFrame)
{
    // Only a frame that passed this test has a command code at index 5 that can be looked up; a
    // damaged one falls back to the ACK rule, as does an unknown code.
    if (!IsHostFrame(requestFrame))
        return kAck;
    const CommandRow* row = FindCommand(requestFrame[5]);
    return row != nullptr ? row->answer : kAck;
}

// Both cut filters: group, number, frequency index (16 bit), filter type.
ByteVector CutFilterPayload(
    std::uint8_t group, std::uint8_t number, std::uint16_t freqIndex, std::uint8_t type)
{
    // Five bytes, the minimum in both filter rows. Index 300 (0x012C) for group 1, number 2, type
    // 0 gives 1, 2, 0x2C, 0x01, 0.
    ByteVector payload { group, number };
    Put16(payload, freqIndex);
    payload.push_back(type);
    return payload;
}

// The block number and the block's bytes; the last piece may leave off the spare byte.
bool IsWholePiece(std::uint8_t piece, std::size_t payloadSize)
{
    // payloadSize includes the piece number: pieces 0 to 4 need 41 bytes, piece 5 takes 22 or 23,
    // and a number above 5 is refused at any size.
    if (piece < kLastPiece)
        return payloadSize == 1 + kPieceBytes;
    return piece == kLastPiece
        && (payloadSize == kLastPieceBytes || payloadSize == 1 + kLastPieceBytes);
}

// An empty payload on either side counts as no echo, so the first bytes are read only when both
// exist.
bool EchoesFirstByte(const LCmd& request, const LCmd& answer)
{
    return !request.payload.empty() && !answer.payload.empty()
        && request.payload[0] == answer.payload[0];
}

} // namespace

// The range points straight into the constant table, with last one past the final row; nothing is
// copied or owned by the caller.
CommandRows CommandCatalogue()
{
    return { std::begin(kCommands), std::end(kCommands) };
}

// Searches from the top, so a second row with the same code would never be found. The pointer
// refers to the constant table and must not be freed.
const CommandRow* FindCommand(std::uint8_t code)
{
    for (const CommandRow& row : kCommands) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// The checks run from loosest to strictest: NAK, any frame, code and length, then the echoed byte
// and piece size. The later ones rely on the earlier ones having passed.
bool AnswersRequest(const ByteVector& requestFrame, const LCmd& answer)
{
    // The unit refused the request: that is its answer, and the session reports it.
    if (answer.code == Msg::Nak)
        return true;
    const AnswerRule& rule = RuleFor(requestFrame);
    // This must stay ahead of the code comparison, which would otherwise hold the poll's answer to
    // the filler code 0.
    if (rule.echo == AnswerEcho::AnyFrame)
        return true;
    // Extra bytes are no reason to refuse here; only the piece rule below sets an exact size.
    if (answer.code != rule.code || answer.payload.size() < rule.minPayload)
        return false;
    // A name request for slot 3 takes a name message of at least 8 bytes that starts with 3; one
    // that starts with 4 belongs to another slot.
    switch (rule.echo) {
    case AnswerEcho::FirstByte: return EchoesFirstByte(ParseFrame(requestFrame), answer);
    case AnswerEcho::Piece:
        // payload[0] can be read in the size check because EchoesFirstByte has already found the
        // payload not empty.
        return EchoesFirstByte(ParseFrame(requestFrame), answer)
            && IsWholePiece(answer.payload[0], answer.payload.size());
    // AnyFrame has returned above; it is listed so that the switch names every enumerator.
    case AnswerEcho::Nothing:
    case AnswerEcho::AnyFrame: break;
    }
    return true;
}

// Works by elimination: once the code matches and AnswersRequest has said no, only length, echo or
// piece size can be at fault, and the switch separates damage from a stray answer.
bool MisshapenAnswer(const ByteVector& requestFrame, const LCmd& answer)
{
    const AnswerRule& rule = RuleFor(requestFrame);
    if (rule.echo == AnswerEcho::AnyFrame || answer.code != rule.code
        || AnswersRequest(requestFrame, answer))
        return false;
    switch (rule.echo) {
    // For a name request for slot 3, an answer of 3 and four more bytes is damaged, while a short
    // answer starting with 4 is a stray.
    case AnswerEcho::FirstByte:
    case AnswerEcho::Piece:
        // Without its first byte it cannot name another piece or slot.
        return answer.payload.empty() || EchoesFirstByte(ParseFrame(requestFrame), answer);
    // With no echo to compare, the right code can only have failed on its length, such as a level
    // answer of 20 bytes where 36 are needed.
    case AnswerEcho::Nothing: return true;
    case AnswerEcho::AnyFrame: break;
    }
    return false;
}

// The names are string literals, so the caller may keep the pointer. A new Msg code needs its own
// case here or it is logged as "RECEIVE".
const char* MessageLogName(std::uint8_t code)
{
    switch (code) {
    case Msg::Ack: return "ACK";
    case Msg::Nak: return "NAK";
    case Msg::IdType: return "ID TYPE";
    case Msg::Version: return "VERSION";
    case Msg::PresetNumber: return "PRESET NUMBER";
    case Msg::SaveFlag: return "SAVE FLAG";
    case Msg::PresetData: return "PRESET DATA";
    case Msg::DownloadPreset: return "DOWNLOAD PRESET";
    case Msg::RomData: return "ROM DATA";
    case Msg::PresetName: return "PRESET NAME";
    case Msg::LockParam: return "LOCK PARAM";
    case Msg::Password: return "PASSWORD";
    case Msg::LevelShow: return "LEVEL SHOW";
    case Msg::LimitFlag: return "LIMIT FLAG";
    default: return "RECEIVE";
    }
}

// Five values of two bytes and the bypass byte make 11, the minimum in this command's row.
CM_MCS_LONAG_ALLPASS::CM_MCS_LONAG_ALLPASS(
    std::uint8_t unitId, const std::array<std::uint16_t, 5>& values, std::uint8_t bypass)
    : LCmd(unitId, Cmd::LonagAllpass)
{
    for (std::uint16_t v : values)
        Put16(payload, v);
    payload.push_back(bypass);
}

// Both numbers go out low byte first, address before value, four bytes in all.
CM_MCS_DSP_THOUSAND::CM_MCS_DSP_THOUSAND(
    std::uint8_t unitId, std::uint16_t address, std::uint16_t value)
    : LCmd(unitId, Cmd::DspThousand)
{
    Put16(payload, address);
    Put16(payload, value);
}

// data must point to at least count readable bytes. They are copied into payload, so the caller's
// buffer is not needed afterwards. With count 0 the two leading bytes remain, just the minimum in
// the table.
CM_MCS_DOWNLOAD::CM_MCS_DOWNLOAD(std::uint8_t unitId, std::uint8_t block, std::uint8_t userSlot,
    const std::uint8_t* data, std::size_t count)
    : LCmd(unitId, Cmd::Download)
{
    payload.push_back(block);
    payload.push_back(userSlot);
    payload.insert(payload.end(), data, data + count);
}

CM_MCS_PRESETNAME::CM_MCS_PRESETNAME(std::uint8_t unitId, const ByteVector& fourteenBytes)
    : LCmd(unitId, Cmd::PresetName)
{
    // Filling with zeros first provides the padding; the loop stops at the shorter of the two
    // lengths, so input beyond 14 bytes is cut.
    payload.assign(14, 0);
    for (std::size_t i = 0; i < 14 && i < fourteenBytes.size(); ++i)
        payload[i] = fourteenBytes[i];
}

CM_MCS_IN_SEL::CM_MCS_IN_SEL(std::uint8_t unitId, std::uint8_t selection)
    : LCmd(unitId, Cmd::InSel)
{
    payload = { selection };
}

// The leading 0 is the byte the unit's password answer has to repeat: by the table's rule, an
// answer starting with anything else does not match this request.
CM_MCS_PASS_SUBMIT::CM_MCS_PASS_SUBMIT(std::uint8_t unitId, const std::string& password)
    : LCmd(unitId, Cmd::PassSubmit)
{
    payload.push_back(0);
    const ByteVector chars = Password4(password);
    payload.insert(payload.end(), chars.begin(), chars.end());
}

// Unlike CM_MCS_PASS_SUBMIT there is no selector byte, so the payload is the four characters
// alone, and a plain ACK answers it.
CM_MCS_SET_LOCK::CM_MCS_SET_LOCK(std::uint8_t unitId, const std::string& password)
    : LCmd(unitId, Cmd::SetLock)
{
    payload = Password4(password);
}

CM_MCS_COMP::CM_MCS_COMP(std::uint8_t unitId, std::uint8_t group, std::uint8_t number,
    std::uint8_t ratio, std::uint8_t attack, std::uint16_t release, std::uint8_t threshold)
    : LCmd(unitId, Cmd::Comp)
{
    // Seven bytes with release in the middle: a release of 500 (0x01F4) goes out as 0xF4, 0x01
    // between attack and threshold.
    payload = { group, number, ratio, attack };
    Put16(payload, release);
    payload.push_back(threshold);
}

// Same layout as CM_MCS_HIGH_PASS; only the command code tells the two apart.
CM_MCS_LOW_PASS::CM_MCS_LOW_PASS(std::uint8_t unitId, std::uint8_t group, std::uint8_t number,
    std::uint16_t freqIndex, std::uint8_t type)
    : LCmd(unitId, Cmd::LowPass)
{
    payload = CutFilterPayload(group, number, freqIndex, type);
}

CM_MCS_HIGH_PASS::CM_MCS_HIGH_PASS(std::uint8_t unitId, std::uint8_t group, std::uint8_t number,
    std::uint16_t freqIndex, std::uint8_t type)
    : LCmd(unitId, Cmd::HighPass)
{
    payload = CutFilterPayload(group, number, freqIndex, type);
}

CM_MCS_PEQ::CM_MCS_PEQ(std::uint8_t unitId, std::uint8_t group, std::uint8_t number,
    std::uint8_t band, std::uint8_t gain, std::uint16_t freqIndex, std::uint8_t q,
    std::uint8_t type, bool bypass)
    : LCmd(unitId, Cmd::Peq)
{
    // Gain 0x18 is the 0 dB step that a bypassed band sends in place of its own gain.
    payload = { group, number, band, static_cast<std::uint8_t>(bypass ? 0x18 : gain) };
    Put16(payload, freqIndex);
    payload.push_back(q);
    // Type 0 is "Peak". Frequency and q still go out as given, and the last byte carries the
    // bypass flag itself, which completes the nine bytes.
    payload.push_back(bypass ? 0 : type);
    payload.push_back(bypass ? 1 : 0);
}

CM_MCS_GAIN::CM_MCS_GAIN(
    std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint8_t gain)
    : LCmd(unitId, Cmd::Gain)
{
    payload = { group, number, gain };
}

CM_MCS_MUTE::CM_MCS_MUTE(std::uint8_t unitId, std::uint8_t muteBits)
    : LCmd(unitId, Cmd::Mute)
{
    payload = { muteBits };
}

// setting is reduced to 0 or 1, so 2 and 255 both go out as 1.
CM_MCS_POLARITY::CM_MCS_POLARITY(std::uint8_t unitId, std::uint8_t slot, std::uint8_t setting)
    : LCmd(unitId, Cmd::Polarity)
{
    payload = { slot, static_cast<std::uint8_t>(setting != 0 ? 1 : 0) };
}

CM_MCS_LIMIT::CM_MCS_LIMIT(
    std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint8_t limit)
    : LCmd(unitId, Cmd::Limit)
{
    payload = { group, number, limit };
}

// Four bytes: a delay of 1000 (0x03E8) follows group and number as 0xE8, 0x03.
CM_MCS_DELAY::CM_MCS_DELAY(
    std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint16_t delay)
    : LCmd(unitId, Cmd::Delay)
{
    payload = { group, number };
    Put16(payload, delay);
}

CM_MCS_ECHO::CM_MCS_ECHO(std::uint8_t unitId, std::uint16_t delay, std::uint8_t repeat,
    std::uint8_t level, std::uint8_t dbl)
    : LCmd(unitId, Cmd::Echo)
{
    // The delay takes two bytes and comes first, which puts repeat, level and dbl at payload
    // positions 2, 3 and 4.
    Put16(payload, delay);
    payload.push_back(repeat);
    payload.push_back(level);
    payload.push_back(dbl);
}

// Defines the constructors of the classes that the header declares with a macro of the same name.
// The header undefines its own, so this two-argument form can take the name; a new one-byte
// command needs a line in both places.
#define TUNSORA_ONE_BYTE_COMMAND(NAME, CODE)                                                       \
    NAME::NAME(std::uint8_t unitId, std::uint8_t value)                                            \
        : LCmd(unitId, CODE)                                                                       \
    {                                                                                              \
        payload = { value };                                                                       \
    }
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_RVB, Cmd::Rvb)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_AGC, Cmd::Agc)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_RVB_PREDLY, Cmd::RvbPredly)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_RVB_TIME, Cmd::RvbTime)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_EFFECT, Cmd::Effect)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_FBT, Cmd::Fbt)
TUNSORA_ONE_BYTE_COMMAND(CM_MCS_RVB_EXCITER, Cmd::RvbExciter)
#undef TUNSORA_ONE_BYTE_COMMAND

CM_MCS_BAL::CM_MCS_BAL(
    std::uint8_t unitId, std::uint8_t group, std::uint8_t number, std::uint8_t balance)
    : LCmd(unitId, Cmd::Bal)
{
    payload = { group, number, balance };
}

// on goes out as 1 or 0, after group and number.
CM_MCS_MIC_EFFECT::CM_MCS_MIC_EFFECT(
    std::uint8_t unitId, std::uint8_t group, std::uint8_t number, bool on)
    : LCmd(unitId, Cmd::MicEffect)
{
    payload = { group, number, static_cast<std::uint8_t>(on ? 1 : 0) };
}

CM_MCS_PRE_GAIN::CM_MCS_PRE_GAIN(std::uint8_t unitId, std::uint8_t source, std::uint8_t level)
    : LCmd(unitId, Cmd::PreGain)
{
    payload = { source, level };
}

// Looks at the request's rule rather than comparing bytes, so it expects an answer that has
// already been accepted for this request.
bool UnechoedAnswer(const ByteVector& requestFrame, const LCmd& answer)
{
    // Comes before the rule because a NAK answers any request, even one whose proper answer would
    // echo a piece or slot.
    if (answer.code == Msg::Nak)
        return true;
    switch (RuleFor(requestFrame).echo) {
    case AnswerEcho::FirstByte:
    case AnswerEcho::Piece: return false;
    case AnswerEcho::Nothing:
    case AnswerEcho::AnyFrame: break;
    }
    return true;
}

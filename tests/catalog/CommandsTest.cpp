/*
 * Checks the command classes, the command catalogue and the matching of answers to requests purely
 * in memory, with no unit or port. The command classes are compared byte by byte with expected
 * payloads, then their codes and sizes with the catalogue rows found by code. The answer tests
 * encode a request into a frame and pass it with a decoded answer to AnswersRequest or
 * MisshapenAnswer. Codes, payload sizes and answer rules therefore have to agree across these
 * tables: a changed payload layout usually needs its row and its cases changed too.
 */
#include "catalog/Commands.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace {

// One command and the bytes it must produce. It is held as a plain LCmd, so the comparison covers
// what an LCmd carries and not which class built it.
struct CommandCase {
    const char* name;
    LCmd cmd;
    std::uint8_t code;
    ByteVector payload;
};

// The test library finds this by the argument's type, so it must stay in the same namespace as
// CommandCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandPayloads : public ::testing::TestWithParam<CommandCase> { };

TEST_P(CommandPayloads, CodeAndPayload)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(c.cmd.code, c.code);
    EXPECT_EQ(c.cmd.payload, c.payload);
    // Each case is built for unit 1, so the id is checked here and not repeated in the table.
    EXPECT_EQ(c.cmd.unitId, 1);
}

// Forty bytes because a full download piece reads that many; those after the first three are zero.
// The leading 9 shows where the data starts in a payload.
const std::uint8_t kData[40] = { 9, 8, 7 };

// Values wider than a byte go low byte first: 278 becomes 22, 1 and 480 becomes 0xE0, 0x01. A
// bypassed peq keeps its frequency bytes but sends 0x18 in place of the gain 30 and 0 in place of
// the type 2. Short text is padded with zeros, so a two-letter preset name still fills 14 bytes,
// and a five-character lock code is cut to four. The case names become test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, CommandPayloads,
    ::testing::Values(CommandCase { "peq", CM_MCS_PEQ(1, 0, 0, 3, 30, 278, 22, 2, false), 0x33,
                          { 0, 0, 3, 30, 22, 1, 22, 2, 0 } },
        CommandCase { "peqBypassSendsFlatPeak", CM_MCS_PEQ(1, 1, 2, 1, 30, 278, 22, 2, true), 0x33,
            { 1, 2, 1, 0x18, 22, 1, 22, 0, 1 } },
        CommandCase { "polarityNonZeroIsOne", CM_MCS_POLARITY(1, 4, 2), 0x36, { 4, 1 } },
        CommandCase { "polarityZero", CM_MCS_POLARITY(1, 0, 0), 0x36, { 0, 0 } },
        CommandCase {
            "comp", CM_MCS_COMP(1, 1, 2, 7, 49, 499, 220), 0x30, { 1, 2, 7, 49, 243, 1, 220 } },
        CommandCase { "delay", CM_MCS_DELAY(1, 0, 7, 480), 0x38, { 0, 7, 0xE0, 0x01 } },
        CommandCase { "echo", CM_MCS_ECHO(1, 300, 48, 50, 10), 0x3B, { 44, 1, 48, 50, 10 } },
        CommandCase { "highPass", CM_MCS_HIGH_PASS(1, 0, 1, 256, 10), 0x32, { 0, 1, 0, 1, 10 } },
        CommandCase { "lowPass", CM_MCS_LOW_PASS(1, 1, 4, 260, 2), 0x31, { 1, 4, 4, 1, 2 } },
        CommandCase { "gain", CM_MCS_GAIN(1, 1, 0, 90), 0x34, { 1, 0, 90 } },
        CommandCase { "presetNameShortIsPadded", CM_MCS_PRESETNAME(1, { 'A', 'B' }), 0x26,
            { 'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        CommandCase { "passSubmit", CM_MCS_PASS_SUBMIT(1, "AB"), 0x2D, { 0, 'A', 'B', 0, 0 } },
        CommandCase { "setLock", CM_MCS_SET_LOCK(1, "93865"), 0x2F, { '9', '3', '8', '6' } },
        CommandCase {
            "dspThousand", CM_MCS_DSP_THOUSAND(1, 0x679C, 1000), 0x17, { 0x9C, 0x67, 0xE8, 0x03 } },
        CommandCase { "allpass", CM_MCS_LONAG_ALLPASS(1, { 0, 466, 481, 250, 0 }, 1), 0x16,
            { 0, 0, 0xD2, 1, 0xE1, 1, 250, 0, 0, 0, 1 } },
        CommandCase { "micEffect", CM_MCS_MIC_EFFECT(1, 1, 1, true), 0x64, { 1, 1, 1 } },
        CommandCase { "preGain", CM_MCS_PRE_GAIN(1, 1, 60), 0x68, { 1, 60 } },
        CommandCase { "fbt", CM_MCS_FBT(1, 6), 0x63, { 6 } },
        CommandCase { "bare", CM_MCS_CMD(1, 0x22), 0x22, {} },
        CommandCase { "oneByte", CM_MCS_CMD(1, 0x6A, 1), 0x6A, { 1 } }),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(Commands, DownloadPiecesCarryFortyOrTwentyBytes)
{
    // Two bytes come before the data, the piece number and the total, hence 40 + 2 here and 20 + 2
    // below.
    EXPECT_EQ(CM_MCS_DOWNLOAD(1, 0, 15, kData, 40).payload.size(), 42u);
    const CM_MCS_DOWNLOAD last(1, 5, 15, kData, 20);
    EXPECT_EQ(last.payload.size(), 22u);
    EXPECT_EQ(last.payload[0], 5);
    EXPECT_EQ(last.payload[1], 15);
    // The first data byte follows directly after the two leading bytes.
    EXPECT_EQ(last.payload[2], 9);
}

TEST(CommandCatalogue, EachCodeHasOneNamedRow)
{
    std::set<std::string> names;
    for (const CommandRow& row : CommandCatalogue()) {
        // Compares addresses, not contents: if two rows shared a code, the lookup could return
        // just one of them and the other would fail here. It also needs the catalogue to hand out
        // the same stored rows at each call.
        EXPECT_EQ(FindCommand(row.code), &row) << "code " << int(row.code) << " listed twice";
        // Fatal, because the name is turned into a std::string below, which must not be done with
        // a null pointer.
        ASSERT_NE(row.logName, nullptr);
        EXPECT_STRNE(row.logName, "") << int(row.code);
        // The insert reports false when an earlier row already used the name.
        EXPECT_TRUE(names.insert(row.logName).second) << row.logName;
    }
}

// Pairs a command class with the log name its catalogue row must have.
struct ClassCase {
    const char* className;
    LCmd cmd;
    bool fixedSize; // false: a payload that carries as many data bytes as it is given
};

// Each command class names its row by the log name, and the unit reads every byte a
// fixed-size command carries: a shorter rule would take a cut frame as whole, a longer
// one would refuse every frame the editor sends.
TEST(CommandCatalogue, CommandClassesAgreeWithTheirRows)
{
    // The arguments are mostly zeros because only the code and the payload size matter here. A new
    // command class needs a line of its own, since nothing else brings it into this check.
    const ClassCase cases[] = {
        { "CM_MCS_LONAG_ALLPASS", CM_MCS_LONAG_ALLPASS(1, {}, 0), true },
        { "CM_MCS_DSP_THOUSAND", CM_MCS_DSP_THOUSAND(1, 0, 0), true },
        { "CM_MCS_DOWNLOAD", CM_MCS_DOWNLOAD(1, 0, 0, kData, 40), false },
        { "CM_MCS_PRESETNAME", CM_MCS_PRESETNAME(1, {}), true },
        { "CM_MCS_IN_SEL", CM_MCS_IN_SEL(1, 0), true },
        { "CM_MCS_PASS_SUBMIT", CM_MCS_PASS_SUBMIT(1, ""), true },
        { "CM_MCS_SET_LOCK", CM_MCS_SET_LOCK(1, ""), true },
        { "CM_MCS_COMP", CM_MCS_COMP(1, 0, 0, 0, 0, 0, 0), true },
        { "CM_MCS_LOW_PASS", CM_MCS_LOW_PASS(1, 0, 0, 0, 0), true },
        { "CM_MCS_HIGH_PASS", CM_MCS_HIGH_PASS(1, 0, 0, 0, 0), true },
        { "CM_MCS_PEQ", CM_MCS_PEQ(1, 0, 0, 0, 0, 0, 0, 0, false), true },
        { "CM_MCS_GAIN", CM_MCS_GAIN(1, 0, 0, 0), true },
        { "CM_MCS_MUTE", CM_MCS_MUTE(1, 0), true },
        { "CM_MCS_POLARITY", CM_MCS_POLARITY(1, 0, 0), true },
        { "CM_MCS_LIMIT", CM_MCS_LIMIT(1, 0, 0, 0), true },
        { "CM_MCS_DELAY", CM_MCS_DELAY(1, 0, 0, 0), true },
        { "CM_MCS_ECHO", CM_MCS_ECHO(1, 0, 0, 0, 0), true },
        { "CM_MCS_RVB", CM_MCS_RVB(1, 0), true },
        { "CM_MCS_AGC", CM_MCS_AGC(1, 0), true },
        { "CM_MCS_RVB_PREDLY", CM_MCS_RVB_PREDLY(1, 0), true },
        { "CM_MCS_RVB_TIME", CM_MCS_RVB_TIME(1, 0), true },
        { "CM_MCS_EFFECT", CM_MCS_EFFECT(1, 0), true },
        { "CM_MCS_FBT", CM_MCS_FBT(1, 0), true },
        { "CM_MCS_RVB_EXCITER", CM_MCS_RVB_EXCITER(1, 0), true },
        { "CM_MCS_BAL", CM_MCS_BAL(1, 0, 0, 0), true },
        { "CM_MCS_MIC_EFFECT", CM_MCS_MIC_EFFECT(1, 0, 0, false), true },
        { "CM_MCS_PRE_GAIN", CM_MCS_PRE_GAIN(1, 0, 0), true },
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.className);
        // The row is looked up by code and then compared by name, so a class that sends another
        // command's code is caught as a name mismatch.
        const CommandRow* row = FindCommand(c.cmd.code);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->logName, c.className);
        // A fixed-size command must match its row exactly: the nine bytes of a peq need a minimum
        // of nine. A download of 40 data bytes has 42 in all and only has to reach the minimum,
        // because a last piece is shorter.
        if (c.fixedSize)
            EXPECT_EQ(c.cmd.payload.size(), row->minPayload);
        else
            EXPECT_GE(c.cmd.payload.size(), row->minPayload);
    }
}

TEST(CommandCatalogue, AnswerRulesCanBeMet)
{
    for (const CommandRow& row : CommandCatalogue()) {
        SCOPED_TRACE(row.logName);
        const AnswerRule& answer = row.answer;
        // Such a rule takes whatever comes, so it has no code or size to check.
        if (answer.echo == AnswerEcho::AnyFrame)
            continue;
        // A typo here would wait for a message the unit never sends.
        EXPECT_STRNE(MessageLogName(answer.code), "RECEIVE");
        // Both rules compare the first payload byte of the request with that of the answer, so
        // each side must be required to have at least one byte.
        if (answer.echo == AnswerEcho::FirstByte || answer.echo == AnswerEcho::Piece) {
            EXPECT_GE(row.minPayload, 1u) << "nothing in the request to repeat";
            EXPECT_GE(answer.minPayload, 1u) << "nothing in the answer that repeats it";
        }
    }
}

// A one-byte parameter is stored from byte 0 and acknowledged, and a locked unit keeps
// its settings.
TEST(CommandCatalogue, FieldRowsAreOneByteParameters)
{
    std::set<std::string> fields;
    for (const CommandRow& row : CommandCatalogue()) {
        // Rows that name no field are outside this rule.
        if (row.field == nullptr)
            continue;
        SCOPED_TRACE(row.logName);
        // Exactly one, not at least one: a second byte would have no place in a parameter stored
        // from byte 0.
        EXPECT_EQ(row.minPayload, 1u);
        EXPECT_FALSE(row.whileLocked);
        EXPECT_EQ(row.answer.code, Msg::Ack);
        EXPECT_EQ(row.answer.echo, AnswerEcho::Nothing);
        // Two rows writing one field would overwrite each other's setting.
        EXPECT_TRUE(fields.insert(row.field).second) << row.field << " written by two rows";
    }
    // Guards the loop above, which would pass without checking anything if no row named a field.
    EXPECT_FALSE(fields.empty());
}

TEST(Commands, LogNames)
{
    EXPECT_STREQ(MessageLogName(0x01), "ACK");
    EXPECT_STREQ(MessageLogName(0x02), "NAK");
    EXPECT_STREQ(MessageLogName(0x10), "ID TYPE");
    EXPECT_STREQ(MessageLogName(0x2D), "PASSWORD");
    EXPECT_STREQ(MessageLogName(0x41), "LIMIT FLAG");
    // Codes without a name share one fallback text, which the answer rule test relies on to spot a
    // mistyped code. The samples include both ends of the byte range.
    for (std::uint8_t unlisted : { 0x03, 0x50, 0x42, 0x00, 0xFF })
        EXPECT_STREQ(MessageLogName(unlisted), "RECEIVE") << int(unlisted);
}

// A request, a frame that arrives while it is in flight, and whether that frame settles it.
struct AnswerCase {
    const char* name;
    LCmd request;
    LCmd answer;
    bool answers;
};

// The unit id is a parameter because an identify answer may come from unit 0, though the request
// went to unit 1.
LCmd From(std::uint8_t unitId, std::uint8_t code, ByteVector payload = {})
{
    LCmd cmd(unitId, code);
    cmd.payload = std::move(payload);
    return cmd;
}

// A piece as the unit sends it: its number, then dataBytes bytes.
LCmd Piece(std::uint8_t code, std::uint8_t piece, std::size_t dataBytes)
{
    // The size leaves room for the number, so Piece(0x28, 5, 22) has a payload of 23 bytes.
    ByteVector payload(1 + dataBytes, 0x10);
    payload[0] = piece;
    return From(1, code, payload);
}

// A slot or selector byte, then size - 1 more bytes.
ByteVector Tagged(std::uint8_t first, std::size_t size)
{
    // Here the size includes the first byte, unlike in Piece: Tagged(3, 8) is a 3 and seven
    // letters. It must be at least 1, because the first byte is written without a check.
    ByteVector payload(size, 'A');
    payload[0] = first;
    return payload;
}

// A separate overload for this case type, chosen by the argument.
void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class Answers : public ::testing::TestWithParam<AnswerCase> { };

TEST_P(Answers, MatchTheRequestInFlight)
{
    const AnswerCase& c = GetParam();
    // The request goes in as encoded frame bytes and the answer as a decoded command, so the
    // matcher has to read the request's code and first byte out of the frame.
    EXPECT_EQ(AnswersRequest(EncodeFrame(c.request), c.answer), c.answers);
}

// Of the frames that do not answer a request, the ones that are its answer in a
// wrong shape (asked for again at once) against strays (an earlier answer repeated,
// another code: waited out).
TEST(Commands, MisshapenAnswersAreTheAnswerInAWrongShape)
{
    // The code and the repeated number decide first, the size after them. Piece 3 with 39 bytes is
    // the right answer cut short, but piece 2 with 39 bytes is a stray, because its number is
    // already wrong. A piece with no number at all still counts as misshapen. Frames that do
    // answer are false here too: the right piece, a refusal, and anything that follows a poll.
    const struct {
        const char* name;
        LCmd request;
        LCmd answer;
        bool misshapen;
    } cases[] = {
        { "shortPiece", CM_MCS_CMD(1, 0x28, 3), Piece(0x28, 3, 39), true },
        { "longPiece", CM_MCS_CMD(1, 0x27, 2), Piece(0x24, 2, 41), true },
        { "emptyPiece", CM_MCS_CMD(1, 0x28, 3), From(1, 0x28), true },
        { "shortName", CM_MCS_CMD(1, 0x29, 4), From(1, 0x29, Tagged(4, 3)), true },
        { "shortFlags", CM_MCS_CMD(1, 0x22), From(1, 0x22, ByteVector(15, 0)), true },
        { "otherPiece", CM_MCS_CMD(1, 0x28, 3), Piece(0x28, 2, 40), false },
        { "otherPieceShort", CM_MCS_CMD(1, 0x28, 3), Piece(0x28, 2, 39), false },
        { "otherSlot", CM_MCS_CMD(1, 0x29, 4), From(1, 0x29, Tagged(3, 3)), false },
        { "otherCode", CM_MCS_CMD(1, 0x28, 3), Piece(0x24, 3, 39), false },
        { "rightAnswer", CM_MCS_CMD(1, 0x28, 3), Piece(0x28, 3, 40), false },
        { "nak", CM_MCS_CMD(1, 0x28, 3), From(1, 0x02), false },
        { "pollAnswer", CM_MCS_CMD(1, 0x12), From(1, 0x28), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a true result leads to asking again at once, so a stray reported as misshapen would
        // cause needless repeats.
        EXPECT_EQ(MisshapenAnswer(EncodeFrame(c.request), c.answer), c.misshapen);
    }
}

// Sizes are tested on both sides of their limits. The stored flags need 16 bytes and 15 are
// refused; a name needs 8 with its slot and may have 9, but not 7. Pieces 0 to 4 must carry
// exactly 40 bytes, piece 5 either 21 or 22, and piece 6 does not exist. Code 0x24 has two roles:
// it is the answer to 0x27, but as a request it selects a stored preset and is only acknowledged.
// A new query needs a case here for its answer and one for a near miss.
INSTANTIATE_TEST_SUITE_P(Catalogue, Answers,
    ::testing::Values(
        // Queries answered by the message of the same code.
        AnswerCase { "identify", CM_MCS_CMD(1, 0x10), From(1, 0x10), true },
        AnswerCase { "identifyFromUnitZero", CM_MCS_CMD(1, 0x10), From(0, 0x10), true },
        AnswerCase { "identifyNotByAck", CM_MCS_CMD(1, 0x10), From(1, 0x01), false },
        AnswerCase { "version", CM_MCS_CMD(1, 0x13), From(1, 0x13, { 'V' }), true },
        AnswerCase { "versionNotByPresetNumber", CM_MCS_CMD(1, 0x13), From(1, 0x14, { 4 }), false },
        AnswerCase { "presetNumber", CM_MCS_CMD(1, 0x14), From(1, 0x14, { 4 }), true },
        AnswerCase { "presetNumberEmpty", CM_MCS_CMD(1, 0x14), From(1, 0x14), false },
        AnswerCase { "storedFlags", CM_MCS_CMD(1, 0x22), From(1, 0x22, ByteVector(16, 0)), true },
        AnswerCase {
            "storedFlagsCut", CM_MCS_CMD(1, 0x22), From(1, 0x22, ByteVector(15, 0)), false },
        AnswerCase { "lockParam", CM_MCS_CMD(1, 0x2C), From(1, 0x2C, ByteVector(6, 0)), true },
        AnswerCase { "lockParamCut", CM_MCS_CMD(1, 0x2C), From(1, 0x2C, ByteVector(5, 0)), false },
        AnswerCase { "levels", CM_MCS_CMD(1, 0x40), From(1, 0x40, ByteVector(36, 0)), true },
        AnswerCase { "levelsCut", CM_MCS_CMD(1, 0x40), From(1, 0x40, ByteVector(35, 0)), false },
        AnswerCase { "levelsNotByLimitFlags", CM_MCS_CMD(1, 0x40), From(1, 0x41, { 0 }), false },
        AnswerCase { "limitFlags", CM_MCS_CMD(1, 0x41), From(1, 0x41, { 1 }), true },
        AnswerCase { "limitFlagsEmpty", CM_MCS_CMD(1, 0x41), From(1, 0x41), false },
        // Pieces: the working block comes back as 0x24, the stored one as 0x28, each
        // for the piece asked for and whole.
        AnswerCase { "workingPiece", CM_MCS_CMD(1, 0x27, 2), Piece(0x24, 2, 40), true },
        AnswerCase { "workingPieceNotAsStored", CM_MCS_CMD(1, 0x27, 2), Piece(0x28, 2, 40), false },
        AnswerCase {
            "workingPieceOfAnotherNumber", CM_MCS_CMD(1, 0x27, 2), Piece(0x24, 1, 40), false },
        AnswerCase { "storedPiece", CM_MCS_CMD(1, 0x28, 0), Piece(0x28, 0, 40), true },
        AnswerCase { "storedPieceNotAsWorking", CM_MCS_CMD(1, 0x28, 0), Piece(0x24, 0, 40), false },
        AnswerCase { "pieceShort", CM_MCS_CMD(1, 0x27, 4), Piece(0x24, 4, 39), false },
        AnswerCase { "pieceLong", CM_MCS_CMD(1, 0x28, 4), Piece(0x28, 4, 41), false },
        AnswerCase { "pieceWithoutNumber", CM_MCS_CMD(1, 0x27, 0), From(1, 0x24), false },
        AnswerCase { "lastPieceWithSpare", CM_MCS_CMD(1, 0x28, 5), Piece(0x28, 5, 22), true },
        AnswerCase { "lastPieceWithoutSpare", CM_MCS_CMD(1, 0x27, 5), Piece(0x24, 5, 21), true },
        AnswerCase { "lastPieceShort", CM_MCS_CMD(1, 0x27, 5), Piece(0x24, 5, 20), false },
        AnswerCase { "lastPieceLong", CM_MCS_CMD(1, 0x28, 5), Piece(0x28, 5, 23), false },
        AnswerCase {
            "lastPieceAsLongAsTheOthers", CM_MCS_CMD(1, 0x28, 5), Piece(0x28, 5, 40), false },
        AnswerCase { "pieceBeyondTheBlock", CM_MCS_CMD(1, 0x27, 6), Piece(0x24, 6, 40), false },
        // Answers that repeat the slot, selector or piece of their request.
        AnswerCase { "name", CM_MCS_CMD(1, 0x29, 3), From(1, 0x29, Tagged(3, 8)), true },
        AnswerCase {
            "nameWithASpareByte", CM_MCS_CMD(1, 0x29, 3), From(1, 0x29, Tagged(3, 9)), true },
        AnswerCase { "nameCut", CM_MCS_CMD(1, 0x29, 3), From(1, 0x29, Tagged(3, 7)), false },
        AnswerCase {
            "nameOfAnotherSlot", CM_MCS_CMD(1, 0x29, 3), From(1, 0x29, Tagged(4, 8)), false },
        AnswerCase { "nameWithoutSlot", CM_MCS_CMD(1, 0x29, 3), From(1, 0x29), false },
        AnswerCase { "password", CM_MCS_PASS_SUBMIT(1, "1234"), From(1, 0x2D, { 0, 1 }), true },
        AnswerCase {
            "passwordWithoutResult", CM_MCS_PASS_SUBMIT(1, "1234"), From(1, 0x2D, { 0 }), false },
        AnswerCase { "passwordOfAnotherSelector", CM_MCS_PASS_SUBMIT(1, "1234"),
            From(1, 0x2D, { 1, 1 }), false },
        AnswerCase { "download", CM_MCS_DOWNLOAD(1, 4, 7, kData, 40), From(1, 0x25, { 4 }), true },
        AnswerCase { "downloadOfAnotherPiece", CM_MCS_DOWNLOAD(1, 4, 7, kData, 40),
            From(1, 0x25, { 3 }), false },
        AnswerCase {
            "downloadNotByAck", CM_MCS_DOWNLOAD(1, 4, 7, kData, 40), From(1, 0x01), false },
        // Everything else is acknowledged.
        AnswerCase { "recall", CM_MCS_CMD(1, 0x20, 4), From(1, 0x01), true },
        AnswerCase {
            "recallNotByPresetNumber", CM_MCS_CMD(1, 0x20, 4), From(1, 0x14, { 4 }), false },
        AnswerCase { "store", CM_MCS_CMD(1, 0x21, 6), From(1, 0x01), true },
        AnswerCase { "factoryReset", CM_MCS_CMD(1, 0x23), From(1, 0x01), true },
        AnswerCase { "selectStored", CM_MCS_CMD(1, 0x24, 6), From(1, 0x01), true },
        AnswerCase { "selectStoredNotByAPiece", CM_MCS_CMD(1, 0x24, 0), Piece(0x24, 0, 40), false },
        AnswerCase { "setLock", CM_MCS_SET_LOCK(1, "1234"), From(1, 0x01), true },
        AnswerCase { "presetName", CM_MCS_PRESETNAME(1, { 'A' }), From(1, 0x01), true },
        AnswerCase { "gain", CM_MCS_GAIN(1, 0, 0, 90), From(1, 0x01), true },
        AnswerCase {
            "gainNotByAnEcho", CM_MCS_GAIN(1, 0, 0, 90), From(1, 0x34, { 0, 0, 90 }), false },
        AnswerCase { "peq", CM_MCS_PEQ(1, 0, 0, 3, 30, 278, 22, 2, false), From(1, 0x01), true },
        AnswerCase { "unknownCode", CM_MCS_CMD(1, 0x77), From(1, 0x01), true },
        AnswerCase { "unknownCodeNotByItself", CM_MCS_CMD(1, 0x77), From(1, 0x77), false },
        // The idle poll takes whatever comes; a refusal answers anything.
        AnswerCase { "pollByAck", CM_MCS_CMD(1, 0x12), From(1, 0x01), true },
        AnswerCase { "pollByAnything", CM_MCS_CMD(1, 0x12), From(1, 0x50, { 1 }), true },
        AnswerCase { "nakForAPiece", CM_MCS_CMD(1, 0x27, 2), From(1, 0x02), true },
        AnswerCase { "nakForAQuery", CM_MCS_CMD(1, 0x13), From(1, 0x02), true },
        AnswerCase { "nakForASetter", CM_MCS_GAIN(1, 0, 0, 90), From(1, 0x02), true }),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// A request that is no whole frame names no query: only an acknowledgement answers it.
TEST(Answers, DamagedRequestIsTakenForACommand)
{
    // The intact frame is the version query, which the table above pairs with an answer of code
    // 0x13. Dropping its last byte is enough to make that same answer refused.
    ByteVector query = EncodeFrame(CM_MCS_CMD(1, 0x13));
    query.pop_back();
    EXPECT_FALSE(AnswersRequest(query, From(1, 0x13, { 'V' })));
    EXPECT_TRUE(AnswersRequest(query, From(1, 0x01)));
    // An empty request follows the same rule, so it must be handled without reading a first byte.
    EXPECT_TRUE(AnswersRequest({}, From(1, 0x01)));
    // Four bytes are too few for a whole frame, so an identify answer is not accepted for them.
    EXPECT_FALSE(AnswersRequest({ 0x10, 0x02, 0x00, 0x01 }, From(1, 0x10)));
}

} // namespace

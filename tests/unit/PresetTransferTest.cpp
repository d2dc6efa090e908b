#include "unit/LUnitControl.h"

#include "catalog/Commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sent {
    std::uint8_t code;
    ByteVector payload;
    bool append;

    bool operator==(const Sent& o) const
    {
        return code == o.code && payload == o.payload && append == o.append;
    }
};

void PrintTo(const Sent& s, std::ostream* os)
{
    *os << "code " << int(s.code) << (s.append ? " append {" : " replace {");
    for (std::uint8_t b : s.payload)
        *os << int(b) << ",";
    *os << "}";
}

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unit.SetUnitId(1);
        unit.SetCommandSink([this](const LCmd& c, bool append) {
            EXPECT_EQ(c.unitId, 1);
            sent.push_back({ c.code, c.payload, append });
        });
    }

    LUnitControl unit;
    std::vector<Sent> sent;
};

void AddBands(std::vector<Sent>& out, std::uint8_t group, std::uint8_t number, std::uint8_t q,
    std::initializer_list<int> freqs)
{
    std::uint8_t band = 0;
    for (int f : freqs) {
        out.push_back({ Cmd::Peq,
            { group, number, band++, 24, static_cast<std::uint8_t>(f & 0xFF),
                static_cast<std::uint8_t>(f >> 8), q, 0, 0 },
            true });
    }
}

// What the processor receives when the default preset is opened from a file.
std::vector<Sent> DefaultPresetCommands()
{
    const ByteVector comp = { 7, 49, 243, 1, 220 };
    auto withChannel = [](std::uint8_t g, std::uint8_t n, const ByteVector& rest) {
        ByteVector p { g, n };
        p.insert(p.end(), rest.begin(), rest.end());
        return p;
    };
    std::vector<Sent> out = {
        { Cmd::PresetName, { 'K', 'T', 'V', '1', ' ', ' ', ' ', 1, 1, 0, 0, 10, 0, 0 }, true },
        { Cmd::Polarity, { 0, 1 }, true },
        { Cmd::Fbt, { 1 }, false },
        { Cmd::HighPass, { 0, 0, 31, 0, 10 }, true },
        { Cmd::Gain, { 0, 0, 0 }, true },
    };
    AddBands(out, 0, 0, 22, { 48, 80, 110, 130, 160, 188, 213, 250, 278 });
    AddBands(out, 1, 4, 10, { 40, 80, 160, 213, 270 });
    out.insert(out.end(),
        {
            { Cmd::Limit, { 0, 0, 114 }, true },
            { Cmd::Limit, { 1, 4, 100 }, true },
            { Cmd::Echo, { 198, 0, 48, 50, 10 }, true },
            { Cmd::Polarity, { 1, 0 }, true },
            { Cmd::RvbPredly, { 60 }, true },
            { Cmd::RvbTime, { 50 }, true },
            { Cmd::Rvb, { 20 }, true },
            { Cmd::RvbExciter, { 40 }, true },
            { Cmd::Polarity, { 2, 0 }, true },
            { Cmd::LowPass, { 1, 4, 4, 1, 2 }, true },
            { Cmd::Effect, { 50 }, true },
            { Cmd::HighPass, { 0, 1, 0, 0, 0 }, true },
            { Cmd::Gain, { 0, 1, 0 }, true },
        });
    AddBands(out, 0, 1, 22, { 61, 122, 170, 213, 278 });
    out.insert(out.end(),
        {
            { Cmd::Limit, { 0, 1, 114 }, true },
            { Cmd::Bal, { 1, 0, 100 }, true },
        });
    AddBands(out, 1, 0, 10, { 61, 160, 260 });
    out.insert(out.end(),
        {
            { Cmd::Gain, { 1, 0, 90 }, true },
            { Cmd::Delay, { 0, 7, 0, 0 }, true },
            { Cmd::Delay, { 0, 8, 0, 0 }, true },
            { Cmd::Polarity, { 3, 0 }, true },
            { Cmd::Comp, withChannel(1, 0, comp), true },
            { Cmd::Bal, { 1, 1, 100 }, true },
            { Cmd::MicEffect, { 1, 1, 1 }, true },
        });
    AddBands(out, 1, 1, 10, { 61, 160, 260 });
    out.insert(out.end(),
        {
            { Cmd::Gain, { 1, 1, 90 }, true },
            { Cmd::Delay, { 1, 1, 0, 0 }, true },
            { Cmd::Polarity, { 4, 0 }, true },
            { Cmd::Comp, withChannel(1, 1, comp), true },
        });
    AddBands(out, 1, 2, 32, { 19, 41, 61 });
    out.insert(out.end(),
        {
            { Cmd::HighPass, { 1, 2, 0, 0, 10 }, true },
            { Cmd::LowPass, { 1, 2, 71, 0, 10 }, true },
            { Cmd::Agc, { 0 }, true },
            { Cmd::Gain, { 1, 2, 90 }, true },
            { Cmd::Bal, { 1, 2, 0 }, true },
            { Cmd::Delay, { 1, 2, 0, 0 }, true },
            { Cmd::Polarity, { 5, 0 }, true },
            { Cmd::Comp, withChannel(1, 2, comp), true },
        });
    return out;
}

TEST_F(TransferTest, ApplyingTheDefaultImageQueuesThe67Commands)
{
    const std::vector<Sent> expected = DefaultPresetCommands();
    ASSERT_EQ(expected.size(), 67u);
    const PresetImage image = ToPresetImage(DefaultPreset());
    unit.ApplyPresetImage(ByteVector(image.begin(), image.end()));
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sent[i], expected[i]) << "step " << i + 1;
}

// Every field of the image, set to a non-default value, reaches the
// working set; the device-only fields stay as they were.
TEST_F(TransferTest, ApplyReplacesImageFieldsAndKeepsDeviceOnlyOnes)
{
    PresetRecord source = DefaultPreset();
    // Distinct values within each range: one outside would not be sent.
    std::uint32_t v = 1;
    for (const FieldInfo& f : PresetFields())
        f.set(source, f.minRaw + v++ % (f.maxRaw - f.minRaw + 1));
    source.name = MakePresetName("File 1");
    const PresetImage image = ToPresetImage(source);

    unit.SetRefreshing(true); // device-only values come from a refresh, unsent
    unit.SetMute(1);
    unit.SetInputSelect(2);
    unit.SetPreGain(0, 33);
    unit.SetPreGain(1, 44);
    unit.SetParameterBackup(1);
    unit.SetRefreshing(false);
    // As a preset file holds it, CR LF after the image. (push_back: GCC 12 at -O3
    // sees a false out-of-bounds copy in insert of a list here.)
    ByteVector file(image.begin(), image.end());
    file.push_back(13);
    file.push_back(10);
    unit.ApplyPresetImage(file);

    EXPECT_EQ(unit.ToPresetImage(), image);
    EXPECT_EQ(unit.Mute(), 1);
    EXPECT_EQ(unit.InputSelect(), 2);
    EXPECT_EQ(unit.PreGain(0), 33);
    EXPECT_EQ(unit.PreGain(1), 44);
    EXPECT_EQ(unit.ParameterBackup(), 1);
    ASSERT_EQ(sent.size(), 67u);
    // Spot checks that the commands carry the new values.
    const CutFilter lowCut = unit.LowCut(Channel::InA);
    EXPECT_EQ(sent[3].payload,
        (ByteVector { 0, 0, static_cast<std::uint8_t>(lowCut.freq & 0xFF),
            static_cast<std::uint8_t>(lowCut.freq >> 8), static_cast<std::uint8_t>(lowCut.type) }));
    EXPECT_EQ(sent[66].payload[6], unit.GetCompressor(Channel::Out3).threshold);
}

TEST_F(TransferTest, ApplyIgnoresShortInput)
{
    const PresetImage image = ToPresetImage(DefaultPreset());
    unit.SetGain(Channel::InA, 5);
    sent.clear();
    unit.ApplyPresetImage(image.data(), kPresetImageSize - 1);
    unit.ApplyPresetImage(ByteVector {});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(unit.Gain(Channel::InA), 5);
}

// Splits a block into received pieces: 40 bytes each, the last one 22.
std::vector<ByteVector> Pieces(const DeviceBlock& block)
{
    std::vector<ByteVector> pieces;
    for (int n = 0; n < kBlockPieces; ++n) {
        const std::size_t start = kPieceSize * static_cast<std::size_t>(n);
        const std::size_t end = std::min(start + kPieceSize, block.size());
        ByteVector p { static_cast<std::uint8_t>(n) };
        p.insert(p.end(), block.begin() + static_cast<std::ptrdiff_t>(start),
            block.begin() + static_cast<std::ptrdiff_t>(end));
        pieces.push_back(p);
    }
    return pieces;
}

TEST_F(TransferTest, PresetDataCompletesOnTheLastPiece)
{
    PresetRecord source = DefaultPreset();
    source.name = MakePresetName("Live");
    source.out3Gain = 12;
    source.inSelect = 1;
    source.mute = 1;
    source.preGain0 = 70;
    source.preGain1 = 71;
    source.paramBackup = 1;
    DeviceBlock block = ToDeviceBlock(source);
    block[221] = 0xEE;
    const std::vector<ByteVector> pieces = Pieces(block);
    ASSERT_EQ(pieces.back().size(), 23u);

    for (int n = 0; n < kLastPiece; ++n) {
        EXPECT_FALSE(unit.ReceivePresetData(pieces[static_cast<std::size_t>(n)]));
        EXPECT_EQ(unit.Record().out3Gain, 90) << "replaced early at piece " << n;
    }
    EXPECT_TRUE(unit.ReceivePresetData(pieces.back()));
    EXPECT_EQ(unit.ReassemblyBuffer(), block);
    EXPECT_EQ(unit.ToPresetImage(), ToPresetImage(source));
    EXPECT_EQ(unit.InputSelect(), 1);
    EXPECT_EQ(unit.Mute(), 1);
    EXPECT_EQ(unit.PreGain(0), 70);
    EXPECT_EQ(unit.PreGain(1), 71);
    EXPECT_EQ(unit.ParameterBackup(), 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TransferTest, MalformedPiecesStayInsideTheBuffer)
{
    const DeviceBlock before = unit.ReassemblyBuffer();
    EXPECT_FALSE(unit.ReceivePresetData(ByteVector {}));
    EXPECT_FALSE(unit.ReceivePresetData(ByteVector { 6, 1, 2, 3 }));
    EXPECT_FALSE(unit.ReceivePresetData(ByteVector { 255 }));
    EXPECT_EQ(unit.ReassemblyBuffer(), before);

    // A bare piece number changes no byte; a last piece with too many bytes
    // stops at the end of the block.
    EXPECT_FALSE(unit.ReceivePresetData(ByteVector { 2 }));
    ByteVector oversized(1 + 60, 0x77);
    oversized[0] = kLastPiece;
    EXPECT_TRUE(unit.ReceivePresetData(oversized));
    const DeviceBlock& buffer = unit.ReassemblyBuffer();
    for (std::size_t i = 0; i < 200; ++i)
        EXPECT_EQ(buffer[i], before[i]) << i;
    for (std::size_t i = 200; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0x77) << i;

    // A short first piece only overwrites its own bytes.
    EXPECT_FALSE(unit.ReceivePresetData(ByteVector { 0, 9, 8 }));
    EXPECT_EQ(unit.ReassemblyBuffer()[0], 9);
    EXPECT_EQ(unit.ReassemblyBuffer()[1], 8);
    EXPECT_EQ(unit.ReassemblyBuffer()[2], before[2]);
}

TEST_F(TransferTest, RomDataFillsOnlyItsUserSlot)
{
    PresetRecord source = DefaultPreset();
    source.name = MakePresetName("Stored");
    const DeviceBlock block = ToDeviceBlock(source);
    const PresetImage working = unit.ToPresetImage();
    const UserSlot untouched = unit.GetUserSlot(1);

    bool complete = false;
    for (const ByteVector& piece : Pieces(block))
        complete = unit.ReceiveRomData(4, piece);
    ASSERT_TRUE(complete);

    const UserSlot& slot = unit.GetUserSlot(0);
    EXPECT_EQ(slot[0], 4);
    EXPECT_EQ(slot[1], 255);
    EXPECT_EQ(slot[2], 'S');
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 221, slot.begin() + 1));
    EXPECT_EQ(unit.GetUserSlot(1), untouched);
    EXPECT_EQ(unit.ToPresetImage(), working);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TransferTest, RomDataForANonUserPresetTouchesNoSlot)
{
    std::vector<UserSlot> before;
    for (int i = 0; i < kUserPresetCount; ++i)
        before.push_back(unit.GetUserSlot(i));
    const ByteVector last = { kLastPiece, 1, 2, 3 };
    EXPECT_TRUE(unit.ReceiveRomData(3, last));
    EXPECT_TRUE(unit.ReceiveRomData(20, last));
    for (int i = 0; i < kUserPresetCount; ++i)
        EXPECT_EQ(unit.GetUserSlot(i), before[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(unit.GetUserSlot(16), UserSlot {});
}

} // namespace

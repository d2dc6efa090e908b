#include "unit/DeviceBlock.h"
#include "unit/PresetRecord.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct OffsetCase {
    const char* key;
    int imageOffset;
    int blockOffset;
    int width;
    FieldScale scale;
};

// The layout the processor and existing preset files use.
const OffsetCase kOffsets[] = {
    { "name", 0, 1, 7, FieldScale::Name },
    { "mic.inv", 7, 8, 1, FieldScale::OnOff },
    { "mic.fbt", 8, 9, 1, FieldScale::Fbt },
    { "mic.lowcut.type", 9, 10, 1, FieldScale::CutType },
    { "mic.lowcut.freq", 10, 11, 2, FieldScale::CutFreq },
    { "mic.gain", 12, 13, 1, FieldScale::Gain },
    { "mic.peq1.gain", 13, 14, 1, FieldScale::PeqGain },
    { "mic.peq1.freq", 14, 15, 2, FieldScale::PeqFreq },
    { "mic.peq1.q", 16, 17, 1, FieldScale::PeqQ },
    { "mic.peq1.type", 17, 18, 1, FieldScale::PeqType },
    { "mic.peq9.type", 57, 58, 1, FieldScale::PeqType },
    { "effect.peq1.gain", 58, 59, 1, FieldScale::PeqGain },
    { "effect.peq5.type", 82, 83, 1, FieldScale::PeqType },
    { "mic.limit", 83, 84, 1, FieldScale::InputLimit },
    { "effect.limit", 84, 85, 1, FieldScale::EffectLimit },
    { "effect.echo.delay", 85, 86, 2, FieldScale::Milliseconds },
    { "effect.echo.repeat", 87, 88, 1, FieldScale::Percent },
    { "effect.echo.level", 88, 89, 1, FieldScale::Level },
    { "effect.echo.double", 89, 90, 1, FieldScale::Percent },
    { "effect.echo.inv", 90, 91, 1, FieldScale::OnOff },
    { "effect.reverb.predelay", 91, 92, 1, FieldScale::Milliseconds },
    { "effect.reverb.time", 92, 93, 1, FieldScale::ReverbTime },
    { "effect.reverb.level", 93, 94, 1, FieldScale::Level },
    { "effect.reverb.exciter", 94, 95, 1, FieldScale::Level },
    { "effect.reverb.inv", 95, 96, 1, FieldScale::OnOff },
    { "effect.highcut.type", 96, 97, 1, FieldScale::CutType },
    { "effect.highcut.freq", 97, 98, 2, FieldScale::ReverbCut },
    { "effect.level", 99, 100, 1, FieldScale::EffectLevel },
    { "music.lowcut.type", 100, 101, 1, FieldScale::CutType },
    { "music.gain", 103, 104, 1, FieldScale::Gain },
    { "music.peq1.gain", 104, 105, 1, FieldScale::PeqGain },
    { "music.limit", 129, 130, 1, FieldScale::InputLimit },
    { "lr.balance", 130, 131, 1, FieldScale::Balance },
    { "lr.peq1.gain", 131, 132, 1, FieldScale::PeqGain },
    { "lr.gain", 146, 147, 1, FieldScale::Gain },
    { "lr.delay.left", 147, 148, 2, FieldScale::Delay },
    { "lr.delay.right", 149, 150, 2, FieldScale::Delay },
    { "lr.inv", 151, 152, 1, FieldScale::OnOff },
    { "lr.comp.ratio", 152, 153, 1, FieldScale::Ratio },
    { "lr.comp.attack", 153, 154, 1, FieldScale::TimeMs },
    { "lr.comp.release", 154, 155, 2, FieldScale::TimeMs },
    { "lr.comp.threshold", 156, 157, 1, FieldScale::Threshold },
    { "center.balance", 157, 158, 1, FieldScale::Balance },
    { "center.miceffect", 158, 159, 1, FieldScale::OnOff },
    { "center.peq1.gain", 159, 160, 1, FieldScale::PeqGain },
    { "center.gain", 174, 175, 1, FieldScale::Gain },
    { "center.delay", 175, 176, 2, FieldScale::Delay },
    { "center.inv", 177, 178, 1, FieldScale::OnOff },
    { "center.comp.ratio", 178, 179, 1, FieldScale::Ratio },
    { "woofer.peq1.gain", 183, 184, 1, FieldScale::PeqGain },
    { "woofer.lowcut.type", 198, 199, 1, FieldScale::CutType },
    { "woofer.lowcut.freq", 199, 200, 2, FieldScale::CutFreq },
    { "woofer.highcut.type", 201, 202, 1, FieldScale::CutType },
    { "woofer.agc", 204, 205, 1, FieldScale::Agc },
    { "woofer.gain", 205, 206, 1, FieldScale::Gain },
    { "woofer.balance", 206, 207, 1, FieldScale::Balance },
    { "woofer.delay", 207, 208, 2, FieldScale::Delay },
    { "woofer.inv", 209, 210, 1, FieldScale::OnOff },
    { "woofer.comp.ratio", 210, 211, 1, FieldScale::Ratio },
    { "woofer.comp.threshold", 214, 215, 1, FieldScale::Threshold },
    { "music.source", -1, 216, 1, FieldScale::InputSelect },
    { "mute", -1, 217, 1, FieldScale::OnOff },
    { "music.dvdgain", -1, 218, 1, FieldScale::PreGain },
    { "music.bgmgain", -1, 219, 1, FieldScale::PreGain },
    { "backup", -1, 220, 1, FieldScale::OnOff },
};

TEST(PresetFields, KnownFieldsSitAtTheirOffsets)
{
    for (const OffsetCase& c : kOffsets) {
        SCOPED_TRACE(c.key);
        const FieldInfo* f = FindField(c.key);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->imageOffset, c.imageOffset);
        EXPECT_EQ(f->blockOffset, c.blockOffset);
        EXPECT_EQ(f->width, c.width);
        EXPECT_EQ(f->scale, c.scale);
    }
    EXPECT_EQ(FindField("mic.peq10.gain"), nullptr);
    EXPECT_EQ(FindField(""), nullptr);
}

TEST(PresetFields, CoverTheImageOnceWithUniqueKeys)
{
    std::vector<int> owners(kPresetImageSize, 0);
    std::set<std::string> keys;
    for (const FieldInfo& f : PresetFields()) {
        EXPECT_TRUE(keys.insert(f.key).second) << "duplicate key " << f.key;
        EXPECT_LE(f.minRaw, f.maxRaw) << f.key;
        if (f.imageOffset < 0)
            continue;
        EXPECT_EQ(f.blockOffset, f.imageOffset + 1) << f.key;
        for (int i = 0; i < f.width; ++i)
            ++owners[static_cast<std::size_t>(f.imageOffset + i)];
    }
    for (std::size_t i = 0; i < owners.size(); ++i)
        EXPECT_EQ(owners[i], 1) << "image byte " << i;
}

TEST(PresetFields, DefaultPresetLiesWithinTheRanges)
{
    const PresetRecord r = DefaultPreset();
    for (const FieldInfo& f : PresetFields()) {
        EXPECT_GE(f.get(r), f.minRaw) << f.key;
        EXPECT_LE(f.get(r), f.maxRaw) << f.key;
    }
}

void Append(std::vector<std::uint8_t>& out, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        out.push_back(static_cast<std::uint8_t>(b));
}

void AppendBands(std::vector<std::uint8_t>& out, int q, std::initializer_list<int> freqs)
{
    for (int f : freqs)
        Append(out, { 24, f >> 8, f & 0xFF, q, 0 });
}

// The default preset's image, written out by hand from its values.
std::vector<std::uint8_t> ExpectedDefaultImage()
{
    std::vector<std::uint8_t> out;
    const std::initializer_list<int> comp = { 7, 49, 1, 243, 220 };
    Append(out, { 'K', 'T', 'V', '1', ' ', ' ', ' ', 1, 1, 10, 0, 31, 0 });
    AppendBands(out, 22, { 48, 80, 110, 130, 160, 188, 213, 250, 278 });
    AppendBands(out, 10, { 40, 80, 160, 213, 270 });
    Append(out, { 114, 100, 0, 198, 48, 50, 10, 0, 60, 50, 20, 40, 0, 2, 1, 4, 50, 0, 0, 0, 0 });
    AppendBands(out, 22, { 61, 122, 170, 213, 278 });
    Append(out, { 114, 100 });
    AppendBands(out, 10, { 61, 160, 260 });
    Append(out, { 90, 0, 0, 0, 0, 0 });
    Append(out, comp);
    Append(out, { 100, 1 });
    AppendBands(out, 10, { 61, 160, 260 });
    Append(out, { 90, 0, 0, 0 });
    Append(out, comp);
    AppendBands(out, 32, { 19, 41, 61 });
    Append(out, { 10, 0, 0, 10, 0, 71, 0, 90, 0, 0, 0, 0 });
    Append(out, comp);
    return out;
}

TEST(PresetImage, DefaultPresetImageBytes)
{
    const PresetImage image = ToPresetImage(DefaultPreset());
    const std::vector<std::uint8_t> expected = ExpectedDefaultImage();
    ASSERT_EQ(expected.size(), kPresetImageSize);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), expected);
}

TEST(PresetImage, WideValuesAreBigEndianAndCutToTheirWidth)
{
    PresetRecord r = DefaultPreset();
    r.out3Comp.release = 499;
    r.inAPeq[8].freq = 278;
    r.inALowCut.type = 0x1234560A; // only the low byte is kept
    r.inALowCut.freq = 0x00010120; // only the low 16 bits are kept
    r.out1LeftDelay = 0x00012345;
    r.name = { 'A', 0, 'B', 13, 10, ' ', ' ' };
    const PresetImage image = ToPresetImage(r);
    EXPECT_EQ(image[212], 1);
    EXPECT_EQ(image[213], 243);
    EXPECT_EQ(image[13 + 8 * 5 + 1], 1);
    EXPECT_EQ(image[13 + 8 * 5 + 2], 22);
    EXPECT_EQ(image[9], 0x0A);
    EXPECT_EQ(image[10], 0x01);
    EXPECT_EQ(image[11], 0x20);
    EXPECT_EQ(image[147], 0x23);
    EXPECT_EQ(image[148], 0x45);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 7),
        (std::vector<std::uint8_t> { 'A', 0, 'B', 13, 10, ' ', ' ' }));
}

// Each image field, set to a value of its full width, changes exactly its own
// bytes and reads back.
TEST(PresetImage, EveryFieldRoundTripsThroughItsOwnBytes)
{
    const PresetRecord base = DefaultPreset();
    const PresetImage baseImage = ToPresetImage(base);
    for (const FieldInfo& f : PresetFields()) {
        if (f.imageOffset < 0 || f.scale == FieldScale::Name)
            continue;
        SCOPED_TRACE(f.key);
        const std::uint32_t value = f.width == 2 ? 0xA5C3 : 0xC3;
        PresetRecord r = base;
        f.set(r, value);
        const PresetImage image = ToPresetImage(r);
        for (std::size_t i = 0; i < kPresetImageSize; ++i) {
            const int rel = static_cast<int>(i) - f.imageOffset;
            if (rel < 0 || rel >= f.width) {
                EXPECT_EQ(image[i], baseImage[i]) << "byte " << i;
            }
        }
        const auto at = static_cast<std::size_t>(f.imageOffset);
        if (f.width == 2) {
            EXPECT_EQ(image[at], 0xA5);
            EXPECT_EQ(image[at + 1], 0xC3);
        } else {
            EXPECT_EQ(image[at], 0xC3);
        }
        PresetRecord back = DefaultPreset();
        ASSERT_TRUE(ReadPresetImage(image.data(), image.size(), back));
        EXPECT_EQ(f.get(back), value);
    }
}

TEST(PresetImage, MakePresetNamePadsAndCuts)
{
    EXPECT_EQ(MakePresetName("AB"), (PresetName { 'A', 'B', ' ', ' ', ' ', ' ', ' ' }));
    EXPECT_EQ(MakePresetName("ABCDEFGHI"), (PresetName { 'A', 'B', 'C', 'D', 'E', 'F', 'G' }));
}

TEST(PresetImage, ReadKeepsDeviceOnlyFieldsAndRefusesShortInput)
{
    PresetRecord source = DefaultPreset();
    source.inAGain = 77;
    source.name = MakePresetName("ROOM 7");
    const PresetImage image = ToPresetImage(source);

    PresetRecord r = DefaultPreset();
    r.reserved = 9;
    r.inSelect = 2;
    r.mute = 1;
    r.preGain0 = 30;
    r.preGain1 = 40;
    r.paramBackup = 1;
    const PresetRecord before = r;

    EXPECT_FALSE(ReadPresetImage(image.data(), kPresetImageSize - 1, r));
    EXPECT_EQ(ToPresetImage(r), ToPresetImage(before));
    EXPECT_FALSE(ReadPresetImage(nullptr, 0, r));

    ByteVector longer(image.begin(), image.end());
    longer.resize(kPresetImageSize + 3, 0xFF);
    ASSERT_TRUE(ReadPresetImage(longer, r));
    EXPECT_EQ(ToPresetImage(r), image);
    EXPECT_EQ(r.reserved, 9);
    EXPECT_EQ(r.inSelect, 2);
    EXPECT_EQ(r.mute, 1);
    EXPECT_EQ(r.preGain0, 30);
    EXPECT_EQ(r.preGain1, 40);
    EXPECT_EQ(r.paramBackup, 1);
}

TEST(DeviceBlock, CarriesStatusImageAndDeviceOnlyFields)
{
    PresetRecord r = DefaultPreset();
    r.inSelect = 1;
    r.mute = 1;
    r.preGain0 = 60;
    r.preGain1 = 61;
    r.paramBackup = 1;
    r.out2Gain = 33;
    const DeviceBlock block = ToDeviceBlock(r);
    EXPECT_EQ(block[0], kBlockStored);
    const PresetImage image = ToPresetImage(r);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), block.begin() + 1));
    EXPECT_EQ(block[216], 1);
    EXPECT_EQ(block[217], 1);
    EXPECT_EQ(block[218], 60);
    EXPECT_EQ(block[219], 61);
    EXPECT_EQ(block[220], 1);
    EXPECT_EQ(block[221], 0);

    PresetRecord back = DefaultPreset();
    EXPECT_FALSE(ReadDeviceBlock(block.data(), 220, back));
    EXPECT_EQ(back.out2Gain, 90);
    ASSERT_TRUE(ReadDeviceBlock(block.data(), 221, back));
    EXPECT_EQ(ToDeviceBlock(back), block);
}

TEST(DeviceBlock, UserSlotIsNumberThenBlockBytes)
{
    DeviceBlock block {};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i);
    const UserSlot slot = MakeUserSlot(7, block);
    EXPECT_EQ(slot[0], 7);
    for (std::size_t i = 1; i < slot.size(); ++i)
        EXPECT_EQ(slot[i], block[i - 1]) << i;
}

} // namespace

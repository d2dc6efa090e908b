#include "unit/PresetNames.h"
#include "unit/ChannelIndex.h"
#include "unit/DeviceBlock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

PresetName NameOf(const std::string& bytes)
{
    PresetName name {};
    for (std::size_t i = 0; i < name.size() && i < bytes.size(); ++i)
        name[i] = static_cast<std::uint8_t>(bytes[i]);
    return name;
}

TEST(PresetNames, CodesCoverEveryPresetNumberAndNothingElse)
{
    const struct {
        int number;
        const char* code;
    } cases[] = {
        { 0, "F01" },
        { 3, "F04" },
        { 4, "U01" },
        { 12, "U09" },
        { 13, "U10" },
        { 19, "U16" },
        { -1, "" },
        { 20, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(PresetCode(c.number), QString::fromLatin1(c.code));
    }
    for (int k = 0; k < kUserPresetCount; ++k)
        EXPECT_EQ(UserSlotCode(k), PresetCode(k + kFirstUserPreset));
}

// Files keep the seven bytes as they are; a person reads them without the
// padding and without anything after a zero byte.
TEST(PresetNames, BytesKeepThePaddingAndDisplayDropsIt)
{
    const struct {
        std::string bytes;
        const char* inFiles;
        const char* shown;
    } cases[] = {
        { "KTV1   "s, "KTV1   ", "KTV1" },
        { "Default"s, "Default", "Default" },
        { "  Mid  "s, "  Mid  ", "Mid" },
        { "A B    "s, "A B    ", "A B" },
        { "       "s, "       ", "" },
        { "AB\0CD  "s, "AB\0CD  ", "AB" },
        { std::string(7, '\0'), "\0\0\0\0\0\0\0", "" },
        { "Caf\xe9   "s, "Caf\xe9   ", "Caf\xe9" },
    };
    for (const auto& c : cases) {
        const PresetName name = NameOf(c.bytes);
        SCOPED_TRACE(QString::fromLatin1(c.inFiles, 7).toStdString());
        const QString bytes = PresetNameBytes(name);
        EXPECT_EQ(bytes, QString::fromLatin1(c.inFiles, 7));
        EXPECT_EQ(bytes.toLatin1().size(), 7);
        EXPECT_EQ(PresetNameForDisplay(name), QString::fromLatin1(c.shown));
        // What a file holds turns back into the same bytes.
        const QByteArray latin1 = bytes.toLatin1();
        EXPECT_EQ(MakePresetName(std::string_view(latin1.constData(), 7)), name);
    }
}

TEST(PresetNames, ChannelOfTagUndoesFlat)
{
    for (int tag = 0; tag <= Flat::Out5; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(ChannelOfTag(tag).Flat(), tag);
    }
    EXPECT_EQ(ChannelOfTag(Flat::InB).group, Channel::InB.group);
    EXPECT_EQ(ChannelOfTag(Flat::Out1).number, Channel::Out1.number);
    EXPECT_EQ(ChannelOfTag(Flat::Out5).group, Channel::Out5.group);
}

} // namespace

#include "editor/StringTable.h"
#include "editor/Captions.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace {

// Restores the language so no test leaks its choice into another.
struct LanguageGuard {
    bool saved = chineseText;
    ~LanguageGuard() { chineseText = saved; }
};

const std::set<int> kMissingIds = { 30039, 30053, 30060, 30100 };

struct TextCase {
    int id;
    const char16_t* english;
    const char16_t* chinese;
};

// Spaces at either end are part of the texts; so are the doubled ampersands.
const TextCase kTextCases[] = {
    { 30001, u"File", u"文件" },
    { 30013, u"C&hinese", u"English" },
    { 30016, u"Mic", u"話筒處理 " },
    { 30026, u"Preset Number", u"  預 設 代 碼" },
    { 30028, u"Mic&&Music", u"話筒&&音樂" },
    { 30054, u"   Limit", u" 限制器" },
    { 30067, u"  Mic", u" 話筒" },
    { 30068, u"Muisc", u" 音樂" },
    { 30075, u"  Mic", u" 話筒" },
    { 30089, u"Disconnect", u"斷線" },
    { 30093, u"Threshold", u"   閥值" },
    { 30107, u"Center", u"中置輸出" },
    { 30125, u"HighCut Type", u"高切種類" },
    { 30126, u"R Delay", u"右延時" },
    { TextId::RoomSheet, u"Room sheet", u"房間設定表" },
    { TextId::SheetPreset, u"Preset", u"預設" },
    // A legend without a Chinese text of its own.
    { 30042, u"EXCITOR", u"EXCITOR" },
};

// Points into captions, so it must outlive the result.
const Caption* FindCaption(const std::vector<Caption>& captions, const char* name)
{
    for (const Caption& c : captions)
        if (c.objectName == QLatin1String(name))
            return &c;
    return nullptr;
}

} // namespace

TEST(StringTable, SampleTextsInBothLanguages)
{
    LanguageGuard guard;
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.id);
        const QString english = QString::fromUtf16(c.english);
        const QString chinese = QString::fromUtf16(c.chinese);
        EXPECT_EQ(LoadText(c.id, false), english);
        EXPECT_EQ(LoadText(c.id, true), chinese);
        EXPECT_EQ(StringTableText(c.id + kChineseIdOffset), chinese);
        chineseText = false;
        EXPECT_EQ(LoadText(c.id), english);
        chineseText = true;
        EXPECT_EQ(LoadText(c.id), chinese);
    }
}

TEST(StringTable, ChineseTextsAreUnicode)
{
    // Catches a source or literal read in the wrong encoding.
    const QString file = LoadText(30001, true);
    ASSERT_EQ(file.size(), 2);
    EXPECT_EQ(file.at(0).unicode(), 0x6587);
    EXPECT_EQ(file.at(1).unicode(), 0x4EF6);
    EXPECT_EQ(LoadText(30016, true).toUtf8(),
        QByteArray("\xE8\xA9\xB1\xE7\xAD\x92\xE8\x99\x95\xE7\x90\x86 "));
}

TEST(StringTable, TextsNotHeldAreEmpty)
{
    struct Missing {
        int id;
        bool chinese;
    };
    const Missing cases[] = {
        { 30039, false },
        { 30039, true },
        { 30053, false },
        { 30060, true },
        { 30100, false },
        { 30100, true },
        { 30000, false },
        { kEnglishIdLast + 1, false },
        { kEnglishIdLast + 1, true },
        { 0, true },
        { -1, false },
        { INT_MAX, true },
        { INT_MIN, false },
        { INT_MIN, true },
        // A Chinese id asked for in Chinese points past the table.
        { 31001, true },
    };
    for (const Missing& m : cases) {
        SCOPED_TRACE(testing::Message() << m.id << (m.chinese ? " chinese" : " english"));
        EXPECT_TRUE(LoadText(m.id, m.chinese).isEmpty());
    }
    for (const int id : { 31000, 31039, kEnglishIdLast + 1 + kChineseIdOffset, INT_MAX, INT_MIN }) {
        EXPECT_FALSE(StringTableHas(id)) << id;
        EXPECT_TRUE(StringTableText(id).isEmpty()) << id;
    }
}

TEST(StringTable, EveryIdOfBothBlocksIsHeldExceptTheGaps)
{
    for (int id = kEnglishIdFirst; id <= kEnglishIdLast; ++id) {
        const bool held = kMissingIds.count(id) == 0;
        EXPECT_EQ(StringTableHas(id), held) << id;
        EXPECT_EQ(StringTableHas(id + kChineseIdOffset), held) << id + kChineseIdOffset;
        EXPECT_EQ(LoadText(id, false).isEmpty(), !held) << id;
        EXPECT_EQ(LoadText(id, true).isEmpty(), !held) << id;
    }
}

TEST(Captions, EveryEntryResolvesInBothLanguagesAndNamesAreUnique)
{
    std::set<std::string> names;
    for (const CaptionEntry& e : CaptionTable()) {
        SCOPED_TRACE(e.objectName);
        EXPECT_TRUE(names.insert(e.objectName).second) << "listed twice";
        for (const int id : { e.id, e.idOnLine }) {
            if (id == 0)
                continue;
            EXPECT_GE(id, kEnglishIdFirst);
            EXPECT_LE(id, kEnglishIdLast);
            EXPECT_TRUE(StringTableHas(id));
            EXPECT_TRUE(StringTableHas(id + kChineseIdOffset));
        }
    }
    for (const bool chinese : { false, true })
        for (const bool onLine : { false, true })
            for (const Caption& c : CaptionsFor(chinese, onLine))
                EXPECT_FALSE(c.text.isEmpty()) << c.objectName.toStdString();
}

TEST(Captions, WindowOpensInChineseOfferingEnglish)
{
    EXPECT_TRUE(chineseText);
    const std::vector<Caption> captions = CaptionsFor(chineseText, false);
    ASSERT_EQ(captions.size(), CaptionTable().size());
    EXPECT_EQ(captions.front().objectName, "File");

    const Caption* language = FindCaption(captions, "Language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->text, "English");
    EXPECT_EQ(language->property, CaptionProperty::Text);

    const Caption* micTab = FindCaption(captions, "tsMic");
    ASSERT_NE(micTab, nullptr);
    EXPECT_EQ(micTab->text, QString::fromUtf16(u"話筒處理 "));
    EXPECT_EQ(micTab->property, CaptionProperty::TabText);
}

TEST(Captions, EachLanguageClickToggles)
{
    // The item always reads the other language, so a click on it flips.
    for (const bool chinese : { true, false }) {
        const std::vector<Caption> captions = CaptionsFor(chinese, false);
        const Caption* item = FindCaption(captions, "Language");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ChineseAfterLanguageClick(item->text), !chinese) << item->text.toStdString();
    }
    EXPECT_FALSE(ChineseAfterLanguageClick(QString()));
}

TEST(Captions, SampleCaptionsPerLanguageAndConnection)
{
    struct Case {
        const char* name;
        bool chinese;
        bool onLine;
        const char16_t* text;
        CaptionProperty property;
    };
    const Case cases[] = {
        { "Connect", false, false, u"Connect", CaptionProperty::Text },
        { "Connect", false, true, u"Disconnect", CaptionProperty::Text },
        { "Connect", true, false, u"連線", CaptionProperty::Text },
        { "Connect", true, true, u"斷線", CaptionProperty::Text },
        { "gbOut3LpType", false, false, u"HighCut Type", CaptionProperty::Title },
        { "gbOut3LpType", true, true, u"高切種類", CaptionProperty::Title },
        { "lCntMic", false, false, u"  Mic", CaptionProperty::Text },
        { "lCntMic", true, false, u" 話筒", CaptionProperty::Text },
        { "ipPanelOut2", false, false, u"Center", CaptionProperty::Title },
        { "tsCenter", true, false, u"中置輸出", CaptionProperty::TabText },
        { "Action", false, false, u"Tools", CaptionProperty::Title },
        { "lPstNum", true, false, u"  預 設 代 碼", CaptionProperty::Text },
        { "peqOut4Peq", false, false, u"PEQ", CaptionProperty::Title },
        { "stEffectLevelBackup", true, false, u"效果", CaptionProperty::Text },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.chinese ? " chinese" : " english")
                                        << (c.onLine ? " on line" : " off line"));
        const std::vector<Caption> captions = CaptionsFor(c.chinese, c.onLine);
        const Caption* caption = FindCaption(captions, c.name);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, QString::fromUtf16(c.text));
        EXPECT_EQ(caption->property, c.property);
    }
}

/*
 * Checks the texts of the user interface in English, Traditional and Simplified Chinese, and the
 * captions that tie those texts to named widgets. LoadText takes an English id and a language, and
 * without a language it uses the one held by LanguageSetting; StringTableText reads one id
 * directly. CaptionsFor builds on the same ids and also depends on whether the unit is connected.
 * The language setting is shared by all tests in the process, so a test that changes it holds a
 * LanguageGuard.
 */
#include "editor/StringTable.h"
#include "editor/Captions.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace {

// Restores the language so no test leaks its choice into another.
struct LanguageGuard {
    // Read when the guard is constructed, so the guard must be declared before the first call to
    // Set.
    Language saved = CurrentLanguage();
    ~LanguageGuard() { LanguageSetting::Instance().Set(saved); }
};

// The order matters: SampleTextsInEveryLanguage pairs these by index with its English, Traditional
// and Simplified texts.
constexpr Language kLanguages[]
    = { Language::English, Language::Traditional, Language::Simplified };

// Gaps in the English block. The Chinese block has the same gaps, shifted by kChineseIdOffset.
const std::set<int> kMissingIds = { 30039, 30053, 30060, 30100 };

struct TextCase {
    int id;
    const char16_t* english;
    const char16_t* chinese;
    const char16_t* simplified;
};

// Spaces at either end are part of the texts; so are the doubled ampersands.
const TextCase kTextCases[] = {
    { 30001, u"File", u"文件", u"文件" },
    { 30013, u"C&hinese", u"English", u"English" },
    { 30016, u"Mic", u"話筒處理 ", u"话筒处理 " },
    { 30026, u"Preset Number", u"  預 設 代 碼", u"  预 设 代 码" },
    { 30028, u"Mic&&Music", u"話筒&&音樂", u"话筒&&音乐" },
    { 30054, u"   Limit", u" 限制器", u" 限制器" },
    { 30067, u"  Mic", u" 話筒", u" 话筒" },
    { 30068, u"Muisc", u" 音樂", u" 音乐" },
    { 30075, u"  Mic", u" 話筒", u" 话筒" },
    { 30089, u"Disconnect", u"斷線", u"断线" },
    { 30093, u"Threshold", u"   閥值", u"   阀值" },
    { 30107, u"Center", u"中置輸出", u"中置输出" },
    { 30125, u"HighCut Type", u"高切種類", u"高切种类" },
    { 30126, u"R Delay", u"右延時", u"右延时" },
    { TextId::RoomSheet, u"Room sheet", u"房間設定表", u"房间设定表" },
    { TextId::LinkRetry, u"Connection to the unit lost \u2014 trying %1 again (attempt %2)",
        u"與處理器的連線已中斷 \u2014 正在重試 %1(第 %2 次)",
        u"与处理器的连线已中断 \u2014 正在重试 %1(第 %2 次)" },
    { TextId::SheetPreset, u"Preset", u"預設", u"预设" },
    // A legend without a Chinese text of its own.
    { 30042, u"EXCITOR", u"EXCITOR", u"EXCITOR" },
};

// Points into captions, so it must outlive the result.
const Caption* FindCaption(const std::vector<Caption>& captions, const char* name)
{
    // Iterates by reference because the address is returned; the address of a loop copy would
    // dangle.
    for (const Caption& c : captions)
        if (c.objectName == QLatin1String(name))
            return &c;
    return nullptr;
}

} // namespace

TEST(StringTable, SampleTextsInEveryLanguage)
{
    LanguageGuard guard;
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.id);
        const QString texts[] = { QString::fromUtf16(c.english), QString::fromUtf16(c.chinese),
            QString::fromUtf16(c.simplified) };
        for (std::size_t k = 0; k < std::size(kLanguages); ++k) {
            // The language in force is still the one set in the round before, for example English
            // when Traditional is asked for, so this passes only if the argument wins over the
            // setting.
            EXPECT_EQ(LoadText(c.id, kLanguages[k]), texts[k]);
            LanguageSetting::Instance().Set(kLanguages[k]);
            EXPECT_EQ(LoadText(c.id), texts[k]);
        }
        // The loop leaves Simplified in force, yet the Traditional text is expected: a direct
        // lookup by id does not follow the language setting.
        EXPECT_EQ(StringTableText(c.id + kChineseIdOffset), texts[1]);
    }
}

TEST(StringTable, ChineseTextsAreUnicode)
{
    // Catches a source or literal read in the wrong encoding.
    const QString file = LoadText(30001, Language::Traditional);
    // Two characters must give two UTF-16 units. A wrongly decoded text would usually be longer,
    // and at() needs both positions to exist.
    ASSERT_EQ(file.size(), 2);
    // Numbers and escaped bytes are compared here because they do not depend on how the compiler
    // reads this source, as the u"" literals do.
    EXPECT_EQ(file.at(0).unicode(), 0x6587);
    EXPECT_EQ(file.at(1).unicode(), 0x4EF6);
    EXPECT_EQ(LoadText(30016, Language::Traditional).toUtf8(),
        QByteArray("\xE8\xA9\xB1\xE7\xAD\x92\xE8\x99\x95\xE7\x90\x86 "));
}

TEST(StringTable, TextsNotHeldAreEmpty)
{
    struct Missing {
        int id;
        // True runs the case for both Traditional and Simplified, false for English only.
        bool chinese;
    };
    // Besides the gaps, these are ids just outside the block and the limits of int. INT_MAX in
    // Chinese matters because adding kChineseIdOffset to it would overflow, and the answer must
    // still be an empty text.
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
        for (const Language language : kLanguages) {
            if (IsChinese(language) == m.chinese) {
                EXPECT_TRUE(LoadText(m.id, language).isEmpty());
            }
        }
    }
    // The same limits for direct lookups, where the caller has already applied the offset, so gaps
    // and ends of the Chinese block are named by their own ids.
    for (const int id : { 31000, 31039, kEnglishIdLast + 1 + kChineseIdOffset, INT_MAX, INT_MIN }) {
        EXPECT_FALSE(StringTableHas(id)) << id;
        EXPECT_TRUE(StringTableText(id).isEmpty()) << id;
    }
}

TEST(StringTable, EveryIdOfBothBlocksIsHeldExceptTheGaps)
{
    for (int id = kEnglishIdFirst; id <= kEnglishIdLast; ++id) {
        // A gap must be missing from both blocks and give an empty text in each language, while a
        // held id must never give an empty one.
        const bool held = kMissingIds.count(id) == 0;
        EXPECT_EQ(StringTableHas(id), held) << id;
        EXPECT_EQ(StringTableHas(id + kChineseIdOffset), held) << id + kChineseIdOffset;
        for (const Language language : kLanguages)
            EXPECT_EQ(LoadText(id, language).isEmpty(), !held) << id;
        // The Simplified text is the Traditional one converted, so it is as
        // long, and differs only where Chinese characters are.
        const QString traditional = LoadText(id, Language::Traditional);
        const QString simplified = LoadText(id, Language::Simplified);
        // The loop indexes both texts by the Traditional length, so a shorter Simplified text
        // would be read past its end.
        ASSERT_EQ(simplified.size(), traditional.size()) << id;
        for (qsizetype k = 0; k < traditional.size(); ++k) {
            // Below 0x3000 lie Latin letters, digits, plain spaces and the dash U+2014, so
            // placeholders such as %1 must come through the conversion unchanged. Characters from
            // 0x3000 up may differ and are not compared.
            if (traditional.at(k).unicode() < 0x3000) {
                EXPECT_EQ(simplified.at(k), traditional.at(k)) << id << " at " << k;
            }
        }
    }
}

TEST(Captions, EveryEntryResolvesInBothLanguagesAndNamesAreUnique)
{
    std::set<std::string> names;
    for (const CaptionEntry& e : CaptionTable()) {
        SCOPED_TRACE(e.objectName);
        // The second member of insert's result is false when the name was already in the set.
        EXPECT_TRUE(names.insert(e.objectName).second) << "listed twice";
        for (const int id : { e.id, e.idOnLine }) {
            // An id of 0 names no text, so it is not looked up. The loop at the end still demands
            // a non-empty caption on line and off line, so a 0 must not leave a widget blank.
            if (id == 0)
                continue;
            // The table may hold English-block ids only, because the Chinese text is found by
            // adding the offset to them.
            EXPECT_GE(id, kEnglishIdFirst);
            EXPECT_LE(id, kEnglishIdLast);
            EXPECT_TRUE(StringTableHas(id));
            EXPECT_TRUE(StringTableHas(id + kChineseIdOffset));
        }
    }
    for (const Language language : kLanguages)
        for (const bool onLine : { false, true })
            for (const Caption& c : CaptionsFor(language, onLine))
                EXPECT_FALSE(c.text.isEmpty()) << c.objectName.toStdString();
}

TEST(Captions, WindowOpensInTraditionalChinese)
{
    // Reads the starting value of the setting, so it holds only while tests that call Set put the
    // language back.
    EXPECT_EQ(CurrentLanguage(), Language::Traditional);
    const std::vector<Caption> captions = CaptionsFor(CurrentLanguage(), false);
    ASSERT_EQ(captions.size(), CaptionTable().size());
    EXPECT_EQ(captions.front().objectName, "File");

    const Caption* micTab = FindCaption(captions, "tsMic");
    ASSERT_NE(micTab, nullptr);
    EXPECT_EQ(micTab->text, QString::fromUtf16(u"話筒處理 "));
    EXPECT_EQ(micTab->property, CaptionProperty::TabText);
}

TEST(Language, CodesRoundTripAndCommonSpellingsAreRead)
{
    for (const Language language : kLanguages)
        EXPECT_EQ(LanguageFromCode(LanguageCode(language)), language);
    // Letter case, surrounding blanks and an underscore instead of the hyphen make no difference,
    // and plain "zh" means Traditional. The whole code must match, not just its beginning:
    // "zh-hansx" is refused although "zh-hans" is read.
    const std::pair<const char*, std::optional<Language>> cases[] = {
        { "EN", Language::English },
        { "zh", Language::Traditional },
        { "zh-Hant", Language::Traditional },
        { "zh-tw", Language::Traditional },
        { "zh-hans", Language::Simplified },
        { " zh_CN ", Language::Simplified },
        { "", std::nullopt },
        { "fr", std::nullopt },
        { "zh-hansx", std::nullopt },
    };
    for (const auto& [code, language] : cases)
        EXPECT_EQ(LanguageFromCode(QLatin1String(code)), language) << code;
}

TEST(Language, FollowersHearEveryChangeWhileTheyLive)
{
    LanguageGuard guard;
    // Declared outside the inner block because the callback holds a reference to it and the list
    // is compared after the follower is gone.
    std::vector<Language> heard;
    {
        QObject follower;
        FollowLanguage(&follower, [&heard] { heard.push_back(CurrentLanguage()); });
        LanguageSetting::Instance().Set(Language::Simplified);
        LanguageSetting::Instance().Set(Language::English);
    }
    // The follower has been destroyed by now, so this change must not be heard; a callback that
    // was still connected would add a fourth entry.
    LanguageSetting::Instance().Set(Language::Traditional);
    // The saved language comes first because FollowLanguage calls the callback once at
    // registration, before the first Set.
    const std::vector<Language> expected = { guard.saved, Language::Simplified, Language::English };
    EXPECT_EQ(heard, expected);
}

TEST(Captions, SampleCaptionsPerLanguageAndConnection)
{
    struct Case {
        const char* name;
        Language language;
        bool onLine;
        const char16_t* text;
        CaptionProperty property;
    };
    // The connection state alters the text only where an entry has a separate one: Connect turns
    // into Disconnect on line. The property says where the text goes, as with "Center" in its
    // languages, which is a Title for ipPanelOut2 and a TabText for tsCenter.
    const Case cases[] = {
        { "Connect", Language::English, false, u"Connect", CaptionProperty::Text },
        { "Connect", Language::English, true, u"Disconnect", CaptionProperty::Text },
        { "Connect", Language::Traditional, false, u"連線", CaptionProperty::Text },
        { "Connect", Language::Simplified, true, u"断线", CaptionProperty::Text },
        { "gbOut3LpType", Language::English, false, u"HighCut Type", CaptionProperty::Title },
        { "gbOut3LpType", Language::Simplified, true, u"高切种类", CaptionProperty::Title },
        { "lCntMic", Language::English, false, u"  Mic", CaptionProperty::Text },
        { "lCntMic", Language::Traditional, false, u" 話筒", CaptionProperty::Text },
        { "ipPanelOut2", Language::English, false, u"Center", CaptionProperty::Title },
        { "tsCenter", Language::Traditional, false, u"中置輸出", CaptionProperty::TabText },
        { "Action", Language::English, false, u"Tools", CaptionProperty::Title },
        { "lPstNum", Language::Traditional, false, u"  預 設 代 碼", CaptionProperty::Text },
        { "peqOut4Peq", Language::English, false, u"PEQ", CaptionProperty::Title },
        { "stEffectLevelBackup", Language::Traditional, false, u"效果", CaptionProperty::Text },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << LanguageCode(c.language).toStdString()
                                        << (c.onLine ? " on line" : " off line"));
        // Kept in a named vector because FindCaption returns a pointer into it; a temporary would
        // be gone before the checks.
        const std::vector<Caption> captions = CaptionsFor(c.language, c.onLine);
        const Caption* caption = FindCaption(captions, c.name);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, QString::fromUtf16(c.text));
        EXPECT_EQ(caption->property, c.property);
    }
}

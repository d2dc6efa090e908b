/*
 * Finds the editor's texts by numeric id and language. Each row serves an English id and,
 * kChineseIdOffset above it, a Chinese one. LoadText picks the id for the language and, for
 * Simplified, asks SimplifiedText first; StringTableText then turns the result of FindText into a
 * QString. The rows must stay in ascending id order, which is checked at compile time, because the
 * lookup is a binary search. An id that is not found gives an empty string, not an error.
 */
#include "editor/StringTable.h"

#include "editor/StringTableSimplified.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// One row answers for two ids: the first gives "File" for 30001 and u"文件" for 30001 +
// kChineseIdOffset.
struct StringEntry {
    int id; // English id; the Chinese text sits at id + kChineseIdOffset
    const char16_t* english;
    const char16_t* chinese; // null for the panel legends no caption uses: they have
                             // no Chinese text of their own and show the English one
};

// Sorted by id. 30039, 30053, 30060, 30100 and 30127..30159 are not held.
constexpr StringEntry kStrings[] = {
    { 30001, u"File", u"文件" },
    { 30002, u"Open", u"打開PC的預設文件" },
    { 30003, u"Save", u"保存預設文件到PC" },
    { 30004, u"Upload", u"整機數據上傳到PC" },
    { 30005, u"Download", u"由PC下傳整機數據" },
    { 30006, u"Factory Default", u"機器恢復出廠設置" },
    { 30007, u"Exit", u"離開" },
    { 30008, u"View", u"窗體" },
    { 30009, u"Status Bar", u"狀態欄" },
    { 30010, u"Tool Bar", u"工具欄" },
    { 30011, u"Tools", u"工具" },
    { 30012, u"COM Setup", u"COM口設置" },
    { 30013, u"C&hinese", u"English" },
    { 30014, u"Help", u"幫助" },
    { 30015, u"About", u"關於" },
    { 30016, u"Mic", u"話筒處理 " },
    { 30017, u"Music", u"音樂處理 " },
    { 30018, u"L/R", u"左/右輸出" },
    { 30019, u"Center", u"中置輸出" },
    { 30020, u"Woofer", u"低音輸出" },
    { 30021, u"Effect", u"效果處理 " },
    { 30022, u"Store", u"存儲" },
    { 30023, u"Recall", u"調用" },
    { 30024, u"Mute", u"靜音" },
    { 30025, u"Preset Name", u"預 設 名 稱" },
    { 30026, u"Preset Number", u"  預 設 代 碼" },
    { 30027, u"Preset", u"預設" },
    { 30028, u"Mic&&Music", u"話筒&&音樂" },
    { 30029, u"MUTE", nullptr },
    { 30030, u"LEVEL", nullptr },
    { 30031, u"FBT", nullptr },
    { 30032, u"BAL", nullptr },
    { 30033, u"BAL", nullptr },
    { 30034, u"HCF", nullptr },
    { 30035, u"LCF", nullptr },
    { 30036, u"DELAY", nullptr },
    { 30037, u"KEY", nullptr },
    { 30038, u"LEVEL", nullptr },
    { 30040, u"PEQ", nullptr },
    { 30041, u"AGC", nullptr },
    { 30042, u"EXCITOR", nullptr },
    { 30043, u"SEL", nullptr },
    { 30044, u"LIMIT", nullptr },
    { 30045, u"GAIN", nullptr },
    { 30046, u"Level", u"音量" },
    { 30047, u"Echo", u"回聲量" },
    { 30048, u"Delay", u"延時" },
    { 30049, u"Repeat", u"重複" },
    { 30050, u"PreDly", u"預延時" },
    { 30051, u"Time", u"時間" },
    { 30052, u"Reverb", u"混響量" },
    { 30054, u"   Limit", u" 限制器" },
    { 30055, u"Level", u"音量" },
    { 30056, u"PEQ", u"參量均衡" },
    { 30057, u"LowCut", u"低切" },
    { 30058, u"FBT", u"反饋抑制" },
    { 30059, u"   Limit", u" 限制器" },
    { 30061, u"Level", u"音量" },
    { 30062, u"LowCut", u"低切" },
    { 30063, u"Key", u"音調" },
    { 30064, u"Select", u"選擇" },
    { 30065, u"PEQ", u"參量均衡" },
    { 30066, u"Balance", u"比例" },
    { 30067, u"  Mic", u" 話筒" },
    { 30068, u"Muisc", u" 音樂" },
    { 30069, u"PEQ", u"參量均衡" },
    { 30070, u"L Delay", u"左延時" },
    { 30071, u"Level", u"音量" },
    { 30072, u"Delay", u"延時" },
    { 30073, u"Balance", u"比例" },
    { 30074, u"Music", u" 音樂" },
    { 30075, u"  Mic", u" 話筒" },
    { 30076, u"PEQ", u"參量均衡" },
    { 30077, u"Limit", nullptr },
    { 30078, u"Level", u"音量" },
    { 30079, u"LowCut", u"低切" },
    { 30080, u"HighCut", u"高切" },
    { 30081, u"AGC", u"衰減值" },
    { 30082, u"PEQ", nullptr },
    { 30083, u"Inv", u"反相" },
    { 30084, u"Level", u"音量" },
    { 30085, u"Balance", u"比例" },
    { 30086, u"  Mic", u" 話筒" },
    { 30087, u"Music", u" 音樂" },
    { 30088, u"PEQ", u"參量均衡" },
    { 30089, u"Disconnect", u"斷線" },
    { 30090, u"Connect", u"連線" },
    { 30091, u"Effect", nullptr },
    { 30092, u"Comp", u"壓縮器" },
    { 30093, u"Threshold", u"   閥值" },
    { 30094, u"Attack", u" 啟動" },
    { 30095, u"Release", u" 恢復" },
    { 30096, u"Effect", u"效果" },
    { 30097, u"Ratio", u"比率" },
    { 30098, u"Parameter Backup", u"斷電記憶" },
    { 30099, u"Level", u"音量" },
    { 30101, u"Operation Lock", u"操作鎖" },
    { 30102, u"Level Display", u"音量顯示" },
    { 30103, u"Delay", u"延時" },
    { 30104, u"HLC", nullptr },
    { 30105, u"Double", u"厚度" },
    { 30106, u"Stereo", u"環繞" },
    { 30107, u"Center", u"中置輸出" },
    { 30108, u"Gain", u"音量控制" },
    { 30109, u"HiCut", u"高切" },
    { 30110, u"Exciter", u"激勵" },
    { 30111, u"Balance", u"比例" },
    { 30112, u"Delay", u"延時" },
    { 30113, u"Echo", u"回聲" },
    { 30114, u"Process", u"處理" },
    { 30115, u"Reverb", u"混響" },
    { 30116, u"Mic", u"話筒" },
    { 30117, u"Music", u"音樂" },
    { 30118, u"L/R", u"左/右" },
    { 30119, u"Center", u"中置" },
    { 30120, u"Aux", u"輔助" },
    { 30121, u"Woofer", u"低音" },
    { 30122, u"Effect", u"效果" },
    { 30123, u"Sync", nullptr },
    { 30124, u"Low Cut Type", u"低切種類" },
    { 30125, u"HighCut Type", u"高切種類" },
    { 30126, u"R Delay", u"右延時" },
    // The editor's own texts for a lost link and for Connect after off-line edits.
    { 30127, u"Connection to the unit lost \u2014 the editor is off line; changes are not sent",
        u"與處理器的連線已中斷 \u2014 編輯器離線,變更不會送出" },
    { 30128, u"Connection to the unit lost \u2014 trying %1 again (attempt %2)",
        u"與處理器的連線已中斷 \u2014 正在重試 %1(第 %2 次)" },
    { 30129, u"No unit connected", u"未連接處理器" },
    { 30130, u"The settings were changed while no unit was connected.", u"未連線時設定已被修改。" },
    { 30131,
        u"Send the editor's settings to the unit, or take the unit's settings into the editor?",
        u"要將編輯器的設定送到處理器,還是讀取處理器的設定到編輯器?" },
    { 30132, u"Send the editor's settings", u"送出編輯器的設定" },
    { 30133, u"Take the unit's settings", u"讀取處理器的設定" },
    { 30134, u"Backups...", u"整機數據備份..." },
    { 30135, u"Export as Text...", u"預設匯出為文字..." },
    { 30136, u"Import from Text...", u"由文字匯入預設..." },
    // The room sheet and the compared curve.
    { 30137, u"Room sheet", u"房間設定表" },
    { 30138, u"Date", u"日期" },
    { 30139, u"Unit version", u"機器版本" },
    { 30140, u"Band", u"頻段" },
    { 30141, u"Type", u"類型" },
    { 30142, u"Frequency", u"頻率" },
    { 30143, u"Q", u"Q值" },
    { 30144, u"Gain", u"增益" },
    { 30145, u"Bypass", u"旁通" },
    { 30146, u"Export Sheet...", u"導出設定表..." },
    { 30147, u"Overlay File...", u"疊加比較文件..." },
    { 30148, u"Clear Overlay", u"清除疊加" },
    { 30149, u"Page", u"頁" },
    { 30150, u"File", u"文件" },
    { 30151, u"Settings", u"設定" },
    { 30152, u"Preset", u"預設" },
    { 30153, u"Overlay Other Set", u"疊加另一組設定" },
    { 30154, u"Read Back After Opening a File", u"開啟文件後讀回核對" },
};

// Compares each row with the one before it. Equal ids fail as well, since a search could reach
// only one of the two rows.
constexpr bool IdsAscend()
{
    for (std::size_t i = 1; i < std::size(kStrings); ++i)
        if (kStrings[i - 1].id >= kStrings[i].id)
            return false;
    return true;
}
// A row added in the wrong place stops the build here, where otherwise some ids would silently not
// be found.
static_assert(IdsAscend(), "the lookup is a binary search");

// Takes only an English id; FindText removes the Chinese offset before calling.
const StringEntry* FindEnglish(int id)
{
    const auto end = std::end(kStrings);
    const auto it = std::lower_bound(
        std::begin(kStrings), end, id, [](const StringEntry& e, int key) { return e.id < key; });
    // lower_bound gives the first row whose id is not smaller, which need not be the one asked
    // for: 30039 has no row, so the search lands on 30040 and the comparison turns it into null.
    // Past the last row it gives end, which must be ruled out before it is read.
    return it != end && it->id == id ? it : nullptr;
}

// Accepts both kinds of id and returns a pointer to a literal in the table, which stays valid for
// the whole run and must not be freed. Null means the id has no row, since each row has an English
// text.
const char16_t* FindText(int id)
{
    // Also keeps the id arithmetic far from overflow.
    if (id < kEnglishIdFirst || id > kEnglishIdLast + kChineseIdOffset)
        return nullptr;
    // Tried as an English id first; only an id without a row of its own is taken for a shifted
    // Chinese one.
    if (const StringEntry* e = FindEnglish(id))
        return e->english;
    // Row 30029 has no Chinese text, so 30029 + kChineseIdOffset gives "MUTE".
    if (const StringEntry* e = FindEnglish(id - kChineseIdOffset))
        return e->chinese ? e->chinese : e->english;
    return nullptr;
}

} // namespace

// True for shifted Chinese ids too, including those of rows that only have an English text.
bool StringTableHas(int id)
{
    return FindText(id) != nullptr;
}

// Placeholders come back unfilled: the text of 30128 still contains %1 and %2, which the caller
// has to replace.
QString StringTableText(int id)
{
    const char16_t* text = FindText(id);
    // fromUtf16 reads up to the terminating zero and copies, so the QString does not depend on the
    // table.
    return text ? QString::fromUtf16(text) : QString();
}

// Expects the English id whatever the language; the offset is added here, so callers must not add
// it themselves.
QString LoadText(int id, Language language)
{
    const bool chinese = IsChinese(language);
    if (chinese && id > kEnglishIdLast)
        return QString(); // id + 1000 would be past the table
    // Where SimplifiedText has nothing for the id, control falls through to the line below, which
    // gives the Traditional text or, for a row without one, the English.
    if (language == Language::Simplified && id >= kEnglishIdFirst) {
        if (const char16_t* simplified = SimplifiedText(id))
            return QString::fromUtf16(simplified);
    }
    return StringTableText(chinese ? id + kChineseIdOffset : id);
}

// Reads the language at the moment of the call. A text already on show does not change by itself,
// so load it inside a FollowLanguage callback if it has to keep up.
QString LoadText(int id)
{
    return LoadText(id, CurrentLanguage());
}

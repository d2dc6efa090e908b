/*
 * Supplies the texts of the main window as data: which control, which property of it, and what to
 * write there. One table holds string ids that CaptionsFor looks up with LoadText in a given
 * language; the other holds English source texts that AddedCaptionsFor passes through Qt's
 * translation. Both come out as Caption lists whose property is chosen by PropertyOf. Mnemonics
 * are a separate step: the letter from MnemonicOf goes into WithMnemonic together with the
 * finished caption. The tables are constant statics built on the first call, so the references
 * handed out stay valid until the program ends.
 */
#include "editor/Captions.h"

#include "editor/StringTable.h"

#include <QCoreApplication>

CaptionProperty PropertyOf(CaptionKind kind)
{
    // In Qt a menu and a group box carry a "title" property, while an action, a label, a check box
    // and a button carry "text". The switch names every kind and has no default, so a compiler
    // that checks enum switches can report a new kind that was not placed here.
    switch (kind) {
    case CaptionKind::Menu:
    case CaptionKind::PanelTitle:
    case CaptionKind::GroupBox:
    case CaptionKind::PeqGroup: return CaptionProperty::Title;
    // A tab's text belongs to the tab widget and not to the page inside it, so it cannot be set as
    // a plain property of the page and needs a value of its own.
    case CaptionKind::Tab: return CaptionProperty::TabText;
    case CaptionKind::MenuItem:
    case CaptionKind::StaticText:
    case CaptionKind::Label:
    case CaptionKind::CheckBox:
    case CaptionKind::Button:
    case CaptionKind::Panel: break;
    }
    // Reached by the kinds that break above, so Text is also the answer for a value outside the
    // enum.
    return CaptionProperty::Text;
}

const std::vector<CaptionEntry>& CaptionTable()
{
    // The object name ties a row to its control, so renaming a control means renaming its row and,
    // for a menu or item, its row in MnemonicOf. Ids may repeat: "ipPanelInA" and "tsMic" both use
    // 30016 and therefore read the same. The centre pair differs, with 30019 for the panel and
    // 30107 for the tab. Only the "Connect" row gives a fourth value; the others keep idOnLine at
    // 0. Rows hold ids and no texts, so the table serves all languages.
    static const std::vector<CaptionEntry> table = {
        { "File", CaptionKind::Menu, 30001 },
        { "Open", CaptionKind::MenuItem, 30002 },
        { "Save", CaptionKind::MenuItem, 30003 },
        { "Upload", CaptionKind::MenuItem, 30004 },
        { "Download", CaptionKind::MenuItem, 30005 },
        { "FactoryDefault", CaptionKind::MenuItem, 30006 },
        { "Backups", CaptionKind::MenuItem, TextId::Backups },
        { "ExportText", CaptionKind::MenuItem, TextId::ExportText },
        { "ImportText", CaptionKind::MenuItem, TextId::ImportText },
        { "ExportSheet", CaptionKind::MenuItem, TextId::ExportSheet },
        { "Exit", CaptionKind::MenuItem, 30007 },
        { "Connect", CaptionKind::MenuItem, TextId::Connect, TextId::Disconnect },
        { "View", CaptionKind::Menu, 30008 },
        { "StatusBar1", CaptionKind::MenuItem, 30009 },
        { "ToolBar1", CaptionKind::MenuItem, 30010 },
        { "Action", CaptionKind::Menu, 30011 },
        { "COMSetup", CaptionKind::MenuItem, 30012 },
        { "LockSetup", CaptionKind::MenuItem, 30101 },
        { "LevelDisplay", CaptionKind::MenuItem, 30102 },
        { "OverlayFile", CaptionKind::MenuItem, TextId::OverlayFile },
        { "ClearOverlay", CaptionKind::MenuItem, TextId::ClearOverlay },
        { "OverlayOtherSet", CaptionKind::MenuItem, TextId::OverlayOtherSet },
        { "ReadBackApply", CaptionKind::MenuItem, TextId::ReadBackApply },
        { "ParameterBackup", CaptionKind::MenuItem, 30098 },
        { "Help", CaptionKind::Menu, 30014 },
        { "About1", CaptionKind::MenuItem, 30015 },
        { "ipPanelInA", CaptionKind::PanelTitle, 30016 },
        { "tsMic", CaptionKind::Tab, 30016 },
        { "ipPanelInB", CaptionKind::PanelTitle, 30017 },
        { "tsMusic", CaptionKind::Tab, 30017 },
        { "ipPanelOut1", CaptionKind::PanelTitle, 30018 },
        { "tsMain", CaptionKind::Tab, 30018 },
        { "ipPanelOut2", CaptionKind::PanelTitle, 30019 },
        { "tsCenter", CaptionKind::Tab, 30107 },
        { "ipPanelOut3", CaptionKind::PanelTitle, 30020 },
        { "tsSubwoofer", CaptionKind::Tab, 30020 },
        { "ipPanelEffect", CaptionKind::PanelTitle, 30021 },
        { "tsEffect", CaptionKind::Tab, 30021 },
        { "ipPanelGain", CaptionKind::PanelTitle, 30108 },
        { "tsPreset", CaptionKind::Tab, 30108 },
        { "bStore", CaptionKind::Button, 30022 },
        { "bRecall", CaptionKind::Button, 30023 },
        { "plInAMute", CaptionKind::Panel, 30024 },
        { "lPstNum", CaptionKind::Label, 30026 },
        { "lPstName", CaptionKind::Label, 30025 },
        { "gbPreset", CaptionKind::GroupBox, 30027 },
        { "gbMicMusicMute", CaptionKind::GroupBox, 30028 },
        { "stMicEffect", CaptionKind::StaticText, 30055 },
        { "stMicGain", CaptionKind::StaticText, 30046 },
        { "stMicDelay", CaptionKind::StaticText, 30048 },
        { "stMicRepeat", CaptionKind::StaticText, 30049 },
        { "stMicPreDelay", CaptionKind::StaticText, 30050 },
        { "stMicTime", CaptionKind::StaticText, 30051 },
        { "stMicRvb", CaptionKind::StaticText, 30052 },
        { "stMicEcho", CaptionKind::StaticText, 30047 },
        { "lInALimit", CaptionKind::Label, 30054 },
        { "lInAEffectLimit", CaptionKind::Label, 30054 },
        { "lInALimitBackup", CaptionKind::Label, 30054 },
        { "lInAEffectLimitBackup", CaptionKind::Label, 30054 },
        { "peqInAPeq", CaptionKind::PeqGroup, 30056 },
        { "stMicHp", CaptionKind::StaticText, 30057 },
        { "stMicFbt", CaptionKind::StaticText, 30058 },
        { "stMicDouble", CaptionKind::StaticText, 30105 },
        { "stMicStereo", CaptionKind::StaticText, 30106 },
        { "stMicHighCut", CaptionKind::StaticText, 30109 },
        { "stMicExciter", CaptionKind::StaticText, 30110 },
        { "gbEchoFun", CaptionKind::GroupBox, 30113 },
        { "gbEffectFun", CaptionKind::GroupBox, 30114 },
        { "gbReverbFun", CaptionKind::GroupBox, 30115 },
        { "gbInAHpType", CaptionKind::GroupBox, 30124 },
        { "gbInBHpType", CaptionKind::GroupBox, 30124 },
        { "gbOut3HpType", CaptionKind::GroupBox, 30124 },
        { "cbEchoInv", CaptionKind::CheckBox, 30083 },
        { "cbRvbInv", CaptionKind::CheckBox, 30083 },
        { "cbMicInv", CaptionKind::CheckBox, 30083 },
        { "cbOut1Inv", CaptionKind::CheckBox, 30083 },
        { "cbOut2Inv", CaptionKind::CheckBox, 30083 },
        { "cbOut3Inv", CaptionKind::CheckBox, 30083 },
        { "lInBLimit", CaptionKind::Label, 30059 },
        { "lInBLimitBackup", CaptionKind::Label, 30059 },
        { "stMusicLevel", CaptionKind::StaticText, 30061 },
        { "stMusicHpf", CaptionKind::StaticText, 30062 },
        { "gbMusicKey", CaptionKind::GroupBox, 30063 },
        { "stMusicSel", CaptionKind::StaticText, 30064 },
        { "peqInBPeq", CaptionKind::PeqGroup, 30065 },
        { "stOut1Limit", CaptionKind::StaticText, 30092 },
        { "stOut2Limit", CaptionKind::StaticText, 30092 },
        { "stOut3Limit", CaptionKind::StaticText, 30092 },
        { "stMainLevel", CaptionKind::StaticText, 30099 },
        { "stMainBal", CaptionKind::StaticText, 30066 },
        { "lMainMic", CaptionKind::Label, 30067 },
        { "lMainMusic", CaptionKind::Label, 30068 },
        { "stMainLDelay", CaptionKind::StaticText, 30070 },
        { "stMainRDelay", CaptionKind::StaticText, 30126 },
        { "peqOut1Peq", CaptionKind::PeqGroup, 30069 },
        { "lOut1LmtThreshold", CaptionKind::Label, 30093 },
        { "lOut2LmtThreshold", CaptionKind::Label, 30093 },
        { "lOut3LmtThreshold", CaptionKind::Label, 30093 },
        { "lOut1LmtAttack", CaptionKind::Label, 30094 },
        { "lOut2LmtAttack", CaptionKind::Label, 30094 },
        { "lOut3LmtAttack", CaptionKind::Label, 30094 },
        { "lOut1LmtRelease", CaptionKind::Label, 30095 },
        { "lOut2LmtRelease", CaptionKind::Label, 30095 },
        { "lOut3LmtRelease", CaptionKind::Label, 30095 },
        { "lOut1LmtRatio", CaptionKind::Label, 30097 },
        { "lOut2LmtRatio", CaptionKind::Label, 30097 },
        { "lOut3LmtRatio", CaptionKind::Label, 30097 },
        { "cbCntMicBal", CaptionKind::CheckBox, 30096 },
        { "stCntLevel", CaptionKind::StaticText, 30071 },
        { "stCntDelay", CaptionKind::StaticText, 30072 },
        { "stCntBal", CaptionKind::StaticText, 30073 },
        { "lCntMusic", CaptionKind::Label, 30074 },
        { "lCntMic", CaptionKind::Label, TextId::CenterMic },
        { "peqOut2Peq", CaptionKind::PeqGroup, 30076 },
        { "stSubHpf", CaptionKind::StaticText, 30079 },
        { "stSubLevel", CaptionKind::StaticText, 30078 },
        { "stSubLpf", CaptionKind::StaticText, 30080 },
        { "gbSubAgc", CaptionKind::GroupBox, 30081 },
        { "stSubDelay", CaptionKind::StaticText, 30112 },
        { "stSubBal", CaptionKind::StaticText, 30111 },
        { "lSubMic", CaptionKind::Label, 30086 },
        { "lAuxMic", CaptionKind::Label, 30086 },
        { "lSubMusic", CaptionKind::Label, 30087 },
        { "lAuxMusic", CaptionKind::Label, 30087 },
        { "gbOut3LpType", CaptionKind::GroupBox, 30125 },
        { "stAuxGain", CaptionKind::StaticText, 30084 },
        { "stAuxBal", CaptionKind::StaticText, 30085 },
        { "peqOut4Peq", CaptionKind::PeqGroup, 30088 },
        { "stAuxDelay", CaptionKind::StaticText, 30103 },
        { "stMicGainBackup", CaptionKind::StaticText, 30116 },
        { "stMusicLevelBackup", CaptionKind::StaticText, 30117 },
        { "stMainLevelBackup", CaptionKind::StaticText, 30118 },
        { "stCntLevelBackup", CaptionKind::StaticText, 30119 },
        { "stAuxGainBackup", CaptionKind::StaticText, 30120 },
        { "stSubLevelBackup", CaptionKind::StaticText, 30121 },
        { "stEffectLevelBackup", CaptionKind::StaticText, 30122 },
    };
    return table;
}

const std::vector<AddedCaption>& AddedCaptionTable()
{
    // QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves the English literal
    // in place. The real lookup has to wait for AddedCaptionsFor: this table is built once, so a
    // text translated here would stay in the language of the first call.
    static const std::vector<AddedCaption> table = {
        { "Edit", CaptionKind::Menu, QT_TRANSLATE_NOOP("Captions", "Edit") },
        { "Undo", CaptionKind::MenuItem, QT_TRANSLATE_NOOP("Captions", "Undo") },
        { "Redo", CaptionKind::MenuItem, QT_TRANSLATE_NOOP("Captions", "Redo") },
        { "Compare", CaptionKind::MenuItem, QT_TRANSLATE_NOOP("Captions", "Compare A/B") },
        { "CopyAToB", CaptionKind::MenuItem, QT_TRANSLATE_NOOP("Captions", "Copy A to B") },
        { "CopyBToA", CaptionKind::MenuItem, QT_TRANSLATE_NOOP("Captions", "Copy B to A") },
        { "RevertToUnit", CaptionKind::MenuItem, QT_TRANSLATE_NOOP("Captions", "Revert to Unit") },
        { "RecentFiles", CaptionKind::Menu, QT_TRANSLATE_NOOP("Captions", "Recent Files") },
        { "Language", CaptionKind::Menu, QT_TRANSLATE_NOOP("Captions", "Language") },
    };
    return table;
}

QString EditorTextFor(EditorText text)
{
    // The enum value is the index, so the order must follow EditorText exactly: SetA is 0 and
    // gives "Set A", NoRecentFiles is 6 and gives "(none)". A new enumerator needs its text at the
    // same position.
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("Captions", "Set A"),
        QT_TRANSLATE_NOOP("Captions", "Set B"),
        QT_TRANSLATE_NOOP("Captions", "The settings have unsaved changes."),
        QT_TRANSLATE_NOOP("Captions", "Save them to a preset file first?"),
        QT_TRANSLATE_NOOP("Captions", "Save"),
        QT_TRANSLATE_NOOP("Captions", "Discard"),
        QT_TRANSLATE_NOOP("Captions", "(none)"),
    };
    // Translated on each call, so the result follows the translator installed at that moment; a
    // text kept by the caller does not change with it.
    return QCoreApplication::translate("Captions", texts[static_cast<int>(text)]);
}

// Builds a fresh list with one entry per table row, in table order. The result is a snapshot:
// after a change of language or of the connection state it has to be asked for again.
std::vector<Caption> CaptionsFor(Language language, bool onLine)
{
    std::vector<Caption> captions;
    captions.reserve(CaptionTable().size());
    for (const CaptionEntry& e : CaptionTable()) {
        // An idOnLine of 0 means the row has no separate connected text. "File" thus keeps 30001
        // in both states, while "Connect" moves from TextId::Connect to TextId::Disconnect when
        // onLine is true.
        const int id = onLine && e.idOnLine != 0 ? e.idOnLine : e.id;
        captions.push_back(
            { QString::fromLatin1(e.objectName), PropertyOf(e.kind), LoadText(id, language) });
    }
    return captions;
}

// Takes no language, unlike CaptionsFor, because the installed translator decides. On a language
// change the translator must be switched before this is called, or the old texts come back.
std::vector<Caption> AddedCaptionsFor()
{
    std::vector<Caption> captions;
    for (const AddedCaption& e : AddedCaptionTable()) {
        // The context given to translate must be the same "Captions" that marks the texts in the
        // table; with another one Qt finds no entry and returns the English text.
        captions.push_back({ QString::fromLatin1(e.objectName), PropertyOf(e.kind),
            QCoreApplication::translate("Captions", e.english) });
    }
    return captions;
}

QChar MnemonicOf(const QString& objectName)
{
    // The letters are stored in upper case, but WithMnemonic ignores case when it looks for them.
    // A letter may recur at another level: F serves both "File" on the menu bar and the item
    // "FactoryDefault".
    struct Row {
        const char* objectName;
        char letter;
    };
    // Unique within each menu and across the menu bar.
    static const Row rows[] = {
        { "File", 'F' },
        { "Open", 'O' },
        { "Save", 'S' },
        { "RecentFiles", 'R' },
        { "Upload", 'U' },
        { "Download", 'D' },
        { "FactoryDefault", 'F' },
        { "Backups", 'B' },
        { "ExportText", 'E' },
        { "ImportText", 'I' },
        { "ExportSheet", 'H' },
        { "OverlayFile", 'O' },
        { "ClearOverlay", 'C' },
        { "OverlayOtherSet", 'E' },
        { "ReadBackApply", 'R' },
        { "Connect", 'C' },
        { "Exit", 'X' },
        { "Edit", 'E' },
        { "Undo", 'U' },
        { "Redo", 'R' },
        { "Compare", 'C' },
        { "CopyAToB", 'A' },
        { "CopyBToA", 'B' },
        { "RevertToUnit", 'V' },
        { "View", 'V' },
        { "StatusBar1", 'S' },
        { "ToolBar1", 'T' },
        { "LevelDisplay", 'L' },
        { "Action", 'T' },
        { "COMSetup", 'C' },
        { "Language", 'L' },
        { "LanguageEnglish", 'E' },
        { "LanguageTraditional", 'T' },
        { "LanguageSimplified", 'S' },
        { "LockSetup", 'K' },
        { "ParameterBackup", 'P' },
        { "Help", 'H' },
        { "About1", 'A' },
        { "Reverb1", 'R' },
        { "Phaser1", 'P' },
    };
    // The whole name must match, with case, so "Language" is not confused with "LanguageEnglish".
    for (const Row& row : rows) {
        if (objectName == QLatin1String(row.objectName))
            return QLatin1Char(row.letter);
    }
    // The null character is the signal WithMnemonic tests for first; it then hands the caption
    // back unmarked.
    return QChar();
}

QString WithMnemonic(const QString& caption, QChar letter, bool chinese)
{
    // In Qt "&&" shows a literal ampersand and marks no letter, so those pairs are taken out
    // before looking for a single one. "&File" is returned as it is, while "Copy && Paste" still
    // gets a mnemonic. The removal works on a copy because remove() changes its string in place,
    // and the caption itself must keep its pairs.
    if (letter.isNull() || QString(caption).remove(QStringLiteral("&&")).contains(QLatin1Char('&')))
        return caption;
    // Chinese skips the search altogether, so a Latin letter that happens to stand in a Chinese
    // caption is not marked; -1 leads to the bracket form below.
    const qsizetype at = chinese ? -1 : caption.indexOf(letter, 0, Qt::CaseInsensitive);
    // The mark goes in before the letter and the caption keeps its own case. "Revert to Unit" with
    // V is found at 2 and becomes "Re&vert to Unit"; "Copy A to B" with A is found at 5 and
    // becomes "Copy &A to B".
    if (at >= 0)
        return caption.left(at) + QLatin1Char('&') + caption.mid(at);
    // Here the letter is shown as stored, in upper case: "Edit" with H would become "Edit(&H)".
    return caption + QStringLiteral("(&") + letter + QLatin1Char(')');
}

const std::vector<LanguageItem>& LanguageItems()
{
    // The object names must agree with the rows in MnemonicOf, which give these items E, T and S.
    // The names bypass translation on purpose of display: they read the same whichever language is
    // loaded. The u prefix makes them UTF-16, independent of the compiler's narrow character set.
    static const std::vector<LanguageItem> items = {
        { "LanguageEnglish", Language::English, u"English" },
        { "LanguageTraditional", Language::Traditional, u"繁體中文" },
        { "LanguageSimplified", Language::Simplified, u"简体中文" },
    };
    return items;
}

#pragma once

#include "editor/Language.h"

#include <QString>

#include <vector>

// What kind of control a caption goes to; the window code decides how.
enum class CaptionKind {
    Menu, // a menu of the menu bar
    MenuItem, // an item inside a menu
    Tab, // a page of the page control (its tab text)
    PanelTitle, // the title of a page's instrument-style panel
    GroupBox,
    StaticText,
    Label,
    CheckBox,
    Button,
    Panel, // a plain panel showing a caption (the mute panel)
    PeqGroup,
};

// Where the text lands: the control's "text", its "title", or the text of the
// tab that shows the page.
enum class CaptionProperty { Text, Title, TabText };

CaptionProperty PropertyOf(CaptionKind kind);

struct CaptionEntry {
    const char* objectName;
    CaptionKind kind;
    int id; // English string id
    int idOnLine = 0; // when non-zero, the id used while connected
};

// Every translated caption of the main window, in the order they are applied.
const std::vector<CaptionEntry>& CaptionTable();

struct Caption {
    QString objectName;
    CaptionProperty property;
    QString text;
};

// Captions of the controls added beside the table's; our own texts, so
// translated as the rest of ours (context "Captions").
struct AddedCaption {
    const char* objectName;
    CaptionKind kind;
    const char* english;
};
const std::vector<AddedCaption>& AddedCaptionTable();

// Texts the window shows beside the captions, translated.
enum class EditorText {
    SetA, // the compare set that is live
    SetB,
    UnsavedQuestion,
    UnsavedDetail,
    SaveButton,
    DiscardButton,
    NoRecentFiles,
};
QString EditorTextFor(EditorText text);

// The added captions in the language of the translation that is loaded.
std::vector<Caption> AddedCaptionsFor();

// The captions of the whole table in one language; onLine picks the connect
// item's "Disconnect" text over "Connect".
std::vector<Caption> CaptionsFor(Language language, bool onLine);

// The letter that, with Alt, reaches a menu or menu item from the keyboard;
// null for a control that is no menu or item.
QChar MnemonicOf(const QString& objectName);
// The caption with its mnemonic marked: in English before the first such
// letter of the word (or added in brackets when the word has none), in
// Chinese added in brackets, as "文件(&F)". A caption that already has one
// is kept.
QString WithMnemonic(const QString& caption, QChar letter, bool chinese);

// The items of the language menu: each language named in itself, as a
// user who cannot read the present one still finds their own.
struct LanguageItem {
    const char* objectName;
    Language language;
    const char16_t* name;
};
const std::vector<LanguageItem>& LanguageItems();

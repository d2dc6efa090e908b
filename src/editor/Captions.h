#pragma once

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

// The captions of the whole table in one language; onLine picks the connect
// item's "Disconnect" text over "Connect".
std::vector<Caption> CaptionsFor(bool chinese, bool onLine);

// The language item's caption while English is shown; it offers Chinese.
constexpr char kLanguageOffersChinese[] = "C&hinese";

// The language after a click on the language item that read itemCaption:
// the item always offers the other language, so each click toggles.
bool ChineseAfterLanguageClick(const QString& itemCaption);

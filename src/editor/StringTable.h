#pragma once

#include <QString>

// The main window's bilingual texts: English ids 30001..30126, then the
// editor's own from 30160, each Chinese text at the English id + 1000. A few
// ids of the range are not held.
constexpr int kEnglishIdFirst = 30001;
constexpr int kEnglishIdLast = 30175;
constexpr int kChineseIdOffset = 1000;

// The English ids the program asks for by name.
namespace TextId {
constexpr int CenterMic = 30075; // the microphone end of the center balance
constexpr int Disconnect = 30089;
constexpr int Connect = 30090;
// The room sheet and the compared curve.
constexpr int RoomSheet = 30160;
constexpr int SheetDate = 30161;
constexpr int SheetUnitVersion = 30162;
constexpr int SheetBand = 30163;
constexpr int SheetType = 30164;
constexpr int SheetFrequency = 30165;
constexpr int SheetQ = 30166;
constexpr int SheetGain = 30167;
constexpr int SheetBypass = 30168;
constexpr int ExportSheet = 30169;
constexpr int OverlayFile = 30170;
constexpr int ClearOverlay = 30171;
constexpr int SheetPage = 30172;
constexpr int SheetFile = 30173;
constexpr int SheetSettings = 30174;
constexpr int SheetPreset = 30175;
} // namespace TextId

// True selects the Chinese texts; the window opens in Chinese and the choice
// is not kept between runs.
extern bool chineseText;

// Whether the table holds id (English or Chinese block).
bool StringTableHas(int id);

// The text held under id, from either block; empty when id is not held.
QString StringTableText(int id);

// The text of an English id in the given language (id + 1000 for Chinese);
// empty when that text is not held.
QString LoadText(int id, bool chinese);

// The same in the current language (chineseText).
QString LoadText(int id);

#pragma once

#include "editor/Language.h"

#include <QString>

// The main window's bilingual texts: English ids 30001..30154, each Chinese
// text at the English id + 1000. A few ids of the range are not held.
constexpr int kEnglishIdFirst = 30001;
constexpr int kEnglishIdLast = 30154;
constexpr int kChineseIdOffset = 1000;

// The English ids the program asks for by name.
namespace TextId {
constexpr int CenterMic = 30075; // the microphone end of the center balance
constexpr int Disconnect = 30089;
constexpr int Connect = 30090;
constexpr int LinkLost = 30127;
constexpr int LinkRetry = 30128; // %1 the port, %2 the attempt
constexpr int NoUnitConnected = 30129;
constexpr int ChangedOffLine = 30130;
constexpr int SendOrTake = 30131;
constexpr int SendEditorSettings = 30132;
constexpr int TakeUnitSettings = 30133;
constexpr int Backups = 30134;
constexpr int ExportText = 30135;
constexpr int ImportText = 30136;
// The room sheet and the compared curve.
constexpr int RoomSheet = 30137;
constexpr int SheetDate = 30138;
constexpr int SheetUnitVersion = 30139;
constexpr int SheetBand = 30140;
constexpr int SheetType = 30141;
constexpr int SheetFrequency = 30142;
constexpr int SheetQ = 30143;
constexpr int SheetGain = 30144;
constexpr int SheetBypass = 30145;
constexpr int ExportSheet = 30146;
constexpr int OverlayFile = 30147;
constexpr int ClearOverlay = 30148;
constexpr int SheetPage = 30149;
constexpr int SheetFile = 30150;
constexpr int SheetSettings = 30151;
constexpr int SheetPreset = 30152;
constexpr int OverlayOtherSet = 30153;
constexpr int ReadBackApply = 30154;
} // namespace TextId

// Whether the table holds id (English or Chinese block).
bool StringTableHas(int id);

// The text held under id, from either block; empty when id is not held.
QString StringTableText(int id);

// The text of an English id in the given language: id + 1000 for
// Traditional Chinese, its generated Simplified form for Simplified Chinese;
// empty when that text is not held.
QString LoadText(int id, Language language);

// The same in the current language.
QString LoadText(int id);

#pragma once

// The state of the link to a unit, its level meter and limiter lamps, and
// the fixed texts the session shows about them: plain types that a front
// end holds without reaching the session.

#include "unit/PresetFiles.h"

#include <array>
#include <cstdint>

// Panel 2 of the status bar.
enum class ConnectionState { OffLine, OnLine, Wait };

// The system's own texts, exactly as shown.
namespace SessionText {
constexpr char ComPortError[] = "COM Port Error!!";
constexpr char MustConnectFirst[] = "You Must Connect First !!";
constexpr char TypeUnmatched[] = "The Control Unit's Type is UnMatched!!";
constexpr char VersionUnmatched[] = "The Control Unit's Version is UnMatched!!";
constexpr char NoSavingPreset[] = "No Saving Preset Exist!!";
constexpr char ConfirmFactoryDefault[] = "Are you Sure to Reset Unit to Factory Default?";
constexpr char ConfirmDownload[]
    = "Download replaces every user preset and the running settings of the unit. Go on?";
constexpr char PasswordError[] = "Password Error!!";
constexpr char CheckTimeOut[] = "Check Time Out!";
constexpr char UploadStatus[] = "Upload preset now , please wait...";
constexpr char DownloadStatus[] = "Download preset now , please wait...";
constexpr char NoComPortFound[] = "No COM Port Found.";
constexpr char NoDeviceFound[] = "No Device found.";
// A unit file line that does not belong where it stands.
constexpr const char* FileForeign = kMsgUnitFileForeign;
// A unit file without one stored preset would only erase the unit.
constexpr char NothingToRestore[] = "The unit file holds no stored preset: nothing to restore.";
// A download that ended before its last preset; the detail says what is left.
constexpr char DownloadInterrupted[] = "The download was interrupted.";
} // namespace SessionText

// Level meter positions 0..8 of the nine bars, in the order of their titles.
constexpr int kLevelBars = 9;
using LevelPositions = std::array<int, kLevelBars>;

// Lit limiter lamps: bit 0, 1, 2 for Out1, Out2, Out3.
using LimiterLamps = std::uint8_t;

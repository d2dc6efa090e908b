// The strip tables of the channel pages. Each row builds its strip and
// names the record field the refresh shows there; step is the row's place
// in the refresh.

#include "ui/main/TfmMainStrips.h"

#include "ui/main/ChannelPages.h"

#include "editor/StringTable.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <iterator>

namespace {

using T = ChannelPages;
using S = Scale;

// The parameters follow the reading order of the tables, not the member order of ControlRow, so
// the initialiser reorders them. The up-down handler stays null, and AddShown relies on that
// split: a non-null change handler means a fader, a null one an up-down.
constexpr ControlRow FaderRow(const char* name, S scale, int tag, int startRaw, FaderHandler change,
    const char* field, int step, bool holds = false)
{
    return { name, scale, tag, field, step, change, nullptr, startRaw, holds };
}

// An up-down takes no start position and no hold flag: startRaw is fixed at 0 and holds at false.
// The null in the change slot is what makes AddShown classify the row as Shows::UpDown.
constexpr ControlRow UpDownRow(
    const char* name, S scale, int tag, UpDownHandler changing, const char* field, int step)
{
    return { name, scale, tag, field, step, nullptr, changing, 0, false };
}

// The plain strip: no fixed text, meter, end labels or type list. The empty type list matters,
// because AddShown and Cut recognise a cut strip by a non-null list name.
constexpr StripRow LevelStrip(const char* caption, ControlRow control, const char* box)
{
    return { caption, nullptr, control, box, nullptr, nullptr, nullptr, {} };
}

// A level strip plus a meter. The meter's name becomes a key in Of, so the strip can be found from
// its meter as well as from its fader or box.
constexpr StripRow DelayStrip(
    const char* caption, ControlRow control, const char* box, const char* meter)
{
    return { caption, nullptr, control, box, meter, nullptr, nullptr, {} };
}

// Balance faders carry the music end on top and the microphone end below.
constexpr StripRow BalanceStrip(const char* caption, const char* musicEnd, ControlRow control,
    const char* micEnd, const char* box)
{
    return { caption, nullptr, control, box, nullptr, musicEnd, micEnd, {} };
}

// The type list is what makes a strip a cut: Cut considers only strips with a list name, and
// AddShown gives such a strip two refresh rows, the frequency first and then the type.
constexpr StripRow CutStrip(
    const char* caption, ControlRow control, const char* box, TypeListRow list)
{
    return { caption, nullptr, control, box, nullptr, nullptr, nullptr, list };
}

// Fills the text slot, which the other builders leave null. The text is display wording and no
// key: Of finds these strips by control or box name only.
constexpr StripRow SourceStrip(
    const char* caption, const char* text, ControlRow control, const char* box)
{
    return { caption, text, control, box, nullptr, nullptr, nullptr, {} };
}

// N is deduced from the array, so the count follows when a row is added or removed. The arrays
// passed in are static because AllStrips, Of and RefreshOrder hand out pointers to their rows,
// which must outlive the call that returned the table.
template <class Row, std::size_t N> constexpr Rows<Row> RowsOf(const Row (&rows)[N])
{
    return { rows, N };
}

} // namespace

// Each control here is named after the control on its own page plus "Backup", and carries the same
// scale, tag and, for faders, start position. Partner depends on the naming: "tbInAGainBackup"
// pairs with "tbInAGain". Renaming one side alone breaks the pair.
Rows<GainColumn> TfmMain::Strips::Gain()
{
    // The level faders have no field and step 0, so AddShown leaves them out of the refresh. The
    // limits do take part, one step after their page's control: the mic limit is step 9 and its
    // copy step 10, both reading "mic.limit". The output columns have an empty limit strip whose
    // control name is null, which code walking the strips has to tolerate.
    static constexpr GainColumn columns[] = {
        { LevelStrip("stMicGainBackup",
              FaderRow(
                  "tbInAGainBackup", S::ChannelGain, 0, 90, &T::tbInAGainBackupChange, nullptr, 0),
              "edInAGainBackup"),
            LevelStrip("lInALimitBackup",
                UpDownRow("udInALimitBackup", S::InputLimit, 0, &T::udInALimitBackupChangingEx,
                    "mic.limit", 10),
                "edInALimitBackup"),
            true },
        { LevelStrip("stMusicLevelBackup",
              FaderRow(
                  "tbInBGainBackup", S::ChannelGain, 1, 90, &T::tbInAGainBackupChange, nullptr, 0),
              "edInBGainBackup"),
            LevelStrip("lInBLimitBackup",
                UpDownRow("udInBLimitBackup", S::InputLimit, 1, &T::udInALimitBackupChangingEx,
                    "music.limit", 29),
                "edInBLimitBackup"),
            true },
        { LevelStrip("stEffectLevelBackup",
              FaderRow("tbInAEffectBackup", S::EffectLevel, 2, 70, &T::tbInAEffectBackupChange,
                  nullptr, 0),
              "edInAEffectBackup"),
            LevelStrip("lInAEffectLimitBackup",
                UpDownRow("udInAEffectLimitBackup", S::EffectLimit, 2,
                    &T::udInAEffectLimitBackupChangingEx, "effect.limit", 12),
                "edInAEffectLimitBackup"),
            true },
        { LevelStrip("stMainLevelBackup",
              FaderRow(
                  "tbOut1GainBackup", S::OutputGain, 2, 90, &T::tbInAGainBackupChange, nullptr, 0),
              "edOut1GainBackup"),
            {}, true },
        { LevelStrip("stCntLevelBackup",
              FaderRow(
                  "tbOut2GainBackup", S::OutputGain, 3, 90, &T::tbInAGainBackupChange, nullptr, 0),
              "edOut2GainBackup"),
            {}, true },
        { LevelStrip("stSubLevelBackup",
              FaderRow(
                  "tbOut3GainBackup", S::OutputGain, 4, 90, &T::tbInAGainBackupChange, nullptr, 0),
              "edOut3GainBackup"),
            {}, true },
        { LevelStrip("stAuxGainBackup",
              FaderRow(
                  "tbOut4GainBackup", S::OutputGain, 5, 90, &T::tbInAGainBackupChange, nullptr, 0),
              "edOut4GainBackup"),
            {}, false },
    };
    return RowsOf(columns);
}

// Rows stand in table order, which need not be refresh order: the low cut is listed last but has
// step 5, ahead of the gain at 6 and the limit at 9. Moving a row here does not change when it is
// refreshed; only its step does.
Rows<StripRow> TfmMain::Strips::Mic()
{
    static constexpr StripRow rows[] = {
        LevelStrip("stMicGain",
            FaderRow("tbInAGain", S::ChannelGain, 0, 90, &T::tbInAGainChange, "mic.gain", 6),
            "edInAGain"),
        LevelStrip("lInALimit",
            UpDownRow("udInALimit", S::InputLimit, 0, &T::udInALimitChangingEx, "mic.limit", 9),
            "edInALimit"),
        CutStrip("stMicHp",
            FaderRow(
                "tbInAHpFreq", S::LowCutFreq, 0, 0, &T::tbInAHpFreqChange, "mic.lowcut.freq", 5),
            "edInAHpFreq",
            { "gbInAHpType", "cbInAHpType", "mic.lowcut.type", &T::cbInAHpTypeChange }),
    };
    return RowsOf(rows);
}

// Shares its handlers with the mic strips and differs by tag, 1 instead of 0. Across all the
// tables, rows that share a handler carry different tags; a new row on an existing handler should
// keep to that.
Rows<StripRow> TfmMain::Strips::MusicInput()
{
    static constexpr StripRow rows[] = {
        LevelStrip("stMusicLevel",
            FaderRow("tbInBGain", S::ChannelGain, 1, 90, &T::tbInAGainChange, "music.gain", 26),
            "edInBGain"),
        LevelStrip("lInBLimit",
            UpDownRow("udInBLimit", S::InputLimit, 1, &T::udInALimitChangingEx, "music.limit", 28),
            "edInBLimit"),
        CutStrip("stMusicHpf",
            FaderRow(
                "tbInBHpFreq", S::LowCutFreq, 1, 0, &T::tbInAHpFreqChange, "music.lowcut.freq", 25),
            "edInBHpFreq",
            { "gbInBHpType", "cbInBHpType", "music.lowcut.type", &T::cbInAHpTypeChange }),
    };
    return RowsOf(rows);
}

// Both faders use one handler and one scale, with tags 0 and 1 setting DVD and BGM apart. These
// tags number the sources and not the channels that the gain faders' tags 0 and 1 stand for.
Rows<StripRow> TfmMain::Strips::MusicSources()
{
    static constexpr StripRow rows[] = {
        SourceStrip("lInBDvd", "DVD",
            FaderRow(
                "tbInBDvdGain", S::PreGain, 0, 90, &T::tbInBDvdGainChange, "music.dvdgain", 68),
            "edInBDvdGain"),
        SourceStrip("lInBBgm", "BGM",
            FaderRow(
                "tbInBBgmGain", S::PreGain, 1, 90, &T::tbInBDvdGainChange, "music.bgmgain", 69),
            "edInBBgmGain"),
    };
    return RowsOf(rows);
}

// The balance and level carry the output's tag 2, but the two delays carry 0 for left and 1 for
// right, since both belong to the same output and share a handler. The delay tags therefore cannot
// be used as output numbers here, unlike those of the center and woofer delays.
Rows<StripRow> TfmMain::Strips::MainOutput()
{
    static constexpr StripRow rows[] = {
        BalanceStrip("stMainBal", "lMainMusic",
            FaderRow("tbOut1Bal", S::Balance, 2, 100, &T::tbOut1BalChange, "lr.balance", 30),
            "lMainMic", "edOut1Bal"),
        LevelStrip("stMainLevel",
            FaderRow("tbOut1Gain", S::OutputGain, 2, 90, &T::tbInAGainChange, "lr.gain", 32),
            "edOut1Gain"),
        DelayStrip("stMainLDelay",
            FaderRow("tbOut1LDelay", S::OutputDelay, 0, 0, &T::tbOut1LDelayChange, "lr.delay.left",
                33, true),
            "edOut1LDelay", "edOut1LMeter"),
        DelayStrip("stMainRDelay",
            FaderRow("tbOut1RDelay", S::OutputDelay, 1, 0, &T::tbOut1LDelayChange, "lr.delay.right",
                34, true),
            "edOut1RDelay", "edOut1RMeter"),
    };
    return RowsOf(rows);
}

// The label "lCntMic" is also named by a Caption row in BeyondStrips, which refreshes its text at
// step 42, after this fader at 40. A renamed label has to change in both places.
Rows<StripRow> TfmMain::Strips::CenterBalance()
{
    static constexpr StripRow rows[] = {
        BalanceStrip("stCntBal", "lCntMusic",
            FaderRow("tbOut2Bal", S::Balance, 3, 100, &T::tbOut1BalChange, "center.balance", 40),
            "lCntMic", "edOut2Bal"),
    };
    return RowsOf(rows);
}

// The single delay has the output's own tag, 3, and the handler it shares with the woofer and aux
// delays, not the left and right pair's handler.
Rows<StripRow> TfmMain::Strips::CenterOutput()
{
    static constexpr StripRow rows[] = {
        LevelStrip("stCntLevel",
            FaderRow("tbOut2Gain", S::OutputGain, 3, 90, &T::tbInAGainChange, "center.gain", 44),
            "edOut2Gain"),
        DelayStrip("stCntDelay",
            FaderRow("tbOut2Delay", S::OutputDelay, 3, 0, &T::tbInADelayChange, "center.delay", 45,
                true),
            "edOut2Delay", "edOut2Meter"),
    };
    return RowsOf(rows);
}

// Both strips have tag 4, so only the side tells them apart. The high cut names its side, while
// the low cut leaves it at the default of TypeListRow, as the mic and music cuts do. Cut(4,
// CutSide::HighCut) thus finds "tbOut3LpFreq".
Rows<StripRow> TfmMain::Strips::WooferCuts()
{
    static constexpr StripRow rows[] = {
        CutStrip("stSubHpf",
            FaderRow("tbOut3HpFreq", S::WooferLowCutFreq, 4, 3, &T::tbInAHpFreqChange,
                "woofer.lowcut.freq", 52),
            "edOut3HpFreq",
            { "gbOut3HpType", "cbOut3HpType", "woofer.lowcut.type", &T::cbInAHpTypeChange }),
        CutStrip("stSubLpf",
            FaderRow("tbOut3LpFreq", S::WooferHighCutFreq, 4, 1, &T::tbOut3LpFreqChange,
                "woofer.highcut.freq", 53),
            "edOut3LpFreq",
            { "gbOut3LpType", "cbOut3LpType", "woofer.highcut.type", &T::cbOut3LpTypeChange,
                CutSide::HighCut }),
    };
    return RowsOf(rows);
}

Rows<StripRow> TfmMain::Strips::WooferLevel()
{
    static constexpr StripRow rows[] = {
        LevelStrip("stSubLevel",
            FaderRow("tbOut3Gain", S::OutputGain, 4, 90, &T::tbInAGainChange, "woofer.gain", 55),
            "edOut3Gain"),
    };
    return RowsOf(rows);
}

// The strip has no caption, so code that uses a caption must accept null. Its step, 54, puts it
// just before the woofer level at 55, although the two come from separate tables.
Rows<StripRow> TfmMain::Strips::WooferAgc()
{
    static constexpr StripRow rows[] = {
        LevelStrip(nullptr,
            UpDownRow("udOut3Agc", S::Agc, 4, &T::udOut3AgcChangingEx, "woofer.agc", 54),
            "edOut3Agc"),
    };
    return RowsOf(rows);
}

// Steps 56 and 57 follow the woofer level, and the woofer's invert check in BeyondStrips comes
// next at 58.
Rows<StripRow> TfmMain::Strips::WooferOutput()
{
    static constexpr StripRow rows[] = {
        BalanceStrip("stSubBal", "lSubMusic",
            FaderRow("tbOut3Bal", S::Balance, 4, 100, &T::tbOut1BalChange, "woofer.balance", 56),
            "lSubMic", "edOut3Bal"),
        DelayStrip("stSubDelay",
            FaderRow("tbOut3Delay", S::OutputDelay, 4, 0, &T::tbInADelayChange, "woofer.delay", 57,
                true),
            "edOut3Delay", "edOut3Meter"),
    };
    return RowsOf(rows);
}

// The working set has no aux values: the refresh shows 0 in each.
Rows<StripRow> TfmMain::Strips::Aux()
{
    // The steps must stay non-zero although the fields are null: AddShown drops a strip with step
    // 0, and these faders would then keep their old positions through a refresh. Sorted by step,
    // the balance (63) comes before the level (64) and the delay (65).
    static constexpr StripRow rows[] = {
        LevelStrip("stAuxGain",
            FaderRow("tbOut4Gain", S::OutputGain, 5, 90, &T::tbInAGainChange, nullptr, 64),
            "edOut4Gain"),
        BalanceStrip("stAuxBal", "lAuxMusic",
            FaderRow("tbOut4Bal", S::Balance, 5, 100, &T::tbOut1BalChange, nullptr, 63), "lAuxMic",
            "edOut4Bal"),
        // The aux page is hidden and never had the hold-back.
        DelayStrip("stAuxDelay",
            FaderRow("tbOut4Delay", S::OutputDelay, 5, 0, &T::tbInADelayChange, nullptr, 65),
            "edOut4Delay", "edOut4Meter"),
    };
    return RowsOf(rows);
}

// The level shares its change handler with several reverb faders, where tag 2 belongs to it alone.
// It is refreshed at step 24, after the echo and reverb strips, while its limit comes before them
// at step 11.
Rows<StripRow> TfmMain::Strips::EffectProcess()
{
    static constexpr StripRow rows[] = {
        LevelStrip("stMicEffect",
            FaderRow("tbInAEffect", S::EffectLevel, 2, 70, &T::tbInARvbPreDelayChange,
                "effect.level", 24),
            "edInAEffect"),
        LevelStrip("lInAEffectLimit",
            UpDownRow("udInAEffectLimit", S::EffectLimit, 2, &T::udInAEffectLimitChangingEx,
                "effect.limit", 11),
            "edInAEffectLimit"),
    };
    return RowsOf(rows);
}

// Level, repeat and double share one handler under tags 2, 0 and 1. Repeat and double also share a
// scale, so the tag and the field are what separate them. The delay is listed third but refreshed
// first, at step 13.
Rows<StripRow> TfmMain::Strips::Echo()
{
    static constexpr StripRow rows[] = {
        LevelStrip("stMicEcho",
            FaderRow("tbInAEchoLevel", S::EchoLevel, 2, 15, &T::tbInAEchoRepeatChange,
                "effect.echo.level", 14),
            "edInAEchoLevel"),
        LevelStrip("stMicRepeat",
            FaderRow("tbInAEchoRepeat", S::EchoRepeat, 0, 48, &T::tbInAEchoRepeatChange,
                "effect.echo.repeat", 15),
            "edInAEchoRepeat"),
        LevelStrip("stMicDelay",
            FaderRow("tbInAEchoDelay", S::EchoDelay, 0, 250, &T::tbInAEchoDelayChange,
                "effect.echo.delay", 13, true),
            "edInAEchoDelay"),
        LevelStrip("stMicDouble",
            FaderRow("tbInAEchoDouble", S::EchoRepeat, 1, 80, &T::tbInAEchoRepeatChange,
                "effect.echo.double", 16),
            "edInAEchoDouble"),
    };
    return RowsOf(rows);
}

// The time, pre-delay and exciter faders share a handler with the effect level and the stereo
// fader; their tags 1, 0 and 4 leave 2 and 3 to those two. The high cut here has no type list, so
// Cut does not see it and the refresh treats it as an ordinary fader.
Rows<StripRow> TfmMain::Strips::Reverb()
{
    static constexpr StripRow rows[] = {
        LevelStrip("stMicRvb",
            FaderRow("tbInARvbGain", S::ReverbLevel, 0, 70, &T::tbInARvbGainChange,
                "effect.reverb.level", 19),
            "edInARvbGain"),
        LevelStrip("stMicTime",
            FaderRow("tbInARvbTime", S::ReverbTime, 1, 10, &T::tbInARvbPreDelayChange,
                "effect.reverb.time", 21),
            "edInARvbTime"),
        LevelStrip("stMicPreDelay",
            FaderRow("tbInARvbPreDelay", S::ReverbPreDelay, 0, 1, &T::tbInARvbPreDelayChange,
                "effect.reverb.predelay", 20, true),
            "edInARvbPreDelay"),
        LevelStrip("stMicExciter",
            FaderRow("tbInARvbExciter", S::Exciter, 4, 16, &T::tbInARvbPreDelayChange,
                "effect.reverb.exciter", 22),
            "edInARvbExciter"),
        LevelStrip("stMicHighCut",
            FaderRow("tbInARvbHighCut", S::ReverbHighCut, 0, 243, &T::tbInARvbHighCutChange,
                "effect.highcut.freq", 23),
            "edInARvbHighCut"),
    };
    return RowsOf(rows);
}

// Never shown and does nothing; it only shares the hold flags.
Rows<StripRow> TfmMain::Strips::Stereo()
{
    static constexpr StripRow rows[] = {
        LevelStrip("stMicStereo",
            FaderRow("tbInARvbStereo", S::EchoLevel, 3, 10, &T::tbInARvbPreDelayChange, nullptr, 0,
                true),
            "edInARvbStereo"),
    };
    return RowsOf(rows);
}

// Returns the four strips of one output's compressor. The tag is a Flat channel number, and its
// distance from Flat::Out1 picks the set, so the sets must stand in the order Out1, Out2, Out3.
Rows<StripRow> TfmMain::Strips::Compressor(int tag)
{
    // Within each set the order is threshold, attack, release, ratio, matching four consecutive
    // steps: 36 to 39, 47 to 50 and 59 to 62. The inner size is fixed at 4; a shorter set would be
    // padded with empty strips.
    static constexpr StripRow columns[][4] = {
        {
            LevelStrip("lOut1LmtThreshold",
                FaderRow("tbOut1Limit", S::Threshold, 2, 180, &T::tbOut1LimitChange,
                    "lr.comp.threshold", 36),
                "edOut1Limit"),
            LevelStrip("lOut1LmtAttack",
                UpDownRow(
                    "udOut1Attack", S::Attack, 2, &T::udOut1AttackChangingEx, "lr.comp.attack", 37),
                "edOut1Attack"),
            LevelStrip("lOut1LmtRelease",
                UpDownRow("udOut1Release", S::Release, 2, &T::udOut1ReleaseChangingEx,
                    "lr.comp.release", 38),
                "edOut1Release"),
            LevelStrip("lOut1LmtRatio",
                UpDownRow(
                    "udOut1Ratio", S::Ratio, 2, &T::udOut1RatioChangingEx, "lr.comp.ratio", 39),
                "edOut1Ratio"),
        },
        {
            LevelStrip("lOut2LmtThreshold",
                FaderRow("tbOut2Limit", S::Threshold, 3, 180, &T::tbOut1LimitChange,
                    "center.comp.threshold", 47),
                "edOut2Limit"),
            LevelStrip("lOut2LmtAttack",
                UpDownRow("udOut2Attack", S::Attack, 3, &T::udOut1AttackChangingEx,
                    "center.comp.attack", 48),
                "edOut2Attack"),
            LevelStrip("lOut2LmtRelease",
                UpDownRow("udOut2Release", S::Release, 3, &T::udOut1ReleaseChangingEx,
                    "center.comp.release", 49),
                "edOut2Release"),
            LevelStrip("lOut2LmtRatio",
                UpDownRow(
                    "udOut2Ratio", S::Ratio, 3, &T::udOut1RatioChangingEx, "center.comp.ratio", 50),
                "edOut2Ratio"),
        },
        {
            LevelStrip("lOut3LmtThreshold",
                FaderRow("tbOut3Limit", S::Threshold, 4, 180, &T::tbOut1LimitChange,
                    "woofer.comp.threshold", 59),
                "edOut3Limit"),
            LevelStrip("lOut3LmtAttack",
                UpDownRow("udOut3Attack", S::Attack, 4, &T::udOut1AttackChangingEx,
                    "woofer.comp.attack", 60),
                "edOut3Attack"),
            LevelStrip("lOut3LmtRelease",
                UpDownRow("udOut3Release", S::Release, 4, &T::udOut1ReleaseChangingEx,
                    "woofer.comp.release", 61),
                "edOut3Release"),
            LevelStrip("lOut3LmtRatio",
                UpDownRow(
                    "udOut3Ratio", S::Ratio, 4, &T::udOut1RatioChangingEx, "woofer.comp.ratio", 62),
                "edOut3Ratio"),
        },
    };
    // Out-of-range tags do not fail but land on the nearest set: a tag below Out1 gives the first,
    // and Out1 + 7 is clamped from 7 to 2, the woofer's. The cast gives std::clamp three arguments
    // of the same type, as it requires.
    const int column = std::clamp(tag - Flat::Out1, 0, static_cast<int>(std::size(columns)) - 1);
    return RowsOf(columns[column]);
}

// The refresh rows of controls that are no strip. Their steps fit into the gaps the strips leave:
// together they use 1 to 70, each number once. A new control needs a place in that sequence,
// usually by renumbering, or shares a step and falls under the tie order of RefreshOrder.
Rows<ShownRow> TfmMain::Strips::BeyondStrips()
{
    using W = Shows;
    // The fifth value depends on the kind: a Flat channel for a PeqGroup row and a TextId for a
    // Caption row. These rows bypass the checks in AddShown, so a step of 0 here would not hide a
    // row but sort it to the very front.
    static constexpr ShownRow rows[] = {
        { W::PresetNumber, "edPresetNum", nullptr, 1 },
        { W::PresetName, "edPreset", "name", 2 },
        { W::Check, "cbMicInv", "mic.inv", 3 },
        { W::Choice, "rgMicFbt", "mic.fbt", 4 },
        { W::PeqGroup, "peqInAPeq", nullptr, 7, Flat::InA },
        { W::PeqGroup, "peqOut5Peq", nullptr, 8, Flat::Out5 },
        { W::Check, "cbEchoInv", "effect.echo.inv", 17 },
        { W::Check, "cbRvbInv", "effect.reverb.inv", 18 },
        { W::PeqGroup, "peqInBPeq", nullptr, 27, Flat::InB },
        { W::PeqGroup, "peqOut1Peq", nullptr, 31, Flat::Out1 },
        { W::Check, "cbOut1Inv", "lr.inv", 35 },
        { W::Check, "cbCntMicBal", "center.miceffect", 41 },
        { W::Caption, "lCntMic", nullptr, 42, TextId::CenterMic },
        { W::PeqGroup, "peqOut2Peq", nullptr, 43, Flat::Out2 },
        { W::Check, "cbOut2Inv", "center.inv", 46 },
        { W::PeqGroup, "peqOut3Peq", nullptr, 51, Flat::Out3 },
        { W::Check, "cbOut3Inv", "woofer.inv", 58 },
        { W::Choice, "rgInSelect", "music.source", 66 },
        { W::Mute, "plInAMute", "mute", 67 },
        { W::MenuTick, "ParameterBackup", "backup", 70 },
    };
    return RowsOf(rows);
}

namespace {

// Must match the ending used in the Gain table, letter for letter, since Partner adds and removes
// it to get from one name to the other.
constexpr QLatin1String kCopySuffix("Backup");

// Every strip of every page, the Gain page's first.
std::vector<const StripRow*> AllStrips()
{
    using Strips = TfmMain::Strips;
    // The vector is built anew on each call, but its pointers lead into the static tables and stay
    // valid after it is gone. The empty limits of the output columns are included, so callers
    // check names for null.
    std::vector<const StripRow*> all;
    for (const GainColumn& column : Strips::Gain()) {
        all.push_back(&column.level);
        all.push_back(&column.limit);
    }
    // Of, Cut and RefreshOrder learn of strips only through this list. A page table left out here
    // would have controls that cannot be looked up by name and are not refreshed. The compressor
    // appears three times, once for each output's set.
    const Rows<StripRow> tables[] = { Strips::Mic(), Strips::MusicInput(), Strips::MusicSources(),
        Strips::MainOutput(), Strips::CenterBalance(), Strips::CenterOutput(), Strips::WooferCuts(),
        Strips::WooferLevel(), Strips::WooferAgc(), Strips::WooferOutput(), Strips::Aux(),
        Strips::EffectProcess(), Strips::Echo(), Strips::Reverb(), Strips::Stereo(),
        Strips::Compressor(Flat::Out1), Strips::Compressor(Flat::Out2),
        Strips::Compressor(Flat::Out3) };
    for (const Rows<StripRow>& table : tables) {
        for (const StripRow& strip : table)
            all.push_back(&strip);
    }
    return all;
}

// A strip's control, then its type list, both at the control's step.
void AddShown(std::vector<ShownRow>& shown, const StripRow& strip)
{
    const ControlRow& c = strip.control;
    // The null name covers the empty limits on the Gain page. Step 0 covers the Gain page's level
    // faders and the stereo strip, which the refresh does not touch.
    if (c.name == nullptr || c.step == 0)
        return;
    // The type list has to be tested first: a cut strip also has a change handler and would
    // otherwise pass as a plain fader.
    const Shows how = strip.typeList.name != nullptr ? Shows::CutFader
        : c.change != nullptr                        ? Shows::Fader
                                                     : Shows::UpDown;
    // The row keeps a pointer to its strip, which is sound because the strip lies in a static
    // table. The 0 fills the slot that BeyondStrips uses for a channel or text id.
    shown.push_back({ how, c.name, c.field, c.step, 0, &strip });
    // Pushed right after its fader and with the same step, so the pair stays together after
    // sorting: "tbInAHpFreq" and then "cbInAHpType", both at step 5.
    if (strip.typeList.name != nullptr)
        shown.push_back({ Shows::CutType, strip.typeList.name, strip.typeList.field, c.step });
}

} // namespace

// Finds the strip that owns a control, box or meter of the given name, or returns null. Captions,
// end labels and type lists are not keys, so "cbInAHpType" gives null. The match is exact,
// including case.
const StripRow* TfmMain::Strips::Of(const QString& name)
{
    // Built once, on the first call, and kept for the life of the program. The tables are
    // constant, so it never needs refilling.
    static const QHash<QString, const StripRow*> byName = [] {
        QHash<QString, const StripRow*> found;
        for (const StripRow* strip : AllStrips()) {
            // Unused parts are null and skipped. Names must be unique across all strips, because
            // inserting a name again would replace the earlier strip without notice.
            for (const char* part : { strip->control.name, strip->box, strip->meter }) {
                if (part != nullptr)
                    found.insert(QLatin1String(part), strip);
            }
        }
        return found;
    }();
    return byName.value(name, nullptr);
}

// Tag and side are both needed: many strips share a tag, and the woofer has two cuts under tag 4.
// Channels without a cut give null, for example tag 2, whose strips have no type list.
const StripRow* TfmMain::Strips::Cut(int tag, CutSide side)
{
    for (const StripRow* strip : AllStrips()) {
        if (strip->typeList.name != nullptr && strip->control.tag == tag
            && strip->typeList.side == side)
            return strip;
    }
    return nullptr;
}

// Works in both directions between a page's strip and its copy on the Gain page: "udInBLimit"
// leads to "udInBLimitBackup" and back. A strip without a counterpart, such as "tbInAHpFreq",
// gives null because the lookup of the changed name fails.
const StripRow* TfmMain::Strips::Partner(const StripRow& strip)
{
    if (strip.control.name == nullptr)
        return nullptr;
    // A copy is named after its page's control.
    const QString name = QLatin1String(strip.control.name);
    // The suffix decides the direction. Of also knows boxes and meters, but the name built here
    // comes from a control, so the tables' prefixes keep it from hitting one of those.
    const StripRow* partner = name.endsWith(kCopySuffix) ? Of(name.chopped(kCopySuffix.size()))
                                                         : Of(name + kCopySuffix);
    // Guarantees that a strip is not returned as its own partner, so a caller that passes a value
    // on to the partner does not come back to the same strip.
    return partner != &strip ? partner : nullptr;
}

// One list for the whole program, built on first use and returned by reference. Callers may keep
// pointers or references to its rows, since it is not changed afterwards.
const std::vector<ShownRow>& TfmMain::RefreshOrder()
{
    static const std::vector<ShownRow> order = [] {
        const Rows<ShownRow> beyond = Strips::BeyondStrips();
        // Rows from BeyondStrips go in first, so they would precede a strip that had the same
        // step.
        std::vector<ShownRow> shown(beyond.begin(), beyond.end());
        for (const StripRow* strip : AllStrips())
            AddShown(shown, *strip);
        // The sort must be stable: a cut's frequency and type rows compare equal, and only their
        // insertion order keeps the frequency first. A plain std::sort could swap them.
        std::stable_sort(shown.begin(), shown.end(),
            [](const ShownRow& a, const ShownRow& b) { return a.step < b.step; });
        return shown;
    }();
    return order;
}

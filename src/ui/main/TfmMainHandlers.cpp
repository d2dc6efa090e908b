// Change handlers of the level, mute, polarity, balance, source, cut-filter,
// delay, echo and reverb controls. Nothing is stored while the pages are
// refreshed: the working set is what the refresh shows, not what it gets.

#include "editor/StringTable.h"
#include "eq/FreqScale.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TfmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr QLatin1String kBackup("Backup");
// The raw value of a fader under its own family's rule.
int RawOf(const LMyTrackBar* fader)
{
    return PositionToRaw(static_cast<Scale>(fader->property("Scale").toInt()), fader->Position());
}

} // namespace

void TfmMain::tbInAGainChange(LMyTrackBar* sender)
{
    GainChange(sender, false);
}

void TfmMain::tbInAGainBackupChange(LMyTrackBar* sender)
{
    GainChange(sender, true);
}

// The page fader and its Gain-page copy run the same steps with their roles
// exchanged; moving either one moves the other.
void TfmMain::GainChange(LMyTrackBar* sender, bool fromCopy)
{
    const int tag = TagOf(sender);
    const QString page = QStringLiteral("tb") + ChannelPart(tag) + QStringLiteral("Gain");
    const QString copy = page + kBackup;
    const QString ownBox = QStringLiteral("ed") + (fromCopy ? copy : page).mid(2);
    const QString otherBox = QStringLiteral("ed") + (fromCopy ? page : copy).mid(2);
    auto* other = Find<LMyTrackBar>(fromCopy ? page : copy);
    if (other == nullptr || Find<QLineEdit>(ownBox) == nullptr
        || Find<QLineEdit>(otherBox) == nullptr)
        return;
    const ChannelIndex channel = ChannelOfTag(tag);
    const int gain = RawOf(sender);
    if (!refreshing) {
        // The input limit caps its channel's gain; outputs have no limit.
        if (tag <= Flat::InB && unit->Limit(channel) < gain) {
            sender->setValue(RawToPosition(Scale::ChannelGain, unit->Limit(channel)));
            return; // the change handling of the clamped position did the rest
        }
        unit->SetGain(channel, static_cast<std::uint8_t>(gain));
    }
    const QString text = FormatGain(gain);
    SetBoxText(ownBox, text);
    other->setValue(sender->Position());
    SetBoxText(otherBox, text);
}

void TfmMain::plInAMuteClick()
{
    auto* panel = Find<QPushButton>(QStringLiteral("plInAMute"));
    const bool muted = panel->isChecked();
    ShowMuteLook(muted);
    unit->SetMute(muted ? 1 : 0);
}

void TfmMain::ShowMuteLook(bool muted)
{
    auto* panel = Find<QPushButton>(QStringLiteral("plInAMute"));
    panel->setChecked(muted);
    // A style sheet colour alone drops the style's bevel, so both looks draw
    // their own: sunk and red when muted, raised otherwise.
    panel->setStyleSheet(muted
            ? QStringLiteral("QPushButton { background-color: red; border: 3px inset #800000; }")
            : QStringLiteral("QPushButton { border: 3px outset #d0d0d0; }"));
}

void TfmMain::cbMicInvClick(QCheckBox* sender)
{
    unit->SetPolarity(TagOf(sender), sender->isChecked() ? 1 : 0);
}

void TfmMain::cbOut1InvClick(QCheckBox* sender)
{
    // Output slots follow the three input and effect slots.
    unit->SetPolarity(TagOf(sender) + 1, sender->isChecked() ? 1 : 0);
}

void TfmMain::tbOut1BalChange(LMyTrackBar* sender)
{
    const int tag = TagOf(sender);
    SetBoxText(QStringLiteral("ed") + ChannelPart(tag) + QStringLiteral("Bal"),
        FormatBalance(RawOf(sender)));
    if (!refreshing)
        unit->SetBalance(ChannelOfTag(tag), static_cast<std::uint8_t>(RawOf(sender)));
}

void TfmMain::cbCntMicBalClick(QCheckBox* sender)
{
    unit->SetMicEffect(sender->isChecked() ? 1 : 0);
    if (auto* label = Find<QLabel>(QStringLiteral("lCntMic")))
        label->setText(LoadText(TextId::CenterMic));
}

void TfmMain::rgInSelectClick(int index)
{
    unit->SetInputSelect(static_cast<std::uint8_t>(index));
}

void TfmMain::rgMicFbtClick(int index)
{
    unit->SetFbt(static_cast<std::uint8_t>(index));
}

void TfmMain::tbInBDvdGainChange(LMyTrackBar* sender)
{
    const int source = TagOf(sender);
    if (!refreshing)
        unit->SetPreGain(source, static_cast<std::uint8_t>(RawOf(sender)));
    SetBoxText(source == 0 ? QStringLiteral("edInBDvdGain") : QStringLiteral("edInBBgmGain"),
        FormatPreGain(RawOf(sender)));
}

// --- low cut and high cut ----------------------------------------------------

void TfmMain::tbInAHpFreqChange(LMyTrackBar* sender)
{
    if (refreshing)
        return; // the refresh writes the text and lays out the curve itself
    const int tag = TagOf(sender);
    CutFilter filter = unit->LowCut(ChannelOfTag(tag));
    filter.freq = static_cast<std::uint32_t>(sender->Position());
    SetBoxText(QStringLiteral("ed") + ChannelPart(tag) + QStringLiteral("HpFreq"),
        FormatCutFreq(sender->Position()));
    StoreCutFilter(tag, CutSide::LowCut, filter);
}

void TfmMain::tbOut3LpFreqChange(LMyTrackBar* sender)
{
    if (refreshing)
        return;
    const int tag = TagOf(sender);
    CutFilter filter = unit->HighCut(ChannelOfTag(tag));
    filter.freq = static_cast<std::uint32_t>(sender->Position());
    SetBoxText(QStringLiteral("ed") + ChannelPart(tag) + QStringLiteral("LpFreq"),
        FormatCutFreq(sender->Position()));
    StoreCutFilter(tag, CutSide::HighCut, filter);
}

void TfmMain::cbInAHpTypeChange(QComboBox* sender)
{
    const int tag = TagOf(sender);
    CutFilter filter = unit->LowCut(ChannelOfTag(tag));
    // The woofer's list has no BYPASS item.
    filter.type = static_cast<std::uint32_t>(sender->currentIndex() + (tag == Flat::Out3 ? 1 : 0));
    StoreCutFilter(tag, CutSide::LowCut, filter);
}

void TfmMain::cbOut3LpTypeChange(QComboBox* sender)
{
    const int tag = TagOf(sender);
    CutFilter filter = unit->HighCut(ChannelOfTag(tag));
    filter.type = static_cast<std::uint32_t>(sender->currentIndex() + 1);
    StoreCutFilter(tag, CutSide::HighCut, filter);
}

void TfmMain::StoreCutFilter(int tag, CutSide side, CutFilter filter)
{
    if (Plot* plot = PlotOf(tag))
        plot->SetCutFilter(
            side, static_cast<int>(filter.type), IndexToFreq(static_cast<int>(filter.freq)));
    if (side == CutSide::LowCut)
        unit->SetLowCut(ChannelOfTag(tag), filter.type, filter.freq);
    else
        unit->SetHighCut(ChannelOfTag(tag), filter.type, filter.freq);
    if (Plot* plot = PlotOf(tag))
        plot->DrawTotal(tag);
}

// --- delays: shown while moving, sent when the key or the button is let go ---

void TfmMain::tbOut1LDelayChange(LMyTrackBar* sender)
{
    const bool left = TagOf(sender) == 0;
    ShowDelay(sender, left ? QStringLiteral("Out1L") : QStringLiteral("Out1R"));
    if (!refreshing && !Held())
        unit->SetDelay(left ? Channel::Out1Left : Channel::Out1Right,
            static_cast<std::uint32_t>(RawOf(sender)));
}

void TfmMain::tbInADelayChange(LMyTrackBar* sender)
{
    const int tag = TagOf(sender);
    ShowDelay(sender, ChannelPart(tag));
    // The aux fader has no hold-back: it sends on every change.
    const bool holdable = tag != Flat::Out4;
    if (!refreshing && !(holdable && Held()))
        unit->SetDelay(ChannelOfTag(tag), static_cast<std::uint32_t>(RawOf(sender)));
}

void TfmMain::ShowDelay(LMyTrackBar* sender, const QString& channelPart)
{
    const int steps = RawOf(sender);
    SetBoxText(QStringLiteral("ed") + channelPart + QStringLiteral("Delay"), FormatDelayMs(steps));
    SetBoxText(
        QStringLiteral("ed") + channelPart + QStringLiteral("Meter"), FormatDelayMetres(steps));
}

void TfmMain::DelayHoldDown(bool mouse)
{
    (mouse ? mouseHeld : keyHeld) = true;
}

void TfmMain::DelayHoldUp(LMyTrackBar* sender, bool mouse)
{
    (mouse ? mouseHeld : keyHeld) = false;
    sender->FireChange();
}

// --- echo and reverb ---------------------------------------------------------

void TfmMain::tbInAEchoRepeatChange(LMyTrackBar* sender)
{
    const int tag = TagOf(sender);
    const auto value = static_cast<std::uint8_t>(RawOf(sender));
    struct EchoRow {
        const char* box;
        void (LUnitControl::*store)(std::uint8_t);
        QString (*format)(int);
    };
    static const EchoRow rows[] = {
        { "edInAEchoRepeat", &LUnitControl::SetEchoRepeat, FormatPercent },
        { "edInAEchoDouble", &LUnitControl::SetEchoDouble, FormatPercent },
        { "edInAEchoLevel", &LUnitControl::SetEchoLevel, FormatLevel },
    };
    if (tag < 0 || tag > 2)
        return;
    const EchoRow& row = rows[tag];
    // Each setter sends the whole echo, current delay included.
    if (!refreshing)
        (unit->*row.store)(value);
    SetBoxText(QLatin1String(row.box), row.format(value));
}

void TfmMain::tbInAEchoDelayChange(LMyTrackBar* sender)
{
    SetBoxText(QStringLiteral("edInAEchoDelay"), FormatEchoDelay(RawOf(sender)));
    if (!refreshing && !Held())
        unit->SetDelay(Channel::EchoDelay, static_cast<std::uint32_t>(RawOf(sender)));
}

void TfmMain::tbInARvbGainChange(LMyTrackBar* sender)
{
    SetBoxText(QStringLiteral("edInARvbGain"), FormatLevel(RawOf(sender)));
    if (!refreshing)
        unit->SetRvbLevel(static_cast<std::uint8_t>(RawOf(sender)));
}

void TfmMain::tbInARvbPreDelayChange(LMyTrackBar* sender)
{
    const auto value = static_cast<std::uint8_t>(RawOf(sender));
    switch (TagOf(sender)) {
    case 0:
        SetBoxText(QStringLiteral("edInARvbPreDelay"), FormatEchoDelay(value));
        if (!refreshing && !Held())
            unit->SetRvbPreDelay(value);
        break;
    case 1:
        if (!refreshing)
            unit->SetRvbTime(value);
        SetBoxText(QStringLiteral("edInARvbTime"), FormatReverbTime(value));
        break;
    case 2: EffectLevelChange(sender, false); break;
    case 4:
        if (!refreshing)
            unit->SetRvbExciter(value);
        SetBoxText(QStringLiteral("edInARvbExciter"), FormatLevel(value));
        break;
    default: break; // the stereo fader does nothing
    }
}

void TfmMain::tbInAEffectBackupChange(LMyTrackBar* sender)
{
    EffectLevelChange(sender, true);
}

void TfmMain::EffectLevelChange(LMyTrackBar* sender, bool fromCopy)
{
    auto* other = Find<LMyTrackBar>(
        fromCopy ? QStringLiteral("tbInAEffect") : QStringLiteral("tbInAEffectBackup"));
    if (other == nullptr)
        return;
    const int level = RawOf(sender);
    // The effect limit caps the level, also when a refresh brings a higher one.
    const int limit = unit->Limit(Channel::EffectLimit);
    if (level > limit) {
        sender->setValue(RawToPosition(Scale::EffectLevel, limit));
        return;
    }
    if (!refreshing)
        unit->SetEffectLevel(static_cast<std::uint8_t>(level));
    const QString text = FormatEffectLevel(level);
    SetBoxText(QStringLiteral("edInAEffect"), text);
    SetBoxText(QStringLiteral("edInAEffectBackup"), text);
    other->setValue(sender->Position());
}

void TfmMain::tbInARvbHighCutChange(LMyTrackBar* sender)
{
    SetBoxText(QStringLiteral("edInARvbHighCut"), FormatReverbHighCut(sender->Position()));
    // The reverb's high cut is always type 2; the effect plot does not draw it.
    if (!refreshing)
        unit->SetHighCut(Channel::Out5, 2, static_cast<std::uint32_t>(sender->Position()));
}

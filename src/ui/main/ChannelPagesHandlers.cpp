// Change handlers of the level, mute, polarity, balance, source, cut-filter,
// delay, echo and reverb controls. Each takes its boxes from its strip row.
// None runs while the pages are refreshed: the refresh blocks the controls'
// signals and writes the boxes itself.

#include "editor/StringTable.h"
#include "eq/FreqScale.h"
#include "ui/main/ChannelPages.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TfmMainStrips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The raw value of a fader under its own family's rule.
int RawOf(const LMyTrackBar* fader)
{
    return PositionToRaw(static_cast<Scale>(fader->property("Scale").toInt()), fader->Position());
}

const StripRow* StripOf(const QObject* control)
{
    return TfmMain::Strips::Of(control->objectName());
}

QString BoxOf(const StripRow& strip)
{
    return QLatin1String(strip.box);
}

} // namespace

void ChannelPages::tbInAGainChange(LMyTrackBar* sender)
{
    GainChange(sender);
}

void ChannelPages::tbInAGainBackupChange(LMyTrackBar* sender)
{
    GainChange(sender);
}

// The page fader and its Gain-page copy run the same steps with their roles
// exchanged; moving either one moves the other.
void ChannelPages::GainChange(LMyTrackBar* sender)
{
    const StripRow* own = StripOf(sender);
    const StripRow* copy = own != nullptr ? Strips::Partner(*own) : nullptr;
    auto* other = copy != nullptr ? Find<LMyTrackBar>(QLatin1String(copy->control.name)) : nullptr;
    if (other == nullptr || Find<QLineEdit>(BoxOf(*own)) == nullptr
        || Find<QLineEdit>(BoxOf(*copy)) == nullptr)
        return;
    const int tag = own->control.tag;
    const ChannelIndex channel = ChannelOfTag(tag);
    const int gain = RawOf(sender);
    // The input limit caps its channel's gain; outputs have no limit.
    if (tag <= Flat::InB && unit->Limit(channel) < gain) {
        sender->setValue(RawToPosition(Scale::ChannelGain, unit->Limit(channel)));
        return; // the change handling of the clamped position did the rest
    }
    unit->SetGain(channel, static_cast<std::uint8_t>(gain));
    const QString text = FormatGain(gain);
    SetBoxText(BoxOf(*own), text);
    other->setValue(sender->Position());
    SetBoxText(BoxOf(*copy), text);
}

void ChannelPages::plInAMuteClick()
{
    auto* panel = Find<QPushButton>(QStringLiteral("plInAMute"));
    const bool muted = panel->isChecked();
    ShowMuteLook(muted);
    unit->SetMute(muted ? 1 : 0);
}

void ChannelPages::ShowMuteLook(bool muted)
{
    auto* panel = Find<QPushButton>(QStringLiteral("plInAMute"));
    panel->setChecked(muted);
    // A style sheet colour alone drops the style's bevel, so both looks draw
    // their own: sunk and red when muted, raised otherwise.
    panel->setStyleSheet(muted
            ? QStringLiteral("QPushButton { background-color: red; border: 3px inset #800000; }")
            : QStringLiteral("QPushButton { border: 3px outset #d0d0d0; }"));
}

void ChannelPages::cbMicInvClick(QCheckBox* sender)
{
    unit->SetPolarity(TagOf(sender), sender->isChecked() ? 1 : 0);
}

void ChannelPages::cbOut1InvClick(QCheckBox* sender)
{
    // Output slots follow the three input and effect slots.
    unit->SetPolarity(TagOf(sender) + 1, sender->isChecked() ? 1 : 0);
}

void ChannelPages::tbOut1BalChange(LMyTrackBar* sender)
{
    const StripRow* strip = StripOf(sender);
    if (strip == nullptr)
        return;
    SetBoxText(BoxOf(*strip), FormatBalance(RawOf(sender)));
    unit->SetBalance(ChannelOfTag(strip->control.tag), static_cast<std::uint8_t>(RawOf(sender)));
}

void ChannelPages::cbCntMicBalClick(QCheckBox* sender)
{
    unit->SetMicEffect(sender->isChecked() ? 1 : 0);
    if (auto* label = Find<QLabel>(QStringLiteral("lCntMic")))
        label->setText(LoadText(TextId::CenterMic));
}

void ChannelPages::rgInSelectClick(int index)
{
    unit->SetInputSelect(static_cast<std::uint8_t>(index));
}

void ChannelPages::rgMicFbtClick(int index)
{
    unit->SetFbt(static_cast<std::uint8_t>(index));
}

void ChannelPages::tbInBDvdGainChange(LMyTrackBar* sender)
{
    const StripRow* strip = StripOf(sender);
    if (strip == nullptr)
        return;
    unit->SetPreGain(strip->control.tag, static_cast<std::uint8_t>(RawOf(sender)));
    SetBoxText(BoxOf(*strip), FormatPreGain(RawOf(sender)));
}

// --- low cut and high cut ----------------------------------------------------

void ChannelPages::tbInAHpFreqChange(LMyTrackBar* sender)
{
    CutFaderChange(sender, CutSide::LowCut);
}

void ChannelPages::tbOut3LpFreqChange(LMyTrackBar* sender)
{
    CutFaderChange(sender, CutSide::HighCut);
}

void ChannelPages::CutFaderChange(LMyTrackBar* sender, CutSide side)
{
    const StripRow* strip = StripOf(sender);
    if (strip == nullptr)
        return;
    const int tag = strip->control.tag;
    const ChannelIndex channel = ChannelOfTag(tag);
    CutFilter filter = side == CutSide::LowCut ? unit->LowCut(channel) : unit->HighCut(channel);
    filter.freq = static_cast<std::uint32_t>(sender->Position());
    SetBoxText(BoxOf(*strip), FormatCutFreq(sender->Position()));
    StoreCutFilter(tag, side, filter);
}

void ChannelPages::cbInAHpTypeChange(QComboBox* sender)
{
    const int tag = TagOf(sender);
    CutFilter filter = unit->LowCut(ChannelOfTag(tag));
    // The woofer's list has no BYPASS item.
    filter.type = static_cast<std::uint32_t>(sender->currentIndex() + (tag == Flat::Out3 ? 1 : 0));
    StoreCutFilter(tag, CutSide::LowCut, filter);
}

void ChannelPages::cbOut3LpTypeChange(QComboBox* sender)
{
    const int tag = TagOf(sender);
    CutFilter filter = unit->HighCut(ChannelOfTag(tag));
    filter.type = static_cast<std::uint32_t>(sender->currentIndex() + 1);
    StoreCutFilter(tag, CutSide::HighCut, filter);
}

void ChannelPages::StoreCutFilter(int tag, CutSide side, CutFilter filter)
{
    if (Plot* plot = window.PlotOf(tag))
        plot->SetCutFilter(
            side, static_cast<int>(filter.type), IndexToFreq(static_cast<int>(filter.freq)));
    if (side == CutSide::LowCut)
        unit->SetLowCut(ChannelOfTag(tag), filter.type, filter.freq);
    else
        unit->SetHighCut(ChannelOfTag(tag), filter.type, filter.freq);
    if (Plot* plot = window.PlotOf(tag))
        plot->DrawTotal(tag);
}

// --- delays: shown while moving, sent when the key or the button is let go ---

void ChannelPages::tbOut1LDelayChange(LMyTrackBar* sender)
{
    const StripRow* strip = StripOf(sender);
    if (strip == nullptr)
        return;
    ShowDelay(sender, *strip);
    // Tag 0 is the left side, 1 the right.
    const bool left = strip->control.tag == 0;
    if (!Held())
        unit->SetDelay(left ? Channel::Out1Left : Channel::Out1Right,
            static_cast<std::uint32_t>(RawOf(sender)));
}

void ChannelPages::tbInADelayChange(LMyTrackBar* sender)
{
    const StripRow* strip = StripOf(sender);
    if (strip == nullptr)
        return;
    ShowDelay(sender, *strip);
    if (!(strip->control.holds && Held()))
        unit->SetDelay(ChannelOfTag(strip->control.tag), static_cast<std::uint32_t>(RawOf(sender)));
}

void ChannelPages::ShowDelay(LMyTrackBar* sender, const StripRow& strip)
{
    const int steps = RawOf(sender);
    SetBoxText(BoxOf(strip), FormatDelayMs(steps));
    if (strip.meter != nullptr)
        SetBoxText(QLatin1String(strip.meter), FormatDelayMetres(steps));
}

void ChannelPages::DelayHoldDown(bool mouse)
{
    (mouse ? mouseHeld : keyHeld) = true;
}

void ChannelPages::DelayHoldUp(LMyTrackBar* sender, bool mouse)
{
    (mouse ? mouseHeld : keyHeld) = false;
    sender->FireChange();
}

// --- echo and reverb ---------------------------------------------------------

void ChannelPages::tbInAEchoRepeatChange(LMyTrackBar* sender)
{
    const StripRow* strip = StripOf(sender);
    if (strip == nullptr)
        return;
    const auto value = static_cast<std::uint8_t>(RawOf(sender));
    // By tag: repeat, double, level.
    static void (LUnitControl::*const stores[])(std::uint8_t) = {
        &LUnitControl::SetEchoRepeat,
        &LUnitControl::SetEchoDouble,
        &LUnitControl::SetEchoLevel,
    };
    const int tag = strip->control.tag;
    if (tag < 0 || tag > 2)
        return;
    // Each setter sends the whole echo, current delay included.
    (unit->*stores[tag])(value);
    SetBoxText(BoxOf(*strip), FormatValue(strip->control.scale, value));
}

void ChannelPages::tbInAEchoDelayChange(LMyTrackBar* sender)
{
    if (const StripRow* strip = StripOf(sender))
        SetBoxText(BoxOf(*strip), FormatEchoDelay(RawOf(sender)));
    if (!Held())
        unit->SetDelay(Channel::EchoDelay, static_cast<std::uint32_t>(RawOf(sender)));
}

void ChannelPages::tbInARvbGainChange(LMyTrackBar* sender)
{
    if (const StripRow* strip = StripOf(sender))
        SetBoxText(BoxOf(*strip), FormatLevel(RawOf(sender)));
    unit->SetRvbLevel(static_cast<std::uint8_t>(RawOf(sender)));
}

void ChannelPages::tbInARvbPreDelayChange(LMyTrackBar* sender)
{
    const StripRow* strip = StripOf(sender);
    if (strip == nullptr)
        return;
    const auto value = static_cast<std::uint8_t>(RawOf(sender));
    switch (strip->control.tag) {
    case 0:
        SetBoxText(BoxOf(*strip), FormatEchoDelay(value));
        if (!Held())
            unit->SetRvbPreDelay(value);
        break;
    case 1:
        unit->SetRvbTime(value);
        SetBoxText(BoxOf(*strip), FormatReverbTime(value));
        break;
    case 2: EffectLevelChange(sender); break;
    case 4:
        unit->SetRvbExciter(value);
        SetBoxText(BoxOf(*strip), FormatLevel(value));
        break;
    default: break; // the stereo fader does nothing
    }
}

void ChannelPages::tbInAEffectBackupChange(LMyTrackBar* sender)
{
    EffectLevelChange(sender);
}

// The effect level and its Gain-page copy, as the levels above.
void ChannelPages::EffectLevelChange(LMyTrackBar* sender)
{
    const StripRow* own = StripOf(sender);
    const StripRow* copy = own != nullptr ? Strips::Partner(*own) : nullptr;
    auto* other = copy != nullptr ? Find<LMyTrackBar>(QLatin1String(copy->control.name)) : nullptr;
    if (other == nullptr)
        return;
    const int level = RawOf(sender);
    // The effect limit caps the level.
    const int limit = unit->Limit(Channel::EffectLimit);
    if (level > limit) {
        sender->setValue(RawToPosition(Scale::EffectLevel, limit));
        return;
    }
    unit->SetEffectLevel(static_cast<std::uint8_t>(level));
    const QString text = FormatEffectLevel(level);
    SetBoxText(BoxOf(*own), text);
    SetBoxText(BoxOf(*copy), text);
    other->setValue(sender->Position());
}

void ChannelPages::tbInARvbHighCutChange(LMyTrackBar* sender)
{
    if (const StripRow* strip = StripOf(sender))
        SetBoxText(BoxOf(*strip), FormatReverbHighCut(sender->Position()));
    // The reverb's high cut is always type 2; the effect plot does not draw it.
    unit->SetHighCut(Channel::Out5, 2, static_cast<std::uint32_t>(sender->Position()));
}

void ChannelPages::SetBoxText(const QString& name, const QString& text)
{
    if (auto* box = Find<QLineEdit>(name))
        box->setText(text);
}

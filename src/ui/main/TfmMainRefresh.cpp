// Pushing the working set onto the pages. Faders are moved and their change
// handling runs (it shows the text and moves the Gain-page copy); up/downs,
// boxes and lists are set directly. Nothing is stored and nothing is sent.

#include "ui/main/RadioGroup.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/UpDown.h"
#include "editor/StringTable.h"
#include "ui/main/TfmMain.h"
#include "eq/FreqScale.h"
#include "ui/eq/EqEditor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace {

// Equaliser pages in the order their curves are redrawn.

QString PresetNumberText(int number)
{
    if (number >= 0 && number <= 3)
        return QString::asprintf("F%02d", number + 1);
    if (number >= 4 && number <= 19)
        return QString::asprintf("U%02d", number - 3);
    return QString();
}

QString PresetNameText(const PresetName& name)
{
    // The name is not terminated; a zero byte ends it early.
    const auto* bytes = reinterpret_cast<const char*>(name.data());
    const auto length = std::find(name.begin(), name.end(), 0) - name.begin();
    return QString::fromLatin1(bytes, static_cast<int>(length));
}

Scale ScaleOf(const QObject* control)
{
    return static_cast<Scale>(control->property("Scale").toInt());
}

} // namespace

void TfmMain::SetRefreshing(bool on)
{
    refreshing = on;
    unit->SetRefreshing(on);
}

void TfmMain::RefreshFromModel()
{
    SetRefreshing(true);
    RefreshPresetBoxes();
    RefreshMicPage();
    RefreshPeqGroup(Flat::Out5);
    RefreshInputLimit(Flat::InA);
    RefreshEffectLimit();
    RefreshEcho();
    RefreshReverb();
    RefreshMusicPage();
    RefreshOutputPage(Flat::Out1);
    RefreshOutputPage(Flat::Out2);
    RefreshWooferPage();
    RefreshAuxPage();
    RefreshSourceAndMute();
    SetRefreshing(false);
    RedrawResponsePlots();
}

void TfmMain::RefreshPresetBoxes()
{
    SetBoxText(QStringLiteral("edPresetNum"), PresetNumberText(currentPreset));
    SetBoxText(QStringLiteral("edPreset"), PresetNameText(unit->Name()));
}

void TfmMain::RefreshMicPage()
{
    Find<QCheckBox>(QStringLiteral("cbMicInv"))->setChecked(unit->Polarity(0) != 0);
    Find<RadioGroup>(QStringLiteral("rgMicFbt"))->SetItemIndex(unit->Fbt());
    RefreshCutFilter(Flat::InA, CutSide::LowCut);
    SetFaderRaw(QStringLiteral("tbInAGain"), unit->Gain(Channel::InA));
    RefreshPeqGroup(Flat::InA);
}

void TfmMain::RefreshInputLimit(int tag)
{
    const QString name = QStringLiteral("ud") + ChannelPart(tag) + QStringLiteral("Limit");
    const int limit = unit->Limit(ChannelOfTag(tag));
    SetUpDownRaw(name, limit);
    SetUpDownRaw(name + QStringLiteral("Backup"), limit);
}

void TfmMain::RefreshEffectLimit()
{
    const int limit = unit->Limit(Channel::EffectLimit);
    SetUpDownRaw(QStringLiteral("udInAEffectLimit"), limit);
    SetUpDownRaw(QStringLiteral("udInAEffectLimitBackup"), limit);
}

void TfmMain::RefreshEcho()
{
    SetFaderRaw(
        QStringLiteral("tbInAEchoDelay"), static_cast<int>(unit->Delay(Channel::EchoDelay)));
    SetFaderRaw(QStringLiteral("tbInAEchoLevel"), unit->EchoLevel());
    SetFaderRaw(QStringLiteral("tbInAEchoRepeat"), unit->EchoRepeat());
    SetFaderRaw(QStringLiteral("tbInAEchoDouble"), unit->EchoDouble());
    Find<QCheckBox>(QStringLiteral("cbEchoInv"))->setChecked(unit->Polarity(1) != 0);
    Find<QCheckBox>(QStringLiteral("cbRvbInv"))->setChecked(unit->Polarity(2) != 0);
}

void TfmMain::RefreshReverb()
{
    SetFaderRaw(QStringLiteral("tbInARvbGain"), unit->RvbLevel());
    SetFaderRaw(QStringLiteral("tbInARvbPreDelay"), unit->RvbPreDelay());
    SetFaderRaw(QStringLiteral("tbInARvbTime"), unit->RvbTime());
    SetFaderRaw(QStringLiteral("tbInARvbExciter"), unit->RvbExciter());
    SetFaderRaw(
        QStringLiteral("tbInARvbHighCut"), static_cast<int>(unit->HighCut(Channel::Out5).freq));
    SetFaderRaw(QStringLiteral("tbInAEffect"), unit->EffectLevel());
}

void TfmMain::RefreshMusicPage()
{
    RefreshCutFilter(Flat::InB, CutSide::LowCut);
    SetFaderRaw(QStringLiteral("tbInBGain"), unit->Gain(Channel::InB));
    RefreshPeqGroup(Flat::InB);
    RefreshInputLimit(Flat::InB);
}

// L/R and center: the same column set, except for the delays and the
// center's effect feed.
void TfmMain::RefreshOutputPage(int tag)
{
    const ChannelIndex channel = ChannelOfTag(tag);
    const QString part = ChannelPart(tag);
    SetFaderRaw(QStringLiteral("tb") + part + QStringLiteral("Bal"), unit->Balance(channel));
    if (tag == Flat::Out2) {
        Find<QCheckBox>(QStringLiteral("cbCntMicBal"))->setChecked(unit->MicEffect() != 0);
        Find<QLabel>(QStringLiteral("lCntMic"))->setText(LoadText(30075));
    }
    RefreshPeqGroup(tag);
    SetFaderRaw(QStringLiteral("tb") + part + QStringLiteral("Gain"), unit->Gain(channel));
    if (tag == Flat::Out1) {
        SetFaderRaw(
            QStringLiteral("tbOut1LDelay"), static_cast<int>(unit->Delay(Channel::Out1Left)));
        SetFaderRaw(
            QStringLiteral("tbOut1RDelay"), static_cast<int>(unit->Delay(Channel::Out1Right)));
    } else {
        SetFaderRaw(QStringLiteral("tb") + part + QStringLiteral("Delay"),
            static_cast<int>(unit->Delay(channel)));
    }
    Find<QCheckBox>(QStringLiteral("cb") + part + QStringLiteral("Inv"))
        ->setChecked(unit->Polarity(tag + 1) != 0);
    RefreshCompressor(tag);
}

void TfmMain::RefreshWooferPage()
{
    RefreshPeqGroup(Flat::Out3);
    RefreshCutFilter(Flat::Out3, CutSide::LowCut);
    RefreshCutFilter(Flat::Out3, CutSide::HighCut);
    SetUpDownRaw(QStringLiteral("udOut3Agc"), unit->Agc());
    SetFaderRaw(QStringLiteral("tbOut3Gain"), unit->Gain(Channel::Out3));
    SetFaderRaw(QStringLiteral("tbOut3Bal"), unit->Balance(Channel::Out3));
    SetFaderRaw(QStringLiteral("tbOut3Delay"), static_cast<int>(unit->Delay(Channel::Out3)));
    Find<QCheckBox>(QStringLiteral("cbOut3Inv"))->setChecked(unit->Polarity(5) != 0);
    RefreshCompressor(Flat::Out3);
}

void TfmMain::RefreshAuxPage()
{
    // The working set has no aux values: these read as 0.
    SetFaderRaw(QStringLiteral("tbOut4Bal"), unit->Balance(Channel::Out4));
    SetFaderRaw(QStringLiteral("tbOut4Gain"), unit->Gain(Channel::Out4));
    SetFaderRaw(QStringLiteral("tbOut4Delay"), static_cast<int>(unit->Delay(Channel::Out4)));
}

void TfmMain::RefreshSourceAndMute()
{
    Find<RadioGroup>(QStringLiteral("rgInSelect"))->SetItemIndex(unit->InputSelect());
    ShowMuteLook(unit->Mute() != 0);
    SetFaderRaw(QStringLiteral("tbInBDvdGain"), unit->PreGain(0));
    SetFaderRaw(QStringLiteral("tbInBBgmGain"), unit->PreGain(1));
    actParameterBackup->setChecked(unit->ParameterBackup() != 0);
}

void TfmMain::RefreshCutFilter(int tag, CutSide side)
{
    const bool low = side == CutSide::LowCut;
    const QString part = ChannelPart(tag);
    const CutFilter filter
        = low ? unit->LowCut(ChannelOfTag(tag)) : unit->HighCut(ChannelOfTag(tag));
    const QString suffix = low ? QStringLiteral("Hp") : QStringLiteral("Lp");
    const QString faderName = QStringLiteral("tb") + part + suffix + QStringLiteral("Freq");
    auto* fader = Find<LMyTrackBar>(faderName);
    auto* combo = Find<QComboBox>(QStringLiteral("cb") + part + suffix + QStringLiteral("Type"));
    if (fader == nullptr || combo == nullptr)
        return;
    SetFaderRaw(faderName, static_cast<int>(std::min<std::uint32_t>(filter.freq, kFreqIndexMax)));
    SetBoxText(QStringLiteral("ed") + faderName.mid(2), FormatCutFreq(fader->Position()));
    // The woofer's lists have no BYPASS item; a type off the list shows none.
    const int first = tag == Flat::Out3 ? 1 : 0;
    const int item = static_cast<int>(std::min<std::uint32_t>(filter.type, 255)) - first;
    combo->setCurrentIndex(item < combo->count() ? item : -1);
}

void TfmMain::RefreshCompressor(int tag)
{
    const Compressor comp = unit->GetCompressor(ChannelOfTag(tag));
    const QString part = ChannelPart(tag);
    SetFaderRaw(QStringLiteral("tb") + part + QStringLiteral("Limit"), comp.threshold);
    SetUpDownRaw(QStringLiteral("ud") + part + QStringLiteral("Attack"), comp.attack);
    SetUpDownRaw(QStringLiteral("ud") + part + QStringLiteral("Release"), comp.release);
    SetUpDownRaw(QStringLiteral("ud") + part + QStringLiteral("Ratio"), comp.ratio);
}

void TfmMain::SetFaderRaw(const QString& name, int raw)
{
    if (auto* fader = Find<LMyTrackBar>(name))
        SetFaderPosition(fader, RawToPosition(ScaleOf(fader), raw));
}

void TfmMain::SetFaderPosition(LMyTrackBar* fader, int position)
{
    const int before = fader->Position();
    fader->setValue(position);
    // A fader already in place still shows its text and moves its copy.
    if (fader->Position() == before)
        fader->FireChange();
}

void TfmMain::SetUpDownRaw(const QString& name, int raw)
{
    auto* upDown = Find<UpDown>(name);
    if (upDown == nullptr)
        return;
    const Scale scale = ScaleOf(upDown);
    MoveUpDownQuietly(upDown, RawToPosition(scale, raw));
    const int shown = PositionToRaw(scale, upDown->Position());
    const QString box = QStringLiteral("ed") + name.mid(2);
    SetBoxText(box, FormatValue(scale, shown));
}

void TfmMain::RefreshPeqGroup(int tag)
{
    if (eqEditor != nullptr)
        eqEditor->RefreshPeqGroup(tag);
}

void TfmMain::RedrawResponsePlots()
{
    if (eqEditor != nullptr)
        eqEditor->RedrawResponsePlots();
}

// Pushing the working set onto the pages, one row of the strip tables after
// the other. Faders are moved and their change handling runs (it shows the
// text and moves the Gain-page copy); up/downs, boxes and lists are set
// directly. Nothing is stored and nothing is sent.

#include "editor/StringTable.h"
#include "eq/FreqScale.h"
#include "ui/eq/EqEditor.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TfmMain.h"
#include "ui/main/UpDown.h"
#include "unit/PresetNames.h"
#include "unit/PresetRecord.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace {

Scale ScaleOf(const QObject* control)
{
    return static_cast<Scale>(control->property("Scale").toInt());
}

// The record field of each refresh row, looked up once.
const std::vector<const FieldInfo*>& RefreshFields()
{
    static const std::vector<const FieldInfo*> fields = [] {
        std::vector<const FieldInfo*> found;
        for (const ShownRow& row : TfmMain::RefreshOrder())
            found.push_back(row.field != nullptr ? FindField(row.field) : nullptr);
        return found;
    }();
    return fields;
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
    const std::vector<ShownRow>& order = RefreshOrder();
    const std::vector<const FieldInfo*>& fields = RefreshFields();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A value the record does not hold shows as 0.
        ShowRow(order[i], fields[i] != nullptr ? fields[i]->get(unit->Record()) : 0);
    }
    SetRefreshing(false);
    RedrawResponsePlots();
}

// The preset bar's boxes alone, as a newly shown preset needs them.
void TfmMain::RefreshPresetBoxes()
{
    for (const ShownRow& row : RefreshOrder()) {
        if (row.shows == Shows::PresetNumber || row.shows == Shows::PresetName)
            ShowRow(row, 0); // neither reads a field
    }
}

void TfmMain::ShowRow(const ShownRow& row, std::uint32_t raw)
{
    const QString name = QLatin1String(row.name);
    const int value = static_cast<int>(raw);
    switch (row.shows) {
    case Shows::Fader: SetFaderRaw(name, value); break;
    case Shows::CutFader: ShowCutFreq(name, raw); break;
    case Shows::UpDown: SetUpDownRaw(name, value); break;
    case Shows::Check: Find<QCheckBox>(name)->setChecked(raw != 0); break;
    case Shows::Choice: Find<RadioGroup>(name)->SetItemIndex(value); break;
    case Shows::CutType: ShowCutType(name, raw); break;
    case Shows::PeqGroup: RefreshPeqGroup(row.tag); break;
    case Shows::Caption: Find<QLabel>(name)->setText(LoadText(row.tag)); break;
    case Shows::PresetNumber:
        // A file is no preset of the unit, whatever number was shown before.
        SetBoxText(name, work.FromFile() ? QStringLiteral("---") : PresetCode(currentPreset));
        break;
    case Shows::PresetName: SetBoxText(name, PresetNameForDisplay(unit->Name())); break;
    case Shows::Mute: ShowMuteLook(raw == 1); break;
    case Shows::MenuTick: Find<QAction>(name)->setChecked(raw != 0); break;
    }
}

// A cut fader's change handling stays quiet while refreshing, so its box is
// written here.
void TfmMain::ShowCutFreq(const QString& faderName, std::uint32_t freq)
{
    auto* fader = Find<LMyTrackBar>(faderName);
    if (fader == nullptr)
        return;
    SetFaderRaw(faderName, static_cast<int>(std::min<std::uint32_t>(freq, kFreqIndexMax)));
    SetBoxText(QStringLiteral("ed") + faderName.mid(2), FormatCutFreq(fader->Position()));
}

void TfmMain::ShowCutType(const QString& listName, std::uint32_t type)
{
    auto* combo = Find<QComboBox>(listName);
    if (combo == nullptr)
        return;
    // The woofer's lists have no BYPASS item; a type off the list shows none.
    const int first = TagOf(combo) == Flat::Out3 ? 1 : 0;
    const int item = static_cast<int>(std::min<std::uint32_t>(type, 255)) - first;
    combo->setCurrentIndex(item < combo->count() ? item : -1);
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

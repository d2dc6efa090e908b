// Pushing the working set onto the pages, one row of the strip tables after
// the other. One rule: every control is written with its signals blocked,
// so no change handler runs; the refresh writes the boxes' texts itself.
// Nothing is stored and nothing is sent.

#include "editor/StringTable.h"
#include "ui/eq/EqEditor.h"
#include "ui/main/ChannelPages.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/TfmMain.h"
#include "ui/main/TfmMainStrips.h"
#include "ui/main/UpDown.h"
#include "unit/PresetNames.h"
#include "unit/PresetRecord.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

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

// Writes a control with its signals blocked: its change handling stays out.
template <class T, class Write> void Quietly(T* control, Write write)
{
    if (control == nullptr)
        return;
    const QSignalBlocker quiet(control);
    write(*control);
}

} // namespace

void TfmMain::RefreshFromModel()
{
    refreshing = true;
    const std::vector<ShownRow>& order = RefreshOrder();
    const std::vector<const FieldInfo*>& fields = RefreshFields();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A value the record does not hold shows as 0.
        ShowRow(order[i], fields[i] != nullptr ? fields[i]->get(unit->Record()) : 0);
    }
    refreshing = false;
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
    case Shows::Fader:
    case Shows::CutFader: pages->ShowFaderRow(*row.strip, raw); break;
    case Shows::UpDown: pages->ShowUpDown(*row.strip, value); break;
    case Shows::Check:
        Quietly(Find<QCheckBox>(name), [&](QCheckBox& box) { box.setChecked(raw != 0); });
        break;
    case Shows::Choice:
        Quietly(Find<RadioGroup>(name), [&](RadioGroup& group) { group.SetItemIndex(value); });
        break;
    case Shows::CutType: pages->ShowCutType(name, raw); break;
    case Shows::PeqGroup: RefreshPeqGroup(row.tag); break;
    case Shows::Caption: Find<QLabel>(name)->setText(LoadText(row.tag)); break;
    case Shows::PresetNumber:
        // A file is no preset of the unit, whatever number was shown before.
        SetBoxText(name, work.FromFile() ? QStringLiteral("---") : PresetCode(currentPreset));
        break;
    case Shows::PresetName: SetBoxText(name, PresetNameForDisplay(unit->Name())); break;
    case Shows::Mute:
        Quietly(Find<QPushButton>(name), [&](QPushButton&) { pages->ShowMuteLook(raw == 1); });
        break;
    case Shows::MenuTick:
        Quietly(Find<QAction>(name), [&](QAction& action) { action.setChecked(raw != 0); });
        break;
    }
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

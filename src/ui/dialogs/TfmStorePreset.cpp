/*
 * Fills the store list with the user presets and opens the name dialog in store mode for a chosen
 * row. Rows count user slots from 0, not preset numbers.
 */
#include "ui/dialogs/TfmStorePreset.h"

#include "ui/dialogs/TfmStoreName.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetNames.h"

namespace {

QStringList UserCodes()
{
    QStringList codes;
    for (int k = 0; k < kUserPresetCount; ++k)
        codes << UserSlotCode(k);
    return codes;
}

} // namespace

TfmStorePreset::TfmStorePreset(QWidget* parent)
    : PresetList(parent, QStringLiteral("TfmStorePreset"), UserCodes(),
        QStringList(kUserPresetCount, QStringLiteral("Default")))
{
    SetPresetSelect(PresetList::tr("Store Preset"));
}

void TfmStorePreset::SetStoreRowName(int userIndex, const PresetName& name)
{
    SetRowName(userIndex, name);
}

void TfmStorePreset::vledPresetNameSelectCell(int row)
{
    if (!nameDialog || row < 0 || row >= RowCount())
        return;
    // The title needs the preset number, the store the user index: row 0 is titled as preset 4 but
    // passed on as index 0.
    nameDialog->ShowFor(
        TfmStoreName::Mode::Store, row, PresetTitle(row + kFirstUserPreset), RowName(row), this);
}

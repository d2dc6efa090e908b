#include "ui/dialogs/TfmStorePreset.h"

#include "ui/dialogs/TfmStoreName.h"
#include "unit/DeviceBlock.h"

namespace {

QStringList UserCodes()
{
    QStringList codes;
    for (int i = 1; i <= kUserPresetCount; ++i)
        codes << QStringLiteral("U%1").arg(i, 2, 10, QLatin1Char('0'));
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
    nameDialog->ShowFor(
        TfmStoreName::Mode::Store, row, PresetTitle(row + kFirstUserPreset), RowName(row), this);
}

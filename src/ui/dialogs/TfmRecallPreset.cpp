/*
 * Fills the recall list with factory and user presets and passes a chosen row to the shared name
 * dialog. Row and preset number are the same here, so no conversion is needed on the way to
 * ShowFor.
 */
#include "ui/dialogs/TfmRecallPreset.h"

#include "ui/dialogs/TfmStoreName.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetNames.h"

namespace {

QStringList PresetCodes()
{
    QStringList codes;
    for (int p = 0; p < kPresetCount; ++p)
        codes << PresetCode(p);
    return codes;
}

QStringList StartNames()
{
    // Factory names are padded to seven characters, such as "KTV1" with three spaces; user rows
    // read "Default" until SetRecallRowName replaces them.
    QStringList names;
    for (int p = 0; p < kFirstUserPreset; ++p)
        names << QStringLiteral("KTV%1   ").arg(p + 1);
    for (int i = 0; i < kUserPresetCount; ++i)
        names << QStringLiteral("Default");
    return names;
}

} // namespace

TfmRecallPreset::TfmRecallPreset(QWidget* parent)
    : PresetList(parent, QStringLiteral("TfmRecallPreset"), PresetCodes(), StartNames())
{
    SetPresetSelect(PresetList::tr("Recall Preset"));
    // The factory presets are always there.
    for (int p = 0; p < kFirstUserPreset; ++p)
        SetRowStored(p, true);
}

void TfmRecallPreset::SetRecallRowName(int presetNumber, const PresetName& name)
{
    if (presetNumber < kFirstUserPreset)
        return;
    SetRowName(presetNumber, name);
}

void TfmRecallPreset::vledPresetNameSelectCell(int row)
{
    // Without a name dialog, or with a row outside the list, the choice is ignored.
    if (!nameDialog || row < 0 || row >= RowCount())
        return;
    nameDialog->ShowFor(TfmStoreName::Mode::Recall, row, PresetTitle(row), RowName(row), this);
}

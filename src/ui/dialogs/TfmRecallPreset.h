#pragma once

// The recall list: F01..F04, then U01..U16. A chosen row opens the name
// dialog in recall mode, where the name is only shown.

#include "ui/dialogs/PresetList.h"

class TfmRecallPreset : public PresetList {
    Q_OBJECT
public:
    explicit TfmRecallPreset(QWidget* parent);

    // presetNumber 4..19; the factory rows keep their names.
    void SetRecallRowName(int presetNumber, const PresetName& name);
    void vledPresetNameSelectCell(int row) override;
};

#pragma once

// The store list: U01..U16. A chosen row opens the name dialog in store mode.

#include "ui/dialogs/PresetList.h"

class TfmStorePreset : public PresetList {
    Q_OBJECT
public:
    explicit TfmStorePreset(QWidget* parent);

    // userIndex 0..15; only the seven name characters of the row change.
    void SetStoreRowName(int userIndex, const PresetName& name);
    void vledPresetNameSelectCell(int row) override;
};

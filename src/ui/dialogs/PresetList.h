#pragma once

// What the store and the recall list share: a caption line and a list of
// rows "     U01=  Default" (five spaces, code, "=", two spaces, seven name
// characters). Choosing a row hands it to the name dialog; the list stays
// open under it. A row whose slot holds no preset shows "(empty)" in place
// of its name.

#include "unit/PresetRecord.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;
class TfmStoreName;

class PresetList : public QDialog {
    Q_OBJECT
public:
    void SetNameDialog(TfmStoreName* dialog) { nameDialog = dialog; }
    void SetPresetSelect(const QString& caption);

    int RowCount() const;
    // The whole 18-character row; rows count from 0.
    QString RowText(int row) const;
    QString RowCode(int row) const;
    QString RowName(int row) const;
    // What the row shows for its name: the name, or "(empty)" for a slot
    // that holds no preset (drawn in italics and grey).
    QString RowShown(int row) const;
    bool RowStored(int row) const;
    void SetRowStored(int row, bool stored);

    // A row was chosen (clicked or activated).
    virtual void vledPresetNameSelectCell(int row) = 0;
    void bnCancelClick();

protected:
    PresetList(QWidget* parent, const QString& objectName, const QStringList& codes,
        const QStringList& names);
    void SetRowName(int row, const PresetName& name);

    TfmStoreName* nameDialog = nullptr;

private:
    void ShowRowName(int row);

    QLabel* lPresetSelect = nullptr;
    QTableWidget* vledPresetName = nullptr;
    QPushButton* bnCancel = nullptr;
};

// "U03 : " for user index 2; "F02 : " for a factory preset.
QString PresetTitle(int presetNumber);

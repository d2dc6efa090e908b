#pragma once

// Service window: four coefficients of the reverb tank, each written to the
// unit as soon as its track bar moves. Nothing is read back.

#include <QWidget>

class UnitActions;

class TfmReverb : public QWidget {
    Q_OBJECT
public:
    TfmReverb(QWidget* parent, UnitActions& actions);

    // The change handler of all four track bars; tag is the row.
    void tbEarlyApChange(int tag, int position);

private:
    UnitActions& actions;
};

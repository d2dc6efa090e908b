#pragma once

// Service window: the phaser's five parameters, sent together on "Send" or
// when "Bypass" is toggled. Moving a track bar only changes its text.

#include <QWidget>

class UnitActions;
class QPushButton;
class QSlider;

class TfmPhaser : public QWidget {
    Q_OBJECT
public:
    enum Tag { Delay, Frequency, Depth, Coefficient };

    TfmPhaser(QWidget* parent, UnitActions& actions);

    bool BypassOn() const;

    // The change handler of all four track bars.
    void tbDelayChange(int tag, int position);
    void btnOKClick();
    void plBypassClick();
    void bnCancelClick();

private:
    int BarPosition(int tag) const;

    UnitActions& actions;
    QPushButton* plBypass = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bnCancel = nullptr;
};

#pragma once

// The level meter: nine segment bars, asked for every 300 ms while the
// window is shown (the session polls; this window starts and stops it).

#include "unit/UnitStatus.h"

#include <QWidget>

#include <array>

class UnitActions;
class LProgressBar;

class TfmLevel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSegments = 8;

    TfmLevel(QWidget* parent, UnitActions& actions);

    void ShowLevels(const LevelPositions& positions);
    LProgressBar* Bar(int index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void ResetBars();

    UnitActions& actions;
    std::array<LProgressBar*, kLevelBars> pbLevel {};
};

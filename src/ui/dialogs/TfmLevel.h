#pragma once

// The level meter: nine segment bars, asked for every 300 ms while the
// window is shown (the session polls; this window starts and stops it).

#include "session/SessionView.h"

#include <QWidget>

#include <array>

class DeviceSession;
class LProgressBar;

class TfmLevel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSegments = 8;

    TfmLevel(QWidget* parent, DeviceSession& session);

    void ShowLevels(const LevelPositions& positions);
    LProgressBar* Bar(int index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void ResetBars();

    DeviceSession& session;
    std::array<LProgressBar*, kLevelBars> pbLevel {};
};

#pragma once

// One line of a service window: caption, horizontal track bar, value box
// and unit, each by its form name.

class QGridLayout;
class QSlider;
class QWidget;

struct SliderRow {
    const char* bar;
    const char* edit;
    const char* label;
    int minimum;
    int maximum;
    int start;
    const char* startText;
    const char* unit;
};

// The service windows' track bars are long enough to set single steps.
constexpr int kSliderMinimumWidth = 300;

// Puts the row's four widgets on line `line` of grid, the bar at its start
// position; the caller connects the bar afterwards, so that opening sends
// nothing.
QSlider* AddSliderRow(
    QWidget* window, QGridLayout* grid, int line, const SliderRow& row, int boxWidth);

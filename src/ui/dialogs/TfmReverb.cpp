/*
 * Shows four sliders for the reverb and sends a command for each change of position. One table
 * ties a slider's names, range and start value to the address its value is written to, and the row
 * number captured in each connection leads tbEarlyApChange back to that entry.
 */
#include "ui/dialogs/TfmReverb.h"

#include "catalog/Commands.h"
#include "editor/Language.h"
#include "workflow/UnitActions.h"

#include "ui/dialogs/SliderRow.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QSlider>

#include <cstdint>
#include <iterator>

namespace {

// Keeps a slider and its target address together, so reordering the table cannot separate them.
struct ReverbRow {
    SliderRow slider;
    std::uint16_t address;
};

// Every coefficient runs 0..100 % in steps of 0.1 %.
constexpr int kMaximum = 1000;
constexpr double kPercentPerStep = 0.1;
constexpr int kBoxWidth = 80;

// The start text repeats the start position in percent: 668 * 0.1 gives 66.8. Change both
// together.
constexpr ReverbRow kRows[] = {
    { { "tbEarlyAp", "edEarlyAp", "Early Ap: ", 0, kMaximum, 668, "   66.8", "%" }, 0x678C },
    { { "tbTankAp", "edTankAp", "Tank Ap : ", 40, kMaximum, 680, "   68.0", "%" }, 0x6790 },
    { { "tbTankFf", "edTankFf", "Tank Ff", 0, kMaximum, 563, "   56.3", "%" }, 0x67A0 },
    { { "tbTankFb", "edTankFb", "Tank Fb", 0, kMaximum, 6, "    0.6", "%" }, 0x679C },
};

} // namespace

TfmReverb::TfmReverb(QWidget* parent, UnitActions& actions)
    : QWidget(parent, Qt::Window)
    , actions(actions)
{
    setObjectName(QStringLiteral("TfmReverb"));
    FollowLanguage(this, [this] { setWindowTitle(tr("Reverb Setting")); });

    auto* grid = new QGridLayout(this);
    for (int tag = 0; tag < static_cast<int>(std::size(kRows)); ++tag) {
        QSlider* bar = AddSliderRow(this, grid, tag, kRows[tag].slider, kBoxWidth);
        // Connected after the row is built, so values set during building are not sent to the
        // unit.
        connect(bar, &QSlider::valueChanged, this,
            [this, tag](int position) { tbEarlyApChange(tag, position); });
    }
}

void TfmReverb::tbEarlyApChange(int tag, int position)
{
    // This check protects the table lookup below, since the method is public and takes a plain
    // number.
    if (tag < 0 || tag >= static_cast<int>(std::size(kRows)))
        return;
    const ReverbRow& row = kRows[tag];
    // Only the text is in percent; the unit receives the raw position. At 563 the box shows 56.3
    // and 563 is sent, and the top value of 1000 fits the 16-bit cast.
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(row.slider.edit)))
        edit->setText(QString::asprintf("%7.1f", position * kPercentPerStep));
    // The latest position wins while the bar is dragged.
    actions.SendServiceCommand(
        CM_MCS_DSP_THOUSAND(actions.UnitId(), row.address, static_cast<std::uint16_t>(position)));
}

/*
 * Shows four sliders for the phaser and sends their positions to the unit in one command. Moving a
 * slider only rewrites the text beside it through tbDelayChange; nothing is stored apart from the
 * widgets, and btnOKClick reads the positions from the sliders when it sends. Toggling the bypass
 * button sends the same full command, so slider moves not yet sent go out with it.
 */
#include "ui/dialogs/TfmPhaser.h"

#include "catalog/Commands.h"
#include "editor/Language.h"
#include "workflow/UnitActions.h"

#include "ui/dialogs/SliderRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <array>
#include <cstdint>
#include <iterator>

namespace {

// A row's place in this table is its tag, so the order must match TfmPhaser::Tag. The start text
// has to agree with RowValue at the start position: 481 * 20.8 gives 10004.80 for the delay, and
// 349525.33 / 466 gives 750.05 for the frequency row.
constexpr SliderRow kRows[] = {
    { "tbDelay", "edDelay", "Delay: ", 0, 1023, 481, "  10004.80", "us" },
    { "tbFrequency", "edFrequency", "Fequency : ", 40, 10000, 466, "    750.05", "ms" },
    { "tbDepth", "edDepth", "Depth", 0, 500, 250, "     25.00", "%" },
    { "tbCoefficient", "edCoefficient", "Coefficient: ", 0, 1000, 0, "     0.00", "%" },
};

constexpr double kDelayMicrosecondsPerStep = 20.8;
// The sweep's period is this over the frequency position.
constexpr float kSweepPeriodPerStep = 349525.3333333333f;
constexpr double kPercentPerStep = 0.1;
constexpr int kBoxWidth = 100;

// Turns a slider position into the number shown beside it. Depth and Coefficient share the default
// branch: position 250 gives 25 %.
double RowValue(int tag, int position)
{
    switch (tag) {
    case TfmPhaser::Delay: return position * kDelayMicrosecondsPerStep;
    // Worked out in single precision.
    case TfmPhaser::Frequency:
        // The value falls as the position rises: 40 gives about 8738 ms and 10000 about 35 ms.
        // Position 0 is caught to avoid dividing by zero.
        return position > 0
            ? static_cast<double>(kSweepPeriodPerStep / static_cast<float>(position))
            : 0.0;
    default: return position * kPercentPerStep;
    }
}

} // namespace

TfmPhaser::TfmPhaser(QWidget* parent, UnitActions& actions)
    : QWidget(parent, Qt::Window)
    , actions(actions)
{
    setObjectName(QStringLiteral("TfmPhaser"));
    FollowLanguage(this, [this] { setWindowTitle(tr("Phaser Setting")); });

    auto* grid = new QGridLayout(this);
    for (int tag = 0; tag < static_cast<int>(std::size(kRows)); ++tag) {
        QSlider* bar = AddSliderRow(this, grid, tag, kRows[tag], kBoxWidth);
        // The handler is connected after the row is built, so values set during building do not
        // pass through it. The tag is captured by value because the loop variable is gone when the
        // signal fires.
        connect(bar, &QSlider::valueChanged, this,
            [this, tag](int position) { tbDelayChange(tag, position); });
    }

    plBypass = new QPushButton(this);
    FollowLanguage(plBypass, [this] { plBypass->setText(tr("Bypass")); });
    plBypass->setObjectName(QStringLiteral("plBypass"));
    plBypass->setCheckable(true);
    plBypass->setAutoDefault(false);
    btnOK = new QPushButton(this);
    FollowLanguage(btnOK, [this] { btnOK->setText(tr("Send")); });
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    bnCancel = new QPushButton(this);
    FollowLanguage(bnCancel, [this] { bnCancel->setText(tr("Cancel")); });
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    bnCancel->setAutoDefault(false);
    connect(plBypass, &QPushButton::clicked, this, &TfmPhaser::plBypassClick);
    connect(btnOK, &QPushButton::clicked, this, &TfmPhaser::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmPhaser::bnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(plBypass);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(bnCancel);
    // The buttons go in the row below the last slider, row 4 for four sliders.
    grid->addLayout(buttons, static_cast<int>(std::size(kRows)), 0, 1, 4);
}

bool TfmPhaser::BypassOn() const
{
    return plBypass->isChecked();
}

int TfmPhaser::BarPosition(int tag) const
{
    // Sliders are found by object name, so the names in kRows must be the ones the widgets carry.
    // A slider that is not found counts as 0; tag itself is not checked, and callers pass Tag
    // values.
    const auto* bar = findChild<QSlider*>(QString::fromLatin1(kRows[tag].bar));
    return bar ? bar->value() : 0;
}

void TfmPhaser::tbDelayChange(int tag, int position)
{
    if (tag < 0 || tag >= static_cast<int>(std::size(kRows)))
        return;
    // Width 10 with two decimals keeps the layout of the start texts: 750.05 becomes four spaces
    // and six characters.
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(kRows[tag].edit)))
        edit->setText(QString::asprintf("%10.2f", RowValue(tag, position)));
}

void TfmPhaser::btnOKClick()
{
    // The command takes the frequency first, as a high and a low 16-bit word, and then the other
    // three in tag order. The slider ends at 10000, so the high word is 0: position 466 is sent as
    // 0, 466.
    const auto frequency = static_cast<std::uint32_t>(BarPosition(Frequency));
    const std::array<std::uint16_t, 5> values {
        static_cast<std::uint16_t>(frequency >> 16),
        static_cast<std::uint16_t>(frequency & 0xFFFF),
        static_cast<std::uint16_t>(BarPosition(Delay)),
        static_cast<std::uint16_t>(BarPosition(Depth)),
        static_cast<std::uint16_t>(BarPosition(Coefficient)),
    };
    actions.SendServiceCommand(CM_MCS_LONAG_ALLPASS(actions.UnitId(), values, BypassOn() ? 1 : 0));
}

void TfmPhaser::plBypassClick()
{
    // Lowered and red while the phaser is bypassed.
    plBypass->setStyleSheet(BypassOn() ? QStringLiteral("background-color: red;") : QString());
    // A checkable button has already changed state when clicked is emitted, so the colour and the
    // command both use the new setting.
    btnOKClick();
}

void TfmPhaser::bnCancelClick()
{
    close();
}

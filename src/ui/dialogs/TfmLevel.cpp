/*
 * Builds a row of titled segment bars, each beside its own dB scale, and ties the level polling to
 * the window's visibility. Showing the window clears the bars and starts the poll; hiding it stops
 * the poll and clears them again. In between, ShowLevels moves the bars to the positions it is
 * handed.
 */
#include "ui/dialogs/TfmLevel.h"

#include "editor/Language.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/LProgressBar.h"
#include "workflow/UnitActions.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The index is shared: title i belongs to pbLevel[i] and to positions[i] in ShowLevels, so a new
// order here must match LevelPositions.
constexpr const char* kTitles[kLevelBars]
    = { "MIC", "IN L", "IN R", "OUT L", "OUT R", "CNT", "WOOF", "AUX L", "AUX R" };
// Listed from the top down, as MakeScale adds them; the count must stay kSegments.
constexpr const char* kScale[TfmLevel::kSegments]
    = { " Clip", "+9dB", "+5dB", "+0dB", "-5dB", "-10dB", "-15dB", "-25dB" };
// Used for both the labels and the bar's height, which keeps them in line: 8 * 20 + 2 * 2 = 164
// pixels, of which the labels fill 160.
constexpr int kSegmentHeight = 20;
constexpr int kBarFrame = 2;

QLabel* MakeTitle(const char* text, QWidget* parent)
{
    auto* title = new QLabel(QString::fromLatin1(text), parent);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QPalette red = title->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    title->setPalette(red);
    return title;
}

// The scale labels stand beside the segments they name.
QVBoxLayout* MakeScale(QWidget* parent)
{
    auto* scale = new QVBoxLayout;
    scale->setSpacing(0);
    // The same margin as the bar's frame, so the first label starts level with the first segment.
    scale->setContentsMargins(0, kBarFrame, 0, kBarFrame);
    for (const char* text : kScale) {
        auto* label = new QLabel(QString::fromLatin1(text), parent);
        label->setFixedHeight(kSegmentHeight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        scale->addWidget(label);
    }
    return scale;
}

} // namespace

// Qt::Window makes it a window of its own despite the parent; with CustomizeWindowHint it gets
// just the title bar parts named here.
TfmLevel::TfmLevel(QWidget* parent, UnitActions& actions)
    : QWidget(parent,
        Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , actions(actions)
{
    setObjectName(QStringLiteral("TfmLevel"));
    FollowLanguage(this, [this] { setWindowTitle(tr("Level Meter")); });

    auto* row = new QHBoxLayout(this);
    for (int i = 0; i < kLevelBars; ++i) {
        auto* group = new QGroupBox(this);
        group->setObjectName(QStringLiteral("gbLevel%1").arg(i));
        QLabel* title = MakeTitle(kTitles[i], group);
        auto* bar = new LProgressBar(group);
        bar->setObjectName(QStringLiteral("pbLevel%1").arg(i));
        bar->SetFirstNum(1);
        bar->SetSecondNum(2);
        bar->SetThirdNum(5);
        bar->SetMin(0);
        // One segment per position, so that the top one can show a clip.
        bar->SetMax(kSegments);
        bar->setFixedSize(14, kSegments * kSegmentHeight + 2 * kBarFrame);
        // Each entry is set here, since ResetBars and ShowLevels use the pointers without a null
        // check.
        pbLevel[static_cast<std::size_t>(i)] = bar;

        auto* meter = new QHBoxLayout;
        meter->addLayout(MakeScale(group));
        meter->addWidget(bar);
        auto* column = new QVBoxLayout(group);
        column->addWidget(title);
        column->addLayout(meter);
        row->addWidget(group);
    }
    MakeFixedSizeWindow(this);
}

LProgressBar* TfmLevel::Bar(int index) const
{
    // An index outside the bars, such as -1 or kLevelBars, gives null, so callers must check.
    return index >= 0 && index < kLevelBars ? pbLevel[static_cast<std::size_t>(index)] : nullptr;
}

void TfmLevel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfmLevel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FormClose();
}

void TfmLevel::FormShow()
{
    // Cleared before the poll starts, so that the bars begin at 0 and not after the first levels.
    ResetBars();
    actions.StartLevelPoll();
}

void TfmLevel::FormClose()
{
    // The reverse of FormShow: the poll ends first, then the bars go back to 0.
    actions.StopLevelPoll();
    ResetBars();
}

void TfmLevel::ResetBars()
{
    for (LProgressBar* bar : pbLevel)
        bar->SetPosition(0);
}

void TfmLevel::ShowLevels(const LevelPositions& positions)
{
    for (std::size_t i = 0; i < pbLevel.size(); ++i)
        pbLevel[i]->SetPosition(positions[i]);
}

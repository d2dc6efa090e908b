#include "ui/dialogs/TfmReverb.h"

#include "protocol/Commands.h"
#include "protocol/DeviceSession.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cstdint>
#include <iterator>

namespace {

struct ReverbRow {
    const char* bar;
    const char* edit;
    const char* label;
    int minimum;
    int start;
    const char* startText;
    std::uint16_t address;
};

constexpr ReverbRow kRows[] = {
    { "tbEarlyAp", "edEarlyAp", "Early Ap: ", 0, 668, "   66.8", 0x678C },
    { "tbTankAp", "edTankAp", "Tank Ap : ", 40, 680, "   68.0", 0x6790 },
    { "tbTankFf", "edTankFf", "Tank Ff", 0, 563, "   56.3", 0x67A0 },
    { "tbTankFb", "edTankFb", "Tank Fb", 0, 6, "    0.6", 0x679C },
};
constexpr int kMaximum = 1000;

} // namespace

TfmReverb::TfmReverb(QWidget* parent, DeviceSession& session)
    : QWidget(parent, Qt::Window)
    , session(session)
{
    setObjectName(QStringLiteral("TfmReverb"));
    setWindowTitle(QStringLiteral("Reverb Setting"));

    auto* grid = new QGridLayout(this);
    for (int tag = 0; tag < static_cast<int>(std::size(kRows)); ++tag) {
        const ReverbRow& row = kRows[tag];
        auto* bar = new QSlider(Qt::Horizontal, this);
        bar->setObjectName(QString::fromLatin1(row.bar));
        bar->setRange(row.minimum, kMaximum);
        bar->setValue(row.start);
        bar->setMinimumWidth(300);
        auto* edit = new QLineEdit(QString::fromLatin1(row.startText), this);
        edit->setObjectName(QString::fromLatin1(row.edit));
        edit->setReadOnly(true);
        edit->setFixedWidth(80);
        grid->addWidget(new QLabel(QString::fromLatin1(row.label), this), tag, 0);
        grid->addWidget(bar, tag, 1);
        grid->addWidget(edit, tag, 2);
        grid->addWidget(new QLabel(QStringLiteral("%"), this), tag, 3);
        // Connected after the start position, so that opening sends nothing.
        connect(bar, &QSlider::valueChanged, this,
            [this, tag](int position) { tbEarlyApChange(tag, position); });
    }
}

void TfmReverb::tbEarlyApChange(int tag, int position)
{
    if (tag < 0 || tag >= static_cast<int>(std::size(kRows)))
        return;
    const ReverbRow& row = kRows[tag];
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(row.edit)))
        edit->setText(QString::asprintf("%7.1f", position * 0.1));
    // The latest position wins while the bar is dragged.
    session.SendCommand(
        CM_MCS_DSP_THOUSAND(session.UnitId(), row.address, static_cast<std::uint16_t>(position)),
        false);
}

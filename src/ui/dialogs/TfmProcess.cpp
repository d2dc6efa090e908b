/*
 * Shows how far a transfer has come, with a bar and a status line. ShowProgress starts a run and
 * sets its maximum, SetProgressPosition moves the bar, and HideProgress ends the run; the getters
 * read straight from the widgets, so there is no second copy of the state.
 */
#include "ui/dialogs/TfmProcess.h"

#include "editor/Language.h"
#include "ui/dialogs/DialogButtons.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

TfmProcess::TfmProcess(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TfmProcess"));
    FollowLanguage(this, [this] { setWindowTitle(tr("Process")); });

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setMinimumWidth(320);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->showMessage(QStringLiteral("download now"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar);
    layout->addWidget(StatusBar);
    MakeFixedSizeWindow(this);
}

void TfmProcess::ShowProgress(const QString& status, int maximum)
{
    // The range is set before the value, because QProgressBar ignores a value outside its current
    // range. A maximum of 0 shows the busy animation.
    ProgressBar->setRange(0, maximum);
    ProgressBar->setValue(0);
    StatusBar->showMessage(status);
    show();
    raise();
}

void TfmProcess::SetProgressPosition(int position)
{
    // A position beyond the maximum given to ShowProgress is ignored and the bar stays where it
    // was.
    ProgressBar->setValue(position);
}

void TfmProcess::HideProgress()
{
    hide();
    // The next transfer must not open on this one's last words.
    StatusBar->clearMessage();
}

QString TfmProcess::StatusText() const
{
    return StatusBar->currentMessage();
}

int TfmProcess::Position() const
{
    return ProgressBar->value();
}

int TfmProcess::Maximum() const
{
    return ProgressBar->maximum();
}

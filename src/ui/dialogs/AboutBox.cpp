/*
 * Builds the about box once, with the version label left empty, and fills that label each time the
 * box is shown. Title and purpose text are set through FollowLanguage callbacks, while the version
 * text is translated when it is read.
 */
#include "ui/dialogs/AboutBox.h"

#include "editor/Language.h"
#include "ui/dialogs/DialogButtons.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    FollowLanguage(this, [this] { setWindowTitle(tr("About")); });

    auto* name = new QLabel(QString::fromLatin1(kProgramName), this);
    name->setObjectName(QStringLiteral("lblProgram"));
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    name->setFont(big);
    auto* version = new QLabel(this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* what = new QLabel(this);
    FollowLanguage(what, [what] {
        what->setText(tr("Editor for the four-channel digital vocal and music processor of KTV "
                         "rooms, over a serial port."));
    });
    what->setObjectName(QStringLiteral("lblPurpose"));
    what->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(what);
    layout->addWidget(buttons);
    // Needs the layout above in place, since the size constraint is put on it.
    MakeFixedSizeWindow(this);
}

// An empty build leaves out the second part: a build of 7 gives "Version V1.0M, build 7", none
// gives "Version V1.0M".
QString AboutBox::VersionText() const
{
    const QString build = QCoreApplication::applicationVersion();
    return build.isEmpty() ? tr("Version %1").arg(QLatin1String(kEditorVersion))
                           : tr("Version %1, build %2").arg(QLatin1String(kEditorVersion), build);
}

void AboutBox::showEvent(QShowEvent* event)
{
    // Found by the object name given in the constructor; the two must stay the same.
    if (auto* version = findChild<QLabel*>(QStringLiteral("lblVersion")))
        version->setText(VersionText());
    QDialog::showEvent(event);
}

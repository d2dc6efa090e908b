// The set of dialogs as the main window gets it.

#include "DialogsFixture.h"

#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/TfmLevel.h"
#include "ui/dialogs/TfmLockPassWord.h"
#include "ui/dialogs/TfmLockSetup.h"
#include "ui/dialogs/TfmProcess.h"
#include "ui/dialogs/TfmRecallPreset.h"
#include "ui/dialogs/TfmStoreName.h"
#include "ui/dialogs/TfmStorePreset.h"

#include <QCoreApplication>
#include <QLabel>

// Qt appends each new child to its parent's list, so children() gives the order in which the
// windows were built.
TEST_F(DialogsTest, WindowsAreMadeInTheStartUpOrder)
{
    QStringList made;
    for (const QObject* child : mainWindow->children()) {
        const QString name = child->objectName();
        // Other children of the main window are skipped, but a new Tfm window has to be added to
        // the expected list.
        if (name.startsWith(QStringLiteral("Tfm")) || name == QStringLiteral("DialogSet")
            || name == QStringLiteral("AboutBox"))
            made << name;
    }
    EXPECT_EQ(made,
        QStringList({ "DialogSet", "AboutBox", "TfmCom", "TfmProcess", "TfmStoreName",
            "TfmLockSetup", "TfmLockPassWord", "TfmLevel", "TfmReverb", "TfmPhaser",
            "TfmRecallPreset", "TfmStorePreset", "TfmNetwork", "TfmDoctor" }));
    for (const QObject* child : mainWindow->children()) {
        if (const auto* window = qobject_cast<const QWidget*>(child)) {
            EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
        }
    }
}

TEST_F(DialogsTest, AboutBoxNamesTheProgramAndItsVersion)
{
    // The version is global to the process, so it is put back at the end for the tests that
    // follow. The box was already built in SetUp; the label can only show 2.5.1 if it is filled in
    // after construction.
    const QString oldVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));
    dialogs->OpenAbout();
    AboutBox* about = dialogs->About();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(Child<QLabel>(about, "lblProgram")->text(), "4 CH Digital Tunsora Editor");
    EXPECT_EQ(Child<QLabel>(about, "lblVersion")->text(), "Version V1.0M, build 2.5.1");
    EXPECT_FALSE(Child<QLabel>(about, "lblPurpose")->text().isEmpty());
    QCoreApplication::setApplicationVersion(oldVersion);
}

TEST_F(DialogsTest, WindowsGoWithTheDialogsObject)
{
    // The main window may end the dialogs before its session goes.
    QWidget window;
    // The set is both a child of window and owned by the unique_ptr. A deleted QObject leaves its
    // parent's list, so window has nothing left to delete twice.
    auto own = std::make_unique<DialogSet>(&window, *actions, [] { return QStringList(); });
    own->OpenLevel();
    own->OpenStore();
    // Without this check the empty lists below would prove nothing.
    EXPECT_GT(window.findChildren<QWidget*>().size(), 0);
    own.reset();
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(window.children().isEmpty());
}

// Nothing in these windows grows with them: they keep their size and offer
// no maximise button.
TEST_F(DialogsTest, FixedWindowsCannotBeMaximised)
{
    QWidget* const windows[] = { dialogs->About(), dialogs->Process(), dialogs->StoreName(),
        dialogs->LockSetup(), dialogs->LockPassWord(), dialogs->Level(), dialogs->RecallPreset(),
        dialogs->StorePreset() };
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        // Shown first, since a layout may not settle its size limits before that.
        window->show();
        // Equal limits leave the user no size to drag to.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        window->hide();
    }
}

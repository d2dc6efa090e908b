// Help > Manual: the manual shipped with the program, opened locally.

#include "TfmMainFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Checks that Help > Manual finds the manual's index.html in a list of folders and hands it to a
// URL opener, and that the shipped pages are complete. The fixture puts its own opener into the
// window, so no browser starts: each URL lands in a list, and a flag decides whether opening
// succeeds. Tests set the folders, trigger the action or press F1, then read that list and the
// window's message boxes. One test leaves the window aside and reads the HTML from the source
// tree.
const QString kShippedManual = QStringLiteral(TUNSORA_SOURCE_DIR "/docs/manual");

class TfmMainHelpTest : public TfmMainFixture {
protected:
    void SetUp() override
    {
        TfmMainFixture::SetUp();
        // The lambda reads the flag at each call, so a test can switch to failure after SetUp has
        // installed it.
        window->SetUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return opens;
        });
    }

    QList<QUrl> opened;
    bool opens = true;
};

TEST_F(TfmMainHelpTest, F1OpensTheShippedManualFromDisk)
{
    auto* manual = Find<QAction>(QStringLiteral("Manual"));
    EXPECT_EQ(manual->shortcut(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_EQ(manual->text(), TfmMain::tr("&Manual"));
    // The first folder does not exist, so the search has to go on to the second.
    window->SetManualFolders({ QStringLiteral("/nonexistent/manual"), kShippedManual });
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QDir(kShippedManual).filePath("index.html")));
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(TfmMainHelpTest, ShippedManualCoversTheTopicsAndHasEveryPicture)
{
    QFile index(QDir(kShippedManual).filePath("index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    for (const char* topic : { "first-steps", "pages", "rooms", "backups", "undo", "cli" })
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(QLatin1String(topic)))) << topic;
    // Local only: nothing in it reaches for the network.
    EXPECT_FALSE(html.contains(QStringLiteral("http://")));
    EXPECT_FALSE(html.contains(QStringLiteral("https://")));
    // A closing quote must follow the captured text directly, so a link with a # in it, such as
    // "#pages", does not match and is not looked up as a file.
    const QRegularExpression source(QStringLiteral("(?:src|href)=\"([^\"#]+)\""));
    int pictures = 0;
    for (const QRegularExpressionMatch& m : source.globalMatch(html)) {
        const QString file = m.captured(1);
        EXPECT_TRUE(QFile::exists(QDir(kShippedManual).filePath(file))) << file.toStdString();
        pictures += file.endsWith(QStringLiteral(".png")) ? 1 : 0;
    }
    EXPECT_GE(pictures, 7); // at least every page
}

TEST_F(TfmMainHelpTest, InstalledPlaceComesFirstBesideTheProgram)
{
    const QStringList folders = window->ManualFolders();
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/doc/tunsora/manual"));
}

TEST_F(TfmMainHelpTest, MissingManualSaysWhereItLookedAndABrowserThatFailsSaysWhichFile)
{
    QTemporaryDir dir;
    const QStringList folders { dir.filePath("a"), dir.filePath("b") };
    window->SetManualFolders(folders);
    Find<QAction>(QStringLiteral("Manual"))->trigger();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(MessageTexts(), QStringList { TfmMain::tr("The user manual was not found.") });
    const QString detail = window->findChild<QMessageBox*>()->informativeText();
    for (const QString& folder : folders)
        EXPECT_TRUE(detail.contains(QDir::toNativeSeparators(folder))) << detail.toStdString();
    // findChild returns one box, so the first message has to go before the second one is looked
    // up.
    delete window->findChild<QMessageBox*>();

    // Only the second folder gets a page. An empty index.html is enough, as the opener does not
    // read it.
    ASSERT_TRUE(QDir().mkpath(folders[1]));
    QFile page(QDir(folders[1]).filePath("index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // The opener still records the URL before it reports failure, hence one entry in the list
    // below.
    opens = false;
    Find<QAction>(QStringLiteral("Manual"))->trigger();
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(
        MessageTexts(), QStringList { TfmMain::tr("No browser could open the user manual.") });
    EXPECT_TRUE(window->findChild<QMessageBox*>()->informativeText().contains(
        QDir::toNativeSeparators(page.fileName())));
}

} // namespace

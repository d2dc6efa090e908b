// Help > Manual: the user manual that comes with the program, opened from
// disk in the desktop's browser. Nothing is fetched from the network.

#include "ui/main/TfmMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr char kManualIndex[] = "index.html";

} // namespace

QStringList TfmMain::ManualFolders() const
{
    if (!manualFolders.isEmpty())
        return manualFolders;
    const QString bin = QCoreApplication::applicationDirPath();
    QStringList folders {
        // Installed by the package (bin/ and share/ under one prefix).
        bin + QStringLiteral("/../share/doc/tunsora/manual"),
        QStringLiteral("/usr/share/doc/tunsora/manual"),
        // Unpacked beside the program.
        bin + QStringLiteral("/manual"),
        // Run from build/bin of a source tree.
        bin + QStringLiteral("/../../docs/manual"),
    };
    for (QString& folder : folders)
        folder = QDir::cleanPath(folder);
    folders.removeDuplicates();
    return folders;
}

void TfmMain::ManualClick()
{
    const QStringList folders = ManualFolders();
    QString index;
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder).filePath(QLatin1String(kManualIndex)));
        if (file.isFile()) {
            index = file.absoluteFilePath();
            break;
        }
    }
    if (index.isEmpty()) {
        QStringList shown;
        for (const QString& folder : folders)
            shown << QDir::toNativeSeparators(folder);
        ShowMessageBox(tr("The user manual was not found."),
            tr("It was looked for in:\n%1").arg(shown.join(QLatin1Char('\n'))), QString());
        return;
    }
    const QUrl url = QUrl::fromLocalFile(index);
    const bool opened = urlOpener ? urlOpener(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        ShowMessageBox(tr("No browser could open the user manual."),
            tr("Open this file yourself:\n%1").arg(QDir::toNativeSeparators(index)), QString());
    }
}

void TfmMain::ShowHelpCaptions()
{
    if (auto* manual = findChild<QAction*>(QStringLiteral("Manual")))
        manual->setText(tr("&Manual"));
}

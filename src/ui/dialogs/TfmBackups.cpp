/*
 * Lists the backups found in a folder and passes the path of the chosen one to a callback. Reload
 * fills shown and the tree together, and row n of the tree stands for shown[n]; ShowRow and
 * RestoreClick rely on this, so neither may be reordered alone. ShowRow writes just the columns
 * with translated words, which lets a language change refresh them without reading the folder
 * again. Until Reload has run there is nothing to restore.
 */
#include "ui/dialogs/TfmBackups.h"

#include "editor/Language.h"
#include "unit/PresetNames.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString StoredText(const BackupInfo& info)
{
    if (!info.readable)
        return TfmBackups::tr("(unreadable)");
    QStringList codes;
    // Codes come out in slot order: with only the first and third slots stored, UserSlotCode(0)
    // and UserSlotCode(2) are joined by a comma.
    for (int k = 0; k < kUserPresetCount; ++k) {
        if (info.stored[static_cast<std::size_t>(k)])
            codes << UserSlotCode(k);
    }
    return codes.isEmpty() ? TfmBackups::tr("none") : codes.join(QStringLiteral(", "));
}

// The files keep the reason in English ("download", "store U05"); shown in
// the user's language.
QString ReasonText(const QString& reason)
{
    if (reason == QLatin1String("download"))
        return TfmBackups::tr("download");
    if (reason == QLatin1String("factory-default"))
        return TfmBackups::tr("factory default");
    // "store " has 6 characters, so "store U05" leaves U05 for the %1.
    if (reason.startsWith(QLatin1String("store ")))
        return TfmBackups::tr("store %1").arg(reason.mid(6));
    // An unknown reason is shown as the file has it.
    return reason;
}

} // namespace

TfmBackups::TfmBackups(QWidget* parent, std::function<void(const QString&)> restore)
    : QDialog(parent)
    , restore(std::move(restore))
{
    setObjectName(QStringLiteral("fmBackups"));
    FollowLanguage(this, [this] { setWindowTitle(tr("Backups")); });
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(this);
    FollowLanguage(note, [note] {
        note->setText(tr("Taken before each download, factory default and store over a stored "
                         "preset; the newest %1 are kept.")
                          .arg(kBackupLimit));
    });
    note->setWordWrap(true);
    layout->addWidget(note);
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("lvBackups"));
    list->setRootIsDecorated(false);
    FollowLanguage(list, [this] {
        list->setHeaderLabels(
            { tr("Time"), tr("Port"), tr("Unit version"), tr("Before"), tr("Stored presets") });
        // The rows' own texts too.
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            ShowRow(row);
    });
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(this);
    btnRestore = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    FollowLanguage(btnRestore, [this] { btnRestore->setText(tr("Restore...")); });
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    // Nothing is selected yet; the selection handler below enables it.
    btnRestore->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnRestore, &QPushButton::clicked, this, &TfmBackups::RestoreClick);
    connect(list, &QTreeWidget::itemSelectionChanged, this,
        [this] { btnRestore->setEnabled(list->currentItem() != nullptr); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, &TfmBackups::RestoreClick);
    resize(720, 360);
}

void TfmBackups::Reload(const QString& folder)
{
    list->clear();
    shown = StepBackups(folder).List();
    // The last entry of List() becomes row 0: a, b, c is shown as c, b, a. This must happen before
    // the rows are made, as they follow the order of shown.
    std::reverse(shown.begin(), shown.end());
    for (const BackupInfo& info : shown) {
        // Constructing the item with the list appends it, so its index equals that of info in
        // shown.
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, info.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // The room by its name, as the window names it.
        item->setText(1,
            info.room.isEmpty() ? info.port : QStringLiteral("%1 (%2)").arg(info.room, info.port));
        item->setText(2, info.version);
        item->setToolTip(0, info.path);
        ShowRow(list->indexOfTopLevelItem(item));
    }
    // After each reload a restore needs a new choice.
    btnRestore->setEnabled(false);
}

void TfmBackups::ShowRow(int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (item == nullptr || row >= static_cast<int>(shown.size()))
        return;
    const BackupInfo& info = shown[static_cast<std::size_t>(row)];
    item->setText(3, ReasonText(info.reason));
    item->setText(4, StoredText(info));
}

int TfmBackups::RowCount() const
{
    return list->topLevelItemCount();
}

QStringList TfmBackups::RowTexts(int row) const
{
    QStringList texts;
    // topLevelItem gives null for a row out of range, and the result then stays empty.
    if (const QTreeWidgetItem* item = list->topLevelItem(row)) {
        for (int c = 0; c < list->columnCount(); ++c)
            texts << item->text(c);
    }
    return texts;
}

void TfmBackups::SelectRow(int row)
{
    list->setCurrentItem(list->topLevelItem(row));
}

void TfmBackups::RestoreClick()
{
    // Without a current item the index is -1 and the click does nothing.
    const int row = list->indexOfTopLevelItem(list->currentItem());
    if (row < 0 || row >= static_cast<int>(shown.size()))
        return;
    // Copied before the callback runs, since a Reload from there would replace shown.
    const QString path = shown[static_cast<std::size_t>(row)].path;
    // The dialog is closed first, so the callback starts with its result already set to accepted.
    accept();
    restore(path);
}

/*
 * Builds a dialog around a two-column table, one row per preset slot, and leaves the handling of a
 * chosen row to subclasses through vledPresetNameSelectCell. Each name cell carries the real name
 * and a stored flag as item data, while its visible text is derived from both by ShowRowName; code
 * that changes either must call that afterwards. RowText joins code and name into one fixed-width
 * string, and RowCode and RowName cut their parts out of it by position.
 */
#include "ui/dialogs/PresetList.h"

#include "editor/Language.h"
#include "ui/dialogs/DialogButtons.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetNames.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCodeColumn = 0;
constexpr int kNameColumn = 1;
const QString kKeyIndent = QStringLiteral("     ");
const QString kValueIndent = QStringLiteral("  ");
// The name column keeps the row's name and whether the slot holds a preset.
constexpr int kNameRole = Qt::UserRole;
// Unset in a new row and so read as false: rows show as empty until SetRowStored marks them.
constexpr int kStoredRole = Qt::UserRole + 1;

} // namespace

QString PresetTitle(int presetNumber)
{
    return PresetCode(presetNumber) + QStringLiteral(" : ");
}

PresetList::PresetList(
    QWidget* parent, const QString& objectName, const QStringList& codes, const QStringList& names)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(objectName);
    FollowLanguage(this, [this] { setWindowTitle(tr("Preset Select")); });

    lPresetSelect = new QLabel(this);
    lPresetSelect->setObjectName(QStringLiteral("lPresetSelect"));

    vledPresetName = new QTableWidget(static_cast<int>(codes.size()), 2, this);
    vledPresetName->setObjectName(QStringLiteral("vledPresetName"));
    FollowLanguage(vledPresetName, [this] {
        vledPresetName->setHorizontalHeaderLabels({ tr("Preset"), tr("Name") });
    });
    vledPresetName->verticalHeader()->hide();
    vledPresetName->horizontalHeader()->setStretchLastSection(true);
    vledPresetName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vledPresetName->setSelectionBehavior(QAbstractItemView::SelectRows);
    vledPresetName->setSelectionMode(QAbstractItemView::SingleSelection);
    vledPresetName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The rows are laid out in fixed columns of characters.
    vledPresetName->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // names needs an entry for each code, since at() does not accept an index out of range.
    for (int row = 0; row < codes.size(); ++row) {
        vledPresetName->setItem(row, kCodeColumn, new QTableWidgetItem(kKeyIndent + codes.at(row)));
        auto* name = new QTableWidgetItem;
        name->setData(kNameRole, kValueIndent + names.at(row));
        vledPresetName->setItem(row, kNameColumn, name);
        // The item must be in the table, and the table's font set, because ShowRowName looks up
        // the one and copies the other.
        ShowRowName(row);
    }
    vledPresetName->resizeColumnToContents(kCodeColumn);
    vledPresetName->setMinimumHeight(300);
    connect(vledPresetName, &QTableWidget::cellClicked, this,
        [this](int row, int) { vledPresetNameSelectCell(row); });
    // Enter on a row counts as choosing it, like a click.
    connect(vledPresetName, &QTableWidget::cellActivated, this,
        [this](int row, int) { vledPresetNameSelectCell(row); });

    bnCancel = new QPushButton(this);
    FollowLanguage(bnCancel, [this] { bnCancel->setText(tr("Cancel")); });
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    // Otherwise Enter in the dialog could press Cancel.
    bnCancel->setAutoDefault(false);
    connect(bnCancel, &QPushButton::clicked, this, &PresetList::bnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lPresetSelect);
    layout->addWidget(vledPresetName);
    layout->addLayout(buttons);
    MakeFixedSizeWindow(this);
}

void PresetList::SetPresetSelect(const QString& caption)
{
    lPresetSelect->setText(caption);
}

int PresetList::RowCount() const
{
    return vledPresetName->rowCount();
}

QString PresetList::RowText(int row) const
{
    if (row < 0 || row >= RowCount())
        return QString();
    // The name comes from the item data, so a row shown as empty still gives its name here.
    return vledPresetName->item(row, kCodeColumn)->text() + QLatin1Char('=')
        + vledPresetName->item(row, kNameColumn)->data(kNameRole).toString();
}

QString PresetList::RowShown(int row) const
{
    if (row < 0 || row >= RowCount())
        return QString();
    return vledPresetName->item(row, kNameColumn)->text().trimmed();
}

bool PresetList::RowStored(int row) const
{
    if (row < 0 || row >= RowCount())
        return false;
    return vledPresetName->item(row, kNameColumn)->data(kStoredRole).toBool();
}

void PresetList::SetRowStored(int row, bool stored)
{
    if (row < 0 || row >= RowCount() || RowStored(row) == stored)
        return;
    vledPresetName->item(row, kNameColumn)->setData(kStoredRole, stored);
    ShowRowName(row);
}

// A slot with nothing stored says so: its name is only the unit's filler.
void PresetList::ShowRowName(int row)
{
    QTableWidgetItem* item = vledPresetName->item(row, kNameColumn);
    const bool stored = item->data(kStoredRole).toBool();
    item->setText(stored ? item->data(kNameRole).toString() : kValueIndent + tr("(empty)"));
    // Starting from the table's font keeps the fixed pitch. Both states set font and colour, so a
    // row can change back.
    QFont font = vledPresetName->font();
    font.setItalic(!stored);
    item->setFont(font);
    item->setForeground(stored ? vledPresetName->palette().brush(QPalette::Text)
                               : vledPresetName->palette().brush(QPalette::PlaceholderText));
}

QString PresetList::RowCode(int row) const
{
    // From "     U01=  Default" this takes 3 characters at index 5, U01. A row out of range gives
    // an empty string, as mid does on an empty text.
    return RowText(row).mid(kKeyIndent.size(), 3);
}

QString PresetList::RowName(int row) const
{
    // The 4 covers the three code characters and the equals sign, so the name starts at 5 + 4 + 2
    // = 11; a code of another length would shift it.
    return RowText(row).mid(kKeyIndent.size() + 4 + kValueIndent.size(), kPresetNameSize);
}

void PresetList::SetRowName(int row, const PresetName& name)
{
    if (row < 0 || row >= RowCount())
        return;
    // Only the name changes, not the stored flag: an empty slot goes on showing "(empty)".
    vledPresetName->item(row, kNameColumn)
        ->setData(kNameRole, kValueIndent + PresetNameBytes(name));
    ShowRowName(row);
}

void PresetList::bnCancelClick()
{
    // Takes the focus off the button, so that it is on the list when the dialog closes.
    vledPresetName->setFocus();
    reject();
}

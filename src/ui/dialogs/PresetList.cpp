#include "ui/dialogs/PresetList.h"

#include "editor/Language.h"
#include "ui/dialogs/DialogButtons.h"
#include "unit/DeviceBlock.h"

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

QString NameText(const PresetName& name)
{
    return QString::fromLatin1(
        reinterpret_cast<const char*>(name.data()), static_cast<qsizetype>(name.size()));
}

} // namespace

QString PresetTitle(int presetNumber)
{
    const bool factory = presetNumber < kFirstUserPreset;
    const int shown = factory ? presetNumber + 1 : presetNumber - kFirstUserPreset + 1;
    return QStringLiteral("%1%2 : ")
        .arg(factory ? QLatin1Char('F') : QLatin1Char('U'))
        .arg(shown, 2, 10, QLatin1Char('0'));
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
    for (int row = 0; row < codes.size(); ++row) {
        vledPresetName->setItem(row, kCodeColumn, new QTableWidgetItem(kKeyIndent + codes.at(row)));
        vledPresetName->setItem(
            row, kNameColumn, new QTableWidgetItem(kValueIndent + names.at(row)));
    }
    vledPresetName->resizeColumnToContents(kCodeColumn);
    vledPresetName->setMinimumHeight(300);
    connect(vledPresetName, &QTableWidget::cellClicked, this,
        [this](int row, int) { vledPresetNameSelectCell(row); });
    connect(vledPresetName, &QTableWidget::cellActivated, this,
        [this](int row, int) { vledPresetNameSelectCell(row); });

    bnCancel = new QPushButton(this);
    FollowLanguage(bnCancel, [this] { bnCancel->setText(tr("Cancel")); });
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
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
    return vledPresetName->item(row, kCodeColumn)->text() + QLatin1Char('=')
        + vledPresetName->item(row, kNameColumn)->text();
}

QString PresetList::RowCode(int row) const
{
    return RowText(row).mid(kKeyIndent.size(), 3);
}

QString PresetList::RowName(int row) const
{
    return RowText(row).mid(kKeyIndent.size() + 4 + kValueIndent.size(), kPresetNameSize);
}

void PresetList::SetRowName(int row, const PresetName& name)
{
    if (row < 0 || row >= RowCount())
        return;
    vledPresetName->item(row, kNameColumn)->setText(kValueIndent + NameText(name));
}

void PresetList::bnCancelClick()
{
    vledPresetName->setFocus();
    reject();
}

/*
 * Asks for a preset name before storing, or confirms a preset before recalling it. ShowFor sets
 * mode, index and owning list for one use, FormActivate adapts the focus and the name box to the
 * mode, and btnOKClick acts on them. Since the dialog is reused, ShowFor has to run before each
 * showing.
 */
#include "ui/dialogs/TfmStoreName.h"

#include "editor/Language.h"
#include "ui/dialogs/DialogButtons.h"
#include "ui/dialogs/SelectOnActivate.h"
#include "unit/PresetRecord.h"
#include "workflow/UnitActions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The unit takes one byte per character: only what Latin-1 can carry is
// typed, so nothing turns into "?" on the way.
const QRegularExpression kNameChars(QStringLiteral("[\\x{20}-\\x{7e}\\x{a0}-\\x{ff}]*"));

// Stored names are padded with spaces; without them the user can type on right after the last
// letter. "KTV1" with three spaces becomes "KTV1", and a name of spaces alone becomes empty.
QString WithoutTrailingSpaces(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

TfmStoreName::TfmStoreName(QWidget* parent, UnitActions& actions)
    : QDialog(parent)
    , actions(actions)
{
    setObjectName(QStringLiteral("TfmStoreName"));
    FollowLanguage(this, [this] { setWindowTitle(tr("Preset Name")); });

    lblPresetName = new QLabel(this);
    FollowLanguage(lblPresetName, [this] { lblPresetName->setText(tr("Preset Name")); });
    lblPresetName->setObjectName(QStringLiteral("lblPresetName"));
    lTitle = new QLabel(QStringLiteral("F00 : "), this);
    lTitle->setObjectName(QStringLiteral("lTitle"));
    edName = new QLineEdit(QStringLiteral("Default"), this);
    edName->setObjectName(QStringLiteral("edName"));
    // The length limit also cuts text set by code, while the validator restrains only what the
    // user enters.
    edName->setMaxLength(static_cast<int>(kPresetNameSize));
    edName->setValidator(new QRegularExpressionValidator(kNameChars, edName));
    nameSelection = new SelectOnActivate(this, edName);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    btnOK = buttons.ok;
    bnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfmStoreName::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmStoreName::bnCancelClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblPresetName, 0, 0, 1, 2);
    grid->addWidget(lTitle, 1, 0);
    grid->addWidget(edName, 1, 1);
    grid->addLayout(buttons.row, 2, 0, 1, 2);
    MakeFixedSizeWindow(this);
}

void TfmStoreName::ShowFor(
    Mode newMode, int newIndex, const QString& title, const QString& name, QDialog* owner)
{
    // These are set before open(), because showEvent runs FormActivate, which reads the mode.
    mode = newMode;
    index = newIndex;
    list = owner;
    lTitle->setText(title);
    edName->setText(WithoutTrailingSpaces(name));
    // A dialog that is already visible gets no new show event, so the mode is applied directly.
    if (isVisible())
        FormActivate();
    else
        open();
}

void TfmStoreName::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfmStoreName::FormActivate()
{
    const bool store = mode == Mode::Store;
    // In recall mode the name box is disabled and cannot hold the focus, so it goes to OK and
    // Enter confirms the recall.
    edName->setEnabled(store);
    if (store) {
        nameSelection->Arm();
    } else {
        nameSelection->Disarm();
        activateWindow();
        btnOK->setFocus();
    }
}

void TfmStoreName::btnOKClick()
{
    // A store handler takes the place of the direct store. The index means different things by
    // mode: 0 is the first user slot when storing, but the first factory preset when recalling.
    if (mode == Mode::Store && storeHandler)
        storeHandler(index, edName->text());
    else if (mode == Mode::Store)
        actions.StorePreset(index, edName->text());
    else
        actions.RecallPreset(index);
    // The list is not owned here; it must live until the dialog is answered. Cancel leaves it open
    // so another row can be chosen.
    if (list)
        list->accept();
    accept();
}

void TfmStoreName::bnCancelClick()
{
    reject();
}

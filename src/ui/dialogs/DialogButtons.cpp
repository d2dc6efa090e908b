/*
 * Builds the shared button row, fixes a dialog's size and asks a three-way question. The first two
 * work on a window the caller is still putting together; the question runs its own modal box and
 * returns once it is answered.
 */
#include "ui/dialogs/DialogButtons.h"

#include "editor/Language.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

OkCancelRow MakeOkCancelRow(QDialog* dialog)
{
    OkCancelRow buttons;
    // The callback captures this plain pointer, since buttons is a local that is gone once the
    // function returns.
    QPushButton* ok = buttons.ok = new QPushButton(dialog);
    FollowLanguage(ok, [ok] { ok->setText(QCoreApplication::translate("DialogButtons", "OK")); });
    buttons.ok->setObjectName(QStringLiteral("btnOK"));
    buttons.ok->setDefault(true);
    QPushButton* cancel = buttons.cancel = new QPushButton(dialog);
    FollowLanguage(cancel,
        [cancel] { cancel->setText(QCoreApplication::translate("DialogButtons", "Cancel")); });
    buttons.cancel->setObjectName(QStringLiteral("bnCancel"));
    // An auto-default button takes over Enter when it gets the focus; with this off, Enter stays
    // with OK.
    buttons.cancel->setAutoDefault(false);
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.ok);
    buttons.row->addWidget(buttons.cancel);
    return buttons;
}

// Call it before the window is shown: changing window flags hides a visible widget. Without a
// layout just the flags change.
void MakeFixedSizeWindow(QWidget* window)
{
    if (QLayout* layout = window->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
}

int AskTwoOrCancel(QWidget* parent, const QString& title, const QString& text,
    const QString& detail, const QString& first, const QString& second,
    QMessageBox::ButtonRole secondRole, bool cancelByDefault)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setInformativeText(detail);
    QPushButton* one = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* two = box.addButton(second, secondRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancelByDefault ? cancel : one);
    box.exec();
    // Escape and the close button count as Cancel in a message box that has one, so they end in
    // -1.
    if (box.clickedButton() == one)
        return 0;
    if (box.clickedButton() == two)
        return 1;
    return -1;
}

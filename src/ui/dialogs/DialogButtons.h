#pragma once

// The OK / Cancel row the small dialogs share, and the question with two
// answers and Cancel.

#include <QMessageBox>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

struct OkCancelRow {
    QPushButton* ok = nullptr; // objectName btnOK, the default button
    QPushButton* cancel = nullptr; // objectName bnCancel
    QHBoxLayout* row = nullptr; // right-aligned, for the dialog's own layout
};

// OK is the default button, so Enter in the dialog's edit box acts as OK.
OkCancelRow MakeOkCancelRow(QDialog* dialog);

// The window keeps the size of its layout and offers no maximise button;
// called once its layout is set.
void MakeFixedSizeWindow(QWidget* window);

// Asks text (with detail below it) with the buttons first, second and Cancel;
// first is the default unless cancelByDefault. 0 or 1 for the answer taken,
// -1 for Cancel or a closed box.
int AskTwoOrCancel(QWidget* parent, const QString& title, const QString& text,
    const QString& detail, const QString& first, const QString& second,
    QMessageBox::ButtonRole secondRole, bool cancelByDefault);

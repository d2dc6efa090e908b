#pragma once

// The OK / Cancel row the small dialogs share.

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

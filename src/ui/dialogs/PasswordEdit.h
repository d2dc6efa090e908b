#pragma once

// The password box of both lock dialogs: four characters, upper case, and
// what is typed hidden until a dialog chooses to show it.

class QLineEdit;

void SetUpPasswordEdit(QLineEdit* edit);

#pragma once

// The password box of both lock dialogs: four characters, upper case, and
// what is typed stays hidden.

class QLineEdit;

void SetUpPasswordEdit(QLineEdit* edit);

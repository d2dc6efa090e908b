#pragma once

#include <QLineEdit>

// A text box for typed values: it reports leaving it and the Enter key
// separately, because the boxes treat the two differently.
class ValueEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ValueEdit(QWidget* parent = nullptr);

    // Typing stops at this many characters; the program's own texts may be
    // longer (a QLineEdit maximum length would cut them). 0: no limit.
    void SetMaxTyped(int length) { maxTyped = length; }
    int MaxTyped() const { return maxTyped; }

    // The caret to the end, as after a refused entry.
    void CaretToEnd() { end(false); }

signals:
    // The focus moved to another control of the window after the text was edited.
    void Exit();
    void EnterKey();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int maxTyped = 0;
};

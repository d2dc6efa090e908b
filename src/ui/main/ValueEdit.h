#pragma once

#include <QLineEdit>

// A text box for typed values: it reports leaving it and the Enter key
// separately, because the boxes treat the two differently. Tab and
// Shift+Tab count as Enter; Escape puts back the text the program showed
// last. While the typed text differs from that text the box draws a frame,
// so a change that is not yet sent can be seen.
class ValueEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool Pending READ Pending)

public:
    explicit ValueEdit(QWidget* parent = nullptr);

    // Typing stops at this many characters; the program's own texts may be
    // longer (a QLineEdit maximum length would cut them). 0: no limit.
    void SetMaxTyped(int length) { maxTyped = length; }
    int MaxTyped() const { return maxTyped; }

    // The caret to the end, as after a refused entry.
    void CaretToEnd() { end(false); }

    // The user's text is not the value shown by the program.
    bool Pending() const { return isModified() && text() != shownText; }
    // The text the program showed last, which Escape puts back.
    QString ShownText() const { return shownText; }

signals:
    // The focus moved to another control of the window by a click after
    // the text was edited.
    void Exit();
    // Enter, or Tab and Shift+Tab after the text was edited.
    void EnterKey();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PutBack();
    void Report(void (ValueEdit::*signal)());

    int maxTyped = 0;
    QString shownText;
};

/*
 * Restricts a line edit to four printable ASCII characters, upper-cased as they are typed and
 * hidden.
 */
#include "ui/dialogs/PasswordEdit.h"

#include <QLineEdit>
#include <QValidator>

namespace {

constexpr int kPasswordLength = 4;

// Turns what is typed into upper case; the unit compares plain ASCII bytes.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        // One character outside printable ASCII refuses the whole edit. An empty or short text
        // passes, so Acceptable does not mean that four characters were typed.
        for (const QChar c : input) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7e)
                return Invalid;
        }
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void SetUpPasswordEdit(QLineEdit* edit)
{
    edit->setMaxLength(kPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setValidator(new UpperCaseValidator(edit));
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Typed values and keys on the pages as a user meets them: Escape withdraws
// typing, a value beyond a control's range is refused and its range named,
// the control that has the focus shows it, and tool tips say what a control
// is and how it moves.

#include "TfmMainFixture.h"

#include "catalog/Commands.h"
#include "editor/Captions.h"
#include "editor/StringTable.h"

#include "ui/eq/TMyPEQHpLp.h"
#include "ui/main/FocusFrame.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/UpDown.h"
#include "ui/main/ValueEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>

namespace {

// The status and tool tip texts compared here are the English ones.
class TfmMainEntryTest : public TfmMainFixture {
protected:
    // The base SetUp has to come first, because the window opens in Chinese and the switch to
    // English must reach widgets that already exist. Flushing the posted LanguageChange events
    // here means the texts are relabelled before a test body reads them; otherwise the change
    // would wait for the next turn of the event loop.
    void SetUp() override
    {
        TfmMainFixture::SetUp();
        LanguageSetting::Instance().Set(Language::English);
        // Qt's own notice to the widgets comes as a posted event.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
};

// Both strings are Qt object names. The page is shown first and then searched for the box, so a
// pair that no longer belongs together ends in a null pointer and a failed assertion.
struct BoxCase {
    const char* page;
    const char* box;
};

// Every kind of typed box: a fader's, an up/down's, the AGC's (Enter only) and a PEQ box.
const BoxCase kBoxes[] = {
    { "tsMic", "edInAGain" },
    { "tsPreset", "edInAGainBackup" },
    { "tsCenter", "edOut2Meter" },
    { "tsMain", "edOut1Attack" },
    { "tsSubwoofer", "edOut3Agc" },
    { "tsMic", "edGain0" },
};

// Each box goes through two stages: Escape must restore the text and clear Pending, and then
// leaving the box twice, once by a focus change and once by Tab, must send nothing. The second
// stage matters because Tab sends a pending value, so typing that was only hidden by Escape would
// show up in sent.
TEST_F(TfmMainEntryTest, EscapePutsTheBoxBackAndNothingIsSentAfterwards)
{
    // Qt gives keyboard focus only to a widget in the active window. Without this wait setFocus
    // would not take effect yet, and the steps that depend on gaining or losing focus would test
    // nothing.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.box);
        ShowPage(c.page);
        auto* box
            = Find<QWidget>(QLatin1String(c.page))->findChild<ValueEdit*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        const QString before = box->text();
        sent.clear();
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        // The same text serves every box because it is never judged: -10 fits the gain boxes but
        // lies below the 1ms minimum of the attack box. It only has to make the box pending before
        // Escape arrives.
        QTest::keyClicks(box, QStringLiteral("-10"));
        EXPECT_TRUE(box->Pending());
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(box->text(), before);
        EXPECT_FALSE(box->Pending());
        // The next click elsewhere, or Tab, finds nothing to send.
        Find<QWidget>(QStringLiteral("pcMain"))->setFocus(Qt::MouseFocusReason);
        // Going back in and leaving by Tab tries the path that sends a pending value, even for the
        // box that ignores a plain loss of focus.
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_TRUE(sent.empty()) << sent.size();
        EXPECT_EQ(box->text(), before);
    }
}

// Checks both directions of leaving by keyboard: Tab on the AGC box and Shift+Tab on a fader's
// box. Each half looks at the model value and at the number of commands sent, so a value stored
// but not sent, or sent twice, fails.
TEST_F(TfmMainEntryTest, TabSendsATypedValueAsEnterDoes)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ShowPage("tsSubwoofer");
    // The AGC box drops typing when left by a click, but Tab sends it.
    auto* agc = Find<ValueEdit>(QStringLiteral("edOut3Agc"));
    agc->setFocus(Qt::MouseFocusReason);
    agc->selectAll();
    QTest::keyClicks(agc, QStringLiteral("-10"));
    // Cleared after the typing and just before the key, so the counts below hold only what leaving
    // the box sends.
    sent.clear();
    QTest::keyClick(agc, Qt::Key_Tab);
    // The model counts 1dB steps up from the bottom of the range, -30dB, so a typed -10 is stored
    // as -10 - (-30) = 20.
    EXPECT_EQ(window->Unit().Agc(), 20);
    EXPECT_EQ(SentWithCode(Cmd::Agc).size(), 1u);
    // The box does not keep the raw "-10" but shows the stored value in its own format, including
    // the leading space that pads it.
    EXPECT_EQ(agc->text(), QStringLiteral(" -10.0dB"));
    EXPECT_FALSE(agc->Pending());

    ShowPage("tsMic");
    auto* gain = Find<ValueEdit>(QStringLiteral("edInAGain"));
    gain->setFocus(Qt::MouseFocusReason);
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("-20"));
    sent.clear();
    // Qt reports Shift+Tab as the separate key Key_Backtab, so handling of Key_Tab alone would
    // miss it.
    QTest::keyClick(gain, Qt::Key_Backtab, Qt::ShiftModifier);
    // The model holds a scale index, not decibels: -20dB is index 50 on a scale that runs from 0
    // at -60dB to 114 at +12dB.
    EXPECT_EQ(window->Unit().Gain(Channel::InA), 50);
    EXPECT_EQ(SentWithCode(Cmd::Gain).size(), 2u); // the page fader and its Gain-page copy
}

// A refused value must leave no trace except the message: no command, the old text, nothing
// pending and an unchanged preset image. The rows cover values above and below the range, typed
// with and without a unit.
TEST_F(TfmMainEntryTest, ValueBeyondTheRangeIsRefusedAndTheRangeNamed)
{
    struct Case {
        const char* page;
        const char* box;
        const char* typed;
        const char* status;
    };
    // The two centre delay rows are one parameter in two units: 100 ms at 344 metres a second is
    // 34.4 M. Typing 40 in the metre box is therefore refused although 40 ms would be allowed.
    // Band boxes are numbered from 0 and the messages from 1, so edQ2 is Band 3 and edGain8 is
    // Band 9.
    const Case cases[] = {
        { "tsMic", "edInAGain", "50", "Mic level: -60dB to +12dB" },
        { "tsMic", "edInAGain", "-61", "Mic level: -60dB to +12dB" },
        { "tsPreset", "edOut1GainBackup", "+9", "Main level: -60dB to +6dB" },
        { "tsCenter", "edOut2Delay", "200 ms", "Center delay: 0.000 ms to 100.000 ms" },
        { "tsCenter", "edOut2Meter", "40", "Center delay: 0.000 M to 34.400 M" },
        { "tsEffect", "edInAEchoRepeat", "120%", "Echo repeat: 0% to 100%" },
        { "tsMain", "edOut1Attack", "300", "Main attack: 1ms to 200ms" },
        { "tsCenter", "edOut2Release", "0", "Center release: 1ms to 999ms" },
        { "tsSubwoofer", "edOut3Ratio", "1:0.5", "Woofer ratio: 1:1.0 to Limit" },
        { "tsSubwoofer", "edOut3Agc", "-40", "Woofer AGC: -30.0dB to +0.0dB" },
        { "tsMic", "edFreq0", "5", "Band 1 frequency: 19.7Hz to 20.16KHz" },
        { "tsMusic", "edQ2", "500", "Band 3 Q: 0.4 to 128" },
        { "tsMic", "edGain8", "-20", "Band 9 gain: -12dB to 12dB" },
    };
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        ShowPage(c.page);
        QWidget* page = Find<QWidget>(QLatin1String(c.page));
        auto* box = page->findChild<ValueEdit*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        const QString before = box->text();
        // Comparing the whole image afterwards also catches a refused value that ended up in some
        // other field.
        const PresetImage image = window->Unit().ToPresetImage();
        // The first two rows expect the same message, so a text left from the row before would let
        // the second pass without any refusal being reported.
        window->statusBar()->clearMessage();
        sent.clear();
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(sent.empty()) << sent.size();
        EXPECT_EQ(box->text(), before);
        EXPECT_FALSE(box->Pending());
        EXPECT_EQ(window->Unit().ToPresetImage(), image);
        EXPECT_EQ(window->statusBar()->currentMessage(), QString::fromUtf8(c.status));
    }
}

// Each control that takes keys, grabbed without and with the focus: only
// with it does the focus colour stand at its edge.
TEST_F(TfmMainEntryTest, ControlWithTheFocusDrawsAFrame)
{
    struct Case {
        const char* page;
        const char* control;
    };
    const Case cases[] = {
        { "tsMic", "tbInAGain" },
        { "tsMic", "udInALimit" },
        { "tsMain", "udOut1Attack" },
        { "tsMic", "udFreq0" },
        { "tsMic", "edInAGain" },
        { "tsMic", "edQ0" },
    };
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        ShowPage(c.page);
        QWidget* page = Find<QWidget>(QLatin1String(c.page));
        auto* control = page->findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(control, nullptr);
        // Focus is parked on the page control first, so that the first picture shows the control
        // without it whatever the row before left focused.
        Find<QWidget>(QStringLiteral("pcMain"))->setFocus(Qt::MouseFocusReason);
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        // Stops here if the focus was not taken, so a control that refuses focus is not mistaken
        // for one that fails to draw its frame.
        ASSERT_TRUE(control->hasFocus());
        const QImage with = control->grab().toImage();
        const qreal scale = with.devicePixelRatio();
        // The grabbed picture is in device pixels. The point is one logical pixel in from the
        // left, so x is 2 at a scale of 2, while height() is already in device pixels and needs no
        // scaling.
        const QPoint edge(qRound(1 * scale), with.height() / 2);
        EXPECT_EQ(with.pixelColor(edge), kFocusFrameColour);
        // Shows that the colour comes from the focus and is not part of the control's usual
        // drawing.
        EXPECT_NE(without.pixelColor(edge), kFocusFrameColour);
    }
}

// What a user reads over a control: its name and range, the value, the keys.
TEST_F(TfmMainEntryTest, ToolTipsNameTheParameterItsRangeAndItsKeys)
{
    struct Case {
        const char* control;
        const char* range;
        const char* keys; // a part of the keys line
    };
    const Case cases[] = {
        { "tbInAGain", "Mic level: -60dB to +12dB", "PageUp/PageDown: 10 steps" },
        { "edInAGain", "Mic level: -60dB to +12dB", "Esc" },
        { "tbInAGainBackup", "Mic level: -60dB to +12dB", "the wheel after a click" },
        { "udInBLimit", "Music limit: -60.0dB to 12.0dB", "Up/Down" },
        { "tbOut1LDelay", "Main left delay: 0.000 ms to 100.000 ms", "PageUp" },
        { "tbInAEchoDouble", "Echo double: 0% to 100%", "PageUp" },
        { "udOut3Ratio", "Woofer ratio: 1:1.0 to Limit", "Up/Down" },
        { "edFreq0", "Band 1 frequency: 19.7Hz to 20.16KHz", "Enter or Tab" },
        { "udGain0", "Band 1 gain: -12dB to 12dB", "Up/Down" },
        { "cbType2", "Band 3 type", "the next item" },
        { "cbOut2Inv", "Center polarity: ticked inverts it", "Space" },
        { "rgMicFbt", "Mic feedback suppression: Normal, Level 1 to Level 6", "arrow keys" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto* control = Find<QWidget>(QLatin1String(c.control));
        ASSERT_NE(control, nullptr);
        const QStringList lines = control->toolTip().split(QLatin1Char('\n'));
        // With a single line, front() and back() would be the same string and the two checks below
        // would no longer look at separate parts of the tip.
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.front(), QLatin1String(c.range));
        EXPECT_TRUE(lines.back().contains(QLatin1String(c.keys))) << lines.back().toStdString();
    }
    // A list's tip is made when asked for, with the item in force.
    ShowPage("tsMic");
    auto* list = Find<QComboBox>(QStringLiteral("cbInAHpType"));
    // The event carries the position in both widget and screen coordinates. sendEvent delivers it
    // before returning, so the tip's text can be read on the next line.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), list->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(list, &help);
    EXPECT_EQ(QToolTip::text().split(QLatin1Char('\n')),
        QStringList({ QStringLiteral("Mic low cut type"), list->currentText(),
            QStringLiteral("Up/Down: the next item; the wheel after a click or Tab") }));
    QToolTip::hideText();

    // The value in force stands between, and follows the control.
    auto* fader = Find<LMyTrackBar>(QStringLiteral("tbInAGain"));
    // One step is enough to change the value; the fader's box and its tip must then agree. The box
    // pads its text, hence the trim, and contains() on a string list matches a whole line, not a
    // part of one.
    fader->setValue(fader->value() - 1);
    EXPECT_TRUE(fader->toolTip()
                    .split(QLatin1Char('\n'))
                    .contains(Find<QLineEdit>(QStringLiteral("edInAGain"))->text().trimmed()));
}

// The unsaved-work question answers to Alt and a letter in every language.
TEST_F(TfmMainEntryTest, UnsavedQuestionButtonsHaveAltLetters)
{
    for (const Language language :
        { Language::English, Language::Traditional, Language::Simplified }) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        const bool chinese = IsChinese(language);
        LanguageSetting::Instance().Set(language);
        QStringList buttons;
        // AskUnsaved blocks in the message box's own event loop, so the answer has to be queued
        // beforehand. The zero timer fires inside that loop, notes the button texts and rejects
        // the box, which lets the call below return Cancel.
        QTimer::singleShot(0, window.get(), [&] {
            for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
                // A box closed in an earlier round can still be a child of the window; only the
                // visible one belongs to this language.
                if (!box->isVisible())
                    continue;
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text();
                box->reject();
            }
        });
        // The qualified name switches off virtual dispatch, so the main window's own question runs
        // even where the test window overrides it.
        EXPECT_EQ(window->TfmMain::AskUnsaved(), TfmMain::UnsavedChoice::Cancel);
        ASSERT_EQ(buttons.size(), 3);
        const QString save = EditorTextFor(EditorText::SaveButton);
        const QString discard = EditorTextFor(EditorText::DiscardButton);
        // An ampersand marks the letter that follows as the Alt key. Chinese captions hold no
        // Latin letter to mark, so S and D are appended in brackets; the English words carry the
        // mark on their first letter.
        const QStringList expected = chinese
            ? QStringList { save + QStringLiteral("(&S)"), discard + QStringLiteral("(&D)") }
            : QStringList { QStringLiteral("&Save"), QStringLiteral("&Discard") };
        for (const QString& text : expected)
            EXPECT_TRUE(buttons.contains(text)) << buttons.join('|').toStdString();
    }
}

} // namespace

/*
 * Drives a group of band rows as a user would, by typing, clicking, turning the wheel and moving
 * the focus, and checks text, value and reports together. The fixture shows a fresh group with
 * nine visible rows and counts its OnChange signals in a spy that the tests share with Type.
 * Controls are found by an object name made of a prefix and a row counted from 0, so row 4 is the
 * band a user sees as 5. Setters report too, so a test that counts user actions clears the spy
 * after its own set-up.
 */
#include "ui/eq/TMyPEQHpLp.h"

#include "../main/WheelEvents.h"

#include "eq/PeqEntry.h"
#include "ui/main/UpDown.h"
#include "ui/main/ValueEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Lets gtest print a QString as readable text when a comparison fails. It stands outside the
// unnamed namespace because gtest finds PrintTo through the namespace of the argument's type, and
// QString lives in the global one.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class TMyPEQHpLpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        group = std::make_unique<TMyPEQHpLp>();
        group->SetChannelNumber(9);
        group->resize(490, 220);
        group->show();
        // A failed ASSERT in SetUp also skips the test body, so no test works on a window that
        // never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(group.get()));
        // Leaving a box applies it; start from a control that is no box.
        Child<QComboBox>("cbType", 0)->setFocus();
        // Created last, so nothing the set-up changes is counted.
        changes = std::make_unique<QSignalSpy>(group.get(), &TMyPEQHpLp::OnChange);
    }

    template <class T> T* Child(const char* prefix, int row) const
    {
        // Builds names such as edFreq4. The result is null when no child has both that name and
        // the type T.
        return group->findChild<T*>(QLatin1String(prefix) + QString::number(row));
    }
    ValueEdit* Edit(const char* prefix, int row) const { return Child<ValueEdit>(prefix, row); }

    // Types into the box and applies it with Enter, as a user does; only what
    // the typing reports is counted.
    void Type(ValueEdit* edit, const QString& text)
    {
        edit->setFocus();
        // Cleared after the focus has moved, because the box that was left applies its text and
        // may report as well.
        changes->clear();
        // The typed keys replace the selected text. With an empty text no key is sent, so Enter
        // applies what the box already shows.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    std::unique_ptr<TMyPEQHpLp> group;
    std::unique_ptr<QSignalSpy> changes;
};

// One typed text and what the box shows after Enter. Text that cannot be read, such as 12a, keeps
// inRange true: the old value comes back, yet one OnChange is still expected. With inRange false
// none is.
struct TypedCase {
    const char* typed;
    const char* shown;
    // A value beyond the box's range is refused without a report: the box
    // goes back and Refused names the range.
    bool inRange = true;
};

// A typed frequency lands on a step of the scale, so 100 becomes 99.2Hz. 19.5 and 20.2k lie just
// beyond the ends that the refusal names, 19.7Hz and 20.16KHz, and are still taken and moved to
// those ends, while 5 and 30000 are refused.
TEST_F(TMyPEQHpLpTest, TypedFrequencySelectsTheScaleStep)
{
    const TypedCase cases[] = {
        { "1k", "1.00KHz" },
        { "1K", "1.00KHz" },
        { "1000", "1.00KHz" },
        { "1000Hz", "1.00KHz" },
        { "1khz", "1.00KHz" },
        { "100", "99.2Hz" },
        { "50hz", "49.6Hz" },
        { "1.2kHz", "1.20KHz" },
        { "19.5", "19.7Hz" },
        { "20.2k", "20.16KHz" },
        { "5", "300.8Hz", false },
        { "30000", "300.8Hz", false },
        // Refused: the text of the value in force comes back.
        { "0", "300.8Hz" },
        { ".", "300.8Hz" },
        { "0.0", "300.8Hz" },
        { "1.2.3", "300.8Hz" },
        { "12a", "300.8Hz" },
        { "khz", "300.8Hz" },
    };
    ValueEdit* edit = Edit("edFreq", 4);
    QSignalSpy refused(group.get(), &TMyPEQHpLp::Refused);
    for (const TypedCase& c : cases) {
        // Puts the known value back before each case, so a case that changes nothing must show
        // 300.8Hz and not the result of the case before. The report of this setter is dropped by
        // the clear in Type.
        group->SetFreqValue(4, 300.8);
        refused.clear();
        Type(edit, QLatin1String(c.typed));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(FormatPeqFreq(group->GetFreqValue(4)), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(changes->count(), c.inRange ? 1 : 0) << c.typed;
        // ASSERT, because the next check reads the first entry of the spy, which an empty one does
        // not have.
        ASSERT_EQ(refused.count(), c.inRange ? 0 : 1) << c.typed;
        if (!c.inRange) {
            EXPECT_EQ(refused.front().front().toString(),
                QStringLiteral("Band 5 frequency: 19.7Hz to 20.16KHz"));
        }
        EXPECT_EQ(group->GetNowIndex(), 4);
    }
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());
}

// SetQValue takes a step index and GetQValue gives the ratio: index 20 reads back as 1.26. A
// trailing point is accepted here, so 1. becomes 1, but a second point as in 2.5. brings the old
// value back.
TEST_F(TMyPEQHpLpTest, TypedQUsesTheRatioFormula)
{
    const TypedCase cases[] = { { "2", "2" }, { "1.3", "1.26" }, { "128", "128" }, { "0.4", "0.4" },
        { "500", "1.26", false }, { "0.1", "1.26", false }, { "0", "1.26" }, { "1.", "1" },
        { "2.5.", "1.26" } };
    ValueEdit* edit = Edit("edQ", 2);
    for (const TypedCase& c : cases) {
        group->SetQValue(2, 20);
        Type(edit, QLatin1String(c.typed));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(FormatPeqQ(static_cast<float>(group->GetQValue(2))), QLatin1String(c.shown));
        EXPECT_EQ(changes->count(), c.inRange ? 1 : 0) << c.typed;
    }
    // Step 21 is the one shown as 1.3, yet typing 1.3 selects step 20, the one shown as 1.26.
    Type(edit, QStringLiteral("1.3"));
    EXPECT_EQ(group->GetQIndex(2), 20);
}

TEST_F(TMyPEQHpLpTest, TypedGainGoesDownToHalfDecibels)
{
    const TypedCase cases[] = { { "3.7dB", "3.5dB" }, { "-12", "-12dB" }, { "12.4", "12dB" },
        { "-20", "-1.5dB", false }, { "12.5", "-1.5dB", false }, { "-3.7", "-3.5dB" },
        { "3.", "-1.5dB" }, { "5-", "-1.5dB" }, { "", "-1.5dB" } };
    ValueEdit* edit = Edit("edGain", 0);
    for (const TypedCase& c : cases) {
        group->SetGainValue(0, -1.5);
        Type(edit, QLatin1String(c.typed));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(FormatPeqGain(group->GetGainValue(0)), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(changes->count(), c.inRange ? 1 : 0) << c.typed;
    }
}

TEST_F(TMyPEQHpLpTest, LeavingTheBoxAppliesTheTypedText)
{
    ValueEdit* edit = Edit("edGain", 1);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("6"));
    // Typing alone reports nothing; the value is applied by Enter or by leaving the box.
    EXPECT_EQ(changes->count(), 0);
    Edit("edQ", 5)->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("6dB"));
    EXPECT_DOUBLE_EQ(group->GetGainValue(1), 6.0);
    // The current row is the one whose text was applied, row 1, although the focus is now in row
    // 5.
    EXPECT_EQ(group->GetNowIndex(), 1);
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(TMyPEQHpLpTest, UpDownClickShowsTheNewStepAndReports)
{
    // Position -1 is one step below 1.00KHz, so a single click up must reach exactly 1000.0.
    group->SetFreqValue(3, PeqFreqOfPosition(-1));
    EXPECT_EQ(Edit("edFreq", 3)->text(), QStringLiteral("977.2Hz"));
    changes->clear();
    UpDown* freq = Child<UpDown>("udFreq", 3);
    QTest::mouseClick(freq->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Edit("edFreq", 3)->text(), QStringLiteral("1.00KHz"));
    EXPECT_DOUBLE_EQ(group->GetFreqValue(3), 1000.0);
    EXPECT_EQ(group->GetNowIndex(), 3);
    EXPECT_EQ(changes->count(), 1);
    EXPECT_TRUE(freq->hasFocus());

    UpDown* q = Child<UpDown>("udQ", 6);
    QTest::mouseClick(q->UpButton(), Qt::LeftButton);
    EXPECT_EQ(group->GetQIndex(6), 21);
    EXPECT_EQ(Edit("edQ", 6)->text(), QStringLiteral("1.3"));
    QTest::mouseClick(Child<UpDown>("udGain", 6)->DownButton(), Qt::LeftButton);
    EXPECT_EQ(Edit("edGain", 6)->text(), QStringLiteral("-0.5dB"));
    EXPECT_EQ(group->GetNowIndex(), 6);
    // One report for each of the three clicks, on frequency, Q and gain.
    EXPECT_EQ(changes->count(), 3);
}

TEST_F(TMyPEQHpLpTest, SettersReportButLeaveTheNowIndex)
{
    // Typing makes row 2 the current one, which the setters on row 5 must not change.
    Type(Edit("edGain", 2), QStringLiteral("1"));
    changes->clear();
    group->SetFreqValue(5, 300.8);
    group->SetGainValue(5, 20.0);
    group->SetTypeValue(5, 4);
    group->SetQValue(5, 33.9);
    // The four setter calls above give three reports in total, not four.
    EXPECT_EQ(changes->count(), 3);
    EXPECT_EQ(group->GetNowIndex(), 2);
    EXPECT_EQ(Edit("edFreq", 5)->text(), QStringLiteral("300.8Hz"));
    // The text shows the gain the box took.
    EXPECT_EQ(Edit("edGain", 5)->text(), QStringLiteral("12dB"));
    EXPECT_EQ(group->GetTypeValue(5), 4);
    // The fraction of the index is dropped, so 33.9 selects step 33.
    EXPECT_EQ(group->GetQIndex(5), 33);
    // A type outside the list is not refused but falls back to type 0.
    group->SetTypeValue(5, 9);
    EXPECT_EQ(group->GetTypeValue(5), 0);

    // A bypass box that changes counts as a click on it, then reports again.
    changes->clear();
    group->SetBypassValue(7, true);
    EXPECT_TRUE(group->GetBypassValue(7));
    EXPECT_EQ(group->GetNowIndex(), 7);
    EXPECT_EQ(changes->count(), 2);
    // The box already has this value, so no click is counted and just the setter's own report is
    // added: 2 + 1 = 3.
    group->SetBypassValue(7, true);
    EXPECT_EQ(changes->count(), 3);

    changes->clear();
    group->MoveBand(1, 2000.0, -4.0);
    EXPECT_EQ(changes->count(), 0);
    // A drag's boxes follow within a few frames, or at once at its end.
    QTest::qWait(TMyPEQHpLp::kDragTextMs + 30);
    EXPECT_EQ(Edit("edFreq", 1)->text(), QStringLiteral("2.00KHz"));
    EXPECT_EQ(Edit("edGain", 1)->text(), QStringLiteral("-4dB"));
    group->MoveBand(1, 500.0, 3.0);
    // Writes the waiting text at once, so no wait is needed before the check.
    group->ShowMovedBands();
    EXPECT_EQ(Edit("edGain", 1)->text(), QStringLiteral("3dB"));
}

// The Down key moves the type list from entry 0 to entry 1, and a click on a bypass box in another
// row makes that row the current one. Each action gives one report.
TEST_F(TMyPEQHpLpTest, UserChoicesOfTypeAndBypassReport)
{
    QComboBox* type = Child<QComboBox>("cbType", 8);
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(group->GetTypeValue(8), 1);
    EXPECT_EQ(type->currentText(), QStringLiteral("Low Shelf"));
    EXPECT_EQ(group->GetNowIndex(), 8);
    EXPECT_EQ(changes->count(), 1);
    Child<QCheckBox>("cbByPass", 4)->click();
    EXPECT_TRUE(group->GetBypassValue(4));
    EXPECT_EQ(group->GetNowIndex(), 4);
    EXPECT_EQ(changes->count(), 2);
}

TEST_F(TMyPEQHpLpTest, WheelOverARowChangesItOnlyWithTheFocus)
{
    group->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(group.get()));
    // The focus goes to another row first, so neither of the two controls turned below has it.
    Edit("edQ", 2)->setFocus(Qt::TabFocusReason);
    changes->clear();
    QComboBox* type = Child<QComboBox>("cbType", 3);
    UpDown* gain = Child<UpDown>("udGain", 3);
    const int gainBefore = gain->Position();
    WheelCounter scrolled(group.get());
    for (QWidget* control : { static_cast<QWidget*>(type), static_cast<QWidget*>(gain) }) {
        TurnWheel(control, -1);
        TurnWheel(control, -1);
    }
    EXPECT_EQ(group->GetTypeValue(3), 0);
    EXPECT_EQ(gain->Position(), gainBefore);
    EXPECT_EQ(changes->count(), 0);
    // Two turns on each of two controls: the four wheel events reach the group, where a page could
    // scroll with them.
    EXPECT_EQ(scrolled.count, 4);

    type->setFocus(Qt::TabFocusReason);
    TurnWheel(type, -1);
    EXPECT_EQ(group->GetTypeValue(3), 1);
    EXPECT_EQ(group->GetNowIndex(), 3);
    gain->setFocus(Qt::TabFocusReason);
    TurnWheel(gain, 1);
    EXPECT_EQ(gain->Position(), gainBefore + 1);
    // The two reports come from the type and the gain. Taking the focus out of the Q box adds
    // none, as its text was not edited.
    EXPECT_EQ(changes->count(), 2);
}

// Columns start 93 pixels apart, 81 of width and 12 of gap: the boxes stand at x 40, 133, 226, 319
// and 412. The up-down control lies inside its box, ending at x 119 where the box ends at 121.
TEST_F(TMyPEQHpLpTest, RowsAreLaidOutByTheGroupSize)
{
    // 490 x 220 with nine rows: columns 81 wide, rows 18 high.
    const auto geometry
        = [&](const char* prefix, int row) { return Child<QWidget>(prefix, row)->geometry(); };
    EXPECT_EQ(group->findChild<QLabel*>("lbFrequency")->geometry(), QRect(45, 15, 81, 18));
    EXPECT_EQ(group->findChild<QLabel*>("lbType")->geometry(), QRect(324, 15, 81, 18));
    EXPECT_EQ(geometry("lbBand", 0), QRect(8, 35, 20, 16));
    EXPECT_EQ(geometry("edFreq", 0), QRect(40, 35, 81, 18));
    EXPECT_EQ(geometry("udFreq", 0), QRect(99, 37, 20, 17));
    EXPECT_EQ(geometry("edQ", 8), QRect(133, 194, 81, 18));
    EXPECT_EQ(geometry("edGain", 8), QRect(226, 194, 81, 18));
    EXPECT_EQ(geometry("cbType", 8), QRect(319, 194, 81, 18));
    EXPECT_EQ(geometry("cbByPass", 8), QRect(412, 194, 61, 18));
    for (int row = 0; row < TMyPEQHpLp::kRowCount; ++row)
        EXPECT_EQ(Child<QWidget>("edGain", row)->isVisible(), row < 9) << row;

    group->SetTypeValue(3, 2);
    group->SetChannelNumber(3);
    group->resize(490, 150);
    EXPECT_FALSE(Child<QWidget>("cbType", 3)->isVisible());
    EXPECT_EQ(geometry("udQ", 0).height(), 18);
    // Laying out leaves the selections alone.
    EXPECT_EQ(group->GetTypeValue(3), 2);

    // The number of rows is held within 1 to 15, so 0 becomes 1 and 40 becomes 15.
    group->SetChannelNumber(0);
    EXPECT_EQ(group->GetChannelNumber(), 1);
    group->SetChannelNumber(40);
    EXPECT_EQ(group->GetChannelNumber(), 15);
}

TEST_F(TMyPEQHpLpTest, RowNumbersWearTheMarkerColours)
{
    const QColor colours[]
        = { { 255, 0, 0 }, { 255, 255, 0 }, { 255, 0, 255 }, { 0, 255, 255 }, { 0, 255, 0 },
              { 0, 0, 255 }, { 166, 202, 240 }, { 128, 0, 128 }, { 0, 128, 128 }, { 128, 0, 0 } };
    // Row 9 is hidden with nine channels, but its label exists and carries its colour. The limit
    // must match the length of the colour table.
    for (int row = 0; row < 10; ++row) {
        const QLabel* label = Child<QLabel>("lbBand", row);
        EXPECT_EQ(label->text(), QString::number(row + 1));
        EXPECT_EQ(label->palette().color(QPalette::Window), colours[row]) << row;
        // Without this flag the label would not paint the Window colour checked above.
        EXPECT_TRUE(label->autoFillBackground());
    }
    EXPECT_EQ(Child<QComboBox>("cbType", 0)->itemText(2), QStringLiteral("High Shelf"));
    EXPECT_EQ(Child<QCheckBox>("cbByPass", 0)->text(), QStringLiteral("ByPass"));
    EXPECT_EQ(Edit("edQ", 0)->text(), QStringLiteral("1.26"));
    EXPECT_EQ(Edit("edGain", 0)->text(), QStringLiteral("0dB"));
    EXPECT_EQ(Edit("edFreq", 0)->text(), QStringLiteral("1.00KHz"));
}

} // namespace

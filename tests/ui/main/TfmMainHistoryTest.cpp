// The working set's history, the A/B compare and the unsaved-work question,
// driven through the window's own controls and menu items.

#include "TfmMainFixture.h"

#include "../../support/SimSession.h"

#include "catalog/Commands.h"
#include "editor/Captions.h"
#include "editor/PresetCurves.h"
#include "editor/ValueScales.h"
#include "eq/FreqScale.h"
#include "paint/ResponsePicture.h"
#include "sim/SimServer.h"
#include "ui/dialogs/PresetList.h"
#include "ui/eq/EqEditor.h"
#include "ui/eq/LMyFFTDraw.h"
#include "ui/eq/TMyPEQHpLp.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/UpDown.h"
#include "ui/main/ValueEdit.h"
#include "unit/PresetFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Everything the working set holds, device-only fields included.
std::pair<PresetImage, std::array<std::uint8_t, 4>> Snapshot(const LUnitControl& unit)
{
    // The image is paired with four fields read straight from the record, so a change to one of
    // them shows in a comparison too. Pair and array bring their own == and !=.
    const PresetRecord& r = unit.Record();
    return { unit.ToPresetImage(), { r.inSelect, r.mute, r.preGain0, r.preGain1 } };
}

// Drives the window by object name and compares three things: the working set through Snapshot,
// the number of history steps, and the commands the fixture collects in sent. Tests clear sent
// just before the action they measure, since it otherwise still holds the commands of earlier
// edits.
class TfmMainHistoryTest : public TfmMainFixture {
protected:
    // Items are found by object name, which stays the same when the language changes the captions.
    void Trigger(const char* item) { Find<QAction>(QLatin1String(item))->trigger(); }
    // The stack's count includes undone steps, so it does not fall after Undo. Only a new change
    // made after an undo drops the steps that could be redone.
    int Steps() const { return window->History()->count(); }
    // The event that made a change has been handled.
    void Settle() { SpinFor(5); }

    // Keeps code and payload of each sent command, in order, so that one comparison covers
    // content, number and sequence. The append flag is left out and is checked separately where it
    // matters.
    std::vector<std::pair<std::uint8_t, ByteVector>> Wire() const
    {
        std::vector<std::pair<std::uint8_t, ByteVector>> out;
        for (const SentCommand& s : sent)
            out.emplace_back(s.command.code, s.command.payload);
        return out;
    }
    // Brings expected commands into the same form as the sent ones, so both sides of a comparison
    // can be built alike.
    static std::vector<std::pair<std::uint8_t, ByteVector>> Wire(const std::vector<LCmd>& commands)
    {
        std::vector<std::pair<std::uint8_t, ByteVector>> out;
        for (const LCmd& c : commands)
            out.emplace_back(c.code, c.payload);
        return out;
    }

    LMyFFTDraw* Draw(int tag) const
    {
        return window->findChild<LMyFFTDraw*>(EqEditor::PlotName(tag));
    }
    // The block position counts from the corner of the plot area, while mouse events need widget
    // coordinates, so the corner is added.
    QPoint Marker(int tag, int slot) const
    {
        return Draw(tag)->PlotRect().topLeft() + Draw(tag)->GetBlockPos(slot);
    }

    // Saves the default preset as path and opens it through File > Open.
    void OpenDefaultFile(const QString& path)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(SavePresetFile(path, ToPresetImage(DefaultPreset())).ok);
        // The path is captured by value because the answer stays in the window after this function
        // has returned.
        window->openAnswer = [path] { return path; };
        Trigger("Open");
    }

    QString BoxText(const char* name) const { return Find<QLineEdit>(QLatin1String(name))->text(); }
    // Boxes and radio buttons take clicks on their mark.
    void ClickMark(QWidget* target)
    {
        // Eight pixels in from the left, or the middle if the widget is narrower than that: a
        // width of 10 gives x = 5, a width of 200 gives x = 8.
        const QPoint at(std::min(8, target->width() / 2), target->height() / 2);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST_F(TfmMainHistoryTest, EachControlFamilyIsOneStepThatUndoPutsBackOnThePagesAndTheWire)
{
    // One row for each kind of control. The row's page is shown before act runs, and an empty box
    // name means that there is no text to compare after the undo.
    struct Case {
        const char* family;
        const char* page;
        const char* box; // shows the value on its page
        std::function<void()> act;
        std::uint8_t code; // of the one command the undo sends
    };
    // Returns the action instead of doing it. The widget is looked up when the case runs, and name
    // and key are copied because the outer call is over by then.
    const auto key = [this](const char* name, Qt::Key k) {
        return [this, name, k] { QTest::keyClick(Find<QWidget>(QLatin1String(name)), k); };
    };
    const auto click = [this](const char* name) {
        return [this, name] { ClickMark(Find<QWidget>(QLatin1String(name))); };
    };
    const Case cases[] = {
        { "fader", "tsMain", "edOut1Bal", key("tbOut1Bal", Qt::Key_Up), Cmd::Bal },
        { "up/down", "tsSubwoofer", "edOut3Agc",
            [this] {
                QTest::mouseClick(
                    Find<UpDown>(QStringLiteral("udOut3Agc"))->DownButton(), Qt::LeftButton);
            },
            Cmd::Agc },
        { "typed box", "tsMic", "edInAGain",
            [this] {
                auto* box = Find<QLineEdit>(QStringLiteral("edInAGain"));
                box->setFocus(Qt::MouseFocusReason);
                // With the old text selected, the typing replaces it instead of being added to it.
                box->selectAll();
                QTest::keyClicks(box, QStringLiteral("-20"));
                QTest::keyClick(box, Qt::Key_Return);
            },
            Cmd::Gain },
        { "check box", "tsEffect", "", click("cbRvbInv"), Cmd::Polarity },
        { "radio group", "tsMic", "",
            [this] { ClickMark(Find<RadioGroup>(QStringLiteral("rgMicFbt"))->Item(3)); },
            Cmd::Fbt },
        { "type list", "tsMic", "", key("cbInAHpType", Qt::Key_Up), Cmd::HighPass },
        { "PEQ row", "tsMic", "",
            [this] {
                auto* group = Find<TMyPEQHpLp>(EqEditor::PeqName(0));
                auto* gain = group->findChild<ValueEdit*>(QStringLiteral("edGain2"));
                gain->setFocus();
                gain->selectAll();
                QTest::keyClicks(gain, QStringLiteral("6"));
                QTest::keyClick(gain, Qt::Key_Return);
            },
            Cmd::Peq },
        { "mute panel", "tsPreset", "", click("plInAMute"), Cmd::Mute },
    };
    // Several cases type into a box that must have the focus, and a widget only gets the focus in
    // an active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        ShowPage(c.page);
        // Anything that showing the page sets off is handled before the state is recorded, so it
        // does not count as part of the case.
        Settle();
        const auto before = Snapshot(window->Unit());
        // The snapshot serves for comparing states, the whole record for working out the expected
        // commands.
        const PresetRecord beforeRecord = window->Unit().Record();
        // A null string marks a case without a box, and the check after the undo is skipped for
        // it.
        const QString shown = QString(c.box).isEmpty() ? QString() : BoxText(c.box);
        const int steps = Steps();
        c.act();
        Settle();
        // The control must really have changed something. Otherwise the undo below would match the
        // earlier state without doing anything.
        ASSERT_NE(Snapshot(window->Unit()), before);
        EXPECT_EQ(Steps(), steps + 1);
        const auto after = Snapshot(window->Unit());
        const PresetRecord afterRecord = window->Unit().Record();

        sent.clear();
        Trigger("Undo");
        EXPECT_EQ(Snapshot(window->Unit()), before);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].command.code, c.code);
        EXPECT_TRUE(sent[0].append);
        // The order of the arguments gives the direction: from the changed record back to the
        // earlier one, so the payloads carry the old values.
        EXPECT_EQ(Wire(), Wire(DifferingCommands(afterRecord, beforeRecord, 0)));
        if (!shown.isNull()) {
            EXPECT_EQ(BoxText(c.box), shown);
        }

        sent.clear();
        Trigger("Redo");
        EXPECT_EQ(Snapshot(window->Unit()), after);
        EXPECT_EQ(sent.size(), 1u);
    }
    // Each case ends with its Redo, so the changes pile up and every case starts from the result
    // of those before it. The box ticked in the fifth case must still be ticked after the last.
    EXPECT_EQ(Find<QCheckBox>(QStringLiteral("cbRvbInv"))->isChecked(), true);
}

TEST_F(TfmMainHistoryTest, ADragIsOneStepAndSeparateClicksAreSeveral)
{
    ShowPage("tsMic");
    LMyFFTDraw* draw = Draw(0);
    const QPoint band = Marker(0, 4);
    // The band as it was before the drag. Its frequency, gain, Q and type are needed again for the
    // command that the last undo must send.
    const Band start = window->Unit().GetBand(Channel::InA, 4);
    QTest::mousePress(draw, Qt::LeftButton, Qt::NoModifier, band);
    // Across, then up: frequency and gain, then the gain alone.
    for (const QPoint move : { QPoint(12, -10), QPoint(12, -25), QPoint(12, -40) }) {
        // Each move is handled by itself, so the drag makes several changes one after the other.
        // They must still end up as one step.
        QTest::mouseMove(draw, band + move);
        Settle();
    }
    QTest::mouseRelease(draw, Qt::LeftButton, Qt::NoModifier, band + QPoint(12, -40));
    Settle();
    ASSERT_NE(window->Unit().GetBand(Channel::InA, 4).gain, start.gain);
    EXPECT_EQ(Steps(), 1);

    // Two clicks on the same arrow are two steps.
    ShowPage("tsSubwoofer");
    // Unlike the moves of the drag, these changes must not be merged, although they hit the same
    // control one right after the other.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(Find<UpDown>(QStringLiteral("udOut3Agc"))->DownButton(), Qt::LeftButton);
        Settle();
    }
    // One step for the drag and two for the clicks.
    EXPECT_EQ(Steps(), 3);

    sent.clear();
    // Undo runs from the newest step to the oldest: the two arrow clicks first, the drag last.
    // That is why the band's command is looked for at index 2.
    for (int i = 0; i < 3; ++i)
        Trigger("Undo");
    EXPECT_EQ(window->Unit().GetBand(Channel::InA, 4).gain, start.gain);
    EXPECT_EQ(window->Unit().Agc(), DefaultPreset().out3Agc);
    // Each undo sends the one command of its step.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].command.code, Cmd::Peq);
    // The drag moved frequency and gain, and a single command puts both back, as its payload holds
    // the whole band.
    EXPECT_EQ(sent[2].command.payload,
        CM_MCS_PEQ(0, 0, 0, 4, start.gain, start.freq, start.q, start.type, false).payload);
    // All three steps are undone, so there is nothing left to undo and everything to redo.
    EXPECT_FALSE(Find<QAction>(QStringLiteral("Undo"))->isEnabled());
    EXPECT_TRUE(Find<QAction>(QStringLiteral("Redo"))->isEnabled());
}

TEST_F(TfmMainHistoryTest, OpeningAFileIsAStepAndTheTitleNamesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PresetRecord file = DefaultPreset();
    // Exactly two fields differ from the default preset, which is why undoing the open must send
    // two commands.
    file.inAGain = 60;
    file.out2Delay = 96;
    const QString path = dir.filePath(QStringLiteral("room12.prs"));
    ASSERT_TRUE(SavePresetFile(path, ToPresetImage(file)).ok);
    EXPECT_EQ(window->windowTitle(), QLatin1String(kMainWindowTitle));

    const auto before = Snapshot(window->Unit());
    // Capturing by reference is enough here, since path lives until the end of the test.
    window->openAnswer = [&] { return path; };
    Trigger("Open");
    EXPECT_EQ(window->unsavedQuestions, 0); // nothing was unsaved
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(window->windowTitle(),
        QStringLiteral("room12.prs \u2014 ") + QLatin1String(kMainWindowTitle));
    // A file is not preset F01 of the unit.
    EXPECT_EQ(BoxText("edPresetNum"), QStringLiteral("---"));

    ShowPage("tsMic");
    // An edit on top of the opened file: the title gets its star, and the history now holds the
    // open and the edit.
    QTest::keyClick(Find<QWidget>(QStringLiteral("tbInAGain")), Qt::Key_Up);
    Settle();
    EXPECT_EQ(window->windowTitle(),
        QStringLiteral("room12.prs* \u2014 ") + QLatin1String(kMainWindowTitle));

    sent.clear();
    // The first undo takes back only the edit, so the file counts as unchanged again and the star
    // goes.
    Trigger("Undo");
    EXPECT_EQ(window->windowTitle(),
        QStringLiteral("room12.prs \u2014 ") + QLatin1String(kMainWindowTitle));
    sent.clear();
    // The second undo takes back the open itself and must restore the set from before it.
    Trigger("Undo");
    EXPECT_EQ(Snapshot(window->Unit()), before);
    // Undoing the open sends only what the file changed.
    EXPECT_EQ(Wire(), Wire(DifferingCommands(file, DefaultPreset(), 0)));
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(BoxText("edInAGain"), FormatGain(DefaultPreset().inAGain));
    // The file's name goes with the step: not in the title, not for Save,
    // not on a sheet of values that are not the file's.
    EXPECT_EQ(window->windowTitle(), QLatin1String(kMainWindowTitle));
    EXPECT_TRUE(window->OpenFile().isEmpty());
    EXPECT_FALSE(window->Modified()); // as before the open
    EXPECT_FALSE(window->SheetSource().contains(QStringLiteral("room12")));
    EXPECT_EQ(BoxText("edPresetNum"), QStringLiteral("F01"));
    // The list of recent files is not part of the step: the file stays in it although the open was
    // undone.
    EXPECT_EQ(window->RecentFiles(), QStringList { QFileInfo(path).absoluteFilePath() });

    // And comes back with it.
    Trigger("Redo");
    EXPECT_EQ(window->windowTitle(),
        QStringLiteral("room12.prs \u2014 ") + QLatin1String(kMainWindowTitle));
    EXPECT_EQ(window->OpenFile(), path);
    EXPECT_EQ(window->SheetSource(), QStringLiteral("room12.prs"));
    EXPECT_EQ(BoxText("edPresetNum"), QStringLiteral("---"));
    // Edited, the set is no longer the file's.
    QTest::keyClick(Find<QWidget>(QStringLiteral("tbInAGain")), Qt::Key_Down);
    Settle();
    // The edited set still belongs to the open file, so the path stays for saving. A sheet,
    // however, must not give the file as the source of values that it does not hold.
    EXPECT_EQ(window->OpenFile(), path);
    EXPECT_FALSE(window->SheetSource().contains(QStringLiteral("room12")));
}

// The set that is not live, drawn over the live curves for comparing by eye.
TEST_F(TfmMainHistoryTest, TheOtherCompareSetIsOverlaid)
{
    Trigger("Compare"); // B, a copy of A, is live
    ShowPage("tsMic");
    LMyFFTDraw* draw = Draw(0);
    const QPoint band = Marker(0, 4);
    QTest::mousePress(draw, Qt::LeftButton, Qt::NoModifier, band);
    // Dragging up raises the band in B alone, so the two sets now have different curves.
    QTest::mouseMove(draw, band + QPoint(0, -40));
    QTest::mouseRelease(draw, Qt::LeftButton, Qt::NoModifier, band + QPoint(0, -40));
    Settle();
    // Without a difference the two curves would coincide, and the pixel check below would say
    // nothing about the overlay.
    ASSERT_FALSE(ChangedFields(window->Unit().Record(), window->Sets().OtherSet()).empty());
    sent.clear();

    Trigger("OverlayOtherSet");
    EXPECT_TRUE(window->HasOverlay());
    // Showing the overlay is drawing only and must not send anything to the unit.
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(draw->Legend().size(), 2u);
    // B is live, so the second entry of the legend has to name A.
    EXPECT_EQ(draw->Legend()[1].text, EditorTextFor(EditorText::SetA));
    // A's flat curve under B's raised band, in the overlay colour.
    Plot plot;
    // Works out the curve of the other set apart from the widget, so the picture is checked
    // against the record and not against itself.
    RefreshChannelPlot(plot, 0, window->Sets().OtherSet());
    // The band's frequency index becomes a frequency, then a position on the plot's grid, rounded
    // to a whole column. The two curves lie well apart there, as it is the raised band's own
    // frequency.
    const int at = static_cast<int>(
        std::lround(GridXOfFrequency(IndexToFreq(window->Unit().GetBand(Channel::InA, 4).freq))));
    // As with the markers, the point counts from the corner of the plot area and is moved into
    // widget coordinates.
    const QPoint point = draw->PlotRect().topLeft()
        + ScreenPoint(draw->Geometry(), at, plot.Total()[static_cast<std::size_t>(at)]);
    const QImage shown = draw->grab().toImage();
    bool overlay = false;
    // Rounding can put the line one pixel above or below the calculated point, so three pixels in
    // the column are tried.
    for (int dy = -1; dy <= 1; ++dy)
        overlay = overlay || shown.pixelColor(point + QPoint(0, dy)) == OverlayColour();
    EXPECT_TRUE(overlay);
}

TEST_F(TfmMainHistoryTest, CompareSendsOnlyTheDifferingCommandsInOrder)
{
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lblCompareSide"))->text(), QStringLiteral("A 組"));
    // B starts as A: switching costs nothing.
    Trigger("Compare");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(window->Sets().LiveSide(), CompareSide::B);
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lblCompareSide"))->text(), QStringLiteral("B 組"));

    // B gets a few changes, by hand.
    ShowPage("tsMain");
    // One key press takes the balance from 100 to 99, so A and B now differ in this field.
    QTest::keyClick(Find<QWidget>(QStringLiteral("tbOut1Bal")), Qt::Key_Up);
    ShowPage("tsEffect");
    ClickMark(Find<QWidget>(QStringLiteral("cbRvbInv")));
    ShowPage("tsPreset");
    ClickMark(Find<QWidget>(QStringLiteral("plInAMute")));
    Settle();
    const auto b = Snapshot(window->Unit());

    sent.clear();
    Trigger("Compare");
    EXPECT_EQ(window->Sets().LiveSide(), CompareSide::A);
    // The edits were made as balance, polarity, mute, but the commands come as polarity, balance,
    // mute: their order is fixed and does not follow the order of the edits. The payloads hold A's
    // values, such as the balance of 100.
    const std::vector<std::pair<std::uint8_t, ByteVector>> toA = {
        { Cmd::Polarity, CM_MCS_POLARITY(0, 2, 0).payload },
        { Cmd::Bal, CM_MCS_BAL(0, 1, 0, 100).payload },
        { Cmd::Mute, CM_MCS_MUTE(0, 0).payload },
    };
    EXPECT_EQ(Wire(), toA);
    EXPECT_EQ(BoxText("edOut1Bal"), FormatBalance(100));

    sent.clear();
    Trigger("Compare");
    // Switching back restores B exactly, with one command for each of the three differences.
    EXPECT_EQ(Snapshot(window->Unit()), b);
    EXPECT_EQ(sent.size(), 3u);

    // A switch is a step: undo goes back to A.
    sent.clear();
    // The last step was the switch from A to B. Undoing it changes the live side as well as the
    // values, so the three commands go out again.
    Trigger("Undo");
    EXPECT_EQ(window->Sets().LiveSide(), CompareSide::A);
    EXPECT_EQ(sent.size(), 3u);

    // Copy B to A while A is live: A becomes B, as a step.
    sent.clear();
    Trigger("CopyBToA");
    // The live side is still A, but it now holds B's values, so the unit needs the same three
    // commands as for a switch.
    EXPECT_EQ(Snapshot(window->Unit()), b);
    EXPECT_EQ(sent.size(), 3u);
    // Copy A to B while A is live: nothing audible changes.
    sent.clear();
    // The sets are already equal after the copy before this one, so neither this copy nor the
    // switch after it has anything to send.
    Trigger("CopyAToB");
    EXPECT_TRUE(sent.empty());
    Trigger("Compare");
    EXPECT_TRUE(sent.empty());
}

TEST_F(TfmMainHistoryTest, RevertToUnitSendsTheDifferenceToTheSetAsStarted)
{
    ShowPage("tsMain");
    // Three key presses, yet the revert below must send a single balance command: it compares the
    // two states and does not replay the steps backwards.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(Find<QWidget>(QStringLiteral("tbOut1Bal")), Qt::Key_Up);
    ShowPage("tsSubwoofer");
    QTest::mouseClick(Find<UpDown>(QStringLiteral("udOut3Agc"))->DownButton(), Qt::LeftButton);
    Settle();
    sent.clear();
    Trigger("RevertToUnit");
    // The values are those of the set as started, with the balance command ahead of the AGC one.
    const std::vector<std::pair<std::uint8_t, ByteVector>> expected = {
        { Cmd::Bal, CM_MCS_BAL(0, 1, 0, 100).payload },
        { Cmd::Agc, CM_MCS_AGC(0, DefaultPreset().out3Agc).payload },
    };
    EXPECT_EQ(Wire(), expected);
    EXPECT_FALSE(window->Modified());
    // And it can be undone like any change.
    sent.clear();
    Trigger("Undo");
    // Undoing the revert brings back both changes, one command each, and with them the unsaved
    // state.
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_TRUE(window->Modified());
}

TEST_F(TfmMainHistoryTest, UnsavedWorkIsAskedAboutBeforeCloseOpenRecallAndDownload)
{
    // wentOn tells whether the action got past the question, which looks different for each: the
    // window is hidden, the open dialog was reached, or the preset list is showing. Download needs
    // a connected unit and has its own test further down.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool()> wentOn;
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("other.prs"));
    ASSERT_TRUE(SavePresetFile(file, ToPresetImage(DefaultPreset())).ok);
    int opened = 0;
    // The empty path stands for a cancelled dialog. The counter shows that the dialog was reached,
    // and the working set stays as it is.
    window->openAnswer = [&] {
        ++opened;
        return QString();
    };
    const Case cases[] = {
        { "close", [this] { window->close(); }, [this] { return !window->isVisible(); } },
        { "open", [this] { Trigger("Open"); }, [&] { return opened > 0; } },
        { "recall",
            [this] {
                QTest::mouseClick(Find<QPushButton>(QStringLiteral("bRecall")), Qt::LeftButton);
            },
            [this] {
                // The list is recognised among all the window's dialogs by its title. Hidden ones
                // are skipped, so a list closed in an earlier round does not count.
                for (QDialog* d : window->findChildren<QDialog*>()) {
                    if (d->isVisible() && d->windowTitle() == PresetList::tr("Preset Select"))
                        return true;
                }
                return false;
            } },
    };
    for (const Case& c : cases) {
        for (const auto choice :
            { TfmMain::UnsavedChoice::Cancel, TfmMain::UnsavedChoice::Discard }) {
            SCOPED_TRACE(testing::Message() << c.what << " " << int(choice));
            // Nothing unsaved: no question.
            window->unsavedQuestions = 0;
            // The close case may have hidden the window in the round before.
            window->show();
            opened = 0;
            window->unsavedChoice = choice;
            ShowPage("tsMain");
            QTest::keyClick(Find<QWidget>(QStringLiteral("tbOut1Bal")), Qt::Key_Up);
            Settle();
            // The key press must have left unsaved work, or there would be nothing to ask about.
            ASSERT_TRUE(window->Modified());
            c.act();
            EXPECT_EQ(window->unsavedQuestions, 1);
            // Cancel must stop the action and Discard must let it run.
            EXPECT_EQ(c.wentOn(), choice == TfmMain::UnsavedChoice::Discard);
            // A preset list left open would make the next check of wentOn true before the action
            // has run.
            for (QDialog* d : window->findChildren<QDialog*>())
                d->close();
            // Back to a saved state: the question is not asked.
            Trigger("RevertToUnit");
            // After Discard the close case has hidden the window, and closing a hidden window
            // again would prove nothing.
            window->show();
            opened = 0;
            window->unsavedQuestions = 0;
            c.act();
            EXPECT_EQ(window->unsavedQuestions, 0);
            EXPECT_TRUE(c.wentOn());
            for (QDialog* d : window->findChildren<QDialog*>())
                d->close();
        }
    }
}

TEST_F(TfmMainHistoryTest, SaveAnswerToTheQuestionSavesUnderTheOpenName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("room12.prs"));
    ASSERT_NO_FATAL_FAILURE(OpenDefaultFile(path));
    ShowPage("tsMain");
    QTest::keyClick(Find<QWidget>(QStringLiteral("tbOut1Bal")), Qt::Key_Up);
    Settle();
    window->unsavedChoice = TfmMain::UnsavedChoice::Save;
    // A cancelled save dialog keeps the window open.
    window->saveAnswer = [] { return QString(); };
    // The answer is Save, but the save dialog gives no path. Closing now would lose the work, so
    // the close must be dropped.
    window->close();
    EXPECT_TRUE(window->isVisible());
    window->saveAnswer = [&] { return path; };
    window->close();
    EXPECT_FALSE(window->isVisible());
    // The file is read back from disk. It held the plain default preset before, so a match with
    // the edited set shows that the edit was written.
    const PresetFileResult saved = OpenPresetFile(path);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.image, window->Unit().ToPresetImage());
}

} // namespace

namespace {

// The window against the in-process unit, its commands on the real link.
class TfmMainHistoryDemoTest : public TfmMainHistoryTest {
protected:
    // Replaces the fixture's usual setup: the simulator is started along with the window, and the
    // window connects to it. Waiting for quiet keeps the traffic of the connect out of the tests.
    void SetUp() override
    {
        StartUnitAndWindow();
        window->ConnectTo(sim->SlavePath());
        ASSERT_TRUE(SpinUntil([this] { return Quiet() && window->Session().IsConnected(); }));
    }
    // Idle means three things at once: no frame is waiting, nothing is left to do after an
    // acknowledgement, and the polling of the limit flags is on. Checking the simulator's state
    // before that could catch it halfway through a change.
    bool Quiet() const
    {
        const DeviceSession& s = window->Session();
        return s.PendingFrameCount() == 0 && s.PendingAfterAck() == DeviceSession::AckNone
            && s.LimitFlagPolling();
    }
    PresetRecord Running() const
    {
        PresetRecord r;
        // The record is copied inside the callback, so the test works on its own copy and not on
        // the simulator's data.
        sim->WithDevice([&r](Simulator& unit) { r = unit.Running(); });
        return r;
    }
};

TEST_F(TfmMainHistoryDemoTest, UndoingEveryChangeLeavesTheUnitAsItWasAndARecallCutsTheHistory)
{
    // The connect's read is no step.
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(window->Modified());
    // Taken from the simulator, not from the window, so the comparison after the undos shows what
    // the unit really holds.
    const PresetImage atConnect = ToPresetImage(Running());

    ShowPage("tsMain");
    QTest::keyClick(Find<QWidget>(QStringLiteral("tbOut1Bal")), Qt::Key_Up);
    Settle();
    ShowPage("tsMic");
    QTest::keyClick(Find<QWidget>(QStringLiteral("tbInAGain")), Qt::Key_Up);
    Settle();
    LMyFFTDraw* draw = Draw(0);
    const QPoint band = Marker(0, 2);
    QTest::mousePress(draw, Qt::LeftButton, Qt::NoModifier, band);
    QTest::mouseMove(draw, band + QPoint(0, -20));
    Settle();
    QTest::mouseMove(draw, band + QPoint(0, -40));
    QTest::mouseRelease(draw, Qt::LeftButton, Qt::NoModifier, band + QPoint(0, -40));
    Settle();
    EXPECT_EQ(Steps(), 3);
    ASSERT_TRUE(SpinUntil([this] { return Quiet(); }));
    // The unit must have taken the changes, or the comparison after the undos would hold without
    // any of them working.
    EXPECT_NE(ToPresetImage(Running()), atConnect);

    while (window->History()->canUndo())
        Trigger("Undo");
    // The undo commands are still on their way when the loop ends, so the unit is compared only
    // once the link is idle.
    ASSERT_TRUE(SpinUntil([this] { return Quiet(); }));
    EXPECT_EQ(ToPresetImage(Running()), atConnect);

    // A change, then a recall: the unit's preset starts a new history.
    Trigger("Redo");
    // One step is put back so that the recall has a history to cut.
    EXPECT_TRUE(window->History()->canUndo());
    window->Session().RecallPreset(1);
    // Presets are numbered from 0 here and from F01 on screen, so number 1 must show as F02.
    ASSERT_TRUE(SpinUntil([this] { return Quiet() && window->CurrentPreset() == 1; }));
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(Find<QAction>(QStringLiteral("Undo"))->isEnabled());
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(BoxText("edPresetNum"), QStringLiteral("F02"));

    // A store makes the stored set the unit's: reverting sends nothing, and
    // the name it gave is no step.
    ShowPage("tsMain");
    QTest::keyClick(Find<QWidget>(QStringLiteral("tbOut1Bal")), Qt::Key_Up);
    Settle();
    window->Session().StorePreset(0, QStringLiteral("ROOM"));
    ASSERT_TRUE(SpinUntil([this] { return Quiet(); }));
    // The one step is the balance change made before the store. Storing neither adds a step nor
    // clears the history.
    EXPECT_EQ(Steps(), 1);
    // With no file open the unit keeps the work: nothing is left unsaved.
    EXPECT_FALSE(window->Modified());
    // Remembers how much the unit has received so far, so that only later commands are looked at.
    const std::size_t mark = sim->ReceivedCount();
    Trigger("RevertToUnit");
    // A fixed wait, since there is no event to wait for: a command sent by mistake gets time to
    // arrive.
    SpinFor(50);
    EXPECT_EQ(Steps(), 1);
    // The leading :: is needed because the fixture's own Wire functions hide the one that reads
    // the simulator's log. Each command found is a failure and is reported with its code.
    for (const LCmd& c : ::Wire(*sim, mark))
        ADD_FAILURE() << "sent code " << int(c.code);
}

TEST_F(TfmMainHistoryDemoTest, DownloadAsksAboutUnsavedWorkOnlyOnLine)
{
    ShowPage("tsMain");
    QTest::keyClick(Find<QWidget>(QStringLiteral("tbOut1Bal")), Qt::Key_Up);
    Settle();
    window->unsavedChoice = TfmMain::UnsavedChoice::Cancel;
    // Answers the session's own question with no, so the second attempt ends there.
    window->confirmAnswer = false;
    Trigger("Download");
    EXPECT_EQ(window->unsavedQuestions, 1);
    // Cancelled before the session's own question.
    EXPECT_TRUE(window->questions.isEmpty());
    window->unsavedChoice = TfmMain::UnsavedChoice::Discard;
    Trigger("Download");
    // The counter is not reset between the attempts, so 2 means one question for each.
    EXPECT_EQ(window->unsavedQuestions, 2);
    EXPECT_EQ(window->questions.size(), 1);
}

} // namespace

namespace {

// The letter after the one & of a caption; null when there is none.
QChar Mnemonic(const QString& text)
{
    // In a caption && is a plain ampersand and marks no letter, so the pairs go first: "A && &B"
    // gives B. Upper case makes &u and &U count as the same letter.
    const QString plain = QString(text).replace(QStringLiteral("&&"), QString());
    const qsizetype at = plain.indexOf(QLatin1Char('&'));
    // An & at the very end has no letter after it and gives null, just like a caption without any.
    return at >= 0 && at + 1 < plain.size() ? plain.at(at + 1).toUpper() : QChar();
}

TEST_F(TfmMainHistoryTest, EveryMenuAndItemHasItsOwnAltLetterInEveryLanguage)
{
    window->SetServiceMode(true);
    for (const char* language :
        { "LanguageEnglish", "LanguageSimplified", "LanguageTraditional" }) {
        Trigger(language);
        SCOPED_TRACE(language);
        // Starts afresh for each language, as letters only have to differ among captions shown
        // together.
        QSet<QChar> bar;
        for (QAction* menuAction : window->menuBar()->actions()) {
            const QChar letter = Mnemonic(menuAction->text());
            EXPECT_FALSE(letter.isNull()) << menuAction->text().toStdString();
            EXPECT_FALSE(bar.contains(letter)) << menuAction->text().toStdString();
            bar.insert(letter);
            // One set for each menu: two menus may use the same letter, two visible items of one
            // menu may not.
            QSet<QChar> items;
            for (QAction* item : menuAction->menu()->actions()) {
                if (item->isSeparator() || !item->isVisible())
                    continue;
                const QChar mark = Mnemonic(item->text());
                EXPECT_FALSE(mark.isNull()) << item->objectName().toStdString();
                EXPECT_FALSE(items.contains(mark)) << item->objectName().toStdString();
                items.insert(mark);
            }
        }
    }
    // The loop ended with Traditional Chinese, so these captions are read in that language without
    // another switch.
    EXPECT_EQ(Find<QMenu>(QStringLiteral("Edit"))->title(), QStringLiteral("編輯(&E)"));
    EXPECT_EQ(Find<QAction>(QStringLiteral("Undo"))->text(), QStringLiteral("復原(&U)"));
    EXPECT_EQ(Find<QMenu>(QStringLiteral("Language"))->title(), QStringLiteral("語言(&L)"));
    Trigger("LanguageSimplified");
    EXPECT_EQ(Find<QAction>(QStringLiteral("Undo"))->text(), QStringLiteral("撤销(&U)"));
    Trigger("LanguageEnglish");
    EXPECT_EQ(Find<QAction>(QStringLiteral("Redo"))->text(), QStringLiteral("&Redo"));
    EXPECT_EQ(Find<QAction>(QStringLiteral("Undo"))->shortcut(),
        QKeySequence::keyBindings(QKeySequence::Undo).value(0));
    // Both usual keys for redo are set on every platform, in this order, while undo takes the
    // first key the platform binds to it.
    EXPECT_EQ(Find<QAction>(QStringLiteral("Redo"))->shortcuts(),
        (QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
            QKeySequence(QStringLiteral("Ctrl+Y")) }));
}

TEST_F(TfmMainHistoryTest, ShortcutUndoesTheLastChange)
{
    window->activateWindow();
    // The shortcuts belong to the window and are only delivered while it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ShowPage("tsMain");
    auto* fader = Find<QWidget>(QStringLiteral("tbOut1Bal"));
    QTest::keyClick(fader, Qt::Key_Up);
    Settle();
    // Up moves the balance from 100 to 99. Undo and redo then go back and forth between these two
    // values.
    ASSERT_EQ(window->Unit().Balance(Channel::Out1), 99);
    QTest::keyClick(fader, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Unit().Balance(Channel::Out1), 100);
    QTest::keyClick(fader, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->Unit().Balance(Channel::Out1), 99);
}

// A value box with the focus leaves the keys to the window's history, except
// while it holds typing not yet taken: that is undone in the box alone.
TEST_F(TfmMainHistoryTest, ShortcutsReachTheHistoryFromAValueBox)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ShowPage("tsMain");
    auto* fader = Find<QWidget>(QStringLiteral("tbOut1Bal"));
    // Makes a step that has nothing to do with the box used below, so the balance shows whether a
    // key reached the history.
    QTest::keyClick(fader, Qt::Key_Up);
    Settle();
    ASSERT_EQ(window->Unit().Balance(Channel::Out1), 99);
    auto* box = Find<QLineEdit>(QStringLiteral("edOut1Gain"));
    ASSERT_NE(box, nullptr);
    // The typing further down needs a box that accepts it.
    ASSERT_FALSE(box->isReadOnly());
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    const QString shown = box->text();

    // The box has the focus but holds no new typing, so both keys must act on the balance.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Unit().Balance(Channel::Out1), 100);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->Unit().Balance(Channel::Out1), 99);

    // End clears any selection and puts the cursor after the last character, so Backspace removes
    // exactly one.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    ASSERT_NE(box->text(), shown);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), shown);
    // The balance stays at 99: this undo went to the box and left the history alone.
    EXPECT_EQ(window->Unit().Balance(Channel::Out1), 99);
    // The typing undone, the next undo is the history's again.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Unit().Balance(Channel::Out1), 100);
}

} // namespace

namespace {

TEST_F(TfmMainHistoryTest, SaveDialogSuggestsTheOpenNameInItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("room12.prs"));
    ASSERT_NO_FATAL_FAILURE(OpenDefaultFile(path));
    // Switches from the prepared answer to the real dialog, whose suggested folder and name are
    // what is tested.
    window->realSaveDialog = true;
    QString folder;
    QStringList selected;
    // The dialog runs its own loop: looked at and closed from a timer.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QFileDialog* dialog : window->findChildren<QFileDialog*>()) {
            // Only a dialog on screen is read, so a hidden one cannot supply the values.
            if (!dialog->isVisible())
                continue;
            folder = dialog->directory().absolutePath();
            selected = dialog->selectedFiles();
            // Rejecting ends the dialog's loop, so Trigger can return, and nothing is saved.
            // Folder and selection must be read before this.
            dialog->reject();
        }
    });
    poll.start(20);
    Trigger("Save");
    poll.stop();
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    // Also shows that the timer met the dialog at all: without it the list would still be empty.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(QFileInfo(selected[0]).fileName(), QStringLiteral("room12.prs"));
}

TEST_F(TfmMainHistoryTest, LanguageWindowPlaceAndRecentFilesAreKeptForTheNextRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("room12.prs"));
    ASSERT_NO_FATAL_FAILURE(OpenDefaultFile(path));
    Trigger("LanguageSimplified");
    ASSERT_EQ(CurrentLanguage(), Language::Simplified);
    // The window's place is stored on closing, so the settings are looked at only after this.
    window->close();
    EXPECT_FALSE(QSettings().value(QStringLiteral("Window/Geometry")).toByteArray().isEmpty());

    CreateWindow(false); // opens in Chinese, as a fresh program would
    // The new window does not start with the stored language. This call brings it back, along with
    // the list of recent files.
    window->RestoreSettings();
    EXPECT_EQ(CurrentLanguage(), Language::Simplified);
    EXPECT_TRUE(Find<QAction>(QStringLiteral("LanguageSimplified"))->isChecked());
    EXPECT_FALSE(Find<QAction>(QStringLiteral("LanguageTraditional"))->isChecked());
    EXPECT_EQ(Find<QMenu>(QStringLiteral("File"))->title(), QStringLiteral("文件(&F)"));
    EXPECT_EQ(Find<QMenu>(QStringLiteral("Edit"))->title(), QStringLiteral("编辑(&E)"));
    const QList<QAction*> recent = Find<QMenu>(QStringLiteral("RecentFiles"))->actions();
    ASSERT_EQ(recent.size(), 1);
    // The number in front serves as the entry's Alt key, and only the file's name is shown,
    // without its folder.
    EXPECT_EQ(recent[0]->text(), QStringLiteral("&1 room12.prs"));
    // Picking it opens the file.
    recent[0]->trigger();
    EXPECT_EQ(window->OpenFile(), path);
}

// The README's pictures are made from the fixed defaults and leave the
// user's settings as they were.
TEST_F(TfmMainHistoryTest, AWindowThatKeepsNoSettingsWritesNone)
{
    // A value put there beforehand. If the switch to English were stored, it would be overwritten.
    QSettings().setValue(QStringLiteral("Window/Language"), QStringLiteral("zh_TW"));
    window->SetKeepsSettings(false);
    Trigger("LanguageEnglish");
    window->close();
    EXPECT_EQ(QSettings().value(QStringLiteral("Window/Language")).toString(), "zh_TW");
    // Closing normally stores the geometry, as the test before this one shows, so the missing key
    // proves that the close wrote nothing.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Window/Geometry")));
}

} // namespace

// Preset and unit files through the window's handlers, with the file
// dialogs answered by the test.

#include "TfmMainFixture.h"

#include "../../support/SimSession.h"
#include "editor/FieldText.h"
#include "editor/PresetCurves.h"
#include "editor/PresetText.h"
#include "editor/ValueScales.h"
#include "eq/FreqScale.h"
#include "paint/ResponsePicture.h"
#include "sim/Simulator.h"
#include "ui/eq/EqEditor.h"
#include "ui/eq/LMyFFTDraw.h"
#include "ui/eq/TMyPEQHpLp.h"
#include "unit/PresetFiles.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>

namespace {

using TfmMainFilesTest = TfmMainFixture;

// A file that cannot be opened reads as empty, the same as an empty file. Callers compare with the
// expected bytes or size, so a missing file fails there.
ByteVector ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return ByteVector(bytes.begin(), bytes.end());
}

// The function returns void because a fatal gtest assertion needs that, and such a failure leaves
// only this helper, not the test that called it. Opening with WriteOnly drops the old contents,
// and the file is flushed and closed when it goes out of scope.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A round trip: the working set is saved, replaced by other values, and loaded back from the file.
// The model, the commands sent and the boxes on the pages are each compared, as any one of them
// could be left behind.
TEST_F(TfmMainFilesTest, SavedPresetReopensAndIsApplied)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShowWorkingSet([](LUnitControl& unit) {
        unit.SetPresetName(MakePresetName("Party"));
        unit.SetGain(Channel::InA, 80);
    });
    const PresetImage saved = window->Unit().ToPresetImage();
    // The chosen name has no extension; the file is then looked for as room.prs, so the handler
    // must have added it.
    window->saveAnswer = [&] { return dir.filePath(QStringLiteral("room")); };
    QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnSave")), Qt::LeftButton);
    const QString file = dir.filePath(QStringLiteral("room.prs"));
    EXPECT_EQ(ReadAll(file), BuildPresetFile(saved));
    EXPECT_TRUE(window->filters.value(0).contains(QStringLiteral("*.prs")));
    EXPECT_TRUE(sent.empty());

    // Moves the working set away from the saved one. Without this the gain of 80 and the name
    // would already be in place, and an open that did nothing would pass.
    ShowWorkingSet([](LUnitControl& unit) {
        unit.ResetToDefaults();
        unit.SetInputSelect(2); // kept by the unit, not by a preset
    });
    window->openAnswer = [&] { return file; };
    Find<QAction>(QStringLiteral("Open"))->trigger();
    // Applying a preset goes out as exactly 67 commands. The count catches a command lost or
    // doubled, and has to be changed here if the set of commands for a preset changes.
    EXPECT_EQ(sent.size(), 67u);
    EXPECT_EQ(window->Unit().ToPresetImage(), saved);
    EXPECT_EQ(window->Unit().InputSelect(), 2);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("edInAGain"))->text(), FormatGain(80));
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("edPreset"))->text(), QStringLiteral("Party"));
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(TfmMainFilesTest, SaveNamesGetTheExtensionAndOnlyReplaceWhenAllowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("my.dir")));
    struct Case {
        const char* chosen; // empty: cancelled
        const char* written; // empty: nothing
        bool replace; // the answer to a question about an existing file
    };
    // The rows follow the naming rule: a name that already ends in .prs stays as it is, a dot in a
    // folder's name does not count as an extension, and another extension is replaced, so old.txt
    // becomes old.prs. That last name exists, so it also brings up the question.
    const Case cases[] = {
        { "a.b.prs", "a.b.prs", false },
        { "my.dir/plain", "my.dir/plain.prs", false },
        { "old.txt", "", false }, // old.prs exists: kept
        { "old.txt", "old.prs", true },
        { "", "", false },
    };
    const QString old = dir.filePath(QStringLiteral("old.prs"));
    const QByteArray oldBytes("not a preset");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Written anew for each row because the row that may replace it does so; the row after it
        // again expects the old bytes.
        WriteAll(old, oldBytes);
        window->questions.clear();
        window->confirmAnswer = c.replace;
        // A null string stands for a cancelled dialog.
        const QString chosen = *c.chosen ? dir.filePath(QLatin1String(c.chosen)) : QString();
        window->saveAnswer = [&] { return chosen; };
        Find<QAction>(QStringLiteral("Save"))->trigger();

        // Only names that start with "old" lead to a file that already exists, so only they may
        // raise a question. A question about old.txt itself would not be needed, as that file is
        // never made.
        const bool asked = QLatin1String(c.chosen).startsWith(QLatin1String("old"));
        EXPECT_EQ(window->questions.size(), asked ? 1 : 0);
        if (*c.written != 0) {
            EXPECT_EQ(ReadAll(dir.filePath(QLatin1String(c.written))).size(), kPresetFileSize);
        }
        // In every row but the one that allows replacing, the old file must still hold its own
        // bytes, the refused and the cancelled save included.
        if (QLatin1String(c.written) != QLatin1String("old.prs")) {
            EXPECT_EQ(ReadAll(old), ByteVector(oldBytes.begin(), oldBytes.end()));
        }
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("old.txt"))));
    }
    EXPECT_TRUE(MessageTexts().isEmpty());
}

// Three files fail for different reasons: one byte short, one byte long, and not there. Each must
// give the same main message with the file's name in the details, and leave the model and the line
// to the unit untouched.
TEST_F(TfmMainFilesTest, BadPresetFilesAreRefusedAndChangeNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShowWorkingSet([](LUnitControl& unit) { unit.SetGain(Channel::InB, 42); });
    const PresetImage before = window->Unit().ToPresetImage();
    const QString shortFile = dir.filePath(QStringLiteral("short.prs"));
    const QString longFile = dir.filePath(QStringLiteral("long.prs"));
    // 216 and 218 bytes lie on either side of 217, so the size check has to be exact and not just
    // a minimum.
    WriteAll(shortFile, QByteArray(216, '\x01'));
    WriteAll(longFile, QByteArray(218, '\x01'));
    for (const QString& path : { shortFile, longFile, dir.filePath(QStringLiteral("gone.prs")) }) {
        SCOPED_TRACE(path.toStdString());
        // The lambda refers to the loop's variable, which is fine only because the click below
        // uses it in the same round. It is replaced after the loop, before the next click.
        window->openAnswer = [&] { return path; };
        QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnOpen")), Qt::LeftButton);
        EXPECT_EQ(MessageTexts(), QStringList { ShownText(" The unit type is unmatched!! ") });
        // Which file, and why.
        for (const QMessageBox* box : window->findChildren<QMessageBox*>()) {
            if (box->isVisible()) {
                EXPECT_TRUE(box->informativeText().contains(QFileInfo(path).fileName()))
                    << box->informativeText().toStdString();
            }
        }
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(window->Unit().ToPresetImage(), before);
        // Closes the box so that the next round's list of messages holds only its own.
        CloseMessages();
    }
    // Cancelled: not even a message.
    window->openAnswer = [] { return QString(); };
    QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnOpen")), Qt::LeftButton);
    EXPECT_TRUE(MessageTexts().isEmpty());
}

// One slot is stored, written and read back; then two damaged copies of the same file must be
// refused, each with its own message.
TEST_F(TfmMainFilesTest, UnitFilesAreWrittenAndReadWithTheirChecks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LUnitControl store;
    PresetRecord record = DefaultPreset();
    record.name = MakePresetName("Second");
    // Slots count from 0 while the preset number in the slot's data starts at kFirstUserPreset, so
    // slot 1 takes kFirstUserPreset + 1.
    store.SetUserSlot(1, MakeUserSlot(kFirstUserPreset + 1, ToDeviceBlock(record)));
    store.MarkStored(1);
    window->saveAnswer = [&] { return dir.filePath(QStringLiteral("room.txt")); };
    window->SaveUnitFile(store);
    const QString file = dir.filePath(QStringLiteral("room.unt"));
    EXPECT_EQ(ReadAll(file), BuildUnitFile(store));
    EXPECT_TRUE(window->filters.value(0).contains(QStringLiteral("*.unt")));

    window->openAnswer = [&] { return file; };
    const std::optional<UnitSlots> read = window->ReadUnitFile();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)[1], store.GetUserSlot(1));
    // Slot 0 was never marked as stored, so its line in the file holds the filler byte in place of
    // a preset.
    EXPECT_EQ((*read)[0][0], kUnitEmptyLineByte);

    // BuildUnitFile returns a temporary whose bytes last only until the end of this statement.
    // QByteArray copies them when given a pointer and a length, so whole stays valid.
    QByteArray whole(reinterpret_cast<const char*>(BuildUnitFile(store).data()),
        static_cast<int>(kUnitFileSize));
    QByteArray foreign = whole;
    foreign[0] = '#';
    // The cut file fails on its length. The other keeps its full length and differs only in its
    // first byte, so it gets past the length check and is refused for its contents.
    const std::pair<QByteArray, const char*> bad[] = {
        { whole.left(3567), " The file can not be loaded all presets !! " },
        { foreign, " The file not match the machine !! " },
    };
    const QString badFile = dir.filePath(QStringLiteral("bad.unt"));
    window->openAnswer = [&] { return badFile; };
    for (const auto& [bytes, message] : bad) {
        SCOPED_TRACE(message);
        WriteAll(badFile, bytes);
        EXPECT_FALSE(window->ReadUnitFile().has_value());
        EXPECT_EQ(MessageTexts(), QStringList { ShownText(QLatin1String(message)) });
        CloseMessages();
    }
}

// Saves the sheet as a PDF, turns it back into text and looks for the row of the bypassed band.
// Exporting must send nothing to the unit.
TEST_F(TfmMainFilesTest, ExportSheetWritesTheWorkingSetWithTheBypassShown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShowWorkingSet([](LUnitControl& unit) {
        unit.SetPresetName(MakePresetName("Lounge"));
        unit.SetBand(Channel::InB, 1, Band { 40, 200, 30, 0 }, false);
    });
    auto* group = Find<TMyPEQHpLp>(EqEditor::PeqName(1));
    group->SetBypassValue(1, true);
    // Setting the bypass above may itself send commands; only those caused by the export are of
    // interest.
    sent.clear();
    window->saveAnswer = [&] { return dir.filePath(QStringLiteral("lounge.pdf")); };
    Find<QAction>(QStringLiteral("ExportSheet"))->trigger();
    EXPECT_TRUE(window->filters.value(0).contains(QStringLiteral("*.pdf")));
    const QString pdf = dir.filePath(QStringLiteral("lounge.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(sent.empty());
    QProcess text;
    // The -layout option keeps the columns of a table row on one text line, which the row pattern
    // below relies on. waitForFinished also returns false when the program could not be started,
    // hence the package named in the message.
    text.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000)) << "pdftotext (poppler-utils, scripts/setup)";
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // The window opens in Chinese, and so does its sheet.
    EXPECT_TRUE(out.contains(QStringLiteral("房間設定表")));
    EXPECT_TRUE(out.contains(QStringLiteral("Lounge")));
    const FieldInfo* freq = FindField("music.peq2.freq");
    ASSERT_NE(freq, nullptr);
    // Matches one table row: the number 2 for band index 1, one column, the frequency as the
    // editor writes it, two more columns, then "on". The frequency is escaped because a decimal
    // point would match any character, and the multiline option lets ^ match at each line's start.
    const QRegularExpression bypassed(QStringLiteral("^\\s*2\\s+\\S+\\s+")
            + QRegularExpression::escape(FieldText(*freq, window->Unit().Record()).trimmed())
            + QStringLiteral("\\s+\\S+\\s+\\S+\\s+on\\s"),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(out.contains(bypassed)) << out.toStdString();
}

// Loads a second preset as an overlay and checks it in three ways: the curve count and legend of
// the listed plots, one pixel of the drawn curve, and the return to a single curve after clearing.
TEST_F(TfmMainFilesTest, OverlayFileDrawsASecondCurveOnEveryPlotUntilCleared)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PresetRecord other = DefaultPreset();
    // Gain index 48 is the top of the 0..48 scale, +12dB, which keeps the overlay well apart from
    // the flat part of the other curve.
    other.inBPeq[0].gain = 48;
    const QString file = dir.filePath(QStringLiteral("other.prs"));
    const ByteVector bytes = BuildPresetFile(ToPresetImage(other));
    WriteAll(file,
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    window->openAnswer = [&] { return file; };
    Find<QAction>(QStringLiteral("OverlayFile"))->trigger();
    EXPECT_TRUE(window->HasOverlay());
    EXPECT_TRUE(sent.empty()) << "the overlay changes nothing in the working set";
    for (const int tag : { 0, 1, 2, 3, 4, 6 }) {
        SCOPED_TRACE(tag);
        auto* draw = Find<LMyFFTDraw>(EqEditor::PlotName(tag));
        EXPECT_EQ(draw->PlotCount(), 2);
        // The size is asserted first because the next line reads entry 1, which would be out of
        // bounds if the overlay had no entry.
        ASSERT_EQ(draw->Legend().size(), 2u);
        EXPECT_EQ(draw->Legend()[1].text, QStringLiteral("other.prs"));
    }
    // The music page draws the file's boosted band in the overlay colour.
    ShowPage("tsMusic");
    auto* music = Find<LMyFFTDraw>(EqEditor::PlotName(1));
    Plot plot;
    // The expected curve is computed with the editor's own function, so the check below is about
    // where and in which colour it is drawn, not about the response itself.
    RefreshChannelPlot(plot, 1, other);
    const int at
        = static_cast<int>(std::lround(GridXOfFrequency(IndexToFreq(other.inBPeq[0].freq))));
    // ScreenPoint counts from the plot's own corner, so the top left of the plot area is added to
    // get a position in the widget. The point lies 30 grid columns to the right of the band's
    // frequency.
    const QPoint point = music->PlotRect().topLeft()
        + ScreenPoint(music->Geometry(), at + 30, plot.Total()[static_cast<std::size_t>(at + 30)]);
    const QImage shown = music->grab().toImage();
    bool orange = false;
    // One pixel above and below is allowed for rounding when the line is drawn.
    for (int dy = -1; dy <= 1; ++dy)
        orange = orange || shown.pixelColor(point + QPoint(0, dy)) == OverlayColour();
    EXPECT_TRUE(orange);
    // A refresh of the pages keeps it.
    window->RefreshFromModel();
    EXPECT_EQ(music->PlotCount(), 2);

    Find<QAction>(QStringLiteral("ClearOverlay"))->trigger();
    EXPECT_FALSE(window->HasOverlay());
    EXPECT_EQ(music->PlotCount(), 1);
    // The legend is there only to tell two curves apart, so it goes when the overlay does.
    EXPECT_TRUE(music->Legend().empty());
}

} // namespace

// A file holding values outside their range changes nothing and sends
// nothing; the box names each value.
TEST_F(TfmMainFilesTest, FilesWithValuesOutsideTheirRangeAreRefused)
{
    // The core libraries' English wording, as the command line prints it.
    LanguageSetting::Instance().Set(Language::English);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShowWorkingSet([](LUnitControl& unit) { unit.SetGain(Channel::InB, 42); });
    const PresetRecord before = window->Unit().Record();
    ByteVector preset = BuildPresetFile(ToPresetImage(DefaultPreset()));
    preset[13] = 200; // mic.peq1.gain
    preset[8] = 255; // mic.fbt
    UnitSlots lines {};
    // Marks each line as an empty slot first, so that slot 1 is the only one with contents to
    // check.
    for (UserSlot& line : lines)
        line.fill(kUnitEmptyLineByte);
    lines[1] = RecordSlot(1, DefaultPreset());
    // The slot starts with one byte ahead of its block, so offset 217 in the block is index 218
    // here. That is the first byte after those that a preset has.
    lines[1][1 + 217] = 2; // mute, only in a unit's block
    const ByteVector unitFile = BuildUnitFile(lines);
    const QString prs = dir.filePath(QStringLiteral("bad.prs"));
    const QString unt = dir.filePath(QStringLiteral("bad.unt"));
    WriteAll(prs, QByteArray(reinterpret_cast<const char*>(preset.data()), kPresetFileSize));
    WriteAll(unt, QByteArray(reinterpret_cast<const char*>(unitFile.data()), kUnitFileSize));
    // Joins the details of all visible boxes, so a second box opened by mistake would change the
    // text and fail the comparison.
    const auto shown = [this] {
        QString informative;
        for (const QMessageBox* box : window->findChildren<QMessageBox*>()) {
            if (box->isVisible())
                informative += box->informativeText();
        }
        return informative;
    };

    window->openAnswer = [&] { return prs; };
    QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnOpen")), Qt::LeftButton);
    EXPECT_EQ(MessageTexts(),
        QStringList {
            TfmMain::tr("The file holds values outside their range; nothing was changed.") });
    // The values are listed in the order of their bytes, 8 before 13, not in the order in which
    // they were set above. One file reports both, so checking does not stop at the first bad
    // value.
    EXPECT_EQ(shown(),
        "bad.prs: 2 values outside their range:\n  mic.fbt: 255, expected 0..6\n  "
        "mic.peq1.gain: 200, expected 0..48");
    CloseMessages();

    window->openAnswer = [&] { return unt; };
    EXPECT_FALSE(window->ReadUnitFile().has_value());
    // Only the end is compared, which leaves the lines before it open. U02 counts from 1 and is
    // slot index 1.
    EXPECT_TRUE(shown().endsWith("\n  U02 mute: 2, expected 0..1")) << shown().toStdString();
    CloseMessages();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(ChangedFields(window->Unit().Record(), before).empty());
}

// A unit of another firmware: the pages show the nearest value they can, the
// status bar names the unit's own, and nothing goes back to the unit.
TEST_F(TfmMainFilesTest, AUnitsValuesOutsideTheirRangeAreShownButNotSentBack)
{
    // Both values fit in a byte but lie above their scales: 200 against a top of 114 and 255
    // against a top of 15. Being preloaded into the simulator, they reach the window from the unit
    // and not through a file.
    PresetRecord record = DefaultPreset();
    record.inAGain = 200;
    record.out1Comp.ratio = 255;
    SimOptions options;
    options.preload.push_back(RecordSlot(0, record));
    StartUnitAndWindow(options);
    // The core libraries' English wording, as the command line prints it.
    LanguageSetting::Instance().Set(Language::English);
    ConnectByButton();
    // Connecting sends commands of its own; the loop below starts from this count to look only at
    // those that follow the recall.
    const std::size_t before = sim->ReceivedCommands().size();
    window->Session().RecallPreset(kFirstUserPreset);
    // Waits for the value and for an idle session. The value alone could arrive while commands are
    // still queued, and the check for commands sent back would then run too early.
    ASSERT_TRUE(SpinUntil(
        [this] { return window->Unit().Record().inAGain == 200 && Idle(window->Session()); }));
    const QString status = Find<QLabel>(QStringLiteral("sbPanel0"))->text();
    EXPECT_TRUE(status.contains(QStringLiteral("mic.gain: 200, expected 0..114")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("lr.comp.ratio: 255, expected 0..15")));
    // The top of each control.
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("edInAGain"))->text(), FormatGain(114));
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("edOut1Ratio"))->text(), FormatRatio(15));
    const std::vector<LCmd> all = sim->ReceivedCommands();
    // Setting a control to its top could raise a change signal and send 114 or 15 to the unit. No
    // Gain or Comp command at all may follow the recall.
    for (std::size_t i = before; i < all.size(); ++i) {
        EXPECT_NE(all[i].code, Cmd::Gain);
        EXPECT_NE(all[i].code, Cmd::Comp);
    }
    // The model keeps the unit's 200 although the box shows the text for 114, so the limit applies
    // to the display only. The simulator is asked as well, to show that its running value was not
    // overwritten.
    EXPECT_EQ(window->Unit().Record().inAGain, 200);
    sim->WithDevice([](Simulator& unit) { EXPECT_EQ(unit.Running().inAGain, 200); });
}

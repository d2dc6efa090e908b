// The window as a whole: start-up state, captions and language, the view the
// session drives, and the refresh from the working set.

#include "TfmMainFixture.h"

#include "catalog/Commands.h"
#include "editor/ValueScales.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/LedLamp.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/UpDown.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>

namespace {

using TfmMainTest = TfmMainFixture;

// Looks the page up by object name and asks the tab widget for its index, so the caption is found
// wherever the page stands in the tab order.
QString TabText(const TfmMain& window, const char* page)
{
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("pcMain"));
    return tabs->tabText(tabs->indexOf(window.findChild<QWidget*>(QLatin1String(page))));
}

TEST_F(TfmMainTest, OpensOnTheGainPageWithTheTabsInOrderAndAuxHidden)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("4 CH Digital Tunsora Editor V1.0M"));
    // The about box names the same version.
    EXPECT_EQ(window->windowTitle(),
        QLatin1String(AboutBox::kProgramName) + QLatin1Char(' ')
            + QLatin1String(AboutBox::kEditorVersion));
    auto* tabs = Find<QTabWidget>(QStringLiteral("pcMain"));
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("tsPreset"));
    // Object names are compared instead of captions, so the check on the order holds in whichever
    // language the window shows.
    const QStringList order = { "tsPreset", "tsMic", "tsMusic", "tsMain", "tsCenter", "tsSubwoofer",
        "tsAux", "tsEffect" };
    ASSERT_EQ(tabs->count(), order.size());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->widget(i)->objectName(), order[i]);
        // The aux page is hidden, not removed: it still counts among the eight tabs and keeps its
        // index, so only its visibility differs.
        EXPECT_EQ(tabs->isTabVisible(i), order[i] != QStringLiteral("tsAux")) << i;
    }
    EXPECT_EQ(Find<QLabel>(QStringLiteral("sbPanel2"))->text(), QStringLiteral("OffLine"));
    EXPECT_FALSE(Find<QWidget>(QStringLiteral("Memo"))->isVisible());
    EXPECT_FALSE(Find<QWidget>(QStringLiteral("bnClear"))->isVisible());
    for (const char* hidden : { "Reverb1", "Phaser1" })
        EXPECT_FALSE(Find<QAction>(QLatin1String(hidden))->isVisible()) << hidden;
    for (const char* shown : { "Upload", "LevelDisplay", "FactoryDefault" })
        EXPECT_TRUE(Find<QAction>(QLatin1String(shown))->isVisible()) << shown;
    // Reverb1 and Phaser1 were hidden just above and must appear once service mode is on, so the
    // same two items are checked on both sides of this call.
    window->SetServiceMode(true);
    for (const char* service : { "Reverb1", "Phaser1" })
        EXPECT_TRUE(Find<QAction>(QLatin1String(service))->isVisible()) << service;
    for (const char* slot :
        { "eqSlotInA", "eqSlotInB", "eqSlotOut1", "eqSlotOut2", "eqSlotOut3", "eqSlotOut5" })
        EXPECT_NE(window->findChild<QWidget*>(QLatin1String(slot)), nullptr) << slot;
    EXPECT_EQ(Find<LMyTrackBar>(QStringLiteral("tbInAGain"))->ThumbColor(), QColor(192, 192, 192));
}

// The window starts in Traditional Chinese. The steps then go to English, Simplified, Traditional
// and Simplified again, so both Chinese forms are entered from another language, and Simplified
// from two different ones. After each step the current language, eight captions and the menu ticks
// must agree.
TEST_F(TfmMainTest, LanguageMenuSwitchesEveryCaption)
{
    const auto title
        = [this](const char* name) { return Find<QGroupBox>(QLatin1String(name))->title(); };
    const auto text
        = [this](const char* name) { return Find<QLabel>(QLatin1String(name))->text(); };
    // Reads the captions afresh at each call. Their order must match the three expected lists
    // below, since the lists are compared entry by entry; leading and trailing spaces count as
    // part of a caption.
    const auto state = [&] {
        return QStringList { Find<QMenu>(QStringLiteral("Language"))->title(),
            TabText(*window, "tsMic"), title("gbOut3LpType"),
            Find<QMenu>(QStringLiteral("File"))->title(), text("lCntMic"),
            Find<QAction>(QStringLiteral("Connect"))->text(), title("ipPanelInA"),
            Find<QMenu>(QStringLiteral("Edit"))->title() };
    };
    const QStringList traditional = { "語言(&L)", "話筒處理 ", "高切種類", "文件(&F)", " 話筒",
        "連線(&C)", "話筒處理 ", "編輯(&E)" };
    const QStringList simplified = { "语言(&L)", "话筒处理 ", "高切种类", "文件(&F)", " 话筒",
        "连线(&C)", "话筒处理 ", "编辑(&E)" };
    const QStringList english
        = { "&Language", "Mic", "HighCut Type", "&File", "  Mic", "&Connect", "Mic", "&Edit" };
    EXPECT_EQ(state(), traditional);
    EXPECT_TRUE(Find<QAction>(QStringLiteral("LanguageTraditional"))->isChecked());
    // The texts member is a reference to one of the lists above, so those lists have to outlive
    // this table.
    const struct {
        const char* item;
        Language language;
        const QStringList& texts;
    } steps[] = {
        { "LanguageEnglish", Language::English, english },
        { "LanguageSimplified", Language::Simplified, simplified },
        { "LanguageTraditional", Language::Traditional, traditional },
        { "LanguageSimplified", Language::Simplified, simplified },
    };
    for (const auto& step : steps) {
        Find<QAction>(QLatin1String(step.item))->trigger();
        EXPECT_EQ(CurrentLanguage(), step.language) << step.item;
        EXPECT_EQ(state(), step.texts) << step.item;
        // Exactly one item may be ticked: the comparison is true only for the item just triggered,
        // so a tick left on the previous language fails too.
        for (const char* item : { "LanguageEnglish", "LanguageTraditional", "LanguageSimplified" })
            EXPECT_EQ(
                Find<QAction>(QLatin1String(item))->isChecked(), qstrcmp(item, step.item) == 0)
                << item;
    }
    // Each item names its language in that language, whatever is shown.
    EXPECT_EQ(Find<QAction>(QStringLiteral("LanguageEnglish"))->text(), "&English");
    // The last step left the window in Simplified Chinese, so this name in traditional characters
    // shows that the item isn't translated along with the rest.
    EXPECT_EQ(Find<QAction>(QStringLiteral("LanguageTraditional"))->text(), "繁體中文(&T)");
    EXPECT_EQ(Find<QAction>(QStringLiteral("LanguageSimplified"))->text(), "简体中文(&S)");
}

// The Connect caption depends on both the link state and the language. A language switch has to
// rebuild it from the current state, or changing language on line would bring back the offline
// wording.
TEST_F(TfmMainTest, ConnectItemOffersDisconnectWhileOnLine)
{
    window->ShowLinkState(ConnectionState::OnLine);
    Find<QAction>(QStringLiteral("LanguageEnglish"))->trigger();
    EXPECT_EQ(Find<QAction>(QStringLiteral("Connect"))->text(), QStringLiteral("Dis&connect"));
    Find<QAction>(QStringLiteral("LanguageSimplified"))->trigger();
    EXPECT_EQ(Find<QAction>(QStringLiteral("Connect"))->text(), QStringLiteral("断线(&C)"));
    window->ShowLinkState(ConnectionState::OffLine);
    Find<QAction>(QStringLiteral("LanguageTraditional"))->trigger();
    EXPECT_EQ(Find<QAction>(QStringLiteral("Connect"))->text(), QStringLiteral("連線(&C)"));
}

TEST_F(TfmMainTest, LinkStateDrivesPanelButtonAndLamps)
{
    // Replaces the list of ports with one fixed name, so the click below opens a known port
    // whatever the machine running the test has.
    window->Dialogs()->SetPortSource([] { return QStringList { "/dev/ttyUSB7" }; });
    auto* bnConnect = Find<QToolButton>(QStringLiteral("bnConnect"));

    // The stand-in link opens and stays silent: the unit is being tried.
    QTest::mouseClick(bnConnect, Qt::LeftButton);
    EXPECT_EQ(link->opened, QStringList { "/dev/ttyUSB7" });
    // Stops the test here if nothing was sent, because reading frames[0] of an empty container is
    // undefined.
    ASSERT_FALSE(link->frames.empty());
    EXPECT_EQ(link->frames[0].command.code, Cmd::Identify);
    EXPECT_TRUE(bnConnect->isChecked()); // an open link latches it
    // The caption already offers to disconnect although no answer has come: an open link is
    // enough, the unit need not be on line.
    EXPECT_EQ(Find<QAction>(QStringLiteral("Connect"))->text(), QStringLiteral("斷線(&C)"));

    // As if the unit had answered with its version.
    window->ScanFinished(true);
    window->ShowLinkState(ConnectionState::OnLine);
    EXPECT_EQ(Find<QLabel>(QStringLiteral("sbPanel2"))->text(), QStringLiteral("OnLine"));
    EXPECT_TRUE(window->statusBar()->styleSheet().contains(QStringLiteral("red")));
    // A lamp has to be lit at this point, or finding the lamps dark after the disconnect would
    // prove nothing.
    window->ShowLimiterLamps(0x07);
    EXPECT_TRUE(Find<LedLamp>(QStringLiteral("ilrOut2Led"))->Active());

    // On line a click ends the link; the unit is told goodbye.
    link->frames.clear();
    QTest::mouseClick(bnConnect, Qt::LeftButton);
    ASSERT_EQ(link->frames.size(), 1u);
    EXPECT_EQ(link->frames[0].command.code, Cmd::EndLink);
    EXPECT_EQ(link->frames[0].command.unitId, 255);
    EXPECT_FALSE(window->Session().HasLink());
    EXPECT_FALSE(bnConnect->isChecked());
    EXPECT_EQ(Find<QLabel>(QStringLiteral("sbPanel2"))->text(), QStringLiteral("OffLine"));
    EXPECT_EQ(Find<QAction>(QStringLiteral("Connect"))->text(), QStringLiteral("連線(&C)"));
    EXPECT_TRUE(window->statusBar()->styleSheet().isEmpty());
    for (const char* led : { "ilrOut1Led", "ilrOut2Led", "ilrOut3Led" })
        EXPECT_FALSE(Find<LedLamp>(QLatin1String(led))->Active()) << led;
}

// A ratio of 0 is the one-to-one setting. The lamp needs both its flag and a ratio above that, so
// Out1 stays dark although a flag is raised for it, while Out2 lights from the same call.
TEST_F(TfmMainTest, LimiterLampStaysDarkWhileItsRatioIsOneToOne)
{
    ShowWorkingSet([](LUnitControl& unit) {
        // Reads the whole compressor, changes the ratio and writes it back, so the other settings
        // keep their values and only the ratio can explain the dark lamp.
        Compressor comp = unit.GetCompressor(Channel::Out1);
        comp.ratio = 0;
        unit.SetCompressor(Channel::Out1, comp);
    });
    window->ShowLimiterLamps(0x03);
    EXPECT_FALSE(Find<LedLamp>(QStringLiteral("ilrOut1Led"))->Active());
    EXPECT_TRUE(Find<LedLamp>(QStringLiteral("ilrOut2Led"))->Active());
    EXPECT_FALSE(Find<LedLamp>(QStringLiteral("ilrOut3Led"))->Active());
}

TEST_F(TfmMainTest, MessagesAndLogReachTheUser)
{
    // The port text set here becomes the prefix of the detail: "/dev/ttyUSB0" and "busy" are shown
    // as "/dev/ttyUSB0: busy".
    window->Session().SetPortText(QStringLiteral("/dev/ttyUSB0"));
    window->ShowMessage(QStringLiteral("COM Port Error!!"), QStringLiteral("busy"));
    auto* box = window->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), ShownText(SessionText::ComPortError));
    // In plain sight, not behind "Show Details", with the port that failed.
    EXPECT_EQ(box->informativeText(), QStringLiteral("/dev/ttyUSB0: busy"));
    EXPECT_TRUE(box->detailedText().isEmpty());
    // ShowMessage has returned while the box is still open, so it must not wait for the user; a
    // blocking box would hang the test.
    EXPECT_TRUE(box->isVisible());
    box->close();

    window->AddLogLine(QStringLiteral("ACK"));
    window->AddLogLine(QStringLiteral("LIMIT FLAG"));
    auto* memo = Find<QPlainTextEdit>(QStringLiteral("Memo"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ACK\nLIMIT FLAG"));
    // The button starts out hidden, and click() works on a hidden button as long as it is enabled,
    // so service mode isn't needed here.
    Find<QAbstractButton>(QStringLiteral("bnClear"))->click();
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

// Every value away from the defaults and from the form's positions.
void OddWorkingSet(LUnitControl& unit)
{
    unit.SetPresetName(MakePresetName("Party"));
    unit.SetGain(Channel::InA, 80);
    unit.SetLimit(Channel::InA, 29); // below -30 dB: shown negative
    unit.SetGain(Channel::InB, 60);
    unit.SetLimit(Channel::InB, 100);
    unit.SetGain(Channel::Out1, 50);
    unit.SetGain(Channel::Out3, 101);
    unit.SetEffectLevel(30);
    unit.SetLimit(Channel::EffectLimit, 64);
    // Type 0 is the bypass, yet the frequency is still stored and shown: the refresh must fill
    // edInAHpFreq with 120 even though the cut is off.
    unit.SetLowCut(Channel::InA, 0, 120);
    unit.SetLowCut(Channel::Out3, 1, 40);
    unit.SetHighCut(Channel::Out3, 3, 90);
    // Balance is centred on 100, so 99 shows as -001.
    unit.SetBalance(Channel::Out2, 99);
    // Delay counts 48 steps to the millisecond: 48 shows as 1.000 ms, and as 0.344 M at 344 metres
    // a second.
    unit.SetDelay(Channel::Out1Right, 48);
    unit.SetDelay(Channel::EchoDelay, 321);
    unit.SetRvbTime(0);
    unit.SetAgc(25);
    // Ratio 15 shows as "Limit". Attack and release are stored one below the milliseconds shown,
    // so 9 gives 10ms and 998 gives 999ms. The last value, 170, is the threshold.
    unit.SetCompressor(Channel::Out2, { 15, 9, 998, 170 });
    // Polarity index 4 is the one behind the Out2 invert box, which the refresh test expects to
    // find ticked.
    unit.SetPolarity(4, 1);
    unit.SetMicEffect(0);
    unit.SetInputSelect(2);
    unit.SetMute(1);
    unit.SetPreGain(1, 29);
}

// Moving a control normally stores its value and sends it. A refresh moves the controls too, so it
// has to hold both back; otherwise showing a preset would write to the record and to the unit.
TEST_F(TfmMainTest, RefreshSendsNothingStoresNothingAndShowsEveryValue)
{
    OddWorkingSet(window->Unit());
    // Preset numbers count from 0 with the F presets first: 3 shows as F04, and 4 is the first
    // user preset, U01.
    window->ShowPreset(4, QString());
    sent.clear();
    // This has to be a copy. The record read after the refresh is a reference to the live one, and
    // comparing two references to it would always pass.
    const PresetRecord before = window->Unit().Record();
    window->RefreshFromModel();
    EXPECT_TRUE(sent.empty());
    const PresetRecord& after = window->Unit().Record();
    EXPECT_EQ(ToPresetImage(after), ToPresetImage(before));
    // Input select, mute and pre-gain are compared one by one because the preset image doesn't
    // carry them, so equal images say nothing about them.
    EXPECT_EQ(after.inSelect, before.inSelect);
    EXPECT_EQ(after.mute, before.mute);
    EXPECT_EQ(after.preGain1, before.preGain1);
    EXPECT_FALSE(window->Refreshing());

    struct Shown {
        const char* box;
        QString text;
    };
    const Shown shown[] = {
        { "edPresetNum", "U01" },
        { "edPreset", "Party" },
        { "edInAGain", FormatGain(80) },
        { "edInALimit", "-31.0dB" },
        { "edInBLimit", FormatInputLimit(100) },
        { "edOut3Gain", FormatGain(101) },
        { "edInAEffect", FormatEffectLevel(30) },
        { "edInAEffectLimit", FormatEffectLimit(64) },
        { "edInAHpFreq", FormatCutFreq(120) },
        { "edOut3HpFreq", FormatCutFreq(40) },
        { "edOut3LpFreq", FormatCutFreq(90) },
        { "edOut2Bal", "   -001" },
        { "edOut1RDelay", " 1.000 ms" },
        { "edOut1RMeter", " 0.344 M" },
        { "edInAEchoDelay", FormatEchoDelay(321) },
        { "edInARvbTime", " 0.1ms" },
        { "edOut3Agc", FormatAgc(25) },
        { "edOut2Ratio", "Limit" },
        { "edOut2Attack", " 10ms" },
        { "edOut2Release", "999ms" },
        { "edOut2Limit", FormatThreshold(170) },
        { "edInBBgmGain", FormatPreGain(29) },
    };
    for (const Shown& s : shown)
        EXPECT_EQ(Find<QLineEdit>(QLatin1String(s.box))->text(), s.text) << s.box;

    EXPECT_EQ(Find<QComboBox>(QStringLiteral("cbInAHpType"))->currentText(), "BYPASS");
    // The stored type is 1 but the combo stands at index 0, so an index in this list can't be
    // taken for the raw type.
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("cbOut3HpType"))->currentIndex(), 0);
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("cbOut3LpType"))->currentText(), "Butterworth -12dB");
    EXPECT_TRUE(Find<QCheckBox>(QStringLiteral("cbOut2Inv"))->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(QStringLiteral("cbCntMicBal"))->isChecked());
    EXPECT_EQ(Find<RadioGroup>(QStringLiteral("rgInSelect"))->ItemIndex(), 2);
    EXPECT_TRUE(Find<QAbstractButton>(QStringLiteral("plInAMute"))->isChecked());
    // The up-down runs on negated values: a stored 25 stands at position -25.
    EXPECT_EQ(Find<UpDown>(QStringLiteral("udOut3Agc"))->Position(), -25);
    // The aux page has no stored values: its gain shows the bottom.
    EXPECT_EQ(Find<LMyTrackBar>(QStringLiteral("tbOut4Gain"))->Position(), 90);
}

TEST_F(TfmMainTest, RefreshKeepsTheGainPageCopiesInStep)
{
    // The odd values differ from channel to channel, so a copy fed from the wrong channel is
    // unlikely to match by chance.
    OddWorkingSet(window->Unit());
    window->RefreshFromModel();
    const char* const faders[]
        = { "tbInAGain", "tbInBGain", "tbOut1Gain", "tbOut2Gain", "tbOut3Gain", "tbInAEffect" };
    for (const char* page : faders) {
        const QString copy = QLatin1String(page) + QStringLiteral("Backup");
        EXPECT_EQ(
            Find<LMyTrackBar>(QLatin1String(page))->Position(), Find<LMyTrackBar>(copy)->Position())
            << page;
        // Skipping the two-letter prefix turns a fader's name into its box's: "tbInAGain" gives
        // "edInAGain", and the copy is "edInAGainBackup".
        const QString box = QStringLiteral("ed") + QLatin1String(page + 2);
        EXPECT_EQ(Find<QLineEdit>(box)->text(), Find<QLineEdit>(box + "Backup")->text()) << page;
    }
    for (const char* page : { "udInALimit", "udInBLimit", "udInAEffectLimit" }) {
        const QString copy = QLatin1String(page) + QStringLiteral("Backup");
        EXPECT_EQ(Find<UpDown>(QLatin1String(page))->Position(), Find<UpDown>(copy)->Position())
            << page;
        const QString box = QStringLiteral("ed") + QLatin1String(page + 2);
        EXPECT_EQ(Find<QLineEdit>(box)->text(), Find<QLineEdit>(box + "Backup")->text()) << page;
    }
}

// The limit caps only what is shown. Level 80 under limit 50 puts both faders at -50 and the box
// at 50, while the store keeps 80, so raising the limit later can bring the level back.
TEST_F(TfmMainTest, RefreshShowsAnEffectLevelAboveItsLimitAtTheLimit)
{
    window->Unit().SetEffectLevel(80);
    window->Unit().SetLimit(Channel::EffectLimit, 50);
    window->ShowPreset(3, QString());
    sent.clear();
    window->RefreshFromModel();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Find<LMyTrackBar>(QStringLiteral("tbInAEffect"))->Position(), -50);
    EXPECT_EQ(Find<LMyTrackBar>(QStringLiteral("tbInAEffectBackup"))->Position(), -50);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("edInAEffectBackup"))->text(), FormatEffectLevel(50));
    EXPECT_EQ(window->Unit().EffectLevel(), 80);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("edPresetNum"))->text(), QStringLiteral("F04"));
}

TEST_F(TfmMainTest, ABoundStoreIsShownAndSendsThroughTheWindow)
{
    LUnitControl other;
    other.SetGain(Channel::InB, 70);
    // The window keeps using this object without owning it, so it must be unbound before the local
    // goes out of scope; binding also refreshes the controls at once, without sending.
    window->UseUnit(&other);
    EXPECT_EQ(&window->Unit(), &other);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("edInBGainBackup"))->text(), FormatGain(70));
    EXPECT_TRUE(sent.empty());
    QTest::keyClick(Find<LMyTrackBar>(QStringLiteral("tbInBGain")), Qt::Key_Down);
    EXPECT_EQ(other.Gain(Channel::InB), 69);
    // One key press lowers the gain from 70 to 69 and sends two gain frames, not one.
    EXPECT_EQ(SentWithCode(Cmd::Gain).size(), 2u);
    // Passing null takes the window off the bound store and gives it another one, so Unit() stays
    // usable afterwards.
    window->UseUnit(nullptr);
    EXPECT_NE(&window->Unit(), &other);
    // Unbound, it no longer reaches the window.
    sent.clear();
    other.SetGain(Channel::InB, 10);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TfmMainTest, ToolTipsShowTheControlsValue)
{
    ShowPage("tsMain");
    auto* fader = Find<LMyTrackBar>(QStringLiteral("tbOut1RDelay"));
    // One step up from zero delay is 1/48 ms, which rounds to 0.021 ms, and at 344 metres a second
    // to 0.007 M.
    QTest::keyClick(fader, Qt::Key_Up);
    const QPoint at = fader->ThumbRect().center();
    QHelpEvent help(QEvent::ToolTip, at, fader->mapToGlobal(at));
    // sendEvent delivers the event before it returns, so the tip's text can be read on the next
    // line without waiting.
    QApplication::sendEvent(fader, &help);
    const QStringList lines = QToolTip::text().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("0.021 ms / 0.007 M")))
        << lines.join('|').toStdString();
    // The tool tip belongs to the whole application, not to this window, so it is taken down
    // before the next test.
    QToolTip::hideText();
}

} // namespace

// "Check Time Out!" is a plain box; the other session messages are information boxes.
TEST_F(TfmMainTest, MessageBoxesCarryTheirIcon)
{
    const std::pair<const char*, QMessageBox::Icon> cases[] = {
        { SessionText::CheckTimeOut, QMessageBox::NoIcon },
        { SessionText::PasswordError, QMessageBox::Information },
        { SessionText::MustConnectFirst, QMessageBox::Information },
    };
    for (const auto& [text, icon] : cases) {
        SCOPED_TRACE(text);
        window->ShowMessage(QLatin1String(text), QString());
        const QMessageBox* shown = nullptr;
        for (const QMessageBox* box : window->findChildren<QMessageBox*>()) {
            // Closed boxes may still be children of the window, so the search goes by visibility
            // and translated text instead of taking the first box found.
            if (box->isVisible() && box->text() == ShownText(QLatin1String(text)))
                shown = box;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->icon(), icon);
        // Closes the box before the next case, so that one message at a time is open.
        CloseMessages();
    }
}

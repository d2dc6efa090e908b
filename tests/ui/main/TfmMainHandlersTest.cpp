// The controls of the pages driven with real key and mouse events: what each
// shows, stores and sends.

#include "TfmMainFixture.h"
#include "WheelEvents.h"

#include "catalog/Commands.h"
#include "editor/ValueScales.h"
#include "eq/FreqScale.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/RadioGroup.h"
#include "ui/main/UpDown.h"
#include "ui/main/ValueEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace {

using TfmMainHandlersTest = TfmMainFixture;

// Everything the working set holds, device-only fields included.
std::pair<PresetImage, std::array<std::uint8_t, 5>> Snapshot(const LUnitControl& unit)
{
    const PresetRecord& r = unit.Record();
    // The five record bytes stand beside the preset image, so two snapshots also differ when just
    // one of these bytes changed. The pair is compared with ==, which lets a test show that a move
    // stored something or left the working set alone.
    return { unit.ToPresetImage(), { r.inSelect, r.mute, r.preGain0, r.preGain1, r.paramBackup } };
}

// Searches the window directly instead of through Find, so a missing box gives a marker text
// naming it. The comparison in the calling test then fails with that name instead of crashing on a
// null pointer.
QString BoxText(const TfmMain& window, const QString& name)
{
    auto* box = window.findChild<QLineEdit*>(name);
    return box != nullptr ? box->text() : QStringLiteral("<no box %1>").arg(name);
}

// Gain faders come in pairs, one on the channel's page and one on the other page, and a key press
// on either must move both. The press therefore gives two gain commands with equal payloads, one
// for each fader of the pair. Rows start from either side of a pair to show that neither fader is
// the leading one.
TEST_F(TfmMainHandlersTest, GainMoveShowsOnBothPagesAndSendsOncePerFader)
{
    struct Case {
        const char* fader;
        const char* copy;
        ChannelIndex channel;
        int rawBefore; // the default working set
        bool stored; // the aux channel has no place in the working set
    };
    const Case cases[] = {
        { "tbInAGain", "tbInAGainBackup", Channel::InA, 0, true },
        { "tbOut1GainBackup", "tbOut1Gain", Channel::Out1, 90, true },
        { "tbOut3Gain", "tbOut3GainBackup", Channel::Out3, 90, true },
        { "tbOut4Gain", "tbOut4GainBackup", Channel::Out4, 0, false },
    };
    for (const Case& c : cases) {
        // Rows share one window and one command list, so the commands of the row before must go
        // before the size and the first entry are checked.
        sent.clear();
        auto* fader = Find<LMyTrackBar>(QLatin1String(c.fader));
        QTest::keyClick(fader, Qt::Key_Up); // one step louder
        // One Key_Up adds one raw step: InA goes from 0 to 1, Out1 from 90 to 91. The same number
        // then serves for the command, the stored gain and the text.
        const int raw = c.rawBefore + 1;
        const LCmd expected(CM_MCS_GAIN(0, c.channel.group, c.channel.number, raw));
        const std::vector<LCmd> gains = SentWithCode(Cmd::Gain);
        ASSERT_EQ(gains.size(), 2u) << c.fader;
        EXPECT_EQ(gains[0].payload, expected.payload) << c.fader;
        EXPECT_EQ(gains[1].payload, expected.payload) << c.fader;
        EXPECT_FALSE(sent[0].append);
        // For Out4 the working set still reads 0 after the move although the command carried 1.
        // The other rows must read back the raw value just sent.
        EXPECT_EQ(window->Unit().Gain(c.channel), c.stored ? raw : 0) << c.fader;
        EXPECT_EQ(Find<LMyTrackBar>(QLatin1String(c.copy))->Position(), fader->Position());
        // Skipping two characters drops the "tb" of the fader's name, so tbInAGain leads to the
        // box edInAGain and tbInAGainBackup to edInAGainBackup.
        const QString box = QStringLiteral("ed") + QLatin1String(c.fader + 2);
        const QString copyBox = QStringLiteral("ed") + QLatin1String(c.copy + 2);
        EXPECT_EQ(BoxText(*window, box), FormatGain(raw)) << c.fader;
        EXPECT_EQ(BoxText(*window, copyBox), FormatGain(raw)) << c.fader;
        // The tooltip may hold several lines. One of them must be exactly the gain text without
        // its padding, so a mere part of a line does not count.
        EXPECT_TRUE(fader->toolTip().split(QLatin1Char('\n')).contains(FormatGain(raw).trimmed()))
            << c.fader;
    }
    // Literal texts pin the format itself, since the loop compares the boxes with FormatGain and
    // would follow a change in it. Raw 1 reads -59dB and raw 91 reads +0.5dB, as 90 is 0 dB.
    EXPECT_EQ(BoxText(*window, "edInAGain"), QStringLiteral("  -59dB"));
    EXPECT_EQ(BoxText(*window, "edOut1Gain"), QStringLiteral("  +0.5dB"));
}

// Each row presses a key on one fader, then checks the text in its box, the last command and
// whether the working set changed. The rows share one window and their moves add up, which is why
// the checks after the loop can read values left by earlier rows.
TEST_F(TfmMainHandlersTest, FaderMovesShowTheirTextAndSendTheirCommand)
{
    struct Case {
        const char* fader;
        Qt::Key key;
        const char* box;
        QString text;
        // A function instead of a finished command, because it is called after the key presses.
        // Fields the move did not touch can then be read from the working set, while the moved
        // value is written out as a number.
        std::function<LCmd(const LUnitControl&)> expected;
        int presses = 1; // Home and End go one page at a time
    };
    // Defaults: balances 100, DVD 0, thresholds 220, echo level 50, reverb
    // level 20, time 50, exciter 40, reverb high cut 260, mic low cut 31.
    const Case cases[] = {
        { "tbOut1Bal", Qt::Key_Up, "edOut1Bal", "   -001",
            [](const LUnitControl&) { return CM_MCS_BAL(0, 1, 0, 99); } },
        { "tbOut3Bal", Qt::Key_Down, "edOut3Bal", "   -099",
            [](const LUnitControl&) { return CM_MCS_BAL(0, 1, 2, 1); } },
        { "tbInBDvdGain", Qt::Key_Home, "edInBDvdGain", "  0dB",
            [](const LUnitControl&) { return CM_MCS_PRE_GAIN(0, 0, 90); }, 9 },
        { "tbOut2Limit", Qt::Key_Down, "edOut2Limit", " +19.5dB",
            [](const LUnitControl& u) {
                // The compressor command carries the whole record. Ratio, attack and release come
                // from the unit, and just the threshold is fixed: one step down from 220 is 219.
                const Compressor c = u.GetCompressor(Channel::Out2);
                return CM_MCS_COMP(0, 1, 1, c.ratio, c.attack, c.release, 219);
            } },
        { "tbInAEchoLevel", Qt::Key_Up, "edInAEchoLevel", "    51",
            [](const LUnitControl& u) {
                // The echo command holds delay, repeat, level and the double flag together, so a
                // level move must send the other three unchanged. The next row does the same with
                // the repeat fixed at 47.
                return CM_MCS_ECHO(0, static_cast<std::uint16_t>(u.Delay(Channel::EchoDelay)),
                    u.EchoRepeat(), 51, u.EchoDouble());
            } },
        { "tbInAEchoRepeat", Qt::Key_Down, "edInAEchoRepeat", "  47%",
            [](const LUnitControl& u) {
                return CM_MCS_ECHO(0, static_cast<std::uint16_t>(u.Delay(Channel::EchoDelay)), 47,
                    u.EchoLevel(), u.EchoDouble());
            } },
        { "tbInARvbGain", Qt::Key_Up, "edInARvbGain", "    21",
            [](const LUnitControl&) { return CM_MCS_RVB(0, 21); } },
        { "tbInARvbTime", Qt::Key_End, "edInARvbTime", " 0.1ms",
            [](const LUnitControl&) { return CM_MCS_RVB_TIME(0, 0); }, 5 },
        { "tbInARvbExciter", Qt::Key_Up, "edInARvbExciter", "    41",
            [](const LUnitControl&) { return CM_MCS_RVB_EXCITER(0, 41); } },
        { "tbInARvbHighCut", Qt::Key_Up, "edInARvbHighCut", FormatReverbHighCut(259),
            [](const LUnitControl&) { return CM_MCS_LOW_PASS(0, 1, 4, 259, 2); } },
        { "tbInAHpFreq", Qt::Key_Up, "edInAHpFreq", FormatCutFreq(30),
            [](const LUnitControl&) { return CM_MCS_HIGH_PASS(0, 0, 0, 30, 10); } },
        { "tbOut3LpFreq", Qt::Key_Up, "edOut3LpFreq", FormatCutFreq(70),
            [](const LUnitControl&) { return CM_MCS_LOW_PASS(0, 1, 2, 70, 10); } },
        // The aux page has no place in the working set: sent, not stored.
        { "tbOut4Bal", Qt::Key_Down, "edOut4Bal", "   -099",
            [](const LUnitControl&) { return CM_MCS_BAL(0, 1, 3, 1); } },
        { "tbOut4Delay", Qt::Key_Up, "edOut4Delay", FormatDelayMs(1),
            [](const LUnitControl&) { return CM_MCS_DELAY(0, 1, 3, 1); } },
    };
    for (const Case& c : cases) {
        // Taken before the keys so that the comparison at the end of the row covers the whole
        // working set, not just the field the fader belongs to.
        const auto before = Snapshot(window->Unit());
        sent.clear();
        // Paging rows need several presses: DVD gain goes from 0 to 90 in nine, reverb time from
        // 50 to 0 in five. The count of commands must match the presses, and the last command must
        // carry the end value.
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(Find<LMyTrackBar>(QLatin1String(c.fader)), c.key);
        EXPECT_EQ(BoxText(*window, QLatin1String(c.box)), c.text) << c.fader;
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(c.presses)) << c.fader;
        const LCmd expected = c.expected(window->Unit());
        EXPECT_EQ(sent.back().command.code, expected.code) << c.fader;
        EXPECT_EQ(sent.back().command.payload, expected.payload) << c.fader;
        const bool aux = QByteArray(c.fader).contains("Out4");
        // Compares two truth values: the snapshots must be equal for the Out4 faders and must
        // differ for the others. A fader that sends its command but forgets to store the value
        // fails here.
        EXPECT_EQ(Snapshot(window->Unit()) == before, aux) << c.fader;
    }
    // Left over from the rows above: the balance went from 100 to 99, the reverb time to 0 and the
    // low cut from 31 to 30.
    EXPECT_EQ(window->Unit().Balance(Channel::Out1), 99);
    EXPECT_EQ(window->Unit().RvbTime(), 0);
    EXPECT_EQ(window->Unit().LowCut(Channel::InA).freq, 30u);
    // The low cut is laid out on the microphone page's response calculator.
    EXPECT_FLOAT_EQ(static_cast<float>(window->PlotOf(0)->Slot(kLowCutFirstSlot + 5).frequency),
        IndexToFreq(30));
}

// A fader pushed past its limit must come to rest on it, take its copy along, store the limit
// value and send nothing above it. Both faders of a pair are tried, for the gain and for the
// effect level.
TEST_F(TfmMainHandlersTest, FadersStopAtTheLimitOnEitherPage)
{
    // The limits lie inside the faders' range, so the ten page steps below are certain to run
    // against them.
    ShowWorkingSet([](LUnitControl& unit) {
        unit.SetLimit(Channel::InA, 90);
        unit.SetLimit(Channel::EffectLimit, 50);
    });
    struct Case {
        const char* fader;
        const char* copy;
        std::uint8_t code;
        int limitRaw;
        // Fader positions run against the raw values: louder means a smaller position. Gain raw 90
        // stands at position 0 and effect level 50 at position -50.
        int limitPosition;
        std::function<int(const LUnitControl&)> stored;
    };
    const Case cases[] = {
        { "tbInAGain", "tbInAGainBackup", Cmd::Gain, 90, 0,
            [](const LUnitControl& u) { return u.Gain(Channel::InA); } },
        { "tbInAGainBackup", "tbInAGain", Cmd::Gain, 90, 0,
            [](const LUnitControl& u) { return u.Gain(Channel::InA); } },
        { "tbInAEffect", "tbInAEffectBackup", Cmd::Effect, 50, -50,
            [](const LUnitControl& u) { return u.EffectLevel(); } },
        { "tbInAEffectBackup", "tbInAEffect", Cmd::Effect, 50, -50,
            [](const LUnitControl& u) { return u.EffectLevel(); } },
    };
    // The working set is not reset between rows. The second fader of a pair thus starts at the
    // limit where the first one left it, and its presses must still send at least one command that
    // carries the limit.
    for (const Case& c : cases) {
        sent.clear();
        auto* fader = Find<LMyTrackBar>(QLatin1String(c.fader));
        for (int page = 0; page < 10; ++page) // all the way up, a page at a time
            QTest::keyClick(fader, Qt::Key_Home);
        EXPECT_EQ(fader->Position(), c.limitPosition) << c.fader;
        EXPECT_EQ(Find<LMyTrackBar>(QLatin1String(c.copy))->Position(), c.limitPosition);
        EXPECT_EQ(c.stored(window->Unit()), c.limitRaw) << c.fader;
        const std::vector<LCmd> commands = SentWithCode(c.code);
        ASSERT_FALSE(commands.empty()) << c.fader;
        // Looks at the commands on the way up as well as the last one. A value over the limit that
        // is sent first and corrected afterwards would fail here.
        for (const LCmd& command : commands)
            EXPECT_LE(command.payload.back(), c.limitRaw) << c.fader;
        EXPECT_EQ(commands.back().payload.back(), c.limitRaw) << c.fader;
    }
    EXPECT_EQ(BoxText(*window, "edInAGainBackup"), QStringLiteral("  +0dB"));
    EXPECT_EQ(BoxText(*window, "edInAEffect"), FormatEffectLevel(50));
}

// The limit may come down to the gain but not below it. The first click against that floor still
// sends the limit, and further clicks there send nothing more.
TEST_F(TfmMainHandlersTest, LimitCannotGoBelowTheGainAndRepeatsAtTheFloorAreIgnored)
{
    for (const char* name : { "udInALimit", "udInALimitBackup" }) {
        // Set again for each control, because the first one leaves the limit at 90, and the count
        // of two commands needs a start at 91.
        ShowWorkingSet([](LUnitControl& unit) {
            unit.SetGain(Channel::InA, 90);
            unit.SetLimit(Channel::InA, 91);
        });
        // The Backup controls sit on the preset page and the others on the microphone page. The
        // right page has to be in front before the mouse clicks.
        ShowPage(QByteArray(name).endsWith("Backup") ? "tsPreset" : "tsMic");
        auto* upDown = Find<UpDown>(QLatin1String(name));
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
        // 91 -> 90, then the floor once, then the repeats are dropped.
        const std::vector<LCmd> limits = SentWithCode(Cmd::Limit);
        ASSERT_EQ(limits.size(), 2u) << name;
        for (const LCmd& limit : limits)
            EXPECT_EQ(limit.payload, CM_MCS_LIMIT(0, 0, 0, 90).payload) << name;
        EXPECT_EQ(window->Unit().Limit(Channel::InA), 90);
        // Input limit positions count from raw 90, so a limit of 90 is position 0. The control on
        // the other page and both boxes must agree with it.
        EXPECT_EQ(upDown->Position(), 0) << name;
        EXPECT_EQ(Find<UpDown>(QStringLiteral("udInALimit"))->Position(), 0);
        EXPECT_EQ(Find<UpDown>(QStringLiteral("udInALimitBackup"))->Position(), 0);
        EXPECT_EQ(BoxText(*window, "edInALimit"), QStringLiteral(" 0.0dB"));
        EXPECT_EQ(BoxText(*window, "edInALimitBackup"), QStringLiteral(" 0.0dB"));
    }
}

// A repeat must be judged by the limit in force, not by what this control sent last. The page
// control sends 113, its copy raises the limit to 114, and the page control then sends 113 a
// second time. Dropping that as a repeat would leave the limit at 114.
TEST_F(TfmMainHandlersTest, LimitClickAfterTheCopyMovedItBackIsTaken)
{
    ShowPage("tsMusic");
    auto* page = Find<UpDown>(QStringLiteral("udInBLimit"));
    auto* copy = Find<UpDown>(QStringLiteral("udInBLimitBackup"));
    QTest::mouseClick(page->DownButton(), Qt::LeftButton);
    ShowPage("tsPreset");
    QTest::mouseClick(copy->UpButton(), Qt::LeftButton);
    ShowPage("tsMusic");
    QTest::mouseClick(page->DownButton(), Qt::LeftButton);
    std::vector<int> limits;
    for (const LCmd& limit : SentWithCode(Cmd::Limit))
        limits.push_back(limit.payload.back());
    EXPECT_EQ(limits, (std::vector<int> { 113, 114, 113 }));
    // Position 23 is raw 113 less the 90 at which the input limit positions start. The copy must
    // have followed the last click made on the other page.
    EXPECT_EQ(copy->Position(), 23);
    EXPECT_EQ(BoxText(*window, "edInBLimitBackup"), FormatInputLimit(113));
}

// Clicks refused at the floor must not pile up inside the control. After two of them a single
// click up has to land one step above the floor, with the command and the position in agreement.
TEST_F(TfmMainHandlersTest, LimitMovesUpAgainAfterAClickAtItsFloor)
{
    struct Case {
        const char* page;
        const char* upDown;
        Scale scale;
        int floor; // position of the gain or effect level beneath it
    };
    const Case cases[] = {
        { "tsMic", "udInALimit", Scale::InputLimit, 0 },
        { "tsPreset", "udInALimitBackup", Scale::InputLimit, 0 },
        { "tsEffect", "udInAEffectLimit", Scale::EffectLimit, 50 },
        { "tsPreset", "udInAEffectLimitBackup", Scale::EffectLimit, 50 },
    };
    for (const Case& c : cases) {
        // Gain and limit are both 90, and the effect limit equals the default effect level of 50.
        // All four controls therefore start on their floor, and the first click down is already
        // refused.
        ShowWorkingSet([](LUnitControl& unit) {
            unit.SetGain(Channel::InA, 90);
            unit.SetLimit(Channel::InA, 90);
            unit.SetLimit(Channel::EffectLimit, 50);
        });
        ShowPage(c.page);
        auto* upDown = Find<UpDown>(QLatin1String(c.upDown));
        QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
        QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
        ASSERT_EQ(upDown->Position(), c.floor) << c.upDown;
        QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
        EXPECT_EQ(upDown->Position(), c.floor + 1) << c.upDown;
        ASSERT_FALSE(SentWithCode(Cmd::Limit).empty()) << c.upDown;
        const int raw = SentWithCode(Cmd::Limit).back().payload.back();
        // The raw value depends on the scale: position 1 of the input limit is raw 91, position 51
        // of the effect limit is raw 51.
        EXPECT_EQ(raw, PositionToRaw(c.scale, c.floor + 1)) << c.upDown;
        // The keys find their way back from the floor too.
        QTest::keyClick(upDown, Qt::Key_Down);
        // The first key press goes from one above the floor down to it, and this second one is
        // refused there. The press up must then give the same position and the same raw value as
        // the mouse did.
        QTest::keyClick(upDown, Qt::Key_Down);
        QTest::keyClick(upDown, Qt::Key_Up);
        EXPECT_EQ(upDown->Position(), c.floor + 1) << c.upDown;
        EXPECT_EQ(SentWithCode(Cmd::Limit).back().payload.back(), raw) << c.upDown;
    }
}

// The effect limit has the effect level as its floor, as the input limit has the gain. From 51 the
// first click reaches 50 and the second may not go to 49. The copy on the preset page has to show
// the same.
TEST_F(TfmMainHandlersTest, EffectLimitStopsAtTheEffectLevel)
{
    ShowWorkingSet([](LUnitControl& unit) { unit.SetLimit(Channel::EffectLimit, 51); });
    ShowPage("tsEffect");
    auto* upDown = Find<UpDown>(QStringLiteral("udInAEffectLimit"));
    QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
    QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
    EXPECT_EQ(window->Unit().Limit(Channel::EffectLimit), 50); // the default effect level
    EXPECT_EQ(SentWithCode(Cmd::Limit).back().payload, CM_MCS_LIMIT(0, 0, 6, 50).payload);
    EXPECT_EQ(BoxText(*window, "edInAEffectLimitBackup"), QStringLiteral("    50"));
    EXPECT_EQ(Find<UpDown>(QStringLiteral("udInAEffectLimitBackup"))->Position(), 50);
}

// Delay-type faders: the text follows the move; one command at release.
struct HeldFader {
    const char* page;
    const char* fader;
    const char* box;
    // Turns a raw value into the text expected in the box. Delays and echo times are written
    // differently, so each row brings its own function.
    QString (*format)(int);
    // Takes the raw value because the drag test only learns at release where the fader ended.
    std::function<LCmd(int raw)> expected;
};

// Shared by the mouse test and the key test, so that both ways of holding a fader are checked on
// the same four. The echo delay goes out as an ordinary delay command, the reverb pre-delay as a
// command of its own.
const HeldFader kHeldFaders[] = {
    { "tsMain", "tbOut1LDelay", "edOut1LDelay", FormatDelayMs,
        [](int raw) { return CM_MCS_DELAY(0, 0, 7, raw); } },
    { "tsCenter", "tbOut2Delay", "edOut2Delay", FormatDelayMs,
        [](int raw) { return CM_MCS_DELAY(0, 1, 1, raw); } },
    { "tsEffect", "tbInAEchoDelay", "edInAEchoDelay", FormatEchoDelay,
        [](int raw) { return CM_MCS_DELAY(0, 0, 0, raw); } },
    { "tsEffect", "tbInARvbPreDelay", "edInARvbPreDelay", FormatEchoDelay,
        [](int raw) { return CM_MCS_RVB_PREDLY(0, raw); } },
};

// While the button is held the box must follow the fader and nothing may be sent. The release then
// sends a single command with the final value, not one for each value passed on the way.
TEST_F(TfmMainHandlersTest, DraggingADelaySendsOneCommandAtRelease)
{
    for (const HeldFader& h : kHeldFaders) {
        ShowPage(h.page);
        sent.clear();
        auto* fader = Find<LMyTrackBar>(QLatin1String(h.fader));
        const int start = fader->Position();
        // The press has to hit the thumb itself, and the later points are measured from the same
        // spot, so the fader follows the mouse by the distance moved.
        const QPoint grip = fader->ThumbRect().center();
        QTest::mousePress(fader, Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(fader, grip - QPoint(0, 40));
        const int midway = fader->Position();
        QTest::mouseMove(fader, grip - QPoint(0, 80));
        // Two moves with two different positions show that the fader really travelled. Without
        // this, the empty command list could simply mean that the drag never took hold.
        EXPECT_NE(midway, start) << h.fader;
        EXPECT_NE(fader->Position(), midway) << h.fader;
        EXPECT_TRUE(sent.empty()) << h.fader;
        // These faders hold the raw value with its sign turned, so position -40 is raw 40.
        EXPECT_EQ(BoxText(*window, QLatin1String(h.box)), h.format(-fader->Position()));
        // Released at the point of the last move, so the release itself brings no further change
        // of position.
        QTest::mouseRelease(fader, Qt::LeftButton, Qt::NoModifier, grip - QPoint(0, 80));
        ASSERT_EQ(sent.size(), 1u) << h.fader;
        // Built from the position reached, since the number of steps in 80 pixels depends on the
        // size of the fader.
        const LCmd expected = h.expected(-fader->Position());
        EXPECT_EQ(sent[0].command.code, expected.code) << h.fader;
        EXPECT_EQ(sent[0].command.payload, expected.payload) << h.fader;
    }
}

// Key presses without a release act as a key held down. The three steps must show in the box at
// once, and the command must wait until the key comes up.
TEST_F(TfmMainHandlersTest, HoldingAKeyOnADelaySendsTheFinalValueAtRelease)
{
    for (const HeldFader& h : kHeldFaders) {
        sent.clear();
        auto* fader = Find<LMyTrackBar>(QLatin1String(h.fader));
        const int start = fader->Position();
        for (int i = 0; i < 3; ++i)
            QTest::keyPress(fader, Qt::Key_Up);
        EXPECT_TRUE(sent.empty()) << h.fader;
        // Three presses up take the position from start to start - 3, and the raw value is its
        // negative, 3 - start. An echo delay of 198 starts at position -198 and ends at raw 201.
        EXPECT_EQ(BoxText(*window, QLatin1String(h.box)), h.format(3 - start)) << h.fader;
        QTest::keyRelease(fader, Qt::Key_Up);
        ASSERT_EQ(sent.size(), 1u) << h.fader;
        EXPECT_EQ(sent[0].command.payload, h.expected(3 - start).payload) << h.fader;
    }
    // The echo carries the delay just sent.
    sent.clear();
    QTest::keyClick(Find<LMyTrackBar>(QStringLiteral("tbInAEchoLevel")), Qt::Key_Up);
    const LUnitControl& unit = window->Unit();
    ASSERT_EQ(sent.size(), 1u);
    // 198 is the echo delay before the loop and 3 are the presses made there, so the command must
    // carry 201. The level is read after the key click and includes its step.
    EXPECT_EQ(sent[0].command.payload,
        CM_MCS_ECHO(0, 198 + 3, unit.EchoRepeat(), unit.EchoLevel(), unit.EchoDouble()).payload);
}

// Covers what the typed boxes accept, refuse and round, both with Enter and by leaving the box. A
// refused entry brings back the old text, stores nothing and sends nothing. An entry equal to the
// stored value, such as " 50ms" at attack 49, sends nothing either.
TEST_F(TfmMainHandlersTest, TypedDynamicsEntries)
{
    // Raw values are not the numbers shown. Attack and release are stored one lower, so 20 ms is
    // 19. The ratio is a place in a list, where 1:1.0 is 0, 1:3.0 is 7 and Limit is 15. AGC counts
    // half decibels below zero, so -12.5 is 25.
    const auto attack = [](const LUnitControl& u) { return u.GetCompressor(Channel::Out1).attack; };
    const auto release
        = [](const LUnitControl& u) { return u.GetCompressor(Channel::Out2).release; };
    const auto ratio = [](const LUnitControl& u) { return u.GetCompressor(Channel::Out3).ratio; };
    const auto agc = [](const LUnitControl& u) { return u.Agc(); };
    struct Case {
        const char* box;
        QString typed;
        bool byLeaving; // else the Enter key
        QString shown;
        std::function<int(const LUnitControl&)> stored;
        int raw;
        // False for refused entries and also for accepted ones that change nothing.
        bool sends;
    };
    // Defaults: attack 49, release 499, ratio 7, AGC 0.
    const Case cases[] = {
        { "edOut1Attack", "20", false, " 20ms", attack, 19, true },
        { "edOut1Attack", "20ms", true, " 20ms", attack, 19, true },
        { "edOut1Attack", "20MS", false, " 20ms", attack, 19, true },
        // Beyond the range: refused, the box goes back.
        { "edOut1Attack", "0", false, " 50ms", attack, 49, false },
        { "edOut1Attack", "300", true, " 50ms", attack, 49, false },
        { "edOut1Attack", "200", true, "200ms", attack, 199, true },
        { "edOut1Attack", " 50ms", false, " 50ms", attack, 49, false },
        { "edOut1Attack", "5 0", true, " 50ms", attack, 49, false },
        { "edOut2Release", "1000", false, "500ms", release, 499, false },
        { "edOut2Release", "999", false, "999ms", release, 998, true },
        { "edOut3Ratio", "2.2", false, "1:2.5", ratio, 6, true },
        { "edOut3Ratio", "1:0.5", true, "1:3.0", ratio, 7, false },
        { "edOut3Ratio", "1", true, "1:1.0", ratio, 0, true },
        { "edOut3Ratio", "25", false, "Limit", ratio, 15, true },
        { "edOut3Ratio", "20.05", false, "Limit", ratio, 15, true },
        { "edOut3Ratio", "20", false, "1:20.0", ratio, 14, true },
        { "edOut3Ratio", "1:", false, "1:3.0", ratio, 7, false },
        { "edOut3Ratio", "2:3", true, "1:3.0", ratio, 7, false },
        { "edOut3Ratio", "1.1.1", false, "1:3.0", ratio, 7, false },
        { "edOut3Ratio", "3.", false, "1:3.0", ratio, 7, false },
        { "edOut3Agc", "-12.5", false, " -12.5dB", agc, 25, true },
        { "edOut3Agc", "-12.7", false, " -12.5dB", agc, 25, true },
        { "edOut3Agc", "-40", false, "  +0.0dB", agc, 0, false },
        { "edOut3Agc", "-30", false, " -30.0dB", agc, 60, true },
        { "edOut3Agc", "3", false, "  +0.0dB", agc, 0, false },
        { "edOut3Agc", "abc", false, "  +0.0dB", agc, 0, false },
        { "edOut3Agc", "-10", true, "  +0.0dB", agc, 0, false }, // a click away drops it
    };
    for (const Case& c : cases) {
        window->UseUnit(nullptr);
        // Back to the defaults for each row, as the refused rows expect the default text and value
        // to be still there. The command list is cleared last, after the window has been redrawn.
        window->Unit().ResetToDefaults();
        window->RefreshFromModel();
        sent.clear();
        auto* box = Find<ValueEdit>(QLatin1String(c.box));
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        if (c.byLeaving) {
            // The event is sent straight to the box, so the row does not depend on the window
            // being active. The mouse as reason stands for a click somewhere else.
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(box, &out);
        } else {
            QTest::keyClick(box, Qt::Key_Return);
        }
        const QString what = QStringLiteral("%1 '%2'").arg(c.box, c.typed);
        EXPECT_EQ(box->text(), c.shown) << what.toStdString();
        EXPECT_EQ(c.stored(window->Unit()), c.raw) << what.toStdString();
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u) << what.toStdString();
        // After an Enter that sent nothing, the cursor must stand at the end of the restored text.
        // Rows that leave the box are exempt.
        if (!c.sends && !c.byLeaving) {
            EXPECT_EQ(box->cursorPosition(), box->text().size()) << what.toStdString();
        }
    }
}

// Changing one field of the compressor sends the record with the other fields as they were. The
// box also limits how much can be typed into it.
TEST_F(TfmMainHandlersTest, TypedCompressorFieldGoesOutWithTheWholeRecord)
{
    auto* box = Find<ValueEdit>(QStringLiteral("edOut2Attack"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("8"));
    QTest::keyClick(box, Qt::Key_Enter);
    ASSERT_EQ(sent.size(), 1u);
    // The first 7 is the unchanged ratio, the second the attack typed as 8 ms. Release 499 and
    // threshold 220 are the defaults.
    EXPECT_EQ(sent[0].command.payload, CM_MCS_COMP(0, 1, 1, 7, 7, 499, 220).payload);
    EXPECT_EQ(Find<UpDown>(QStringLiteral("udOut2Attack"))->Position(), 7);
    // Typing stops at five characters; the shown texts may be longer.
    auto* agc = Find<ValueEdit>(QStringLiteral("edOut3Agc"));
    EXPECT_EQ(agc->text(), QStringLiteral("  +0.0dB"));
    agc->selectAll();
    // Six characters are typed and the sixth is dropped. Enter is not pressed, so this checks the
    // typing alone.
    QTest::keyClicks(agc, QStringLiteral("-12.55"));
    EXPECT_EQ(agc->text(), QStringLiteral("-12.5"));
}

// The commands build on one another: the click on the release must already carry ratio 8 from the
// click before it. On the AGC the down arrow raises the raw value from 0 to 1, which reads -0.5dB.
TEST_F(TfmMainHandlersTest, ArrowsOfTheCompressorColumnSendTheRecord)
{
    ShowPage("tsSubwoofer");
    QTest::mouseClick(Find<UpDown>(QStringLiteral("udOut3Ratio"))->UpButton(), Qt::LeftButton);
    QTest::mouseClick(Find<UpDown>(QStringLiteral("udOut3Release"))->DownButton(), Qt::LeftButton);
    QTest::mouseClick(Find<UpDown>(QStringLiteral("udOut3Agc"))->DownButton(), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].command.payload, CM_MCS_COMP(0, 1, 2, 8, 49, 499, 220).payload);
    EXPECT_EQ(sent[1].command.payload, CM_MCS_COMP(0, 1, 2, 8, 49, 498, 220).payload);
    EXPECT_EQ(sent[2].command.payload, CM_MCS_AGC(0, 1).payload);
    EXPECT_EQ(BoxText(*window, "edOut3Ratio"), QStringLiteral("1:3.5"));
    EXPECT_EQ(BoxText(*window, "edOut3Release"), QStringLiteral("499ms"));
    EXPECT_EQ(BoxText(*window, "edOut3Agc"), QStringLiteral("  -0.5dB"));
}

// Check boxes, radio groups and the mute panel send one command per click with no release or Enter
// to wait for. The values stored are read together after the last row.
TEST_F(TfmMainHandlersTest, ClicksOnBoxesGroupsAndTheMutePanelSendAtOnce)
{
    struct Case {
        const char* page;
        std::function<QWidget*()> target;
        LCmd expected;
    };
    // Gives back a function, so the widget is looked up when its row runs and its page is in
    // front.
    const auto radio = [this](const char* group, int item) {
        return [this, group, item]() -> QWidget* {
            return Find<RadioGroup>(QLatin1String(group))->Item(item);
        };
    };
    const auto named = [this](const char* name) {
        return [this, name]() -> QWidget* { return Find<QWidget>(QLatin1String(name)); };
    };
    // The rows run in order on one window. The second click on the mute panel undoes the first,
    // which is why the mute reads 0 at the end.
    const Case cases[] = {
        { "tsPreset", named("plInAMute"), CM_MCS_MUTE(0, 1) },
        { "tsPreset", named("plInAMute"), CM_MCS_MUTE(0, 0) },
        { "tsMic", named("cbMicInv"), CM_MCS_POLARITY(0, 0, 0) }, // ticked by default
        { "tsEffect", named("cbRvbInv"), CM_MCS_POLARITY(0, 2, 1) },
        { "tsCenter", named("cbOut2Inv"), CM_MCS_POLARITY(0, 4, 1) },
        { "tsCenter", named("cbCntMicBal"), CM_MCS_MIC_EFFECT(0, 1, 1, false) },
        { "tsMic", radio("rgMicFbt", 2), CM_MCS_FBT(0, 2) },
        { "tsMusic", radio("rgInSelect", 2), CM_MCS_IN_SEL(0, 2) },
    };
    for (const Case& c : cases) {
        ShowPage(c.page);
        sent.clear();
        QWidget* target = c.target();
        // Near the left end: boxes and radio buttons take clicks on their mark.
        const QPoint at(std::min(8, target->width() / 2), target->height() / 2);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_EQ(sent.size(), 1u) << target->objectName().toStdString();
        EXPECT_EQ(sent[0].command.code, c.expected.code);
        EXPECT_EQ(sent[0].command.payload, c.expected.payload);
    }
    const LUnitControl& unit = window->Unit();
    EXPECT_EQ(unit.Mute(), 0);
    EXPECT_EQ(unit.Polarity(0), 0);
    EXPECT_EQ(unit.Polarity(4), 1);
    EXPECT_EQ(unit.MicEffect(), 0);
    EXPECT_EQ(unit.Fbt(), 2);
    EXPECT_EQ(unit.InputSelect(), 2);
    EXPECT_EQ(BoxText(*window, "edOut2Bal"), FormatBalance(100)); // untouched
}

// A list's item number is not the type number. Both lists must store and send type 4 for the same
// text, although it stands at different places in them.
TEST_F(TfmMainHandlersTest, CutTypeListsStoreTheTypeNumber)
{
    struct Case {
        const char* combo;
        ChannelIndex channel;
    };
    // The woofer list has no BYPASS, so the same text sits one item higher.
    for (const Case& c :
        { Case { "cbOut3HpType", Channel::Out3 }, Case { "cbInAHpType", Channel::InA } }) {
        sent.clear();
        auto* combo = Find<QComboBox>(QLatin1String(c.combo));
        // Goes up one item at a time by key, as a user would. The check for index 0 ends the loop
        // when the text is not in the list, and the assertion after it reports that.
        while (combo->currentText() != QStringLiteral("Bessel -12dB") && combo->currentIndex() > 0)
            QTest::keyClick(combo, Qt::Key_Up);
        ASSERT_EQ(combo->currentText(), QStringLiteral("Bessel -12dB")) << c.combo;
        const CutFilter stored = window->Unit().LowCut(c.channel);
        EXPECT_EQ(stored.type, 4u) << c.combo;
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().command.payload,
            CM_MCS_HIGH_PASS(0, c.channel.group, c.channel.number, stored.freq, 4).payload);
    }
}

// A wheel turned over a control that lacks the focus must leave it alone and pass on to the page
// behind. Once the control has the focus, the wheel moves it and the page gets nothing.
TEST_F(TfmMainHandlersTest, WheelMovesOnlyAControlTheUserChose)
{
    struct Case {
        const char* control;
        std::uint8_t code;
        std::function<int(QWidget*)> read;
    };
    const Case cases[] = {
        { "tbInAGain", Cmd::Gain,
            [](QWidget* w) { return static_cast<LMyTrackBar*>(w)->value(); } },
        { "udInALimit", Cmd::Limit,
            [](QWidget* w) { return static_cast<UpDown*>(w)->Position(); } },
        { "cbInAHpType", Cmd::HighPass,
            [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); } },
    };
    // Keyboard focus only takes effect in the active window, so the test waits for that before it
    // sets any.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const Case& c : cases) {
        // Every control in the middle of its range, so either way moves it.
        ShowWorkingSet([](LUnitControl& unit) {
            // The limit of 100 lies well above the gain of 60, so neither control is stopped by
            // the other when it moves a step.
            unit.SetGain(Channel::InA, 60);
            unit.SetLimit(Channel::InA, 100);
            unit.SetLowCut(Channel::InA, 2, 0);
        });
        ShowPage("tsMic");
        // Puts the focus on another fader first, so the control under test starts without it.
        Find<QWidget>(QStringLiteral("tbInBGain"))->setFocus(Qt::TabFocusReason);
        auto* control = Find<QWidget>(QLatin1String(c.control));
        const int before = c.read(control);
        WheelCounter page(control->parentWidget());
        // The notches go up, down and up, which leaves one step over. A control that wrongly took
        // them would end at another value instead of returning to the old one.
        for (int notch = 0; notch < 3; ++notch)
            TurnWheel(control, notch == 1 ? -1 : 1);
        EXPECT_EQ(c.read(control), before) << c.control;
        EXPECT_TRUE(SentWithCode(c.code).empty()) << c.control;
        EXPECT_EQ(page.count, 3) << c.control;

        control->setFocus(Qt::TabFocusReason);
        TurnWheel(control, 1);
        EXPECT_NE(c.read(control), before) << c.control;
        EXPECT_FALSE(SentWithCode(c.code).empty()) << c.control;
        // Still 3 after the fourth notch: the focused control used it up, so the page did not
        // scroll along.
        EXPECT_EQ(page.count, 3) << c.control;
    }
}

// No focus is set by hand here. The click on the arrow alone must count as choosing the control,
// and the wheel then moves it one step further down.
TEST_F(TfmMainHandlersTest, ClickOnAnArrowLetsTheWheelMoveTheUpDown)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ShowPage("tsMic");
    auto* upDown = Find<UpDown>(QStringLiteral("udInALimit"));
    QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
    const int clicked = upDown->Position();
    TurnWheel(upDown, -1);
    EXPECT_EQ(upDown->Position(), clicked - 1);
}

// Types into a box as a user does, then Enter or Tab away.
void TypeInto(QLineEdit* box, const QString& text, bool enter, QWidget* next)
{
    // The focus comes first and the selection after it, so the typed text replaces the whole
    // content. The next widget is only used when the box is left without Enter.
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    if (enter)
        QTest::keyClick(box, Qt::Key_Return);
    else
        next->setFocus(Qt::TabFocusReason);
}

// A typed value must end in the same state as a move of the fader: position, command and stored
// value. The unit after the number may be left out, and where one is typed it decides how the
// number is read.
TEST_F(TfmMainHandlersTest, TypedValuesMoveTheFaderAndSendAsAMoveWould)
{
    struct Case {
        const char* page;
        const char* box;
        const char* fader;
        const char* typed;
        bool enter;
        std::uint8_t code;
        // Gains here count half decibels from 90, so -20 is 50 and +6 is 102. Delays have 48 steps
        // to the millisecond, so 12.5 ms is 600. One millisecond is 0.344 m, so 8.6 m is 25 ms or
        // 1200, and 0.344 m typed into the millisecond box is 48.
        int raw;
    };
    const Case cases[] = {
        { "tsMic", "edInAGain", "tbInAGain", "-20", true, Cmd::Gain, 50 },
        { "tsPreset", "edInAGainBackup", "tbInAGainBackup", "-10dB", false, Cmd::Gain, 70 },
        { "tsMain", "edOut1Gain", "tbOut1Gain", "+6", true, Cmd::Gain, 102 }, // the top
        { "tsCenter", "edOut2Delay", "tbOut2Delay", "12.5 ms", true, Cmd::Delay, 600 },
        { "tsCenter", "edOut2Meter", "tbOut2Delay", "8.6", false, Cmd::Delay, 1200 },
        { "tsCenter", "edOut2Delay", "tbOut2Delay", "0.344 m", true, Cmd::Delay, 48 },
        { "tsEffect", "edInAEchoLevel", "tbInAEchoLevel", "30", true, Cmd::Echo, 30 },
        { "tsEffect", "edInAEffect", "tbInAEffect", "70", false, Cmd::Effect, 70 },
    };
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Puts the InA limit above the raw gains 50 and 70 typed below, so the stop at the limit
    // cannot alter them.
    ShowWorkingSet([](LUnitControl& unit) { unit.SetLimit(Channel::InA, 114); });
    for (const Case& c : cases) {
        ShowPage(c.page);
        sent.clear();
        auto* box = Find<QLineEdit>(QLatin1String(c.box));
        auto* fader = Find<LMyTrackBar>(QLatin1String(c.fader));
        ASSERT_FALSE(box->isReadOnly()) << c.box;
        TypeInto(box, QLatin1String(c.typed), c.enter, fader);
        // The fader carries its scale as a property. The test uses that to turn the position back
        // into a raw value and to pick the text format.
        const auto scale = static_cast<Scale>(fader->property("Scale").toInt());
        EXPECT_EQ(PositionToRaw(scale, fader->Position()), c.raw) << c.box;
        ASSERT_FALSE(SentWithCode(c.code).empty()) << c.box;
        // The metre box shows the same delay as the millisecond box, so its text needs the other
        // formatter.
        const bool metres = QByteArray(c.box).endsWith("Meter");
        EXPECT_EQ(box->text(), metres ? FormatDelayMetres(c.raw) : FormatValue(scale, c.raw))
            << c.box;
    }
    // The last row for a value wins: the gain comes from the preset page's box, and the delay of
    // 48 from the third of the three delay rows.
    EXPECT_EQ(window->Unit().Gain(Channel::InA), 70);
    EXPECT_EQ(window->Unit().Delay(Channel::Out2), 48);
    EXPECT_EQ(window->Unit().EffectLevel(), 70);
}

// An entry that cannot be read must not be swallowed silently. The box returns to its old text, no
// command goes out and the status bar shows a message. The three samples are a word, a number with
// an unknown unit and a sign without digits.
TEST_F(TfmMainHandlersTest, BadTypedValuePutsTheBoxBackAndSaysWhy)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ShowPage("tsCenter");
    auto* fader = Find<LMyTrackBar>(QStringLiteral("tbOut2Delay"));
    for (const char* typed : { "loud", "12 s", "-" }) {
        auto* box = Find<QLineEdit>(QStringLiteral("edOut2Delay"));
        const QString before = box->text();
        // Cleared each time, so a message left from the sample before cannot satisfy the check.
        window->statusBar()->clearMessage();
        sent.clear();
        TypeInto(box, QLatin1String(typed), true, fader);
        EXPECT_EQ(box->text(), before) << typed;
        EXPECT_TRUE(sent.empty()) << typed;
        EXPECT_FALSE(window->statusBar()->currentMessage().isEmpty()) << typed;
    }
    // Boxes that only show look it, and take no typing.
    for (const char* shown : { "edOut2Bal", "edInALimit", "edOut1Limit" }) {
        auto* box = Find<QLineEdit>(QLatin1String(shown));
        EXPECT_TRUE(box->isReadOnly()) << shown;
        // A read-only box must also differ in its background from one that takes typing, so the
        // user can tell them apart.
        EXPECT_NE(box->palette().color(QPalette::Base),
            Find<QLineEdit>(QStringLiteral("edOut2Delay"))->palette().color(QPalette::Base))
            << shown;
    }
}

// The panel shows the mute byte, which can hold more than 0 and 1. Only 1 may look pressed, and
// the looks for 0 and 1 are recorded first as the measure for the other values.
TEST_F(TfmMainHandlersTest, MutePanelLooksPressedOnlyForFlagOne)
{
    auto* panel = Find<QPushButton>(QStringLiteral("plInAMute"));
    ShowWorkingSet([](LUnitControl& unit) { unit.SetMute(0); });
    const QString raised = panel->styleSheet();
    ShowWorkingSet([](LUnitControl& unit) { unit.SetMute(1); });
    const QString sunk = panel->styleSheet();
    EXPECT_TRUE(panel->isChecked());
    // If both looks were the same, the comparisons below would prove nothing.
    EXPECT_NE(sunk, raised);
    // Any other byte from a file or a unit is no mute the panel can show.
    for (const int flag : { 2, 255 }) {
        // The second round starts with the panel pressed by the click of the first, so loading 255
        // must also bring it back up.
        ShowWorkingSet(
            [flag](LUnitControl& unit) { unit.SetMute(static_cast<std::uint8_t>(flag)); });
        EXPECT_FALSE(panel->isChecked()) << flag;
        EXPECT_EQ(panel->styleSheet(), raised) << flag;
        // So the first click mutes, as the look promises.
        QTest::mouseClick(panel, Qt::LeftButton);
        // The click must store exactly 1. Treating any byte other than 0 as muted would turn 2
        // into 0, and the panel would stay raised after a click.
        EXPECT_EQ(window->Unit().Record().mute, 1) << flag;
        EXPECT_EQ(panel->styleSheet(), sunk) << flag;
    }
}

} // namespace

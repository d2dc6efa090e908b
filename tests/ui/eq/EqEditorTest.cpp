/*
 * Drives one equaliser page with real key and mouse events and checks the boxes, the markers, the
 * stored bands and the commands that result. The fixture owns the store, whose command sink
 * appends to a list, and the response calculators; Build() puts a page into a window around them
 * and must run first, since the pointers to the editor, plot and band group are null until then.
 * Tests empty the command list just before the step they examine, so that setting up does not
 * count. Small helpers turn gains and frequencies into pixels of the plot control, because the
 * mouse events need control coordinates.
 */
#include "ui/eq/EqEditor.h"

#include "catalog/Commands.h"
#include "eq/DragEdit.h"
#include "eq/FreqScale.h"
#include "eq/PeqEntry.h"
#include "ui/eq/LMyFFTDraw.h"
#include "ui/eq/TMyPEQHpLp.h"
#include "ui/main/UpDown.h"
#include "ui/main/ValueEdit.h"
#include "unit/LUnitControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds the nine expected bytes of a band command. The frequency index takes two bytes, low byte
// first: 300 would go as 44, 1. The casts keep only the low eight bits, so the other arguments
// have to fit one byte.
ByteVector PeqPayload(
    int group, int number, int band, int gain, int freq, int q, int type, bool bypass)
{
    return { static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(number),
        static_cast<std::uint8_t>(band), static_cast<std::uint8_t>(gain),
        static_cast<std::uint8_t>(freq & 0xFF), static_cast<std::uint8_t>(freq >> 8),
        static_cast<std::uint8_t>(q), static_cast<std::uint8_t>(type),
        static_cast<std::uint8_t>(bypass ? 1 : 0) };
}

// The five bytes of a cut command, with the frequency again low byte first but the type last.
ByteVector CutPayload(int group, int number, int freq, int type)
{
    return { static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(number),
        static_cast<std::uint8_t>(freq & 0xFF), static_cast<std::uint8_t>(freq >> 8),
        static_cast<std::uint8_t>(type) };
}

class EqEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink holds a pointer to the fixture and records each command in the order of
        // sending; its second argument plays no part in these tests.
        unit.SetCommandSink([this](const LCmd& command, bool) { sent.push_back(command); });
        // Entry 5 stays null on purpose of the page without a calculator, so code that indexes
        // this array must expect a null pointer there.
        for (int tag = 0; tag < 7; ++tag) {
            if (tag != 5)
                plots[static_cast<std::size_t>(tag)] = std::make_unique<Plot>();
        }
    }

    // One equaliser page as the main window places it, refreshed from the
    // store; optionally with the page's low-cut fader doing what the
    // window's fader handler does.
    void Build(int tag, int lowCutFaderMax = -1)
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        auto* place = new QWidget(window.get());
        layout->addWidget(place);
        // The default of -1 adds no fader. lowCutFader then stays null, and the editor's third
        // callback answers null for both cuts.
        if (lowCutFaderMax >= 0)
            AddLowCutFader(tag, lowCutFaderMax);
        editor = new EqEditor(window.get(),
            { [this]() -> LUnitControl& { return unit; },
                [this](int t) { return plots[static_cast<std::size_t>(t)].get(); },
                [this](int t, CutSide side) {
                    // Both the page and the side must match, so a high cut, or a low cut on
                    // another page, is reported as having no fader.
                    return t == lowCutTag && side == CutSide::LowCut ? lowCutFader : nullptr;
                } });
        editor->BuildPage(place, tag);
        window->resize(900, 640);
        window->show();
        // The tests compute mouse positions from the plot's size, which is settled only once the
        // window has been laid out and shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        draw = window->findChild<LMyFFTDraw*>(EqEditor::PlotName(tag));
        group = window->findChild<TMyPEQHpLp*>(EqEditor::PeqName(tag));
        ASSERT_NE(draw, nullptr);
        ASSERT_NE(group, nullptr);
        editor->RefreshPeqGroup(tag);
        editor->RedrawResponsePlots();
        // Leaving a box applies it; start from a control that is no box.
        Child<QComboBox>("cbType", 0)->setFocus();
        // Drops whatever building the page and moving the focus sent, so each test starts with an
        // empty list.
        sent.clear();
    }

    void AddLowCutFader(int tag, int max)
    {
        auto* fader = new QSlider(window.get());
        // Named as the window names the woofer's.
        fader->setObjectName(QStringLiteral("tbOut3HpFreq"));
        lowCutFader = fader;
        lowCutTag = tag;
        // Range and value are set before the handler is connected, so placing the fader at the
        // stored frequency stores and sends nothing. The range comes first because a slider limits
        // its value to the range it has at that moment.
        fader->setRange(0, max);
        fader->setValue(static_cast<int>(unit.LowCut(ChannelOfTag(tag)).freq));
        QObject::connect(fader, &QSlider::valueChanged, fader, [this, tag](int position) {
            const ChannelIndex channel = ChannelOfTag(tag);
            const std::uint32_t type = unit.LowCut(channel).type;
            // Needs a page that has a calculator; on page 5 this pointer would be null.
            Plot& plot = *plots[static_cast<std::size_t>(tag)];
            // The calculator takes the frequency in Hz and the store takes the fader position
            // itself as the index, so only the first goes through IndexToFreq().
            plot.SetCutFilter(CutSide::LowCut, static_cast<int>(type), IndexToFreq(position));
            unit.SetLowCut(channel, type, static_cast<std::uint32_t>(position));
            plot.DrawTotal(tag);
        });
    }

    // Finds a control by prefix and row: "edGain" and 2 give edGain2. The result is null when no
    // child has that name and type, and the callers use it unchecked.
    template <class T> T* Child(const char* prefix, int row) const
    {
        return window->findChild<T*>(QLatin1String(prefix) + QString::number(row));
    }
    QString Text(const char* prefix, int row) const
    {
        return Child<ValueEdit>(prefix, row)->text();
    }

    // Types and presses Enter; what leaving the previous box sent is dropped.
    void Type(const char* prefix, int row, const QString& text)
    {
        ValueEdit* edit = Child<ValueEdit>(prefix, row);
        edit->setFocus();
        sent.clear();
        // With everything selected the first key replaces the old text; otherwise the new digits
        // would be inserted into a text such as "0dB".
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Keeps the order of sending but drops commands with other codes. A test that wants silence
    // has to look at the whole list instead.
    std::vector<ByteVector> Sent(std::uint8_t code) const
    {
        std::vector<ByteVector> payloads;
        for (const LCmd& command : sent) {
            if (command.code == code)
                payloads.push_back(command.payload);
        }
        return payloads;
    }

    // Block positions count from the corner of the plot area, mouse events from the corner of the
    // control, hence the offset.
    QPoint Marker(int slot) const { return draw->PlotRect().topLeft() + draw->GetBlockPos(slot); }
    // The control row `delta` dB from `gain`, rounded toward it or away.
    int RowNear(double gain, double delta, bool within) const
    {
        // Rows grow downwards, so rounding up moves toward lower gains. For +1.5 dB within, ceil
        // goes down toward the band; for -1.5 dB within, floor goes up toward it. For 2.0 dB not
        // within, both are swapped, so the row lies at 2 dB or farther. Without this choice a case
        // could land on the wrong side of its limit.
        const double y = draw->PlotRect().top() + draw->Geometry().ScreenY(gain + delta);
        const bool up = (delta > 0) == within;
        return static_cast<int>(up ? std::ceil(y) : std::floor(y));
    }
    // The inverse of the row calculation: takes a control row and gives the gain at it, so a test
    // can confirm what its rounding did.
    double GainAtRow(int y) const { return draw->Geometry().PlotY(y - draw->PlotRect().top()); }
    int ColumnOf(double frequency) const
    {
        // Goes from Hz to the grid position, then to a plot column, then to a control column; the
        // fraction of a pixel is cut off.
        return draw->PlotRect().left()
            + static_cast<int>(draw->Geometry().ScreenX(GridXOfFrequency(frequency)));
    }

    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(draw, button, Qt::NoModifier, at);
    }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(draw, button, Qt::NoModifier, at);
    }
    // A dragged band's box, once the drag's text update is due.
    QString TextWhileDragging(const char* prefix, int row)
    {
        // During a drag the boxes are refreshed with a delay, so reading at once could still give
        // the previous value. The wait keeps the event loop running, which lets the update happen.
        QTest::qWait(TMyPEQHpLp::kDragTextMs + 30);
        return Text(prefix, row);
    }

    // Declared before the store, so it is destroyed after it: the store's sink appends to this
    // list.
    std::vector<LCmd> sent;
    LUnitControl unit;
    std::array<std::unique_ptr<Plot>, 7> plots;
    // Goes first, before the store and the calculators it uses.
    std::unique_ptr<QWidget> window;
    EqEditor* editor = nullptr;
    QSlider* lowCutFader = nullptr; // AddLowCutFader's
    // No page has the tag -1, so without a fader the callback's comparison fails for each page.
    int lowCutTag = -1;
    LMyFFTDraw* draw = nullptr;
    TMyPEQHpLp* group = nullptr;
};

TEST_F(EqEditorTest, BandChangeRedrawsStoresAndSendsOneCommand)
{
    Build(0);
    Type("edGain", 2, QStringLiteral("6"));
    // The gain index counts half dB from -12 dB: 24 stands for 0 dB, so 6 dB is 24 + 2 x 6 = 36.
    // The other bytes are the band's unchanged frequency, Q and type.
    EXPECT_EQ(Sent(Cmd::Peq), (std::vector<ByteVector> { PeqPayload(0, 0, 2, 36, 110, 22, 0, 0) }));
    EXPECT_EQ(unit.GetBand(Channel::InA, 2).gain, 36);
    EXPECT_DOUBLE_EQ(plots[0]->Slot(2).gain, 6.0);
    EXPECT_EQ(plots[0]->Slot(2).kind, SectionKind::Peak);
    EXPECT_EQ(draw->GetBlockPos(2).y(), static_cast<int>(draw->Geometry().ScreenY(6.0)));
    EXPECT_GT(*std::max_element(plots[0]->Total().begin(), plots[0]->Total().end()), 5.0);

    // While the pages are filled nothing is stored, drawn or sent: the
    // refresh blocks the group's signals.
    const QSignalBlocker filling(group);
    Type("edGain", 3, QStringLiteral("-3"));
    EXPECT_TRUE(sent.empty());
    // Still 24, or 0 dB. Had the typed -3 dB come through, the index would be 18.
    EXPECT_EQ(unit.GetBand(Channel::InA, 3).gain, 24);
    EXPECT_DOUBLE_EQ(plots[0]->Slot(3).gain, 0.0);
}

TEST_F(EqEditorTest, BypassSendsFlatGainAndPeakButKeepsTheBand)
{
    Build(0);
    Type("edGain", 1, QStringLiteral("4"));
    QComboBox* type = Child<QComboBox>("cbType", 1);
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down);
    QTest::keyClick(type, Qt::Key_Down);
    // Confirms that the two key presses moved the type from 0 to 2, since the payloads below
    // depend on it.
    ASSERT_EQ(group->GetTypeValue(1), 2);
    sent.clear();

    QCheckBox* bypass = Child<QCheckBox>("cbByPass", 1);
    bypass->click();
    EXPECT_EQ(
        Sent(Cmd::Peq), (std::vector<ByteVector> { PeqPayload(0, 0, 1, 0x18, 80, 22, 0, true) }));
    // The bypass command carries 0x18, which is 24 or 0 dB, and type 0, yet the store keeps index
    // 32, or 4 dB, and type 2. That is what the second click sends again.
    EXPECT_EQ(unit.GetBand(Channel::InA, 1).gain, 32);
    EXPECT_EQ(unit.GetBand(Channel::InA, 1).type, 2);
    EXPECT_EQ(plots[0]->Slot(1).kind, SectionKind::Flat);
    // The marker stays at the band's own 4 dB although its response is flat.
    EXPECT_EQ(draw->GetBlockPos(1).y(), static_cast<int>(draw->Geometry().ScreenY(4.0)));

    sent.clear();
    bypass->click();
    EXPECT_EQ(
        Sent(Cmd::Peq), (std::vector<ByteVector> { PeqPayload(0, 0, 1, 32, 80, 22, 2, false) }));
    EXPECT_EQ(plots[0]->Slot(1).kind, SectionKind::HighShelf);
}

TEST_F(EqEditorTest, WooferBandNeverGoesAbove300Hz)
{
    Build(4);
    Type("edFreq", 0, QStringLiteral("1k"));
    // The typed 1 kHz is brought back to the woofer's top, which has index 118 in the payload
    // below.
    EXPECT_EQ(Text("edFreq", 0), QStringLiteral("300.8Hz"));
    // The correction's own change report is not handled a second time.
    EXPECT_EQ(Sent(Cmd::Peq), (std::vector<ByteVector> { PeqPayload(1, 2, 0, 24, 118, 32, 0, 0) }));

    Type("edFreq", 2, QStringLiteral("300"));
    sent.clear();
    QTest::mouseClick(Child<UpDown>("udFreq", 2)->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Text("edFreq", 2), QStringLiteral("300.8Hz"));
    ASSERT_FALSE(Sent(Cmd::Peq).empty());
    // Compares just the last command of the click; more than one would be accepted here.
    EXPECT_EQ(Sent(Cmd::Peq).back(), PeqPayload(1, 2, 2, 24, 118, 32, 0, 0));

    const QPoint band = Marker(1);
    Press(band);
    ASSERT_EQ(editor->DragSlot(), 1);
    sent.clear();
    // Moves along the marker's own row, so the gain index stays 24 and only the frequency is
    // pushed against its limit.
    QTest::mouseMove(draw, QPoint(draw->PlotRect().right(), band.y()));
    EXPECT_EQ(TextWhileDragging("edFreq", 1), QStringLiteral("300.8Hz"));
    EXPECT_EQ(Sent(Cmd::Peq), (std::vector<ByteVector> { PeqPayload(1, 2, 1, 24, 118, 32, 0, 0) }));
    EXPECT_DOUBLE_EQ(plots[4]->Slot(1).frequency, kWooferBandTopHz);
    Release(band);
}

TEST_F(EqEditorTest, QUpDownStoresAndSendsItsIndex)
{
    Build(0);
    QTest::mouseClick(Child<UpDown>("udQ", 0)->DownButton(), Qt::LeftButton);
    EXPECT_EQ(Text("edQ", 0), QStringLiteral("1.3"));
    // One step down takes the Q index from 22 to 21, shown as 1.3 instead of 1.4.
    EXPECT_EQ(Sent(Cmd::Peq), (std::vector<ByteVector> { PeqPayload(0, 0, 0, 24, 48, 21, 0, 0) }));
    EXPECT_EQ(unit.GetBand(Channel::InA, 0).q, 21);
}

TEST_F(EqEditorTest, PressGrabsWithinFourPixelsAndUnderTwoDb)
{
    Build(0);
    const QPoint band = Marker(4);
    struct Case {
        int dx;
        double delta;
        bool within;
        int grabbed;
    };
    // Each limit is tried from both sides: 4 pixels sideways grabs and 5 does not, 1.5 dB grabs
    // and 2.0 does not. What happens between 1.5 and 2.0 dB is left open.
    const Case cases[] = { { 4, 0, true, 4 }, { -4, 0, true, 4 }, { 0, 1.5, true, 4 },
        { 0, -1.5, true, 4 }, { 5, 0, true, -1 }, { -5, 0, true, -1 }, { 0, 2.0, false, -1 },
        { 0, -2.0, false, -1 } };
    for (const Case& c : cases) {
        const int y = c.delta == 0 ? band.y() : RowNear(0.0, c.delta, c.within);
        // Checks the test's own rounding first: on a low plot one row covers a large part of a dB,
        // and a row on the wrong side would make the case meaningless.
        if (c.within)
            ASSERT_LE(std::fabs(GainAtRow(y)), 1.5);
        else
            ASSERT_GE(std::fabs(GainAtRow(y)), 2.0);
        const QPoint at(band.x() + c.dx, y);
        Press(at);
        EXPECT_EQ(editor->DragSlot(), c.grabbed) << c.dx << " " << c.delta;
        Release(at);
        EXPECT_EQ(editor->DragSlot(), -1);
    }
    // Pressing and releasing without a move must not change or send anything, even when a band was
    // grabbed.
    EXPECT_TRUE(sent.empty());
}

TEST_F(EqEditorTest, OverlapsGrabTheLowerBandAndCutsTakeAnyHeight)
{
    Build(0);
    // Bands 1 and 2 moved onto the low-cut frequency, then shown.
    for (const int row : { 2, 1 }) {
        Band band = unit.GetBand(Channel::InA, row);
        // The asserts below confirm that this index puts both bands on the same pixel as the
        // low-cut marker.
        band.freq = 31;
        unit.SetBand(Channel::InA, row, band, false);
    }
    editor->RefreshPeqGroup(0);
    editor->RedrawResponsePlots();
    sent.clear();
    const QPoint cut = Marker(kLowCutMarkerSlot);
    ASSERT_EQ(Marker(1), cut);
    ASSERT_EQ(Marker(2), cut);
    Press(cut);
    // Three markers share this pixel: bands 1 and 2 and the low cut. The lower band wins over the
    // higher one, and a band wins over the cut.
    EXPECT_EQ(editor->DragSlot(), 1);
    Release(cut);
    const QPoint above(cut.x(), RowNear(0.0, 10.0, true));
    Press(above);
    // At 10 dB no band is near enough, but the cut is found by its column alone.
    EXPECT_EQ(editor->DragSlot(), kLowCutMarkerSlot);
    Release(above);

    // Hovering shows the crosshair over a marker only.
    QTest::mouseMove(draw, cut);
    EXPECT_EQ(draw->cursor().shape(), Qt::CrossCursor);
    QTest::mouseMove(draw, above);
    // The cursor is stricter than the press: at this height the cut can be grabbed, yet the plain
    // arrow is shown.
    EXPECT_EQ(draw->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(draw, Marker(6) + QPoint(0, 3));
    EXPECT_EQ(draw->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(sent.empty());
}

TEST_F(EqEditorTest, RightButtonGrabsNothing)
{
    Build(0);
    const QPoint band = Marker(4);
    Press(band, Qt::RightButton);
    EXPECT_EQ(editor->DragSlot(), -1);
    // The move would change both gain and frequency if the right button had started a drag.
    QTest::mouseMove(draw, band + QPoint(40, -40));
    Release(band + QPoint(40, -40), Qt::RightButton);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Text("edGain", 4), QStringLiteral("0dB"));
}

TEST_F(EqEditorTest, DraggingABandMovesItInWholeDbUpToTwelve)
{
    Build(0);
    const QPoint band = Marker(4);
    Press(band);
    ASSERT_EQ(editor->DragSlot(), 4);
    struct Step {
        int y;
        const char* shown;
        int gainIndex;
    };
    const QRect area = draw->PlotRect();
    // The heights are rounded to whole dB: a row at up to 3.4 dB gives 3 dB, index 24 + 2 x 3 =
    // 30, and one at down to -5.3 dB gives -5 dB, index 14. The last step lies 100 pixels above
    // the plot and still gives 12 dB, index 48.
    const Step steps[] = { { area.top(), "12dB", 48 }, { area.bottom(), "-12dB", 0 },
        { RowNear(3.0, 0.4, true), "3dB", 30 }, { RowNear(-5.0, -0.3, true), "-5dB", 14 },
        { area.top() - 100, "12dB", 48 } };
    std::vector<ByteVector> expected;
    for (const Step& step : steps) {
        QTest::mouseMove(draw, QPoint(band.x(), step.y));
        // Beside the cursor at once, while the table may be out of sight.
        const auto* readOut = draw->findChild<QLabel*>(QStringLiteral("lblDragReadOut"));
        ASSERT_NE(readOut, nullptr);
        EXPECT_FALSE(readOut->isHidden());
        // The read-out counts bands from 1, so slot 4 is shown as Band 5.
        EXPECT_EQ(readOut->text(), QStringLiteral("Band 5: 793.7Hz  %1  Q 1.4").arg(step.shown));
        // The label has to stay inside the control even when the mouse is at an edge or beyond it.
        EXPECT_TRUE(draw->rect().contains(readOut->geometry()));
        EXPECT_EQ(TextWhileDragging("edGain", 4), QLatin1String(step.shown)) << step.shown;
        expected.push_back(PeqPayload(0, 0, 4, step.gainIndex, 160, 22, 0, false));
    }
    // One command per move, the band's frequency kept.
    EXPECT_EQ(Sent(Cmd::Peq), expected);
    EXPECT_EQ(unit.GetBand(Channel::InA, 4).gain, 48);
    EXPECT_DOUBLE_EQ(plots[0]->Slot(4).gain, 12.0);
    EXPECT_EQ(Text("edFreq", 4), QStringLiteral("793.7Hz"));

    // Sideways to 2 kHz; the release shows it at once.
    QTest::mouseMove(draw, QPoint(ColumnOf(2000.0), band.y()));
    Release(QPoint(ColumnOf(2000.0), band.y()));
    EXPECT_TRUE(draw->findChild<QLabel*>(QStringLiteral("lblDragReadOut"))->isHidden());
    // Text() reads the box without waiting here: the release must not leave the text to the
    // delayed update.
    EXPECT_EQ(Text("edFreq", 4), QStringLiteral("2.00KHz"));
    EXPECT_EQ(Sent(Cmd::Peq).back(), PeqPayload(0, 0, 4, 24, FreqToIndex(2000.0), 22, 0, false));

    // A further release and a move with no button held must find no drag to continue.
    Release(band);
    sent.clear();
    QTest::mouseMove(draw, band);
    EXPECT_TRUE(sent.empty());
}

TEST_F(EqEditorTest, WooferLowCutStopsAtItsFaderEnd)
{
    // The fader ends at position 61, and this end, not the plot's right edge, has to limit the
    // drag.
    Build(4, 61);
    const QPoint cut = Marker(kLowCutMarkerSlot);
    // Away from 0 dB, where only the cut marker reaches.
    const QPoint grab(cut.x() + 2, RowNear(0.0, 9.0, true));
    Press(grab);
    ASSERT_EQ(editor->DragSlot(), kLowCutMarkerSlot);
    QTest::mouseMove(draw, QPoint(draw->PlotRect().right(), grab.y()));
    auto* fader = window->findChild<QSlider*>("tbOut3HpFreq");
    EXPECT_EQ(fader->value(), 61);
    ASSERT_FALSE(Sent(Cmd::HighPass).empty());
    // The index comes from the limited fader; the type 10 is the stored one, which the drag leaves
    // alone.
    EXPECT_EQ(Sent(Cmd::HighPass).back(), CutPayload(1, 2, 61, 10));
    EXPECT_EQ(unit.LowCut(Channel::Out3).freq, 61u);
    EXPECT_EQ(unit.LowCut(Channel::Out3).type, 10u);
    EXPECT_FLOAT_EQ(
        static_cast<float>(plots[4]->Slot(kLowCutMarkerSlot).frequency), IndexToFreq(61));

    // At the end the fader stays, and the move is sent all the same.
    sent.clear();
    // A slider reports only real changes, and it already stands at 61. The fader's handler is
    // therefore not called, and the one command expected here has to come from the editor itself.
    QTest::mouseMove(draw, QPoint(draw->PlotRect().right() - 3, grab.y()));
    EXPECT_EQ(Sent(Cmd::HighPass), (std::vector<ByteVector> { CutPayload(1, 2, 61, 10) }));
    EXPECT_TRUE(Sent(Cmd::Peq).empty());
    Release(grab);
}

TEST_F(EqEditorTest, LowCutFollowsTheMouseWithoutAFader)
{
    Build(0);
    const QPoint cut = Marker(kLowCutMarkerSlot);
    Press(cut);
    ASSERT_EQ(editor->DragSlot(), kLowCutMarkerSlot);
    const int column = ColumnOf(200.0);
    QTest::mouseMove(draw, QPoint(column, cut.y() - 30));
    // The expected index is worked out from the whole pixel column the mouse was on, not from 200
    // Hz, since one column rarely meets a frequency exactly.
    const int index
        = FreqToIndex(DragFrequency(draw->Geometry(), column - draw->PlotRect().left()));
    // Shows that the column and the index together moved the value by at most 1.2 percent, here
    // 2.4 Hz.
    EXPECT_NEAR(IndexToFreq(index), 200.0, 200.0 * 0.012);
    EXPECT_EQ(Sent(Cmd::HighPass), (std::vector<ByteVector> { CutPayload(0, 0, index, 10) }));
    EXPECT_EQ(unit.LowCut(Channel::InA).freq, static_cast<std::uint32_t>(index));
    EXPECT_FLOAT_EQ(
        static_cast<float>(plots[0]->Slot(kLowCutMarkerSlot).frequency), IndexToFreq(index));
    // The marker stays on 0 dB.
    EXPECT_EQ(Marker(kLowCutMarkerSlot).y(), cut.y());
    // Rounding to a frequency index can shift the marker a little from the mouse, so two pixels
    // are allowed.
    EXPECT_NEAR(Marker(kLowCutMarkerSlot).x(), column, 2);
    EXPECT_EQ(draw->findChild<QLabel*>(QStringLiteral("lblDragReadOut"))->text(),
        QStringLiteral("Low cut: ") + FormatPeqFreq(IndexToFreq(index)));
    Release(cut);
}

TEST_F(EqEditorTest, LeftEdgeOfTheMainPageGrabsNothing)
{
    Build(2);
    const QRect area = draw->PlotRect();
    // The first plot column on the 0 dB row, the height at which cut markers sit. The 100 pixel
    // move that follows would send commands if the press had grabbed one.
    const QPoint edge(area.left(), RowNear(0.0, 0.0, true));
    Press(edge);
    EXPECT_EQ(editor->DragSlot(), -1);
    QTest::mouseMove(draw, edge + QPoint(100, 0));
    Release(edge + QPoint(100, 0));
    EXPECT_TRUE(sent.empty());
}

TEST_F(EqEditorTest, RefreshPutsEveryMarkerOnItsBandAndBypassedBandsAddNothing)
{
    Build(0);
    Type("edGain", 3, QStringLiteral("6"));
    Child<QCheckBox>("cbByPass", 3)->click();
    editor->RedrawResponsePlots();
    const PlotGeometry g = draw->Geometry();
    for (int row = 0; row < 9; ++row) {
        // The frequency is taken from the calculator but the gain from the boxes: bypassed band 3
        // has a flat response while its box, and so its marker, stays at 6 dB.
        EXPECT_EQ(draw->GetBlockPos(row),
            ScreenPoint(
                g, GridXOfFrequency(plots[0]->Slot(row).frequency), group->GetGainValue(row)))
            << row;
    }
    EXPECT_EQ(draw->GetBlockPos(3).y(), static_cast<int>(g.ScreenY(6.0)));
    const auto& flat = plots[0]->Slot(3).response;
    // Compared with exactly 0.0, not with a tolerance, so the bypassed band cannot alter the
    // summed curve at all.
    EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](double db) { return db == 0.0; }));

    // The full refresh unticks the box and sends nothing.
    sent.clear();
    editor->RefreshPeqGroup(0);
    // The bypass tick is not brought back by the refresh, although the band had been bypassed
    // before.
    EXPECT_FALSE(group->GetBypassValue(3));
    EXPECT_TRUE(sent.empty());
}

TEST_F(EqEditorTest, PageWithoutACalculatorChangesNothing)
{
    // The calculator callback returns null for this page, so typing and pressing both have to cope
    // without one.
    Build(5);
    Type("edGain", 0, QStringLiteral("6"));
    EXPECT_TRUE(sent.empty());
    Press(QPoint(100, 100));
    EXPECT_EQ(editor->DragSlot(), -1);
}

} // namespace

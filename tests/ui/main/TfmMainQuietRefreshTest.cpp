// A refresh of the pages runs no change handler and sends nothing, whatever
// brought the new set: the unit's set read after a recall or a download, or a
// preset file opened. The curves it draws are those of the band records.

#include "TfmMainFixture.h"

#include "catalog/Commands.h"
#include "editor/PresetCurves.h"
#include "eq/DragEdit.h"
#include "eq/PlotGeometry.h"
#include "ui/eq/EqEditor.h"
#include "ui/eq/LMyFFTDraw.h"
#include "ui/eq/TMyPEQHpLp.h"
#include "ui/main/LMyTrackBar.h"
#include "ui/main/RadioGroup.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// Every field moved off the value the window shows now, each within its
// range, and a new name.
PresetRecord EveryFieldChanged(const PresetRecord& from)
{
    PresetRecord changed = from;
    std::uint32_t salt = 0;
    for (const FieldInfo& field : PresetFields()) {
        const std::uint32_t values = field.maxRaw - field.minRaw + 1;
        if (values < 2)
            continue;
        const std::uint32_t now = field.get(from);
        std::uint32_t next = field.minRaw + ((values - 1) * 2 / 3 + salt++) % values;
        if (next == now)
            next = field.minRaw + (next - field.minRaw + 1) % values;
        field.set(changed, next);
    }
    changed.name = MakePresetName("Quiet 7");
    return changed;
}

class TfmMainQuietRefreshTest : public TfmMainFixture {
protected:
    // Counts every signal a change handler of the pages hangs on.
    void WatchHandlers()
    {
        const auto count = [this] { ++handlerSignals; };
        for (auto* fader : window->findChildren<LMyTrackBar*>())
            QObject::connect(fader, &LMyTrackBar::Change, window.get(), count);
        for (auto* group : window->findChildren<TMyPEQHpLp*>())
            QObject::connect(group, &TMyPEQHpLp::OnChange, window.get(), count);
        for (auto* button : window->findChildren<QAbstractButton*>())
            QObject::connect(button, &QAbstractButton::clicked, window.get(), count);
        for (auto* choice : window->findChildren<RadioGroup*>())
            QObject::connect(choice, &RadioGroup::Click, window.get(), count);
        for (auto* list : window->findChildren<QComboBox*>())
            QObject::connect(list, &QComboBox::activated, window.get(), count);
        for (auto* action : window->findChildren<QAction*>())
            QObject::connect(action, &QAction::triggered, window.get(), count);
    }

    // The window's plots against the calculator run on the record alone,
    // and its PEQ rows against the record's bands.
    void ExpectCurvesOfTheRecord(const PresetRecord& record)
    {
        for (const int tag : { 0, 1, 2, 3, 4, 6 }) {
            SCOPED_TRACE(tag);
            ASSERT_TRUE(HasResponsePlot(tag));
            Plot expected;
            RefreshChannelPlot(expected, tag, record);
            const Plot& shown = *window->PlotOf(tag);
            for (int slot = 0; slot < kSlotCount; ++slot) {
                EXPECT_EQ(shown.Slot(slot).kind, expected.Slot(slot).kind) << slot;
                EXPECT_DOUBLE_EQ(shown.Slot(slot).gain, expected.Slot(slot).gain) << slot;
                EXPECT_DOUBLE_EQ(shown.Slot(slot).frequency, expected.Slot(slot).frequency) << slot;
            }
            EXPECT_EQ(shown.Total(), expected.Total());

            const auto* draw = Find<LMyFFTDraw>(EqEditor::PlotName(tag));
            const auto* group = Find<TMyPEQHpLp>(EqEditor::PeqName(tag));
            const std::vector<PeqBandRaw> bands = BandsOf(record, tag);
            ASSERT_EQ(static_cast<int>(bands.size()), group->GetChannelNumber());
            for (int row = 0; row < group->GetChannelNumber(); ++row) {
                const PeqBandRaw& band = bands[static_cast<std::size_t>(row)];
                EXPECT_DOUBLE_EQ(group->GetGainValue(row), BandGain(band.gainIndex)) << row;
                EXPECT_NEAR(group->GetFreqValue(row), BandFrequency(band.freqIndex),
                    BandFrequency(band.freqIndex) * 1e-6)
                    << row;
                EXPECT_EQ(group->GetQIndex(row), band.qIndex) << row;
                EXPECT_EQ(group->GetTypeValue(row), band.type) << row;
                EXPECT_FALSE(group->GetBypassValue(row)) << row;
                EXPECT_EQ(draw->GetBlockPos(row),
                    ScreenPoint(draw->Geometry(), GridXOfFrequency(BandFrequency(band.freqIndex)),
                        BandGain(band.gainIndex)))
                    << row;
            }
        }
    }

    int handlerSignals = 0;
};

// After a recall or a download the session has replaced the store's set
// and tells the window which preset it holds, then to show it.
TEST_F(TfmMainQuietRefreshTest, TheUnitsSetReadRunsNoHandlerAndSendsNothing)
{
    const PresetRecord changed = EveryFieldChanged(window->Unit().Record());
    // All but the reverb high cut's type, which has a single value.
    ASSERT_EQ(ChangedFields(window->Unit().Record(), changed).size(), PresetFields().size() - 1);
    WatchHandlers();
    sent.clear();
    window->Unit().ReplaceRecord(changed);
    window->ShowPreset(7, QString());
    window->RefreshPages();

    EXPECT_EQ(handlerSignals, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(link->frames.empty());
    EXPECT_TRUE(ChangedFields(window->Unit().Record(), changed).empty());
    ExpectCurvesOfTheRecord(changed);
}

// Opening a file sends the file's commands, exactly as the store queues
// them; the refresh that follows adds none.
TEST_F(TfmMainQuietRefreshTest, OpeningAFileSendsOnlyTheFilesCommands)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PresetRecord changed = EveryFieldChanged(window->Unit().Record());
    const PresetImage image = ToPresetImage(changed);
    const SaveResult saved = SavePresetFile(dir.filePath(QStringLiteral("quiet")), image);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();

    LUnitControl alone;
    alone.SetUnitId(window->Unit().UnitId());
    std::vector<LCmd> expected;
    alone.SetCommandSink([&](const LCmd& command, bool) { expected.push_back(command); });
    alone.ApplyPresetImage(image.data(), image.size());
    ASSERT_FALSE(expected.empty());

    WatchHandlers();
    sent.clear();
    window->OpenPresetPath(saved.path);

    EXPECT_EQ(handlerSignals, 0);
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].command.code, expected[i].code) << i;
        EXPECT_EQ(sent[i].command.payload, expected[i].payload) << i;
    }
    ExpectCurvesOfTheRecord(window->Unit().Record());
    EXPECT_EQ(ToPresetImage(window->Unit().Record()), image);
}

// A cut marker dragged to the plot's right end takes the page's cut fader to
// its end, as the strip rows name the faders of each page and side.
TEST_F(TfmMainQuietRefreshTest, DraggingACutMarkerMovesItsPagesFader)
{
    struct Case {
        const char* page;
        int tag;
        int slot;
        const char* fader;
        std::uint8_t code;
    };
    const Case cases[] = {
        { "tsMic", 0, kLowCutMarkerSlot, "tbInAHpFreq", Cmd::HighPass },
        { "tsSubwoofer", 4, kLowCutMarkerSlot, "tbOut3HpFreq", Cmd::HighPass },
        { "tsSubwoofer", 4, kHighCutMarkerSlot, "tbOut3LpFreq", Cmd::LowPass },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fader);
        ShowPage(c.page);
        auto* draw = Find<LMyFFTDraw>(EqEditor::PlotName(c.tag));
        auto* fader = Find<LMyTrackBar>(QLatin1String(c.fader));
        const QRect area = draw->PlotRect();
        // Away from 0 dB, where only the cut marker reaches.
        const QPoint grab(area.left() + draw->GetBlockPos(c.slot).x() + 2,
            area.top() + static_cast<int>(draw->Geometry().ScreenY(9.0)));
        sent.clear();
        QTest::mousePress(draw, Qt::LeftButton, Qt::NoModifier, grab);
        QTest::mouseMove(draw, QPoint(area.right(), grab.y()));
        QTest::mouseRelease(draw, Qt::LeftButton, Qt::NoModifier, QPoint(area.right(), grab.y()));
        EXPECT_EQ(fader->Position(), fader->maximum());
        EXPECT_FALSE(SentWithCode(c.code).empty());
    }
}

} // namespace

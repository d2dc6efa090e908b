// The level meter window: bar positions from the unit's values, lit
// segments, and the poll while the window is shown.

#include "DialogsFixture.h"

#include "session/LevelScale.h"
#include "ui/dialogs/LProgressBar.h"
#include "ui/dialogs/TfmLevel.h"

#include <QGroupBox>
#include <QLabel>

// Checks the level window from both ends: raw unit values go through LevelPosition into
// ShowLevels, and the result is read back from the bars as lit counts and segment colours. Further
// tests read the labels of each group and watch the wire for the query that opening the window
// sends. The window object stays the same across close and reopen, so a test can tell whether old
// levels survive.
TEST_F(DialogsTest, LevelBarsShowTheUnitsValues)
{
    TfmLevel* level = dialogs->Level();
    struct Case {
        std::uint32_t value;
        int lit;
        bool clip;
    };
    const Case cases[kLevelBars] = {
        { 0, 0, false },
        // A threshold counts only when it is below the value.
        { kLevelThresholds[0], 0, false },
        { kLevelThresholds[0] + 1, 1, false },
        { kLevelThresholds[3] + 1, 4, false },
        { kLevelThresholds[7], 7, false },
        // Above the last threshold the top segment shows a clip.
        { kLevelThresholds[7] + 1, 8, true },
        { 0xFFFFFFFFu, 8, true },
        { kLevelThresholds[6] + 1, 7, false },
        { kLevelThresholds[1], 1, false },
    };
    // Case i goes to bar i, so one ShowLevels call checks a different value on each bar. For
    // example, kLevelThresholds[3] + 1 is above thresholds 0 to 3 and lights four segments.
    LevelPositions positions {};
    for (int i = 0; i < kLevelBars; ++i)
        positions[static_cast<std::size_t>(i)] = LevelPosition(cases[i].value);
    dialogs->ShowLevels(positions);
    for (int i = 0; i < kLevelBars; ++i) {
        SCOPED_TRACE(i);
        LProgressBar* bar = level->Bar(i);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->objectName(), QStringLiteral("pbLevel%1").arg(i));
        EXPECT_EQ(bar->LitCount(), cases[i].lit);
        // Segment 0 is the top one. It turns bright red only on a clip and otherwise keeps its
        // dark red.
        EXPECT_EQ(bar->SegmentColor(0), cases[i].clip ? QColor(Qt::red) : QColor(128, 0, 0));
    }
}

TEST_F(DialogsTest, LevelWindowShowsTitlesAndScale)
{
    TfmLevel* level = dialogs->Level();
    EXPECT_EQ(level->windowTitle(), "Level Meter");
    const QStringList titles { "MIC", "IN L", "IN R", "OUT L", "OUT R", "CNT", "WOOF", "AUX L",
        "AUX R" };
    const QStringList scale { " Clip", "+9dB", "+5dB", "+0dB", "-5dB", "-10dB", "-15dB", "-25dB" };
    for (int i = 0; i < kLevelBars; ++i) {
        SCOPED_TRACE(i);
        auto* group = level->findChild<QGroupBox*>(QStringLiteral("gbLevel%1").arg(i));
        ASSERT_NE(group, nullptr);
        QStringList texts;
        // The order of the labels matters: the title comes first, then the eight scale texts from
        // the top down, which makes nine.
        for (const QLabel* label : group->findChildren<QLabel*>())
            texts << label->text();
        ASSERT_EQ(texts.size(), 9);
        EXPECT_EQ(texts.first(), titles.at(i));
        EXPECT_EQ(texts.mid(1), scale);
        const QLabel* title = group->findChildren<QLabel*>().first();
        EXPECT_TRUE(title->font().bold());
        EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
}

TEST_F(DialogsTest, LevelWindowPollsWhileShownAndStartsDark)
{
    StartSim();
    Connect();
    TfmLevel* level = dialogs->Level();
    // Marked before opening, so the query found on the wire is one that opening the window caused.
    const std::size_t mark = Mark();
    dialogs->OpenLevel();
    ASSERT_TRUE(level->isVisible());
    const LCmd query = NextOnWire(Cmd::LevelQuery, mark);
    EXPECT_EQ(query.code, Cmd::LevelQuery);
    EXPECT_TRUE(query.payload.empty());

    LevelPositions loud {};
    // Full bars make the darkening on close visible; bars that were dark already would prove
    // nothing.
    loud.fill(8);
    dialogs->ShowLevels(loud);
    EXPECT_EQ(level->Bar(4)->LitCount(), 8);
    level->close();
    for (int i = 0; i < kLevelBars; ++i)
        EXPECT_EQ(level->Bar(i)->LitCount(), 0) << i;
    dialogs->OpenLevel();
    for (int i = 0; i < kLevelBars; ++i)
        EXPECT_EQ(level->Bar(i)->LitCount(), 0) << i;
}

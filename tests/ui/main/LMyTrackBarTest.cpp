/*
 * Checks a vertical fader whose minimum is at the top: how keys, wheel and mouse move it, which
 * signals they give and how it is painted. The fixture shows one bar with the range -24 to 90,
 * standing at 0. Signal tests count or order Change, KeyDown, KeyUp, MouseDown and MouseUp, and
 * paint tests read pixels from a grab of the widget at places worked out from ThumbRect.
 */
#include "ui/main/LMyTrackBar.h"

#include "WheelEvents.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class LMyTrackBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = std::make_unique<LMyTrackBar>();
        bar->setRange(-24, 90);
        bar->setValue(0);
        bar->resize(40, 300);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }

    QColor PixelAt(const QPoint& p)
    {
        const QImage image = bar->grab().toImage();
        // The grab has more pixels than the widget on a scaled screen. At a ratio of 2 the point
        // 1, 50 is read at 2, 100.
        const qreal scale = image.devicePixelRatio();
        return image.pixelColor(qRound(p.x() * scale), qRound(p.y() * scale));
    }

    std::unique_ptr<LMyTrackBar> bar;
};

// Up lowers the value, because the thumb moves towards the minimum at the top. From 1, Page Up
// subtracts one LineLength.
TEST_F(LMyTrackBarTest, MinimumSitsAtTheTopAndUpMovesTowardsIt)
{
    bar->setValue(bar->minimum());
    const int top = bar->ThumbRect().top();
    bar->setValue(bar->maximum());
    EXPECT_GT(bar->ThumbRect().top(), top + 100);

    bar->setValue(0);
    QTest::keyClick(bar.get(), Qt::Key_Up);
    EXPECT_EQ(bar->Position(), -1);
    QTest::keyClick(bar.get(), Qt::Key_Down);
    QTest::keyClick(bar.get(), Qt::Key_Down);
    EXPECT_EQ(bar->Position(), 1);
    QTest::keyClick(bar.get(), Qt::Key_PageUp);
    EXPECT_EQ(bar->Position(), 1 - bar->LineLength());
}

// Home and End move by a page of 10 instead of jumping to the ends. From -20 Home would reach -30
// and is held at -24; from 85 End would reach 95 and is held at 90.
TEST_F(LMyTrackBarTest, EndKeysMoveOnePageAtMost)
{
    struct Case {
        Qt::Key key;
        int start;
        int expected;
    };
    const Case cases[] = {
        { Qt::Key_Home, 0, -10 },
        { Qt::Key_End, 0, 10 },
        { Qt::Key_Home, -20, -24 }, // stops at the end, no further
        { Qt::Key_End, 85, 90 },
        { Qt::Key_PageDown, 0, 10 },
    };
    for (const Case& c : cases) {
        bar->setValue(c.start);
        QTest::keyClick(bar.get(), c.key);
        EXPECT_EQ(bar->Position(), c.expected) << c.key << " from " << c.start;
    }
}

TEST_F(LMyTrackBarTest, WheelMovesTheFaderOnlyWithTheFocus)
{
    // A page under the fader that would scroll.
    QWidget page;
    auto* elsewhere = new QLineEdit(&page); // where the focus lands first
    elsewhere->move(0, 300);
    auto* fader = new LMyTrackBar(&page);
    fader->setRange(-24, 90);
    fader->setValue(0);
    fader->resize(40, 300);
    page.resize(60, 320);
    page.show();
    // The fixture's bar is a window of its own, so the page must become the active one before its
    // children can hold the focus.
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    WheelCounter scrolled(&page);
    QSignalSpy changes(fader, &LMyTrackBar::Change);
    TurnWheel(fader, 1);
    TurnWheel(fader, -2);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(fader->Position(), 0);
    // One event for each call, however far the wheel was turned, and both went on to the page.
    EXPECT_EQ(scrolled.count, 2);

    fader->setFocus(Qt::TabFocusReason);
    TurnWheel(fader, 1);
    EXPECT_NE(fader->Position(), 0);
    EXPECT_GT(changes.count(), 0);
    // Still 2: with the focus the fader keeps the wheel event for itself.
    EXPECT_EQ(scrolled.count, 2);
}

TEST_F(LMyTrackBarTest, MarkStandsBesideTheGrooveAtItsPosition)
{
    bar->setValue(0);
    // The centre of the thumb at 0 gives the height at which the mark for 0 must appear.
    const int markY = bar->ThumbRect().center().y();
    bar->setValue(bar->maximum()); // the thumb well away from the mark
    const QPoint left(1, markY);
    const QPoint right(bar->width() - 2, markY);
    // The place is not black before the mark is set, so the checks that follow can only pass
    // because of the mark.
    EXPECT_NE(PixelAt(left), QColor(Qt::black));
    bar->SetMark(0);
    EXPECT_EQ(PixelAt(left), QColor(Qt::black));
    EXPECT_EQ(PixelAt(right), QColor(Qt::black));
    EXPECT_NE(PixelAt(QPoint(1, markY + 20)), QColor(Qt::black));
}

TEST_F(LMyTrackBarTest, HeldKeyGivesOneDownAndOneUpAroundItsRepeats)
{
    QSignalSpy downs(bar.get(), &LMyTrackBar::KeyDown);
    QSignalSpy ups(bar.get(), &LMyTrackBar::KeyUp);
    QSignalSpy changes(bar.get(), &LMyTrackBar::Change);
    QTest::keyPress(bar.get(), Qt::Key_Up);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an auto-repeat. A held key arrives as pairs of
        // release and press, which must not count as letting go.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(bar.get(), &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(bar.get(), &press);
    }
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(ups.count(), 0);
    // The first press and three repeats each move the fader one step, from 0 to -4.
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(bar->Position(), -4);
    QTest::keyRelease(bar.get(), Qt::Key_Up);
    EXPECT_EQ(ups.count(), 1);
}

TEST_F(LMyTrackBarTest, LosingTheFocusReleasesAHeldKey)
{
    QSignalSpy ups(bar.get(), &LMyTrackBar::KeyUp);
    QTest::keyPress(bar.get(), Qt::Key_Down);
    // The event is sent by hand and the real focus stays put, so the late key release below still
    // reaches the bar.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(bar.get(), &out);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.at(0).at(0).toInt(), int(Qt::Key_Down));
    // The late release of that key is not a second one.
    QTest::keyRelease(bar.get(), Qt::Key_Down);
    EXPECT_EQ(ups.count(), 1);
}

TEST_F(LMyTrackBarTest, MouseDownComesBeforeTheMoveAndMouseUpAfterIt)
{
    // The three signals write into one list, which shows their order where separate spies would
    // give just counts.
    QStringList order;
    QObject::connect(bar.get(), &LMyTrackBar::MouseDown, [&] { order << "down"; });
    QObject::connect(bar.get(), &LMyTrackBar::Change, [&] { order << "change"; });
    QObject::connect(bar.get(), &LMyTrackBar::MouseUp, [&] { order << "up"; });
    // A click on the groove below the thumb pages downwards.
    const QPoint below(bar->width() / 2, bar->height() - 10);
    QTest::mouseClick(bar.get(), Qt::LeftButton, Qt::NoModifier, below);
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(order.first(), "down");
    EXPECT_EQ(order.last(), "up");
    EXPECT_TRUE(order.contains("change"));
    EXPECT_GT(bar->Position(), 0);
}

// Setting the value the bar already has gives no Change; FireChange gives one with the position
// unmoved.
TEST_F(LMyTrackBarTest, FireChangeRunsTheHandlingWithoutAMove)
{
    QSignalSpy changes(bar.get(), &LMyTrackBar::Change);
    bar->setValue(bar->Position());
    EXPECT_EQ(changes.count(), 0);
    bar->FireChange();
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(LMyTrackBarTest, ThumbIsPaintedInItsColourWithABlackLine)
{
    EXPECT_EQ(bar->ThumbColor(), QColor(Qt::red));
    EXPECT_EQ(bar->ThumbLength(), 25);
    const QRect thumb = bar->ThumbRect();
    EXPECT_GE(thumb.height(), 20);
    // Two pixels below the top edge, clear of the black line that is checked near the bottom edge.
    const QPoint middle(thumb.center().x(), thumb.top() + 2);
    EXPECT_EQ(PixelAt(middle), QColor(Qt::red));
    EXPECT_EQ(PixelAt(QPoint(thumb.center().x(), thumb.bottom() - 3)), QColor(Qt::black));

    const QColor silver(192, 192, 192);
    bar->SetThumbColor(silver);
    EXPECT_EQ(PixelAt(middle), silver);
}

} // namespace

// The reverb and phaser service windows: their texts and what they send.

#include "DialogsFixture.h"

#include "ui/dialogs/TfmPhaser.h"
#include "ui/dialogs/TfmReverb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

// Tests two windows that open only in service mode and that send in different ways. The reverb
// window sends a coefficient as soon as its bar moves; the phaser window only changes its texts
// until OK or Bypass sends all values in one frame. The tests move the sliders by code, read the
// text beside them and compare the payload on the wire.
TEST_F(DialogsTest, ServiceWindowsOpenOnlyInServiceMode)
{
    dialogs->OpenReverb();
    dialogs->OpenPhaser();
    EXPECT_FALSE(dialogs->Reverb()->isVisible());
    EXPECT_FALSE(dialogs->Phaser()->isVisible());
    dialogs->SetServiceMode(true);
    dialogs->OpenReverb();
    dialogs->OpenPhaser();
    EXPECT_TRUE(dialogs->Reverb()->isVisible());
    EXPECT_TRUE(dialogs->Phaser()->isVisible());
    EXPECT_EQ(dialogs->Reverb()->windowTitle(), "Reverb Setting");
    EXPECT_EQ(dialogs->Phaser()->windowTitle(), "Phaser Setting");
}

// Each bar writes to its own address. The text shows the position divided by ten, so 999 reads
// 99.9. The second case asks for 0 but the bar stops at 40, so 40 is sent and 4.0 is shown.
TEST_F(DialogsTest, ReverbWritesEachCoefficientAsItsBarMoves)
{
    StartSim();
    Connect();
    TfmReverb* reverb = dialogs->Reverb();
    struct Case {
        const char* bar;
        const char* edit;
        const char* startText;
        int position;
        int sent; // after clamping to the bar's range
        const char* text;
        std::uint16_t address;
    };
    const Case cases[] = {
        { "tbEarlyAp", "edEarlyAp", "   66.8", 0, 0, "    0.0", 0x678C },
        { "tbTankAp", "edTankAp", "   68.0", 0, 40, "    4.0", 0x6790 },
        { "tbTankFf", "edTankFf", "   56.3", 999, 999, "   99.9", 0x67A0 },
        { "tbTankFb", "edTankFb", "    0.6", 1000, 1000, "  100.0", 0x679C },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        auto* edit = Child<QLineEdit>(reverb, c.edit);
        EXPECT_EQ(edit->text(), c.startText);
        // A new mark for each bar keeps the frame of the one before from being taken for this one.
        const std::size_t mark = Mark();
        Child<QSlider>(reverb, c.bar)->setValue(c.position);
        EXPECT_EQ(edit->text(), c.text);
        const LCmd sent = NextOnWire(Cmd::DspThousand, mark);
        // Address and value both go low byte first: 0x678C is sent as 8C 67, and 999, which is
        // 0x03E7, as E7 03.
        EXPECT_EQ(sent.payload,
            Payload({ c.address & 0xFF, c.address >> 8, c.sent & 0xFF, c.sent >> 8 }));
    }
}

// Moves all four bars, checks that nothing is sent, then presses OK and expects one frame with the
// last positions. The frame carries slider positions, not the values shown in the texts.
TEST_F(DialogsTest, PhaserShowsItsValuesAndSendsThemTogether)
{
    StartSim();
    Connect();
    TfmPhaser* phaser = dialogs->Phaser();
    const std::pair<const char*, const char*> start[] = {
        { "edDelay", "  10004.80" },
        { "edFrequency", "    750.05" },
        { "edDepth", "     25.00" },
        { "edCoefficient", "     0.00" },
    };
    for (const auto& [edit, text] : start)
        EXPECT_EQ(Child<QLineEdit>(phaser, edit)->text(), text) << edit;

    struct Move {
        const char* bar;
        const char* edit;
        int position;
        const char* text;
    };
    // Frequency runs against its bar: position 40 shows 8738.13 and 10000 shows 34.95. Delay grows
    // by 20.8 a step, so 1023 gives 21278.40, and depth by 0.1, so 500 gives 50.00. Frequency is
    // moved twice, and only the second position may reach the frame.
    const Move moves[] = {
        { "tbFrequency", "edFrequency", 40, "   8738.13" },
        { "tbFrequency", "edFrequency", 10000, "     34.95" },
        { "tbDelay", "edDelay", 1023, "  21278.40" },
        { "tbDepth", "edDepth", 500, "     50.00" },
        { "tbCoefficient", "edCoefficient", 1000, "    100.00" },
    };
    for (const Move& m : moves) {
        Child<QSlider>(phaser, m.bar)->setValue(m.position);
        EXPECT_EQ(Child<QLineEdit>(phaser, m.edit)->text(), m.text) << m.bar;
    }
    // Moving only changes the texts.
    EXPECT_EQ(session->PendingFrameCount(), 0u);

    const std::size_t mark = Mark();
    QTest::mouseClick(Child<QPushButton>(phaser, "btnOK"), Qt::LeftButton);
    const LCmd sent = NextOnWire(Cmd::LonagAllpass, mark);
    // Frequency high and low half, delay, depth, coefficient, bypass.
    EXPECT_EQ(sent.payload,
        Payload({ 0, 0, 10000 & 0xFF, 10000 >> 8, 1023 & 0xFF, 1023 >> 8, 500 & 0xFF, 500 >> 8,
            1000 & 0xFF, 1000 >> 8, 0 }));
}

// Each click flips the bypass and sends the full frame at once, without OK. The other values must
// stay at their start positions, so only the last byte differs between the two clicks.
TEST_F(DialogsTest, BypassTogglesAndSendsEachTime)
{
    StartSim();
    Connect();
    TfmPhaser* phaser = dialogs->Phaser();
    auto* plBypass = Child<QPushButton>(phaser, "plBypass");
    EXPECT_EQ(plBypass->text(), "Bypass");
    const int expected[] = { 1, 0 };
    for (const int bypass : expected) {
        const std::size_t mark = Mark();
        QTest::mouseClick(plBypass, Qt::LeftButton);
        EXPECT_EQ(phaser->BypassOn(), bypass == 1);
        const LCmd sent = NextOnWire(Cmd::LonagAllpass, mark);
        // Ends the test on a short frame, before index 10 is read.
        ASSERT_EQ(sent.payload.size(), 11u);
        EXPECT_EQ(sent.payload[10], bypass);
        // The start positions: frequency 466, delay 481, depth 250, coefficient 0.
        EXPECT_EQ(sent.payload,
            Payload({ 0, 0, 466 & 0xFF, 466 >> 8, 481 & 0xFF, 481 >> 8, 250, 0, 0, 0, bypass }));
    }
}

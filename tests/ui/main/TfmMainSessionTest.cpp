// The window and its session against the software processor on a
// pseudo-terminal, as in demo mode: connecting, live edits, failures.

#include "../../support/Ser2NetFixture.h"
#include "../../support/StallingDeviceServer.h"
#include "TfmMainFixture.h"

#include "catalog/Commands.h"
#include "editor/ValueScales.h"
#include "link/LinkTransport.h"
#include "sim/SimServer.h"
#include "ui/dialogs/TfmCom.h"
#include "ui/dialogs/TfmDoctor.h"
#include "ui/dialogs/TfmLockPassWord.h"
#include "ui/dialogs/TfmNetwork.h"
#include "ui/dialogs/TfmProcess.h"
#include "ui/main/LMyTrackBar.h"
#include "unit/PresetFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

using TfmMainPortTest = TfmMainFixture;

// A unit file in dir with U01 stored; empty when it could not be written.
QString UnitFileWithU01(const QTemporaryDir& dir)
{
    // The index 0 is the slot's place in the store, while kFirstUserPreset is the preset number it
    // carries. The slot is filled first and then marked stored;
    // DownloadAsksFirstAndCancelSendsNothing later looks for the same index in the unit.
    LUnitControl stored;
    stored.SetUserSlot(0, MakeUserSlot(kFirstUserPreset, ToDeviceBlock(DefaultPreset())));
    stored.MarkStored(0);
    const QString file = dir.filePath(QStringLiteral("room.unt"));
    // The leading :: picks the global SaveUnitFile. A failed save comes back as an empty path, so
    // callers must check isEmpty() before they hand the path to a download.
    return ::SaveUnitFile(file, stored).ok ? file : QString();
}

// Tests on this fixture begin with a software unit running and a window open but not yet
// connected, so a test can change either side before it calls Connect(). TfmMainPortTest is the
// bare TfmMainFixture, for tests that bring their own ports or windows.
class TfmMainDemoTest : public TfmMainFixture {
protected:
    // Replaces the base SetUp instead of adding to it.
    // ConnectAfterAnOffLineChangeAsksWhoseSettingsWin also calls it by hand, after TearDown, to
    // get a fresh unit and window for each case.
    void SetUp() override { StartUnitAndWindow(); }

    void Connect() { ConnectByButton(); }

    // The same button connects and disconnects, so this must be called while on line; off line the
    // click would start a scan. The state is checked with no wait, as the link has to be down when
    // the click returns. A failed ASSERT here leaves this helper, not the test that called it.
    void Disconnect()
    {
        QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnConnect")), Qt::LeftButton);
        ASSERT_EQ(window->CurrentLinkState(), ConnectionState::OffLine);
    }

    QString Box(const char* name) const { return Find<QLineEdit>(QLatin1String(name))->text(); }
};

TEST_F(TfmMainDemoTest, ConnectingShowsTheUnitsPresetOnLine)
{
    // The unit is moved off its defaults before the window connects, so the values checked below
    // can only have been read from it. The recall argument counts from 0, so 1 is F02. The gain
    // follows the recall so that 77 lands on top of the recalled preset.
    sim->WithDevice([](Simulator& unit) {
        unit.Handle(CM_MCS_CMD(1, Cmd::Recall, 1)); // F02
        unit.Handle(CM_MCS_GAIN(1, 0, 0, 77));
    });
    // The demo unit comes before any port of the system.
    EXPECT_EQ(window->PortsToScan().value(0), sim->SlavePath());
    Connect();

    EXPECT_EQ(Find<QLabel>(QStringLiteral("sbPanel2"))->text(), QStringLiteral("OnLine"));
    EXPECT_TRUE(window->statusBar()->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(Find<QToolButton>(QStringLiteral("bnConnect"))->isChecked());
    // The menu entry names what a click would do next: 斷線 (disconnect) while on line, and 連線
    // (connect) while off line, which PortThatCannotBeOpenedSaysWhy checks.
    EXPECT_EQ(Find<QAction>(QStringLiteral("Connect"))->text(), QStringLiteral("斷線(&C)"));
    EXPECT_EQ(Box("edPresetNum"), QStringLiteral("F02"));
    EXPECT_EQ(Box("edPreset"), QStringLiteral("KTV2"));
    EXPECT_EQ(Box("edInAGain"), FormatGain(77));
    EXPECT_EQ(Box("edInAGainBackup"), FormatGain(77));
    // The fader counts in its own positions, so the raw 77 goes through the channel gain scale
    // before the two are compared.
    EXPECT_EQ(Find<LMyTrackBar>(QStringLiteral("tbInAGain"))->Position(),
        RawToPosition(Scale::ChannelGain, 77));
    EXPECT_TRUE(Find<QPlainTextEdit>(QStringLiteral("Memo"))
                    ->toPlainText()
                    .contains(QStringLiteral("PRESET DATA")));
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(TfmMainDemoTest, FaderMoveReachesTheUnitAndIsReadBack)
{
    Connect();
    auto* fader = Find<LMyTrackBar>(QStringLiteral("tbInAGain"));
    ShowPage("tsMic");
    // Each Up key raises the raw gain by one, so five of them take the default 0 to 5.
    for (int step = 0; step < 5; ++step)
        QTest::keyClick(fader, Qt::Key_Up);
    const int raw = window->Unit().Gain(Channel::InA);
    ASSERT_EQ(raw, 5); // the default preset starts at the bottom
    // The expected payload comes from the same command builder, with unit 1 and raw gain 5, so the
    // frame for the last key press is the one looked for, not those for steps 1 to 4.
    const ByteVector expected = CM_MCS_GAIN(1, 0, 0, 5).payload;
    // Looks through everything the unit has received, because polling and the earlier steps put
    // other frames around the one wanted.
    const auto reached = [&] {
        for (const LCmd& c : sim->ReceivedCommands()) {
            if (c.code == Cmd::Gain && c.unitId == 1 && c.payload == expected)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(SpinUntil(reached));
    // Starts at -1, which is no gain, so a read that did not happen cannot pass for a value.
    int held = -1;
    sim->WithDevice([&](Simulator& unit) { held = unit.Running().inAGain; });
    EXPECT_EQ(held, 5);

    // Forget it here; a new connection reads it from the unit.
    Disconnect();
    // Puts the editor's own gain back to 0. After the next Connect() a 5 in the window can then
    // only have come from the unit, which proves that the edit was held there.
    ShowWorkingSet([](LUnitControl& unit) { unit.ResetToDefaults(); });
    ASSERT_EQ(Box("edInAGain"), FormatGain(0));
    Connect();
    EXPECT_EQ(window->Unit().Gain(Channel::InA), 5);
    EXPECT_EQ(Box("edInAGain"), FormatGain(5));
    EXPECT_EQ(fader->Position(), RawToPosition(Scale::ChannelGain, 5));
}

TEST_F(TfmMainDemoTest, LimitFlagPollingRunsUntilBackupIsTicked)
{
    Connect();
    // The action may start ticked or not, so it is brought to unticked first. The trigger further
    // down is then sure to be the one that ticks it.
    auto* backup = Find<QAction>(QStringLiteral("ParameterBackup"));
    if (backup->isChecked())
        backup->trigger(); // unticking leaves the polling running
    ASSERT_TRUE(window->Session().LimitFlagPolling());
    // Frames recorded up to here belong to connecting. Only a query sent after this mark shows
    // that the polling goes on by itself.
    const std::size_t mark = link->frames.size();
    ASSERT_TRUE(SpinUntil([&] {
        for (std::size_t i = mark; i < link->frames.size(); ++i) {
            if (link->frames[i].command.code == Cmd::LimitFlagQuery)
                return true;
        }
        return false;
    }));
    // The wait ends as soon as a query is seen, so the newest frame is taken to be that query. It
    // must be marked as appended and carry no payload.
    EXPECT_TRUE(link->frames.back().append);
    EXPECT_TRUE(link->frames.back().command.payload.empty());

    // Searches from the newest frame back, since limiter queries may have been recorded after the
    // backup frame. With no such frame it returns an empty SentCommand, so the payload comparison
    // fails instead of reading past the list.
    const auto lastBackupFrame = [&] {
        for (auto it = link->frames.rbegin(); it != link->frames.rend(); ++it) {
            if (it->command.code == Cmd::ParameterBackup)
                return *it;
        }
        return SentCommand {};
    };
    // Ticking does three things that are checked in turn: it sends payload 1, stores 1 in the
    // working set and stops the polling.
    backup->trigger();
    EXPECT_EQ(lastBackupFrame().command.payload, ByteVector { 1 });
    EXPECT_TRUE(lastBackupFrame().append);
    EXPECT_EQ(window->Unit().ParameterBackup(), 1);
    EXPECT_FALSE(window->Session().LimitFlagPolling());

    // Unticking stores and sends, but does not restart the polling.
    backup->trigger();
    EXPECT_EQ(lastBackupFrame().command.payload, ByteVector { 0 });
    EXPECT_FALSE(window->Session().LimitFlagPolling());
}

TEST_F(TfmMainDemoTest, ClosingTheWindowTellsTheUnitGoodbye)
{
    Connect();
    // A goodbye queued behind an unanswered frame is dropped with the queue,
    // so nothing may be on its way; the link's own idle poll would not count.
    window->Session().SetIdlePollEnabled(false);
    // Idle polling is off by now, so once the queue is empty no new frame of that kind fills it
    // again, and the goodbye is the next thing to go out.
    ASSERT_TRUE(SpinUntil([&] { return window->Session().PendingFrameCount() == 0; }));
    const std::size_t mark = sim->ReceivedCount();
    // The link must be gone as soon as close() returns. The goodbye is therefore looked for on the
    // unit's side, where one command more than the mark is enough.
    window->close();
    EXPECT_FALSE(window->Session().HasLink());
    ASSERT_TRUE(sim->WaitForReceived(mark + 1, 20000));
    const LCmd bye = sim->ReceivedCommands().back();
    EXPECT_EQ(bye.code, Cmd::EndLink);
    // The goodbye is addressed to 255, not to id 1 as the gain commands of these tests are.
    EXPECT_EQ(bye.unitId, 255);
}

TEST_F(TfmMainDemoTest, UnitGoneDuringADownloadLeavesTheWindowEnabledAndOffLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = UnitFileWithU01(dir);
    ASSERT_FALSE(file.isEmpty());
    Connect();

    // The unit disappears while its file is being chosen.
    window->confirmAnswer = true;
    // The answer to the file question is also the moment the unit stops. That puts the loss after
    // the user's yes and before the download can send its first frame.
    window->openAnswer = [&] {
        sim->Stop();
        return file;
    };
    // The question and the file choice are both answered inside trigger(). When it returns the
    // download has begun, and the loss has not been noticed yet: the window is still disabled and
    // the progress dialog is up.
    Find<QAction>(QStringLiteral("Download"))->trigger();
    EXPECT_FALSE(window->WindowEnabled());
    EXPECT_TRUE(window->Dialogs()->Process()->isVisible());

    // The session finds out about the loss while events run. Everything the download had locked or
    // opened must be undone by the time the state reads OffLine, as the checks below do not wait
    // any further.
    ASSERT_TRUE(SpinUntil([&] { return window->CurrentLinkState() == ConnectionState::OffLine; }));
    EXPECT_TRUE(window->WindowEnabled());
    EXPECT_EQ(Find<QLabel>(QStringLiteral("sbPanel2"))->text(), QStringLiteral("OffLine"));
    EXPECT_TRUE(window->statusBar()->styleSheet().isEmpty());
    EXPECT_FALSE(Find<QToolButton>(QStringLiteral("bnConnect"))->isChecked());
    EXPECT_FALSE(window->Dialogs()->Process()->isVisible());
    // A lost link says so in the status bar only; a download cut short also
    // says what the unit holds now.
    EXPECT_EQ(MessageTexts(), QStringList { ShownText(SessionText::DownloadInterrupted) });
}

TEST_F(TfmMainDemoTest, DownloadAsksFirstAndCancelSendsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = UnitFileWithU01(dir);
    ASSERT_FALSE(file.isEmpty());
    window->openAnswer = [&] { return file; };
    Connect();
    // The limiter polling goes on, so only the download's own frames count.
    const auto downloadFrames = [&] {
        // Counts over all the unit has received since it started, so the 0 expected after a cancel
        // also says that connecting sends neither of the two codes. The || binds before the ?:, so
        // a command of either code adds 1.
        int count = 0;
        for (const LCmd& c : sim->ReceivedCommands())
            count += c.code == Cmd::FactoryReset || c.code == Cmd::Download ? 1 : 0;
        return count;
    };

    auto* download = Find<QAction>(QStringLiteral("Download"));
    window->confirmAnswer = false;
    download->trigger();
    EXPECT_EQ(window->questions, QStringList { SessionText::ConfirmDownload });
    EXPECT_TRUE(window->filters.isEmpty()); // no file asked for either
    // Gives a frame sent by mistake time to reach the unit before the count is taken.
    QTest::qWait(300);
    EXPECT_EQ(downloadFrames(), 0);
    EXPECT_TRUE(window->WindowEnabled());

    window->confirmAnswer = true;
    download->trigger();
    EXPECT_EQ(window->filters.size(), 1);
    // Seven frames is the full count of resets and downloads for this file with its one stored
    // preset. The session's counter and the enabled window are awaited as well, because the last
    // frame arrives before the editor has finished with the transfer.
    ASSERT_TRUE(SpinUntil([&] {
        return downloadFrames() == 7
            && window->Session().DownloadCounter() == DeviceSession::kTransferDone
            && window->WindowEnabled();
    }));
    bool held = false;
    // Index 0 is the slot UnitFileWithU01 marked as stored, so this shows that the file's content
    // arrived and not just its frames.
    sim->WithDevice([&](Simulator& unit) { held = unit.IsStored(0); });
    EXPECT_TRUE(held);
}

TEST_F(TfmMainPortTest, TheQuestionsOwnBoxDefaultsToCancel)
{
    // AskQuestion blocks in the box's own event loop, so the checks have to be queued before the
    // call. The timer fires inside that loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), ShownText(QLatin1String(SessionText::ConfirmDownload)));
        EXPECT_EQ(
            static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Cancel));
        // Return presses the default button. That closes the box, lets AskQuestion go on, and
        // makes its answer false because the default is Cancel.
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The window's own box, not the test's answer.
    EXPECT_FALSE(window->TfmMain::AskQuestion(QLatin1String(SessionText::ConfirmDownload)));
}

TEST_F(TfmMainDemoTest, ConnectAfterAnOffLineChangeAsksWhoseSettingsWin)
{
    using Choice = TfmMain::ConnectChoice;
    // Each row gives the answer to the question and where the gain ends up on both sides. With
    // TakeUnit, for example, the editor's 5 is replaced by the unit's 0; with SendEditor the
    // unit's 0 becomes 5.
    struct Case {
        Choice choice;
        bool connects;
        int gainOnUnit; // InA gain the unit holds afterwards
        int gainShown;
    };
    // The simulated unit starts with InA at 0; the editor moves it to 5.
    const Case cases[] = {
        { Choice::Cancel, false, 0, 5 },
        { Choice::TakeUnit, true, 0, 0 },
        { Choice::SendEditor, true, 5, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        // Each case needs a unit at 0 and a window without changes, and the case before it leaves
        // neither. The first pass takes down what the test framework has just set up, and the
        // framework's own TearDown handles the last one.
        TearDown();
        SetUp();
        Connect(); // no off-line change yet: no question
        EXPECT_EQ(window->connectQuestions, 0);
        Disconnect();
        // Connecting and disconnecting alone must not count as a change; otherwise the question
        // would come at each new connection.
        ASSERT_FALSE(window->ChangedOffLine());
        auto* fader = Find<LMyTrackBar>(QStringLiteral("tbInAGain"));
        ShowPage("tsMic");
        for (int step = 0; step < 5; ++step)
            QTest::keyClick(fader, Qt::Key_Up);
        ASSERT_EQ(window->Unit().Gain(Channel::InA), 5);
        EXPECT_TRUE(window->ChangedOffLine());

        window->connectChoice = c.choice;
        const std::size_t mark = sim->ReceivedCount();
        // Asks the unit itself for its running gain, so the result does not depend on what the
        // editor believes it has sent.
        const auto heldGain = [&] {
            int held = -1;
            sim->WithDevice([&](Simulator& unit) { held = unit.Running().inAGain; });
            return held;
        };
        // Connect() waits for a connection that a cancelled question does not bring, so the Cancel
        // case clicks the button itself and then leaves some time for anything sent by mistake.
        if (c.connects) {
            Connect();
            // Both conditions are needed. For TakeUnit the unit already holds 0 before anything
            // happens, so the gain alone would end the wait too early.
            ASSERT_TRUE(SpinUntil([&] {
                return window->Session().PendingFrameCount() == 0 && heldGain() == c.gainOnUnit;
            }));
        } else {
            QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnConnect")), Qt::LeftButton);
            QTest::qWait(300);
        }
        EXPECT_EQ(window->connectQuestions, 1);
        EXPECT_EQ(window->Session().IsConnected(), c.connects);
        EXPECT_FALSE(window->Dialogs()->Network()->isVisible());
        // Either way of connecting settles the difference and clears the mark. After Cancel it
        // stays set, so the next attempt has to ask again.
        EXPECT_EQ(window->ChangedOffLine(), !c.connects);

        const std::vector<LCmd> received = sim->ReceivedCommands();
        // Only commands that arrived after the question are judged; the first connection and its
        // reads are cut off at the mark.
        const std::vector<LCmd> since(
            received.begin() + static_cast<std::ptrdiff_t>(mark), received.end());
        int gains = 0;
        for (const LCmd& command : since)
            gains += command.code == Cmd::Gain ? 1 : 0;
        if (!c.connects) {
            EXPECT_TRUE(since.empty());
        }
        // Sending the editor's set is the whole preset image, gains included.
        EXPECT_EQ(gains > 0, c.choice == Choice::SendEditor);
        // Checked for Cancel too: the unit keeps its 0 while the editor goes on showing 5.
        EXPECT_EQ(heldGain(), c.gainOnUnit);
        EXPECT_EQ(window->Unit().Gain(Channel::InA), c.gainShown);
        EXPECT_EQ(Box("edInAGain"), FormatGain(c.gainShown));
    }
}

TEST_F(TfmMainDemoTest, EditsAUnitBehindADeviceServer)
{
    // The device server is a separate program, so a machine without it skips the test instead of
    // failing it.
    if (!Ser2Net::Installed())
        GTEST_SKIP() << "ser2net is not installed";
    Ser2Net server;
    QString error;
    // The server is put in front of the simulator's terminal, so the window reaches the same
    // software unit over the network instead of opening the terminal itself.
    ASSERT_TRUE(server.Start(sim->SlavePath(), Ser2Net::Rfc2217, &error)) << error.toStdString();
    window->ConnectTo(server.PortName());
    DeviceSession& session = window->Session();
    // Being connected is not enough to begin editing: the polling must be running and no step may
    // still be waiting for its acknowledgement.
    ASSERT_TRUE(SpinUntil([&] {
        return session.IsConnected() && session.LimitFlagPolling()
            && session.PendingAfterAck() == DeviceSession::AckNone;
    })) << MessageTexts().join(", ").toStdString();
    EXPECT_EQ(Find<QLabel>(QStringLiteral("sbPanel0"))->text(), server.PortName());

    auto* fader = Find<LMyTrackBar>(QStringLiteral("tbInAGain"));
    ShowPage("tsMic");
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(fader, Qt::Key_Up);
    int held = -1;
    // Three Up keys take the gain from 0 to 3. The wait asks the unit, so it ends when the edit
    // has passed through the server and been applied.
    ASSERT_TRUE(SpinUntil([&] {
        sim->WithDevice([&](Simulator& unit) { held = unit.Running().inAGain; });
        return held == 3;
    })) << held;

    // The server goes away and comes back where it was: the editor finds it again
    // by itself, without holding the window while it is gone.
    const quint16 port = server.Port();
    // The port number was read before this, because the server must come back on the same one: the
    // editor keeps trying the address it lost.
    server.Stop();
    ASSERT_TRUE(SpinUntil([&] { return window->ReconnectPending(); }));
    EXPECT_TRUE(window->LinkLostShown());
    SpinFor(2500); // a try or more against nobody
    EXPECT_EQ(window->CurrentLinkState(), ConnectionState::OffLine);
    {
        // Something answers on the port but never agrees on the line: tried
        // without holding the window and without a box for each attempt.
        StallingDeviceServer stalled(StallingDeviceServer::Mode::Silent, 0, port);
        // It takes over the port ser2net has just left. Its block must end before ser2net starts
        // again below, since its destructor gives the port back.
        ASSERT_TRUE(stalled.IsListening());
        // Counts turns of the window's event loop at 50 ms each. An attempt that held the thread
        // would stop the count.
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(50);
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start();
        // Tries made while nobody listened have already counted, so the wait is for one more than
        // there are now, which is one that meets the silent server.
        const int attempts = window->ReconnectAttempts();
        ASSERT_TRUE(SpinUntil([&] { return window->ReconnectAttempts() > attempts; }));
        ASSERT_TRUE(SpinUntil([&] { return !session.IsScanning(); }, 3 * kNetworkOpenMs));
        // Five seconds at 50 ms would be 100 ticks. The limit of 60 leaves room for a slow machine
        // and still fails if the loop stood still for half of the attempt.
        EXPECT_GT(ticks, 60); // the five seconds of the attempt ran on
        EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(", ").toStdString();
        EXPECT_TRUE(window->LinkLostShown());
        EXPECT_TRUE(Find<QLabel>(QStringLiteral("sbPanel0"))
                        ->text()
                        .contains(QStringLiteral("did not take up COM port control")));
        EXPECT_TRUE(window->ReconnectPending());
    }
    // The old port is passed in, so the name the editor is trying leads to a unit again. No click
    // follows: the connection has to come from the reconnect alone.
    ASSERT_TRUE(server.Start(sim->SlavePath(), Ser2Net::Rfc2217, &error, port))
        << error.toStdString();
    ASSERT_TRUE(SpinUntil([&] {
        return session.IsConnected() && session.PendingAfterAck() == DeviceSession::AckNone;
    })) << MessageTexts().join(", ").toStdString();
    EXPECT_FALSE(window->LinkLostShown());
    EXPECT_EQ(window->Session().PortText(), server.PortName());
    Disconnect();
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(", ").toStdString();
}

TEST_F(TfmMainDemoTest, LostLinkIsShownUntilTheLinkIsBack)
{
    auto* panel0 = Find<QLabel>(QStringLiteral("sbPanel0"));
    const QString lost = LoadText(TextId::LinkLost);
    Connect();
    // After the user's own disconnect the panel says that no unit is connected; the bar for a lost
    // link is kept for a link that ended by itself.
    Disconnect(); // the user's own: no loss
    EXPECT_FALSE(window->LinkLostShown());
    EXPECT_EQ(panel0->text(), LoadText(TextId::NoUnitConnected));

    Connect();
    sim->Stop();
    ASSERT_TRUE(SpinUntil([&] { return window->CurrentLinkState() == ConnectionState::OffLine; }));
    EXPECT_TRUE(window->LinkLostShown());
    // Which port, what happened, and what comes next.
    const QString bar = Find<QLabel>(QStringLiteral("lblLinkLost"))->text();
    // The text is checked in two parts: the port and the loss at its start, and the promise to
    // reconnect, with the port filled in, somewhere after it.
    EXPECT_TRUE(bar.startsWith(sim->SlavePath() + QStringLiteral(": ") + lost))
        << bar.toStdString();
    EXPECT_TRUE(
        bar.contains(TfmMain::tr("Reconnects by itself when %1 is back.").arg(sim->SlavePath())))
        << bar.toStdString();
    EXPECT_EQ(panel0->text(), bar);
    EXPECT_TRUE(MessageTexts().isEmpty()); // nothing to click away

    // It stays through a scan that finds nothing, and goes with the next link.
    window->Dialogs()->SetPortSource([] { return QStringList { "/nonexistent/ttyUSB9" }; });
    // The link is already down, so this click starts a scan. The port source now lists just a path
    // that does not exist, so the scan ends without a unit.
    QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnConnect")), Qt::LeftButton);
    ASSERT_TRUE(SpinUntil([&] { return !window->Session().IsScanning(); }));
    EXPECT_TRUE(window->LinkLostShown());
    // The failed scan leaves a message box and the scan window open. Both are closed here so that
    // the later checks see only what the new connection does.
    CloseMessages();
    window->Dialogs()->Network()->reject();
    // A new simulator may get another terminal path, so the test connects to the path it reports
    // and does not wait for the old one to return.
    sim = std::make_unique<SimServer>();
    QString error;
    ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
    window->ConnectTo(sim->SlavePath());
    ASSERT_TRUE(SpinUntil(
        [&] { return window->Session().IsConnected() && window->Session().LimitFlagPolling(); }));
    EXPECT_FALSE(window->LinkLostShown());
    EXPECT_EQ(panel0->text(), sim->SlavePath());
    EXPECT_EQ(window->Session().PortText(), sim->SlavePath());
    EXPECT_FALSE(window->Dialogs()->Network()->isVisible());
}

TEST_F(TfmMainPortTest, PortThatCannotBeOpenedSaysWhy)
{
    // The first row opens a missing path through the real serial link, so the wording is the
    // system's and just the port in front of it is checked. The second takes its reason from the
    // test's link, which makes the exact text known.
    struct Case {
        bool serial;
        const char* port;
        const char* reason; // of the stand-in link
        bool hintsAtGroup;
    };
    const Case cases[] = {
        { true, "/nonexistent/ttyUSB9", nullptr, false },
        { false, "/dev/ttyUSB0", "Permission denied", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // The old window goes before a new one is made, so messages and scan texts of one case
        // cannot be found by the next.
        window.reset();
        CreateWindow(c.serial);
        link->openFails = true;
        link->openReason = QLatin1String(c.reason);
        window->Dialogs()->SetPortSource([&c] { return QStringList { QLatin1String(c.port) }; });
        QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnConnect")), Qt::LeftButton);
        ASSERT_TRUE(SpinUntil([&] { return !window->Session().IsScanning(); }));

        ASSERT_EQ(MessageTexts(), QStringList { ShownText(SessionText::ComPortError) });
        // The port that failed, and why.
        const QString detail = window->findChild<QMessageBox*>()->informativeText();
        EXPECT_TRUE(detail.startsWith(QLatin1String(c.port) + QStringLiteral(": ")))
            << detail.toStdString();
        if (c.reason != nullptr) {
            EXPECT_TRUE(detail.startsWith(QLatin1String(c.port) + QStringLiteral(": ") + c.reason))
                << detail.toStdString();
        }
        // The dialout group is what gives access to serial ports on many Linux systems. The hint
        // belongs to a refused permission and would mislead for a port that does not exist.
        EXPECT_EQ(detail.contains(QStringLiteral("dialout")), c.hintsAtGroup)
            << detail.toStdString();
        EXPECT_EQ(window->CurrentLinkState(), ConnectionState::OffLine);
        EXPECT_FALSE(Find<QToolButton>(QStringLiteral("bnConnect"))->isChecked());
        EXPECT_EQ(Find<QAction>(QStringLiteral("Connect"))->text(), QStringLiteral("連線(&C)"));
        // The scan window's last line names the port and why it failed.
        const QString scanLine
            = window->Dialogs()->Network()->findChild<QLabel*>(QStringLiteral("lblScan"))->text();
        EXPECT_TRUE(
            scanLine.startsWith(ShownText(SessionText::NoDeviceFound) + " " + c.port + ": "))
            << scanLine.toStdString();
        // Cuts the scan line at the port name and expects the box to begin with the rest. For the
        // second row that is "/dev/ttyUSB0: Permission denied"; the box may go on after it, for
        // example with the group hint.
        EXPECT_TRUE(detail.startsWith(scanLine.mid(scanLine.indexOf(c.port))))
            << scanLine.toStdString();
    }
}

// Counts what reaches a widget, to see that the window's thread is free.
class PaintCounter : public QObject {
public:
    // Returning false passes the event on, so the watched widget still paints as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(TfmMainPortTest, DeviceServerThatNeverAgreesLeavesTheWindowPaintingUntilItGivesUp)
{
    window.reset();
    CreateWindow(true);
    StallingDeviceServer server(StallingDeviceServer::Mode::EndlessSubnegotiation);
    auto* status = Find<QLabel>(QStringLiteral("sbPanel0"));
    PaintCounter counter;
    // The filter sits on the status label, so paints are counted for a widget of the window under
    // test and not for the window as a whole.
    status->installEventFilter(&counter);
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(50);
    // Each tick also asks the label to repaint. update() only marks it, and the paint itself needs
    // the event loop, so ticks and paints together show that the window stays alive.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        status->update();
    });
    ticker.start();

    window->ConnectTo(server.Address()); // as --port does at start
    // Waits until the server has taken the connection, so that the second measured next lies
    // inside the attempt to agree on the line.
    ASSERT_TRUE(SpinUntil([&] { return server.Accepted(); }, kNetworkOpenMs));
    const int ticksBefore = ticks;
    const int paintsBefore = counter.paints;
    SpinFor(1000);
    EXPECT_TRUE(window->Session().IsScanning());
    // One second holds 20 ticks of 50 ms, and more than half of them must arrive. Fewer paints are
    // asked for below, because Qt may join several updates into one.
    EXPECT_GT(ticks, ticksBefore + 10);
    EXPECT_GT(counter.paints, paintsBefore + 5);
    EXPECT_TRUE(MessageTexts().isEmpty());

    // The attempt has to end on the editor's side, since this server keeps talking without
    // agreeing. The limit is several times the open timeout, so a slow machine does not fail the
    // test.
    ASSERT_TRUE(SpinUntil([&] { return !window->Session().IsScanning(); }, 3 * kNetworkOpenMs));
    ASSERT_EQ(MessageTexts(), QStringList { ShownText(SessionText::ComPortError) });
    const QString detail = window->findChild<QMessageBox*>()->informativeText();
    EXPECT_TRUE(detail.contains(QStringLiteral("did not confirm the line settings")))
        << detail.toStdString();
    EXPECT_EQ(window->CurrentLinkState(), ConnectionState::OffLine);
    EXPECT_FALSE(window->Session().HasLink());
}

TEST_F(TfmMainPortTest, PortErrorOffersConnectionHelpOnThatPort)
{
    window.reset();
    CreateWindow(true);
    // The core libraries' English wording, as the command line prints it.
    LanguageSetting::Instance().Set(Language::English);
    const QString port = QStringLiteral("/nonexistent/ttyUSB9");
    window->Dialogs()->SetPortSource([&port] { return QStringList { port }; });
    QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnConnect")), Qt::LeftButton);
    ASSERT_TRUE(SpinUntil([&] { return !window->Session().IsScanning(); }));
    auto* box = window->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    auto* help = box->findChild<QPushButton*>(QStringLiteral("btnConnectionHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), TfmDoctor::tr("Connection help…"));

    TfmDoctor* doctor = window->Dialogs()->Doctor();
    // The help dialog starts its check for the failed port by itself; the test enters no port. It
    // is visible at once, while the report is filled in later and has to be awaited.
    help->click();
    EXPECT_TRUE(doctor->isVisible());
    ASSERT_TRUE(SpinUntil([&] { return !doctor->ReportText().isEmpty(); }));
    // The port appears twice: first as the subject of the line, then again at the start of the
    // reason that its "exists" check gives.
    EXPECT_TRUE(doctor->ReportText().contains("PROBLEM  " + port + ": exists - " + port + ": "))
        << doctor->ReportText().toStdString();
    EXPECT_FALSE(doctor->UnitAnswered());
}

TEST_F(TfmMainPortTest, WithoutAnyPortConnectIsOffAndDemoModeIsSuggested)
{
    window->Dialogs()->SetPortSource([] { return QStringList { "/dev/ttyUSB0" }; });
    // Being listed is enough at this point. The check looks at the list and opens nothing, so the
    // path need not exist on the machine running the test.
    EXPECT_TRUE(window->CheckPortsAtStart());
    EXPECT_TRUE(MessageTexts().isEmpty());

    window->Dialogs()->SetPortSource([] { return QStringList(); });
    EXPECT_FALSE(window->CheckPortsAtStart());
    ASSERT_EQ(MessageTexts(), QStringList { ShownText(TfmCom::kNoPortText) });
    EXPECT_TRUE(
        window->findChild<QMessageBox*>()->informativeText().contains(QStringLiteral("--demo")));
    // The button and the menu entry lead to the same action, so they have to be switched off
    // together.
    EXPECT_FALSE(Find<QToolButton>(QStringLiteral("bnConnect"))->isEnabled());
    EXPECT_FALSE(Find<QAction>(QStringLiteral("Connect"))->isEnabled());
}

TEST_F(TfmMainPortTest, PortThatAppearsLaterEnablesConnect)
{
    QStringList system;
    // The source holds a reference to the list, so changing the list below looks to the window
    // like an adapter being plugged in.
    window->Dialogs()->SetPortSource([&system] { return system; });
    ASSERT_FALSE(window->CheckPortsAtStart());
    CloseMessages();
    auto* bnConnect = Find<QToolButton>(QStringLiteral("bnConnect"));
    EXPECT_FALSE(bnConnect->isEnabled());

    system = QStringList { "/dev/ttyUSB0" };
    // Nothing tells the window about the change. It has to look at the list again by itself while
    // events run.
    ASSERT_TRUE(SpinUntil([&] { return bnConnect->isEnabled(); }));
    EXPECT_TRUE(Find<QAction>(QStringLiteral("Connect"))->isEnabled());
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(TfmMainPortTest, PortNamedInComSetupEnablesConnectAndComesBackNextStart)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/unit0");
    // As the system's list with no adapter: only what the user names.
    const auto namedOnly = [this] {
        // The source belongs to one window's dialogs, so this is called again after the window has
        // been made anew.
        window->Dialogs()->SetPortSource([this] { return window->Dialogs()->NamedPorts(); });
    };
    namedOnly();
    ASSERT_FALSE(window->CheckPortsAtStart());
    CloseMessages();
    ASSERT_FALSE(Find<QToolButton>(QStringLiteral("bnConnect"))->isEnabled());

    TfmCom* com = window->Dialogs()->Com();
    window->Dialogs()->OpenComSetup();
    QTest::keyClicks(com->findChild<QLineEdit*>(QStringLiteral("edPort")), path);
    QTest::mouseClick(com->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    // Checked right after OK without any wait: naming a port must enable Connect at once, not at
    // the next look at the list.
    EXPECT_TRUE(Find<QToolButton>(QStringLiteral("bnConnect"))->isEnabled());
    EXPECT_TRUE(Find<QAction>(QStringLiteral("Connect"))->isEnabled());
    EXPECT_EQ(window->PortsToScan(), QStringList { path });

    // Destroying the window and making another plays the next program start. What the new one
    // knows about the port can only come from saved settings.
    window.reset();
    CreateWindow(false);
    // The earlier pointer belonged to the dialogs of the window that is gone, so it is fetched
    // again before use.
    com = window->Dialogs()->Com();
    EXPECT_EQ(com->findChild<QLineEdit*>(QStringLiteral("edPort"))->text(), path);
    EXPECT_EQ(window->Session().PortText(), path);
    namedOnly();
    EXPECT_TRUE(window->CheckPortsAtStart());
    EXPECT_EQ(window->PortsToScan(), QStringList { path });

    // Picking a listed port and OK forgets the typed one.
    window->Dialogs()->OpenComSetup();
    auto* radio = com->findChild<QRadioButton*>();
    ASSERT_NE(radio, nullptr);
    QTest::mouseClick(radio, Qt::LeftButton);
    QTest::mouseClick(com->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    // Looking at the dialog still open would not show what was saved, so the window is started
    // once more to see that the typed port is really gone.
    window.reset();
    CreateWindow(false);
    EXPECT_TRUE(window->Dialogs()
                    ->Com()
                    ->findChild<QLineEdit*>(QStringLiteral("edPort"))
                    ->text()
                    .isEmpty());
    EXPECT_TRUE(window->Dialogs()->NamedPorts().isEmpty());
}

// A rooms file in dir with these NAME = PORT lines; empty when not written.
QString RoomsFile(const QTemporaryDir& dir, const QStringList& lines)
{
    const QString path = dir.filePath(QStringLiteral("rooms.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // Written as UTF-8 with a newline after the last entry too. The QFile closes when the function
    // returns, so the whole text is on disk before a caller reads the path.
    file.write((lines.join('\n') + '\n').toUtf8());
    return path;
}

// COM Setup with a room ticked and another port typed: OK takes the typed
// port, and Connect tries that one alone. A room is named by its name.
TEST_F(TfmMainDemoTest, TheTypedPortIsTheOneConnectTries)
{
    QTemporaryDir dir;
    const QString bar = QStringLiteral("/nonexistent/ttyBar");
    const QString typedBad = QStringLiteral("/nonexistent/ttyTyped");
    // Room 12 leads to the running unit and Bar to nothing, so each case below can set a working
    // port against a broken one.
    ASSERT_TRUE(window->UseRoomsFile(RoomsFile(
        dir, { QStringLiteral("Room 12 = ") + sim->SlavePath(), QStringLiteral("Bar = ") + bar })));
    struct Case {
        const char* room; // ticked
        QString typed;
        bool onLine;
        QString panel0; // on line
    };
    // The rows cross the two over. The first ticks the good room and types a bad port, so going on
    // line would mean that the room was used. The second ticks the bad room and types the unit's
    // path, which is then shown under its room name, Room 12.
    const Case cases[] = {
        { "Room 12", typedBad, false, {} },
        { "Bar", sim->SlavePath(), true, QStringLiteral("Room 12") },
    };
    TfmCom* com = window->Dialogs()->Com();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        window->Dialogs()->OpenComSetup();
        QAbstractButton* room = nullptr;
        for (auto* radio : com->findChildren<QRadioButton*>()) {
            if (radio->text() == QLatin1String(c.room))
                room = radio;
        }
        ASSERT_NE(room, nullptr);
        // Ticks the room in code, which does not emit the button's clicked signal; the typing that
        // follows has to undo it.
        room->setChecked(true);
        auto* edPort = com->findChild<QLineEdit*>(QStringLiteral("edPort"));
        edPort->clear();
        QTest::keyClicks(edPort, c.typed);
        // Typing gives up the ticked room: the dialog shows what OK takes.
        EXPECT_FALSE(room->isChecked());
        QTest::mouseClick(com->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        EXPECT_EQ(window->ChosenPort(), c.typed);

        // The record of opened ports runs on over both cases, so its length is noted and only the
        // entries added after it are compared.
        const qsizetype opened = link->opened.size();
        QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnConnect")), Qt::LeftButton);
        ASSERT_TRUE(SpinUntil([&] { return !window->Session().IsScanning(); }));
        // The whole list must be this one port: neither the ticked room nor any other port may be
        // tried before or after it.
        EXPECT_EQ(link->opened.mid(opened), QStringList { c.typed });
        if (c.onLine) {
            ASSERT_TRUE(SpinUntil([&] { return window->Session().LimitFlagPolling(); }));
            EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(", ").toStdString();
            EXPECT_EQ(Find<QLabel>(QStringLiteral("sbPanel0"))->text(), c.panel0);
        } else {
            // One box, for the port that failed.
            ASSERT_EQ(MessageTexts(), QStringList { ShownText(SessionText::ComPortError) });
            const QString detail = window->findChild<QMessageBox*>()->informativeText();
            EXPECT_TRUE(detail.startsWith(c.typed + QStringLiteral(": "))) << detail.toStdString();
            EXPECT_FALSE(detail.contains(sim->SlavePath()));
            CloseMessages();
            window->Dialogs()->Network()->reject();
        }
    }
}

// A port that fails on the way to a unit found elsewhere is no error; a scan
// that finds nothing says so once, naming each port that failed.
TEST_F(TfmMainDemoTest, PortErrorsOfAScanAreShownOnlyWhenNoUnitAnswered)
{
    const QString bad1 = QStringLiteral("/nonexistent/ttyUSB8");
    const QString bad2 = QStringLiteral("/nonexistent/ttyUSB9");
    struct Case {
        QStringList ports;
        bool onLine;
    };
    // In the first row the unit stands between two bad ports, so a failure has already happened
    // when it is found. The second row has no unit at all.
    const Case cases[] = {
        { { bad1, sim->SlavePath(), bad2 }, true },
        { { bad1, bad2 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ports.join(' ').toStdString());
        window->Dialogs()->SetPortSource([&c] { return c.ports; });
        QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnConnect")), Qt::LeftButton);
        ASSERT_TRUE(SpinUntil([&] { return !window->Session().IsScanning(); }));
        if (c.onLine) {
            ASSERT_TRUE(SpinUntil([&] { return window->Session().LimitFlagPolling(); }));
            // A box for a failed port might come after the connection is up, so events run a
            // little longer before its absence is checked.
            SpinFor(300);
            EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(", ").toStdString();
            // The next case clicks the same button, which would disconnect instead of scan if this
            // link were still up.
            Disconnect();
        } else {
            ASSERT_EQ(MessageTexts(), QStringList { ShownText(SessionText::ComPortError) });
            const QString detail = window->findChild<QMessageBox*>()->informativeText();
            EXPECT_TRUE(detail.contains(bad1 + QStringLiteral(": "))) << detail.toStdString();
            EXPECT_TRUE(detail.contains(bad2 + QStringLiteral(": "))) << detail.toStdString();
            CloseMessages();
            window->Dialogs()->Network()->reject();
        }
    }
}

// A room that cannot be reached is tried when picked, but goes ahead of no
// other port in later scans.
TEST_F(TfmMainDemoTest, AFailedRoomIsNotPutFirst)
{
    QTemporaryDir dir;
    const QString bar = QStringLiteral("/nonexistent/ttyBar");
    ASSERT_TRUE(window->UseRoomsFile(RoomsFile(dir, { QStringLiteral("Bar = ") + bar })));
    // The scan order before the failed attempt, kept for the comparison at the end.
    const QStringList before = window->PortsToScan();
    TfmCom* com = window->Dialogs()->Com();
    window->Dialogs()->OpenComSetup();
    for (auto* radio : com->findChildren<QRadioButton*>()) {
        if (radio->text() == QStringLiteral("Bar"))
            radio->click();
    }
    // For a picked room OK itself starts the scan; no click on Connect is made here, unlike for a
    // typed port.
    QTest::mouseClick(com->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    ASSERT_TRUE(SpinUntil([&] { return !window->Session().IsScanning(); }));
    // value() gives an empty string when nothing was opened, so that case shows as a plain
    // mismatch.
    EXPECT_EQ(link->opened.value(link->opened.size() - 1), bar);
    ASSERT_EQ(MessageTexts(), QStringList { ShownText(SessionText::ComPortError) });
    // A room is named together with its path, as in "Bar (/nonexistent/ttyBar): ", so the user can
    // see which entry of the rooms file failed.
    EXPECT_TRUE(window->findChild<QMessageBox*>()->informativeText().startsWith(
        QStringLiteral("Bar (") + bar + QStringLiteral("): ")));
    EXPECT_EQ(window->PortsToScan(), before);
}

// The unit behind a fixed path, as an adapter's /dev/serial/by-id name is.
class TfmMainReconnectTest : public TfmMainFixture {
protected:
    // The unit starts before the window connects, because the path exists only once the simulator
    // has created it. Each test begins on line, with the first exchange finished.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        linkPath = dir.path() + QStringLiteral("/unitlink");
        StartUnit();
        CreateWindow(true);
        window->ConnectTo(linkPath);
        ASSERT_TRUE(SpinUntil([&] { return Connected(); }))
            << MessageTexts().join(", ").toStdString();
    }

    // Starts a new unit with default settings at the same path. Earlier edits are not in it, which
    // lets the tests tell the unit's values from the editor's. With a lockPin the unit asks for a
    // password.
    void StartUnit(const std::string& lockPin = {})
    {
        SimOptions options;
        options.device.lockPin = lockPin;
        options.linkPath = linkPath;
        // The assignment destroys the previous server before Start() is called, so the old one is
        // gone when the new one sets up the shared path.
        sim = std::make_unique<SimServer>(options);
        QString error;
        ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
    }

    // Reads as true only when the exchange after connecting is over: the polling runs and no step
    // waits for its acknowledgement. Losing the unit or editing earlier would mix with that
    // exchange.
    bool Connected() const
    {
        return window->Session().IsConnected() && window->Session().LimitFlagPolling()
            && window->Session().PendingAfterAck() == DeviceSession::AckNone;
    }

    // Returns once the loss is shown and the reconnecting has been scheduled. The unit must be
    // running when this is called.
    void LoseTheUnit()
    {
        sim->Stop();
        ASSERT_TRUE(SpinUntil([&] { return window->LinkLostShown(); }));
        EXPECT_TRUE(window->ReconnectPending());
    }

    QString BarText() const { return Find<QLabel>(QStringLiteral("lblLinkLost"))->text(); }
    QString Panel0() const { return Find<QLabel>(QStringLiteral("sbPanel0"))->text(); }

    QTemporaryDir dir;
    QString linkPath;
};

TEST_F(TfmMainReconnectTest, UnitBackOnTheSamePathIsReconnectedByItself)
{
    LoseTheUnit();
    EXPECT_TRUE(BarText().contains(LoadText(TextId::LinkLost)));
    // The bar follows the language at once.
    for (const char* language :
        { "LanguageEnglish", "LanguageSimplified", "LanguageTraditional" }) {
        // The expected text is loaded after the switch, so it is in the new language. No events
        // are run in between, which is what requires the bar to change immediately.
        Find<QAction>(QLatin1String(language))->trigger();
        EXPECT_TRUE(BarText().contains(LoadText(TextId::LinkLost))) << language;
        EXPECT_EQ(Panel0(), BarText()) << language;
    }

    // Something is at the path again but opens as no port: tried, shown,
    // and no box to click away for each attempt.
    {
        // Leaves an ordinary empty file at the unit's path. It exists, so the reconnect tries it,
        // but it cannot be set up as a serial port. The block closes it again.
        QFile notAPort(linkPath);
        ASSERT_TRUE(notAPort.open(QIODevice::WriteOnly));
    }
    // Built after the language loop, so it is in the language the loop ended with. The two
    // arguments are the path and the attempt number, 1.
    const QString firstTry = LoadText(TextId::LinkRetry).arg(linkPath).arg(1);
    ASSERT_TRUE(SpinUntil([&] { return BarText().contains(firstTry); }));
    EXPECT_TRUE(Panel0().contains(firstTry)) << Panel0().toStdString();
    // A second attempt shows that one failure does not end the trying.
    ASSERT_TRUE(SpinUntil([&] { return window->ReconnectAttempts() >= 2; }));
    EXPECT_TRUE(window->LinkLostShown());
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(", ").toStdString();
    // The simulator needs this path for itself, so the ordinary file has to go before the unit is
    // started again.
    ASSERT_TRUE(QFile::remove(linkPath));

    StartUnit();
    ASSERT_TRUE(SpinUntil([&] { return Connected(); })) << MessageTexts().join(", ").toStdString();
    EXPECT_FALSE(window->LinkLostShown());
    EXPECT_FALSE(window->ReconnectPending());
    EXPECT_EQ(Panel0(), linkPath);
    // Nothing was edited while the link was down, so the editor reconnects without asking whose
    // settings win.
    EXPECT_EQ(window->connectQuestions, 0);
    EXPECT_FALSE(window->Dialogs()->Network()->isVisible());

    // Lost again: tried again from the first attempt.
    LoseTheUnit();
    // Read straight after the loss, before a new attempt is due. The count must have been reset
    // and not go on from the failures above.
    EXPECT_EQ(window->ReconnectAttempts(), 0);
}

TEST_F(TfmMainReconnectTest, TheUsersOwnChoiceStopsTheTrying)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        { "connect button",
            [this] {
                // The lost path is left out of the list, so the scan the user starts finds
                // nothing. A reconnect after it could only come from the automatic trying.
                window->Dialogs()->SetPortSource(
                    [] { return QStringList { "/nonexistent/ttyUSB9" }; });
                QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnConnect")), Qt::LeftButton);
                ASSERT_TRUE(SpinUntil([&] { return !window->Session().IsScanning(); }));
                CloseMessages();
                window->Dialogs()->Network()->reject();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the unit back for a case that begins off line, since LoseTheUnit() needs a
        // running one.
        if (!Connected()) {
            StartUnit();
            window->ConnectTo(linkPath);
            ASSERT_TRUE(SpinUntil([&] { return Connected(); }));
        }
        LoseTheUnit();
        c.act();
        // The loss is still shown but nothing is scheduled: by connecting on their own, users take
        // over from the automatic trying.
        EXPECT_FALSE(window->ReconnectPending());
        EXPECT_TRUE(window->LinkLostShown());
        // Nothing comes by itself now, and the bar says so.
        EXPECT_TRUE(BarText().endsWith(TfmMain::tr("Connect to try again.")))
            << BarText().toStdString();
    }
}

// An edit made while the link is lost keeps the trying going; once the unit
// is back, the user says whose settings win. The bar names the room and
// says what comes next all along.
TEST_F(TfmMainReconnectTest, AnEditWhileLostAsksWhoseSettingsWinOnceTheUnitIsBack)
{
    QTemporaryDir rooms;
    const QString roomsFile = rooms.filePath(QStringLiteral("rooms.txt"));
    {
        QFile file(roomsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("Room 12 = %1\n").arg(linkPath).toUtf8());
    }
    ASSERT_TRUE(window->UseRoomsFile(roomsFile));
    struct Case {
        TfmMain::ConnectChoice answer;
        bool onLine;
        bool unitTakesEdit; // the unit ends up with the edited gain
    };
    // Cancel stands last and leaves the link down. The two cases before it end on line, so the
    // next one can go straight on to lose the unit.
    const Case cases[] = {
        { TfmMain::ConnectChoice::SendEditor, true, true },
        { TfmMain::ConnectChoice::TakeUnit, true, false },
        { TfmMain::ConnectChoice::Cancel, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        if (!Connected()) {
            StartUnit();
            window->ConnectTo(linkPath);
            ASSERT_TRUE(SpinUntil([&] { return Connected(); }));
        }
        EXPECT_EQ(Panel0(), QStringLiteral("Room 12"));
        LoseTheUnit();
        EXPECT_TRUE(BarText().startsWith(QStringLiteral("Room 12: "))) << BarText().toStdString();
        ShowPage("tsMic");
        // One step from whatever the editor holds. In the first case that is 0 to 1. The sent 1 is
        // still there in the second, which goes to 2, and taking the unit's settings then brings
        // it back to 0 for the third.
        QTest::keyClick(Find<LMyTrackBar>(QStringLiteral("tbInAGain")), Qt::Key_Up);
        ASSERT_TRUE(window->ChangedOffLine());
        EXPECT_TRUE(window->ReconnectPending());
        // Takes the part of the sentence after the %1, so the check holds whichever name the bar
        // puts in its place.
        EXPECT_TRUE(
            BarText().contains(TfmMain::tr("When %1 is back, asks whether to send the changes made "
                                           "off line or take the unit's settings.")
                                   .section(QStringLiteral("%1"), 1)))
            << BarText().toStdString();
        // Must differ from the default that the restarted unit holds; otherwise sending and taking
        // would end with the same gain and prove nothing.
        const int edited = window->Unit().Record().inAGain;
        ASSERT_NE(edited, DefaultPreset().inAGain);

        // The counter runs on over the cases, so it is cleared to let the check at the end mean
        // exactly one question per return of the unit.
        window->connectQuestions = 0;
        window->connectChoice = c.answer;
        StartUnit();
        // No button is pressed here: the question has to come from the automatic reconnect finding
        // the unit.
        ASSERT_TRUE(SpinUntil([&] { return window->connectQuestions > 0; }));
        if (c.onLine) {
            ASSERT_TRUE(SpinUntil([&] { return Connected() && !window->LinkLostShown(); }))
                << BarText().toStdString();
            // The unit came back with its own (default) settings.
            const int expected = c.unitTakesEdit ? edited : DefaultPreset().inAGain;
            int held = -1;
            // The unit and the editor must agree on the expected gain. Checking one side alone
            // could pass while the other still held the old value.
            EXPECT_TRUE(SpinUntil([&] {
                sim->WithDevice([&](Simulator& unit) { held = unit.Running().inAGain; });
                return held == expected && window->Unit().Record().inAGain == held;
            })) << held;
            EXPECT_EQ(Panel0(), QStringLiteral("Room 12"));
            // A sheet of these values is the room's.
            EXPECT_EQ(window->SheetSource(), QStringLiteral("Room 12"));
        } else {
            SpinFor(2500); // a reconnect would have come by now
            EXPECT_FALSE(window->Session().HasLink());
            EXPECT_FALSE(window->ReconnectPending());
            EXPECT_TRUE(BarText().endsWith(TfmMain::tr("Connect to try again.")));
        }
        // Answering must not lead to a second question, neither while connecting nor, after
        // Cancel, from another attempt.
        EXPECT_EQ(window->connectQuestions, 1);
        EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(", ").toStdString();
    }
}

// Cancelling the password of a locked unit is a choice, not a loss: no bar,
// and no trying again that would ask for the password every 2 s.
TEST_F(TfmMainReconnectTest, CancelledPasswordIsNoLostLink)
{
    LoseTheUnit();
    StartUnit("1234");
    TfmLockPassWord* prompt = window->Dialogs()->LockPassWord();
    // The prompt comes from the automatic reconnect meeting the locked unit; the test itself does
    // not connect.
    ASSERT_TRUE(SpinUntil([&] { return prompt->isVisible(); }));
    prompt->bnCancelClick();
    // The cancelled link closes while events run. Only then can the checks tell a link given up by
    // choice from one that was lost.
    ASSERT_TRUE(SpinUntil([&] { return !window->Session().HasLink(); }));
    EXPECT_FALSE(window->LinkLostShown());
    EXPECT_FALSE(window->ReconnectPending());
    EXPECT_EQ(Panel0(), LoadText(TextId::NoUnitConnected));
    // Longer than the 2 s between attempts, so a reconnect still scheduled would have brought the
    // prompt back by now.
    SpinFor(2500);
    EXPECT_FALSE(prompt->isVisible());
}

} // namespace

// The scan window and the port dialog.

#include "DialogsFixture.h"

#include "../../support/StallingDeviceServer.h"

#include "../main/TempSettings.h"

#include "link/LinkTransport.h"
#include "link/PortList.h"
#include "ui/dialogs/TfmCom.h"
#include "ui/dialogs/TfmNetwork.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Tests how ports are found, shown, chosen and scanned. The fixture's port list supplies the
// ports; a scan walks through them in order while the tests read the window's texts and the
// session's state. Missing paths, a refusing address, a stalling device server and the simulator
// stand for the ways a port can turn out. Scans go on after OpenScan returns when there are ports
// to try, so the tests spin the event loop before they check an outcome.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

TEST_F(DialogsTest, ScanTriesThePortsInOrderAndReportsNoDevice)
{
    QTemporaryDir dir;
    // The directory "missing" is never created, so opening these ports fails on every machine.
    const QString base = dir.path() + QStringLiteral("/missing/ttyS");
    // Names are ordered by number: 3, 1, 12 becomes 1, 3, 12. Plain text order would put 12 before
    // 3.
    ports = OrderPortNames({ base + "3", base + "1", base + "12" });
    TfmNetwork* network = dialogs->Network();
    dialogs->OpenScan();
    ASSERT_TRUE(network->isVisible());
    auto* btnOK = Child<QPushButton>(network, "btnOK");
    auto* btnExit = Child<QPushButton>(network, "btnExit");
    EXPECT_EQ(btnOK->text(), "Start Scan");
    // Neither a second scan nor Exit is offered while this one runs; both buttons come back at the
    // end.
    EXPECT_FALSE(btnOK->isEnabled());
    EXPECT_FALSE(btnExit->isEnabled());
    EXPECT_EQ(Items(Child<QComboBox>(network, "cbCOM")),
        QStringList({ base + "1", base + "3", base + "12" }));

    ASSERT_TRUE(SpinUntil([&] { return !network->IsScanning(); }));
    EXPECT_EQ(view.scanTexts,
        QStringList({ "Scaning Port " + base + "1 ......", "Scaning Port " + base + "3 ......",
            "Scaning Port " + base + "12 ......", "No Device found." }));
    // One error for each of the three ports: a port that fails to open is reported and the scan
    // moves on.
    EXPECT_EQ(view.messages, QStringList(3, "COM Port Error!!"));
    EXPECT_EQ(Child<QLabel>(network, "lblScan")->text(), "No Device found.");
    EXPECT_EQ(Child<QLabel>(network, "lblDeviceID")->text(), "3/3");
    auto* pbScan = Child<QProgressBar>(network, "pbScan");
    EXPECT_EQ(pbScan->maximum(), 3);
    EXPECT_EQ(pbScan->value(), 3);
    // A scan that finds nothing leaves the window open, so the user can read the result and scan
    // again.
    EXPECT_TRUE(network->isVisible());
    EXPECT_TRUE(btnOK->isEnabled());
    EXPECT_TRUE(btnExit->isEnabled());
    EXPECT_EQ(session->State(), ConnectionState::OffLine);

    QTest::mouseClick(btnExit, Qt::LeftButton);
    EXPECT_FALSE(network->isVisible());
}

// The info label adds to a port and must not replace it: the radio text stays the bare path,
// because that is what gets chosen. A path with nothing known about it has an empty label.
TEST_F(DialogsTest, PortListsShowWhatIsKnownBesideThePath)
{
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/missing/ttyUSB0");
    const QString server = QStringLiteral("rfc2217://127.0.0.1:1");
    ports = QStringList { missing, server };

    TfmCom* com = dialogs->Com();
    dialogs->OpenComSetup();
    QStringList shown;
    QStringList paths;
    for (const QRadioButton* radio : com->findChildren<QRadioButton*>()) {
        paths.append(radio->text());
        // The label is looked up through the radio's parent, which ties each text to its own port.
        const auto* info = radio->parentWidget()->findChild<QLabel*>(QStringLiteral("lblPortInfo"));
        ASSERT_NE(info, nullptr);
        shown.append(info->text());
    }
    EXPECT_EQ(paths, ports); // the path is still what is chosen
    EXPECT_EQ(shown, QStringList({ "", "device server, RFC 2217" }));
    QTest::mouseClick(Child<QPushButton>(com, "bnCancel"), Qt::LeftButton);

    TfmNetwork* network = dialogs->Network();
    dialogs->OpenScan();
    auto* info = Child<QLabel>(network, "lblPortInfo");
    EXPECT_EQ(info->text(), "");
    ASSERT_TRUE(SpinUntil([&] { return !network->IsScanning(); }));
    // The scan ends on the device server, which refused the connection.
    EXPECT_EQ(Child<QComboBox>(network, "cbCOM")->currentText(), server);
    // The label follows the combo box: empty for the first port, filled once the scan has moved to
    // the server.
    EXPECT_EQ(info->text(), "device server, RFC 2217");
    QTest::mouseClick(Child<QPushButton>(network, "btnExit"), Qt::LeftButton);
}

// The first port fails and the second has the unit, so the scan ends at "2/2". The window then
// closes by itself, and the connection made by the scan is kept.
TEST_F(DialogsTest, ScanClosesWhenAUnitAnswers)
{
    StartSim();
    QTemporaryDir dir;
    ports = QStringList { dir.path() + QStringLiteral("/missing/ttyUSB0"), sim->SlavePath() };
    TfmNetwork* network = dialogs->Network();
    dialogs->OpenScan();
    ASSERT_TRUE(SpinUntil([&] { return !network->IsScanning(); }));
    EXPECT_FALSE(network->isVisible());
    EXPECT_EQ(Child<QLabel>(network, "lblDeviceID")->text(), "2/2");
    EXPECT_EQ(session->PortText(), sim->SlavePath());
    EXPECT_TRUE(session->IsConnected());
    EXPECT_EQ(session->UnitId(), 1);
}

// A server that accepts the connection and then says nothing holds the scan on the first port. The
// window must stay alive meanwhile, and both ways of stopping must drop the link at once. They
// differ in one point: Cancel leaves the window open, Escape closes it.
TEST_F(DialogsTest, CancelStopsAScanHeldByADeviceServerThatNeverAgrees)
{
    StartSim();
    TfmNetwork* network = dialogs->Network();
    auto* btnCancel = Child<QPushButton>(network, "btnCancel");
    for (const bool byEscape : { false, true }) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        StallingDeviceServer server(StallingDeviceServer::Mode::Silent);
        // The unit would answer on the second port: a stopped scan never gets there.
        ports = QStringList { server.Address(), sim->SlavePath() };
        // Counts turns of the event loop on the window's thread. If opening the port blocked that
        // thread, the count would stand still.
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(20);
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start();

        dialogs->OpenScan();
        // The server is on the window's thread: it takes the connection only
        // while that thread runs.
        ASSERT_TRUE(SpinUntil([&] { return server.Accepted(); }, kNetworkOpenMs));
        const int before = ticks;
        SpinFor(300);
        // In 300 ms a 20 ms timer can fire about 15 times. At least six are asked for, which
        // leaves room for a slow machine.
        EXPECT_GT(ticks, before + 5);
        EXPECT_TRUE(network->IsScanning());
        EXPECT_TRUE(btnCancel->isVisible());
        EXPECT_FALSE(Child<QPushButton>(network, "btnExit")->isEnabled());

        if (byEscape)
            QTest::keyClick(network, Qt::Key_Escape);
        else
            QTest::mouseClick(btnCancel, Qt::LeftButton);
        // Checked without spinning: the scan has to be over by the time the key press or click
        // returns.
        EXPECT_FALSE(network->IsScanning());
        EXPECT_FALSE(session->IsScanning());
        EXPECT_FALSE(session->HasLink());
        EXPECT_EQ(network->isVisible(), !byEscape);
        EXPECT_EQ(Child<QLabel>(network, "lblScan")->text(), "Scan stopped.");
        EXPECT_TRUE(Child<QPushButton>(network, "btnOK")->isEnabled());
        EXPECT_FALSE(btnCancel->isVisible());
        // Let go at once, not when the device server's time is up.
        EXPECT_TRUE(SpinUntil([&] { return server.PeerGone(); }, kNetworkOpenMs / 2));
        // Gives a late result time to arrive. Afterwards the unit must have received nothing, and
        // no error may have been shown for the port that was given up.
        SpinFor(300);
        EXPECT_EQ(sim->ReceivedCount(), 0u);
        EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join(", ").toStdString();
        EXPECT_EQ(session->State(), ConnectionState::OffLine);
        // Cancel left the window open, so it is hidden here to start the next pass from a closed
        // window.
        network->hide();
    }
}

// With no ports there is nothing to wait for, so the result is checked right after opening,
// without spinning the event loop. Exit and Start Scan are both usable at once.
TEST_F(DialogsTest, ScanWithoutPortsSaysSoAndCanBeLeft)
{
    TfmNetwork* network = dialogs->Network();
    dialogs->OpenScan();
    EXPECT_EQ(Child<QLabel>(network, "lblScan")->text(), "No COM Port Found.");
    EXPECT_EQ(Child<QLabel>(network, "lblDeviceID")->text(), "0/10");
    EXPECT_TRUE(network->isVisible());
    EXPECT_TRUE(Child<QPushButton>(network, "btnExit")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(network, "btnOK")->isEnabled());
    EXPECT_FALSE(session->HasLink());
}

// Follows the port text through its sources: the first port found, a radio choice, and a typed
// port. OK takes over the choice, while Cancel drops it.
TEST_F(DialogsTest, PortDialogSetsThePortText)
{
    EXPECT_FALSE(dialogs->PortsFound());
    ports = QStringList { "/dev/ttyS1", "/dev/ttyUSB0" };
    // The source is called for the list and captures the fixture, so it returns whatever ports
    // holds at that time.
    dialogs->SetPortSource([this] { return ports; });
    EXPECT_TRUE(dialogs->PortsFound());
    // The first port is the port text from the start.
    EXPECT_EQ(session->PortText(), "/dev/ttyS1");

    TfmCom* com = dialogs->Com();
    dialogs->OpenComSetup();
    ASSERT_TRUE(com->isVisible());
    const QList<QRadioButton*> radios = com->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(com->SelectedPort(), "/dev/ttyS1");
    radios.at(1)->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(com, "btnOK"), Qt::LeftButton);
    EXPECT_FALSE(com->isVisible());
    EXPECT_EQ(session->PortText(), "/dev/ttyUSB0");

    // Cancel keeps the port.
    dialogs->OpenComSetup();
    EXPECT_EQ(com->SelectedPort(), "/dev/ttyUSB0");
    // The radios are looked up again instead of taken from the earlier list, so the test does not
    // depend on the same buttons surviving a reopen.
    com->findChildren<QRadioButton*>().at(0)->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(com, "bnCancel"), Qt::LeftButton);
    EXPECT_EQ(session->PortText(), "/dev/ttyUSB0");

    // A typed port wins over the radio choice and is kept for the scan.
    const std::pair<const char*, const char*> typed[] = {
        { "pts/7", "/dev/pts/7" },
        { " /tmp/unit0 ", "/tmp/unit0" },
        // A device server's address is taken as typed, not as a name under /dev.
        { " rfc2217://10.1.0.12:4001", "rfc2217://10.1.0.12:4001" },
        { "tcp://room12:4001", "tcp://room12:4001" },
    };
    // A relative name is placed under /dev, so "pts/7" becomes "/dev/pts/7". Spaces around the
    // text are dropped, and absolute paths and addresses with a scheme stay as they are.
    for (const auto& [text, path] : typed) {
        dialogs->OpenComSetup();
        // Cleared first, so a port left from the pass before cannot run into the new one.
        Child<QLineEdit>(com, "edPort")->clear();
        QTest::keyClicks(Child<QLineEdit>(com, "edPort"), QString::fromLatin1(text));
        QTest::mouseClick(Child<QPushButton>(com, "btnOK"), Qt::LeftButton);
        EXPECT_EQ(session->PortText(), path);
        EXPECT_TRUE(dialogs->NamedPorts().contains(path));
    }
}

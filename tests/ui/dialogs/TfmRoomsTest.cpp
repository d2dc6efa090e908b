// The rooms of a rooms file in COM Setup, and "Connection help" after a scan
// without a unit.

#include "DialogsFixture.h"

#include "../main/TempSettings.h"

#include "../../support/TestFiles.h"
#include "ui/dialogs/TfmCom.h"
#include "ui/dialogs/TfmDoctor.h"
#include "ui/dialogs/TfmNetwork.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Covers two helps for finding a unit: rooms that give ports a name, and a check of ports that did
// not answer. Rooms are read from a file into COM Setup, where choosing one sets the session's
// port text just as a local port does. The connection help is reached from a scan that found
// nothing, or opened directly with a list of ports, and its report is read once the check has
// ended.
QStringList RadioTexts(const QWidget* parent)
{
    QStringList texts;
    for (const QRadioButton* radio : parent->findChildren<QRadioButton*>())
        texts << radio->text();
    return texts;
}

} // namespace

// Takes a rooms file from reading to choosing, refusing and remembering. The room's name is only
// what is shown; the session gets the port behind it.
TEST_F(DialogsTest, ComSetupListsRoomsByNameAndPicksTheirPort)
{
    QTemporaryDir dir;
    const QString roomsPath = dir.filePath("rooms.txt");
    ASSERT_TRUE(WriteAll(roomsPath, "Room 12 = rfc2217://10.1.0.12:4001\nBar = /tmp/bar-unit\n"));
    ports = QStringList { "/dev/ttyS1" };
    dialogs->SetPortSource([this] { return ports; });
    TfmCom* com = dialogs->Com();
    // The returned list holds the errors, so an empty one means the file was taken.
    ASSERT_TRUE(com->UseRoomsFile(roomsPath).isEmpty());
    EXPECT_EQ(TfmCom::RememberedRoomsFile(), roomsPath);

    dialogs->OpenComSetup();
    auto* rooms = Child<QWidget>(com, "grpRooms");
    EXPECT_TRUE(rooms->isVisible());
    EXPECT_EQ(RadioTexts(rooms), QStringList({ "Room 12", "Bar" }));
    // The local ports are listed as before, beside the rooms.
    EXPECT_EQ(RadioTexts(Child<QWidget>(com, "rdCOM")), QStringList { "/dev/ttyS1" });

    // Set up before the choice, so it counts the signal from OK. Later the count shows that
    // choosing a local port sends none.
    QSignalSpy chosen(com, &TfmCom::RoomChosen);
    rooms->findChildren<QRadioButton*>().at(0)->setChecked(true);
    EXPECT_EQ(com->SelectedPort(), "rfc2217://10.1.0.12:4001");
    QTest::mouseClick(Child<QPushButton>(com, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(session->PortText(), "rfc2217://10.1.0.12:4001");
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "rfc2217://10.1.0.12:4001");

    // Reopened (the ports read again), the room stays the choice.
    dialogs->OpenComSetup();
    EXPECT_EQ(com->SelectedPort(), "rfc2217://10.1.0.12:4001");
    EXPECT_EQ(RadioTexts(rooms), QStringList({ "Room 12", "Bar" }));
    // A local port is no room.
    Child<QWidget>(com, "rdCOM")->findChildren<QRadioButton*>().at(0)->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(com, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(session->PortText(), "/dev/ttyS1");

    // A bad file is refused with its line and changes nothing.
    const QString bad = dir.filePath("bad.txt");
    ASSERT_TRUE(WriteAll(bad, "Lobby\n"));
    EXPECT_EQ(
        com->UseRoomsFile(bad), QStringList { bad + ":1: expected NAME = PORT, found Lobby" });
    // A refused file leaves both the listed rooms and the remembered path as they were, so a bad
    // file cannot push out a good one.
    EXPECT_EQ(com->Rooms().size(), 2);
    EXPECT_EQ(TfmCom::RememberedRoomsFile(), roomsPath);

    // The next run lists the remembered file's rooms.
    QWidget otherWindow;
    // A second dialog object stands in for the next run. It starts without rooms, so the two found
    // afterwards can only come from the remembered path.
    TfmCom next(&otherWindow, *actions);
    EXPECT_TRUE(next.Rooms().isEmpty());
    next.UseRememberedRoomsFile();
    ASSERT_EQ(next.Rooms().size(), 2);
    EXPECT_EQ(next.Rooms()[1].name, "Bar");
    EXPECT_EQ(next.Rooms()[1].port, "/tmp/bar-unit");
}

// The help button appears only after the scan has ended without a unit. Clicking it checks the
// scanned port without asking for it again, which shows in the report naming that path.
TEST_F(DialogsTest, ScanWithoutUnitOffersConnectionHelpOnTheScannedPorts)
{
    QTemporaryDir dir;
    // Never created, so the first check, whether the port exists, already fails.
    const QString missing = dir.filePath("ttyUSB4");
    ports = QStringList { missing };
    TfmNetwork* network = dialogs->Network();
    auto* help = Child<QPushButton>(network, "btnHelp");
    dialogs->OpenScan();
    EXPECT_FALSE(help->isVisible());
    ASSERT_TRUE(SpinUntil([&] { return !network->IsScanning(); }));
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->text(), QString::fromUtf8("Connection help\u2026"));

    TfmDoctor* doctor = dialogs->Doctor();
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_TRUE(doctor->isVisible());
    ASSERT_TRUE(SpinUntil([&] { return !doctor->IsRunning(); }, kSafetyMs));
    // A separate wait, because the end of the run does not by itself mean that the report text is
    // in place.
    ASSERT_TRUE(SpinUntil([&] { return !doctor->ReportText().isEmpty(); }, kSafetyMs));
    EXPECT_TRUE(doctor->ReportText().contains(
        "PROBLEM  " + missing + ": exists - " + missing + ": No such file or directory"));
    EXPECT_FALSE(doctor->UnitAnswered());
    EXPECT_TRUE(Child<QLabel>(doctor, "lblVerdict")
                    ->text()
                    .startsWith("Verdict: no unit answered. First problem: " + missing));
}

// The simulator's port is passed in directly, with no scan before it. The unit has to be found on
// the first check and again on a repeat, so one check must leave the port usable for the next.
TEST_F(DialogsTest, ConnectionHelpFindsTheUnitThatAnswers)
{
    StartSim();
    TfmDoctor* doctor = dialogs->Doctor();
    QSignalSpy shown(doctor, &TfmDoctor::ReportShown);
    dialogs->OpenConnectionHelp({ sim->SlavePath() });
    // Waits for the signal count, which tells the first report from the second; the report text
    // alone would already be filled at the second wait.
    ASSERT_TRUE(SpinUntil([&] { return shown.size() == 1; }, kSafetyMs));
    EXPECT_TRUE(doctor->UnitAnswered());
    EXPECT_TRUE(doctor->ReportText().contains(
        "ok       " + sim->SlavePath() + ": unit answers - identified as 4CHTUNSORA D010M"));
    // Checking again gives the same answer.
    QTest::mouseClick(Child<QPushButton>(doctor, "btnAgain"), Qt::LeftButton);
    ASSERT_TRUE(SpinUntil([&] { return shown.size() == 2; }, kSafetyMs));
    EXPECT_TRUE(doctor->UnitAnswered());
}

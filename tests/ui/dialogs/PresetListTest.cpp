// The store and recall lists with the name dialog they share, against the
// simulated unit.

#include "DialogsFixture.h"

#include "ui/dialogs/TfmProcess.h"
#include "ui/dialogs/TfmRecallPreset.h"
#include "ui/dialogs/TfmStoreName.h"
#include "ui/dialogs/TfmStorePreset.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetRecord.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Picks a row as a user would, with a real click, so that the list's own handling opens the name
// dialog. A failed ASSERT in here leaves only this helper, and the calling test goes on.
void ChooseRow(PresetList* list, int row)
{
    auto* table = list->findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
    ASSERT_NE(table, nullptr);
    // A row scrolled out of view has its rectangle outside the viewport, where the click would
    // miss it.
    table->scrollToItem(table->item(row, 1));
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, 1)).center());
}

// Key events with any text, also what no keyboard layout of the test knows.
void TypeText(QWidget* widget, const QString& text)
{
    // The key code is the same for each character; the line edit inserts the event's text, not its
    // key.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_A, QString(c), Qt::NoModifier);
}

// Takes the name from the front of a payload, at most kPresetNameSize bytes and fewer if the
// payload is shorter. Latin-1 turns each byte into one character, so padding stays visible to the
// comparison.
QString NameOf(const ByteVector& payload)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(payload.data()),
        static_cast<qsizetype>(std::min<std::size_t>(payload.size(), kPresetNameSize)));
}

// Builds a slot for the simulator's preload: the default preset under another name. userIndex
// counts user presets from 0, while the slot takes the number in the whole preset range, where the
// factory presets come first: index 9 becomes 13, the recall list's row for U10.
UserSlot StoredSlot(int userIndex, const PresetName& name)
{
    PresetRecord record = DefaultPreset();
    record.name = name;
    return MakeUserSlot(userIndex + kFirstUserPreset, ToDeviceBlock(record));
}

} // namespace

// No simulator is started, so these are the texts the lists hold before any unit has reported
// names.
TEST_F(DialogsTest, ListsStartWithTheFactoryNamesAndDefault)
{
    TfmStorePreset* store = dialogs->StorePreset();
    TfmRecallPreset* recall = dialogs->RecallPreset();
    // The recall list has the four factory presets ahead of the same 16 user presets, so a user
    // row sits four further down there: U01 is row 0 in one list and row 4 in the other.
    ASSERT_EQ(store->RowCount(), 16);
    ASSERT_EQ(recall->RowCount(), 20);
    const std::tuple<PresetList*, int, const char*> rows[] = {
        { store, 0, "     U01=  Default" },
        { store, 15, "     U16=  Default" },
        { recall, 0, "     F01=  KTV1   " },
        { recall, 3, "     F04=  KTV4   " },
        { recall, 4, "     U01=  Default" },
        { recall, 19, "     U16=  Default" },
    };
    for (const auto& [list, row, text] : rows) {
        EXPECT_EQ(list->RowText(row), QString::fromLatin1(text))
            << list->objectName().toStdString();
        // Five spaces, a code of three, the equals sign, two spaces and a name padded to seven
        // make 18.
        EXPECT_EQ(list->RowText(row).size(), 18);
    }
}

// Follows a name from the keyboard through both dialogs to the wire, then back into both lists and
// the simulated unit.
TEST_F(DialogsTest, StoreTypesANameAndStoresItUnderTheRow)
{
    StartSim();
    Connect();
    struct Case {
        int row;
        const char* typed;
        const char* name; // as sent and shown
    };
    // Names are padded with spaces to seven characters, and an eighth is not taken: Toolong9 ends
    // as Toolong. Each case uses a row of its own, as the dialog is expected to open with Default
    // still in it.
    const Case cases[] = {
        { 2, "AB", "AB     " },
        // Nothing in a name is taken as a format.
        { 0, "5%d%s", "5%d%s  " },
        { 15, "Toolong9", "Toolong" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs->OpenStore();
        TfmStorePreset* store = dialogs->StorePreset();
        ASSERT_TRUE(store->isVisible());
        EXPECT_EQ(Child<QLabel>(store, "lPresetSelect")->text(), "Store Preset");
        ChooseRow(store, c.row);

        TfmStoreName* nameDialog = dialogs->StoreName();
        ASSERT_TRUE(nameDialog->isVisible());
        EXPECT_EQ(nameDialog->CurrentMode(), TfmStoreName::Mode::Store);
        // Rows count from 0 and codes from 1, with two digits: row 2 gives U03.
        const QString code = QStringLiteral("U%1").arg(c.row + 1, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(Child<QLabel>(nameDialog, "lTitle")->text(), code + " : ");
        auto* edName = Child<QLineEdit>(nameDialog, "edName");
        EXPECT_TRUE(edName->isEnabled());
        EXPECT_EQ(edName->text(), "Default");
        // Selected, so that typing replaces it instead of hitting the limit.
        EXPECT_EQ(edName->selectedText(), "Default");
        EXPECT_EQ(nameDialog->focusWidget(), edName);

        // Taken before the typing, so that Wire(mark) leaves out the connection's traffic and the
        // earlier cases.
        const std::size_t mark = Mark();
        QTest::keyClicks(edName, QString::fromLatin1(c.typed));
        QTest::keyClick(edName, Qt::Key_Return);
        EXPECT_FALSE(nameDialog->isVisible());
        EXPECT_FALSE(store->isVisible());

        // Being idle is not enough alone, as it could hold before the frames have reached the
        // unit; the count alone could hold before the last acknowledgement is back.
        ASSERT_TRUE(SpinUntil([&] { return Idle() && Wire(mark).size() >= 2; }));
        const std::vector<LCmd> wire = Wire(mark);
        ASSERT_EQ(wire.size(), 2u);
        // The name has to go ahead of the store command, and nothing else may go with them.
        EXPECT_EQ(wire[0].code, Cmd::PresetName);
        EXPECT_EQ(wire[0].payload.size(), 14u);
        EXPECT_EQ(NameOf(wire[0].payload), c.name);
        EXPECT_EQ(wire[1].code, Cmd::Store);
        // The command carries the number in the whole preset range: row 2 is sent as 6.
        EXPECT_EQ(wire[1].payload, Payload({ c.row + kFirstUserPreset }));

        const QString row = "     " + code + "=  " + c.name;
        EXPECT_EQ(store->RowText(c.row), row);
        EXPECT_EQ(dialogs->RecallPreset()->RowText(c.row + kFirstUserPreset), row);
        ASSERT_FALSE(view.presets.empty());
        EXPECT_EQ(view.presets.back().first, c.row + kFirstUserPreset);
        bool stored = false;
        // The simulator is asked by user index, without the offset that the command carries.
        sim->WithDevice([&](Simulator& unit) { stored = unit.IsStored(c.row); });
        EXPECT_TRUE(stored);
    }
}

// Recall goes through the same name dialog, but there the name is only shown. The recall row is
// itself the preset number, so it is sent without an offset.
TEST_F(DialogsTest, RecallShowsTheNameAndLoadsThePreset)
{
    StartSim();
    Connect();
    struct Case {
        int row;
        const char* title;
        const char* name;
    };
    // One factory and one user preset; row 19 is U16, since 19 less the four factory rows is the
    // 16th user row counted from 0 as 15.
    const Case cases[] = {
        { 1, "F02 : ", "KTV2" },
        { 19, "U16 : ", "Default" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs->OpenRecall();
        TfmRecallPreset* recall = dialogs->RecallPreset();
        EXPECT_EQ(Child<QLabel>(recall, "lPresetSelect")->text(), "Recall Preset");
        ChooseRow(recall, c.row);
        TfmStoreName* nameDialog = dialogs->StoreName();
        ASSERT_TRUE(nameDialog->isVisible());
        EXPECT_EQ(Child<QLabel>(nameDialog, "lTitle")->text(), c.title);
        auto* edName = Child<QLineEdit>(nameDialog, "edName");
        EXPECT_FALSE(edName->isEnabled());
        // The field holds the bare name, without the spaces that pad it in the row text.
        EXPECT_EQ(edName->text(), c.name);

        const std::size_t mark = Mark();
        QTest::mouseClick(Child<QPushButton>(nameDialog, "btnOK"), Qt::LeftButton);
        EXPECT_FALSE(nameDialog->isVisible());
        EXPECT_FALSE(recall->isVisible());
        // Wire(mark) must not be empty, or an idle session could end the wait before the command
        // arrives. Only the first command is checked below, so others may follow it.
        ASSERT_TRUE(SpinUntil([&] { return Idle() && !Wire(mark).empty(); }));
        const std::vector<LCmd> wire = Wire(mark);
        EXPECT_EQ(wire.front().code, Cmd::Recall);
        EXPECT_EQ(wire.front().payload, Payload({ c.row }));
        EXPECT_EQ(session->CurrentPreset(), c.row);
        // No preset has the number -1, so a value that was never filled in cannot pass.
        int running = -1;
        sim->WithDevice([&](Simulator& unit) { running = unit.CurrentPreset(); });
        EXPECT_EQ(running, c.row);
    }
}

// Runs without a unit, since opening the lists and cancelling need no connection.
TEST_F(DialogsTest, CancelInTheNameDialogKeepsTheListOpen)
{
    dialogs->OpenStore();
    TfmStorePreset* store = dialogs->StorePreset();
    TfmStoreName* nameDialog = dialogs->StoreName();
    ChooseRow(store, 4);
    ASSERT_TRUE(nameDialog->isVisible());
    QTest::mouseClick(Child<QPushButton>(nameDialog, "bnCancel"), Qt::LeftButton);
    EXPECT_FALSE(nameDialog->isVisible());
    EXPECT_TRUE(store->isVisible());

    // Another row can be chosen straight away.
    ChooseRow(store, 7);
    ASSERT_TRUE(nameDialog->isVisible());
    EXPECT_EQ(Child<QLabel>(nameDialog, "lTitle")->text(), "U08 : ");
    // Index is the row in the list that opened the dialog, not the preset number, which would be
    // 11 here.
    EXPECT_EQ(nameDialog->Index(), 7);

    // The name dialog is closed first, then the list beneath it.
    QTest::mouseClick(Child<QPushButton>(nameDialog, "bnCancel"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(store, "bnCancel"), Qt::LeftButton);
    EXPECT_FALSE(store->isVisible());
    EXPECT_EQ(store->RowText(7), "     U08=  Default");
}

// Without a unit nothing is stored, so no row may claim otherwise.
TEST_F(DialogsTest, StoreWithoutAUnitSaysSoAndChangesNoRow)
{
    // Kept for comparison after the failed store; row 5 here is row 9 in the recall list.
    const QString before = dialogs->StorePreset()->RowText(5);
    dialogs->OpenStore();
    ChooseRow(dialogs->StorePreset(), 5);
    auto* edName = Child<QLineEdit>(dialogs->StoreName(), "edName");
    QTest::keyClicks(edName, "Solo");
    // The keypad's Enter has to accept the name just as Return does in the store test.
    QTest::keyClick(edName, Qt::Key_Enter);
    // The whole list is compared, so a second message would fail as well.
    EXPECT_EQ(view.messages, QStringList { "You Must Connect First !!" });
    EXPECT_EQ(dialogs->StorePreset()->RowText(5), before);
    EXPECT_FALSE(dialogs->RecallPreset()->RowText(9).contains("Solo"));
    EXPECT_EQ(session->CurrentPreset(), 0);
    EXPECT_TRUE(view.presets.empty());
}

// A window manager's focus moves may clear the selection while the dialog
// comes up; it is made again on activation until the user edits the name.
TEST_F(DialogsTest, NameIsSelectedAgainWhenTheDialogBecomesActive)
{
    dialogs->OpenStore();
    ChooseRow(dialogs->StorePreset(), 3);
    TfmStoreName* nameDialog = dialogs->StoreName();
    auto* edName = Child<QLineEdit>(nameDialog, "edName");
    // Sending the event directly makes the test independent of whether a window manager really
    // activates the dialog.
    const auto activate = [nameDialog] {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(nameDialog, &activation);
    };
    edName->deselect();
    activate();
    EXPECT_EQ(edName->selectedText(), "Default");

    // The selection is back, so the typing replaces Default and counts as the user's edit.
    QTest::keyClicks(edName, "Duet");
    // A position inside the word shows up both a new selection and a cursor moved to either end.
    edName->setCursorPosition(2);
    activate();
    EXPECT_EQ(edName->text(), "Duet");
    EXPECT_EQ(edName->selectedText(), "");
    EXPECT_EQ(edName->cursorPosition(), 2);
    QTest::mouseClick(Child<QPushButton>(nameDialog, "bnCancel"), Qt::LeftButton);
}

// Checks the filter by character and the limit by length together.
TEST_F(DialogsTest, NameDialogTakesOnlyWhatTheUnitCanHold)
{
    dialogs->OpenStore();
    ChooseRow(dialogs->StorePreset(), 0);
    auto* edName = Child<QLineEdit>(dialogs->StoreName(), "edName");
    // The Chinese character has no Latin-1 code and is dropped without using up room, while the
    // accented e is kept. K, V, the accented e and 1 to 4 fill the seven places, so 5 and 6 are
    // refused.
    TypeText(edName, QString::fromUtf8("K\u6b4cV\u00e9123456"));
    EXPECT_EQ(edName->text(), QString::fromUtf8("KV\u00e91234"));
}

TEST_F(DialogsTest, ReportedNamesFillBothLists)
{
    // Two 0 bytes at the end of the name, as the unit keeps short names.
    const PresetName hello { 'H', 'E', 'L', 'L', 'O', 0, 0 };
    SimOptions options;
    // The slots are in the unit before the connection is made, so their names can reach the lists
    // only by being reported. Indexes 0 and 9 are recall rows 4 and 13.
    options.preload = { StoredSlot(0, hello), StoredSlot(9, MakePresetName("Ten")) };
    StartSim(options);
    Connect();
    EXPECT_EQ(dialogs->StorePreset()->RowText(0), "     U01=  HELLO  ");
    EXPECT_EQ(dialogs->RecallPreset()->RowText(4), "     U01=  HELLO  ");
    EXPECT_EQ(dialogs->StorePreset()->RowText(9), "     U10=  Ten    ");
    EXPECT_EQ(dialogs->RecallPreset()->RowText(13), "     U10=  Ten    ");
    EXPECT_EQ(dialogs->StorePreset()->RowText(1), "     U02=  Default");
    EXPECT_EQ(dialogs->RecallPreset()->RowText(0), "     F01=  KTV1   ");

    // Stored and empty slots look different; the factory presets are always there.
    dialogs->OpenRecall();
    // RowText still says Default for an empty slot; RowShown is what tells it apart, and it gives
    // names without padding.
    const std::tuple<PresetList*, int, bool, const char*> shown[] = {
        { dialogs->StorePreset(), 0, true, "HELLO" },
        { dialogs->StorePreset(), 1, false, "(empty)" },
        { dialogs->StorePreset(), 9, true, "Ten" },
        { dialogs->RecallPreset(), 0, true, "KTV1" },
        { dialogs->RecallPreset(), 4, true, "HELLO" },
        { dialogs->RecallPreset(), 5, false, "(empty)" },
        { dialogs->RecallPreset(), 19, false, "(empty)" },
    };
    for (const auto& [list, row, stored, text] : shown) {
        SCOPED_TRACE(list->RowText(row).toStdString());
        EXPECT_EQ(list->RowStored(row), stored);
        EXPECT_EQ(list->RowShown(row), QLatin1String(text));
    }
    dialogs->RecallPreset()->bnCancelClick();
}

// Stores through the session instead of the dialogs, so the lists have to follow what the session
// reports to the view.
TEST_F(DialogsTest, AStoredSlotLosesItsEmptyMark)
{
    StartSim();
    Connect();
    TfmStorePreset* store = dialogs->StorePreset();
    dialogs->OpenStore();
    EXPECT_EQ(store->RowShown(2), QStringLiteral("(empty)"));
    session->StorePreset(2, QStringLiteral("Room3"));
    // The mark changes only once the event loop has carried the exchange with the unit, hence the
    // wait.
    ASSERT_TRUE(SpinUntil([&] { return store->RowStored(2); }));
    EXPECT_EQ(store->RowShown(2), QStringLiteral("Room3"));
    // User row 2 is row 6 in the recall list, which has to change along with the store list.
    EXPECT_TRUE(dialogs->RecallPreset()->RowStored(6));
    EXPECT_EQ(dialogs->RecallPreset()->RowShown(6), QStringLiteral("Room3"));
    store->bnCancelClick();
}

// Follows the progress window from the start of an upload until the unit file is handed over for
// saving.
TEST_F(DialogsTest, ProgressWindowFollowsAnUpload)
{
    SimOptions options;
    // Two of the 16 user slots are filled, and the maximum of 2 below counts just these.
    options.preload
        = { StoredSlot(1, MakePresetName("Two")), StoredSlot(4, MakePresetName("Five")) };
    StartSim(options);
    Connect();
    TfmProcess* process = dialogs->Process();
    EXPECT_FALSE(process->isVisible());

    session->UploadClick();
    // The event loop has not run since the click, so the window must come up within the call
    // itself.
    EXPECT_TRUE(process->isVisible());
    EXPECT_EQ(process->windowTitle(), "Process");
    EXPECT_EQ(process->StatusText(), "Upload preset now , please wait...");
    EXPECT_EQ(process->Maximum(), 2);
    EXPECT_EQ(process->Position(), 0);
    // Escape must not hide a transfer that is still running.
    QTest::keyClick(process, Qt::Key_Escape);
    EXPECT_TRUE(process->isVisible());

    // SaveUnitFile marks the end of the upload; the window must be hidden by then.
    ASSERT_TRUE(SpinUntil([&] { return view.unitFilesSaved == 1; }));
    EXPECT_FALSE(process->isVisible());
    ASSERT_FALSE(view.progressPositions.empty());
    // The view records each position before passing it on, so the last one recorded must be where
    // the bar stopped.
    EXPECT_EQ(process->Position(), view.progressPositions.back());
    // Hidden, it keeps no word of the finished upload.
    EXPECT_EQ(process->StatusText(), "");
}

// The editor keeps a backup before each step that erases user presets,
// reads a download back, lists the backups and restores one, and turns
// presets into text and back.

#include "TfmMainFixture.h"

#include "session/SessionView.h"

#include "../../support/TestFiles.h"
#include "catalog/Commands.h"
#include "editor/FieldText.h"
#include "editor/PresetText.h"
#include "sim/SimServer.h"
#include "ui/dialogs/TfmBackups.h"
#include "ui/dialogs/TfmNetwork.h"
#include "ui/dialogs/TfmStoreName.h"
#include "unit/Backups.h"
#include "unit/PresetFiles.h"
#include "unit/StepRecords.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

namespace {

// The default preset stored in the given user slots, named after the slot.
UnitSlots Room(std::initializer_list<int> stored)
{
    // Slots are counted from 0, so Room({ 1 }) has its one preset in U02.
    UnitSlots userSlots {};
    // Begins with every slot in the empty form, the same fill that Held uses, so that the two can
    // be compared with ==.
    for (UserSlot& slot : userSlots)
        slot.fill(kUnitEmptyLineByte);
    for (int k : stored) {
        PresetRecord record = DefaultPreset();
        record.name = MakePresetName(UserSlotCode(k).toStdString());
        userSlots[static_cast<std::size_t>(k)] = RecordSlot(k, record);
    }
    return userSlots;
}

QByteArray Bytes(const ByteVector& bytes)
{
    // Makes a copy, so the result does not depend on the vector living on, and comparisons go by
    // content.
    return QByteArray(
        reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Fixture for tests against a simulated unit with chosen contents. Start fills the unit and
// connects the window, the window's answers stand in for the dialogs, and Held and SentCount look
// at the unit's side to see what really happened. Backups go to a temporary data folder.
class TfmMainBackupsTest : public TfmMainFixture {
protected:
    // Left empty on purpose of order: a test must call Start itself, since the unit's contents and
    // options have to be known before the unit is started.
    void SetUp() override { }

    // A unit holding room, a window connected to it.
    void Start(const UnitSlots& room, SimOptions options = {})
    {
        // Only stored slots are handed over as preload; the others are simply left out.
        for (int k = 0; k < kUserPresetCount; ++k) {
            if (UnitSlotState(room, k) == SlotState::Stored)
                options.preload.push_back(room[static_cast<std::size_t>(k)]);
        }
        StartUnitAndWindow(options);
        ConnectByButton();
        // An ASSERT in a helper leaves just the helper. The test goes on with the failure
        // recorded.
        ASSERT_TRUE(dataHome.isValid());
        // From here on the backups are written below the temporary folder and not in the user's
        // own data folder.
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    }

    void TearDown() override
    {
        // The base goes first, so whatever it still does while closing down works with the
        // temporary folder. The old value is put back after that.
        TfmMainFixture::TearDown();
        qputenv("XDG_DATA_HOME", savedHome);
    }

    QString WriteFile(const QString& name, const UnitSlots& room)
    {
        const QString path = files.filePath(name);
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(WriteAll(path, Bytes(BuildUnitFile(room))));
        return path;
    }

    // What the simulator itself holds, not what the window believes. The result has the form of
    // Room, so a test can compare the whole unit at once.
    UnitSlots Held() const
    {
        UnitSlots held {};
        sim->WithDevice([&](Simulator& unit) {
            for (int k = 0; k < kUserPresetCount; ++k) {
                auto& slot = held[static_cast<std::size_t>(k)];
                // IsStored counts the user presets from 0, while PresetBlock wants the number
                // shifted by kFirstUserPreset.
                if (unit.IsStored(k))
                    slot = MakeUserSlot(
                        k + kFirstUserPreset, unit.PresetBlock(k + kFirstUserPreset));
                else
                    slot.fill(kUnitEmptyLineByte);
            }
        });
        return held;
    }

    // The end of a download takes three things: the read back is over, the session has nothing
    // waiting, and the window accepts input again. Waiting for the last write alone would let the
    // checks run during the read back.
    bool DownloadDone() const
    {
        return window->ReadBackDone() && Idle(window->Session()) && window->WindowEnabled();
    }

    // Both parts are needed: no frame may be waiting, and no further step may be due once the last
    // one is acknowledged.
    static bool Idle(const DeviceSession& s)
    {
        return s.PendingFrameCount() == 0 && s.PendingAfterAck() == DeviceSession::AckNone;
    }

    // Counts over all commands the unit has received so far. A test that has already caused some
    // must take the count beforehand and compare with that.
    int SentCount(std::uint8_t code) const
    {
        int count = 0;
        for (const LCmd& c : sim->ReceivedCommands())
            count += c.code == code ? 1 : 0;
        return count;
    }

    // record with its centre gain moved one step, saved as path and offered
    // to File > Open.
    PresetRecord OfferChangedFile(const QString& path, PresetRecord record)
    {
        // Flips between 0 and 1, so the file always differs from the record passed in. Passing the
        // returned record in again flips the gain back.
        record.out2Gain = static_cast<std::uint8_t>(record.out2Gain == 0 ? 1 : 0);
        EXPECT_TRUE(WriteAll(path, Bytes(BuildPresetFile(ToPresetImage(record)))));
        // The path is captured by value, since the answer is asked for after this function has
        // returned.
        window->openAnswer = [path] { return path; };
        return record;
    }

    // Read when the fixture is constructed, before Start replaces the variable.
    QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    QTemporaryDir dataHome;
    QTemporaryDir files;
};

} // namespace

TEST_F(TfmMainBackupsTest, DownloadKeepsABackupShowsTheLossAndReadsBack)
{
    Start(Room({ 1 }));
    const QString file = WriteFile("room.unt", Room({ 0 }));
    // The answers stand in for the file dialog and the question, so they must be set before the
    // action is triggered.
    window->openAnswer = [&] { return file; };
    window->confirmAnswer = true;
    Find<QAction>(QStringLiteral("Download"))->trigger();
    ASSERT_TRUE(SpinUntil([this] { return DownloadDone(); }, 20000))
        << MessageTexts().join(", ").toStdString();

    const std::vector<BackupInfo> backups = ListBackups(BackupFolder());
    ASSERT_EQ(backups.size(), 1u);
    // The backup must be the unit as it was before, byte for byte, and not the file that was sent.
    EXPECT_EQ(ReadAll(backups[0].path), Bytes(BuildUnitFile(Room({ 1 }))));
    EXPECT_EQ(backups[0].reason, "download");
    ASSERT_EQ(window->differenceLists.size(), 1);
    EXPECT_EQ(window->differenceLists[0],
        QStringList({ QString::fromUtf8("U01  Preset  stored  empty → stored"),
            QString::fromUtf8("U02  Preset  stored  stored → empty") }));
    EXPECT_TRUE(window->ReadBackDifferences().isEmpty());
    // A download replaces the whole set: U02 is gone although the file says nothing of it but that
    // it is empty.
    EXPECT_EQ(Held(), Room({ 0 }));
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(", ").toStdString();

    // Cancel on the list: nothing is reset.
    const int resets = SentCount(Cmd::FactoryReset);
    window->differencesAnswer = false;
    window->openAnswer = [&] { return WriteFile("other.unt", Room({ 5 })); };
    Find<QAction>(QStringLiteral("Download"))->trigger();
    ASSERT_TRUE(
        SpinUntil([&] { return window->differenceLists.size() == 2 && Idle(window->Session()); }));
    // Leaves time for a reset that was wrongly sent to arrive before the count is read.
    QTest::qWait(200);
    EXPECT_EQ(SentCount(Cmd::FactoryReset), resets);
    EXPECT_EQ(Held(), Room({ 0 }));
}

TEST_F(TfmMainBackupsTest, ReadBackNamesASlotTheUnitStoredWrongly)
{
    SimOptions options;
    // Makes the simulator keep slot 2, which is U03, wrongly. U01 is in the file as well, and the
    // single difference expected shows that it is not blamed.
    options.device.misstoreSlot = 2;
    Start(Room({}), options);
    const QString file = WriteFile("room.unt", Room({ 0, 2 }));
    window->openAnswer = [&] { return file; };
    window->confirmAnswer = true;
    Find<QAction>(QStringLiteral("Download"))->trigger();
    ASSERT_TRUE(SpinUntil([this] { return DownloadDone(); }, 20000));
    ASSERT_EQ(window->ReadBackDifferences().size(), 1);
    EXPECT_TRUE(window->ReadBackDifferences()[0].startsWith("U03  Mic  gain  "))
        << window->ReadBackDifferences()[0].toStdString();
    EXPECT_EQ(MessageTexts(),
        QStringList { TfmMain::tr("Read back: the unit did not keep every preset as sent.") });
}

TEST_F(TfmMainBackupsTest, AFailedBackupStopsFactoryDefaultAndStore)
{
    Start(Room({ 1 }));
    // A file where the data folder should be.
    const QString blocked = files.filePath("blocked");
    ASSERT_TRUE(WriteAll(blocked, "x"));
    // No folder can be made below a plain file, so writing the backup must fail.
    qputenv("XDG_DATA_HOME", blocked.toLocal8Bit());
    window->confirmAnswer = true;
    Find<QAction>(QStringLiteral("FactoryDefault"))->trigger();
    ASSERT_TRUE(SpinUntil([&] { return !MessageTexts().isEmpty(); }, 10000));
    EXPECT_EQ(MessageTexts(),
        QStringList {
            TfmMain::tr("No backup of the unit could be written, so nothing was changed.") });
    // The first message has to go, or the next wait for a message would end at once on the old
    // one.
    CloseMessages();
    // U02 is stored, so this store would erase something and needs a backup first, which fails as
    // before.
    window->Dialogs()->StoreName()->ShowFor(TfmStoreName::Mode::Store, 1, "U02", "New", nullptr);
    window->Dialogs()->StoreName()->btnOKClick();
    ASSERT_TRUE(SpinUntil([&] { return !MessageTexts().isEmpty(); }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(SentCount(Cmd::FactoryReset), 0);
    EXPECT_EQ(SentCount(Cmd::Store), 0);
    EXPECT_EQ(Held(), Room({ 1 }));
    // Asked once, before the backup; Ok to it does not get past a failed backup.
    EXPECT_EQ(window->questions, QStringList { QLatin1String(SessionText::ConfirmFactoryDefault) });
}

TEST_F(TfmMainBackupsTest, BackupListRestoresThroughTheDownload)
{
    Start(Room({ 1, 3 }));
    window->confirmAnswer = true;
    Find<QAction>(QStringLiteral("FactoryDefault"))->trigger();
    ASSERT_TRUE(SpinUntil(
        [&] {
            // Three things are awaited together: the backup exists, the session is at rest and the
            // unit has been emptied.
            return ListBackups(BackupFolder()).size() == 1 && Idle(window->Session())
                && Held() == Room({});
        },
        20000));
    // One question for the whole step, though the backup came between.
    EXPECT_EQ(window->questions, QStringList { QLatin1String(SessionText::ConfirmFactoryDefault) });

    Find<QAction>(QStringLiteral("Backups"))->trigger();
    auto* list = window->findChild<TfmBackups*>(QStringLiteral("fmBackups"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->RowCount(), 1);
    const QStringList row = list->RowTexts(0);
    // The first column is left out of the comparison. The last one names the stored slots, 1 and 3
    // counted from 0.
    EXPECT_EQ(row.mid(1),
        QStringList({ sim->SlavePath(), "4CHTUNSORA D010M", TfmBackups::tr("factory default"),
            "U02, U04" }));
    list->SelectRow(0);
    // The restore takes the same path as a download, including the read back, so DownloadDone
    // tells its end too.
    list->RestoreClick();
    ASSERT_TRUE(SpinUntil([this] { return DownloadDone(); }, 20000))
        << MessageTexts().join(", ").toStdString();
    EXPECT_EQ(Held(), Room({ 1, 3 }));
    EXPECT_TRUE(window->filters.isEmpty()) << "no file asked for";
    EXPECT_TRUE(window->ReadBackDifferences().isEmpty());
}

TEST_F(TfmMainBackupsTest, OpeningAFileOnLineShowsWhatChanges)
{
    Start(Room({}));
    const QString path = files.filePath("changed.prs");
    const PresetRecord changed = OfferChangedFile(path, window->Unit().Record());
    window->differencesAnswer = false;
    Find<QAction>(QStringLiteral("Open"))->trigger();
    // No wait is needed: the list has been shown and answered by the time trigger returns. It has
    // one line because one field was changed.
    ASSERT_EQ(window->differenceLists.size(), 1);
    ASSERT_EQ(window->differenceLists[0].size(), 1);
    EXPECT_TRUE(window->differenceLists[0][0].startsWith("Center  gain  "));
    EXPECT_NE(window->Unit().Record().out2Gain, changed.out2Gain) << "cancel applies nothing";

    window->differencesAnswer = true;
    Find<QAction>(QStringLiteral("Open"))->trigger();
    EXPECT_EQ(window->Unit().Record().out2Gain, changed.out2Gain);
}

// Tools > Read Back After Opening a File: the running preset is read again and
// held against the file; without it nothing more is read.
TEST_F(TfmMainBackupsTest, OpeningAFileOnLineCanBeReadBack)
{
    Start(Room({}));
    const QString path = files.filePath("changed.prs");
    PresetRecord changed = OfferChangedFile(path, window->Unit().Record());

    // Connecting may have read the working set already, so just the reads after this point are
    // judged.
    const int readsBefore = SentCount(Cmd::ReadWorkingBlock);
    Find<QAction>(QStringLiteral("Open"))->trigger();
    ASSERT_TRUE(SpinUntil([this] { return Idle(window->Session()); }));
    EXPECT_EQ(SentCount(Cmd::ReadWorkingBlock), readsBefore);
    EXPECT_FALSE(window->ApplyReadBackDone());

    // The unit now has the changed gain, so the record is flipped once more. Opening the same file
    // again would leave nothing to change.
    changed = OfferChangedFile(path, changed);
    // The option must be on before the file is opened.
    Find<QAction>(QStringLiteral("ReadBackApply"))->setChecked(true);
    Find<QAction>(QStringLiteral("Open"))->trigger();
    ASSERT_TRUE(SpinUntil([this] { return window->ApplyReadBackDone(); }, 20000));
    EXPECT_EQ(SentCount(Cmd::ReadWorkingBlock), readsBefore + 6); // pieces 0..5
    EXPECT_TRUE(window->ApplyReadBackDifferences().isEmpty())
        << window->ApplyReadBackDifferences().join('\n').toStdString();
    EXPECT_EQ(window->Unit().Record().out2Gain, changed.out2Gain);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(", ").toStdString();
}

TEST_F(TfmMainBackupsTest, TextExportAndImportFromTheFileMenu)
{
    Start(Room({}));
    const QString unitFile = WriteFile("room.unt", Room({ 0, 7 }));
    const QString text = files.filePath("room.json");
    window->openAnswer = [&] { return unitFile; };
    window->saveAnswer = [&] { return text; };
    Find<QAction>(QStringLiteral("ExportText"))->trigger();
    QString problem;
    EXPECT_EQ(ReadAll(text), *UnitToText(Room({ 0, 7 }), &problem));

    const QString back = files.filePath("back.unt");
    window->openAnswer = [&] { return text; };
    window->saveAnswer = [&] { return back; };
    Find<QAction>(QStringLiteral("ImportText"))->trigger();
    // Unit file to text and back must give the same bytes, so nothing is lost in the text form.
    EXPECT_EQ(ReadAll(back), ReadAll(unitFile));

    QByteArray bad = ReadAll(text);
    // Puts a 9 before the raw number, so that a 3 would become 93, which the import has to refuse.
    bad.replace("\"woofer.agc\": { \"raw\": ", "\"woofer.agc\": { \"raw\": 9");
    ASSERT_TRUE(WriteAll(text, bad));
    // The earlier import wrote this file. It is removed so that its absence at the end proves that
    // the refused import wrote nothing.
    QFile::remove(back);
    Find<QAction>(QStringLiteral("ImportText"))->trigger();
    EXPECT_EQ(MessageTexts(),
        QStringList { TfmMain::tr("The text preset was not imported; nothing was written.") });
    EXPECT_FALSE(QFile::exists(back));
}

TEST_F(TfmMainBackupsTest, OnlyAStoreOverAStoredPresetIsBackedUpFirst)
{
    Start(Room({ 1 }));
    TfmStoreName* name = window->Dialogs()->StoreName();
    // U05 is empty, so this store erases nothing and must leave the backup list empty.
    name->ShowFor(TfmStoreName::Mode::Store, 4, "U05", "", nullptr);
    name->btnOKClick();
    ASSERT_TRUE(SpinUntil([&] { return Held()[4][0] == 8 && Idle(window->Session()); }, 10000));
    EXPECT_TRUE(ListBackups(BackupFolder()).empty());

    // Taken after the first store, so the backup expected below holds U05 as well as the old U02.
    const UnitSlots before = Held();
    name->ShowFor(TfmStoreName::Mode::Store, 1, "U02", "Over", nullptr);
    name->btnOKClick();
    ASSERT_TRUE(SpinUntil(
        [&] {
            // The name in the editor, an idle session and the second Store at the unit are all
            // awaited, as any one of them could come before the others.
            return PresetNameBytes(window->Unit().UserName(1)).startsWith("Over")
                && Idle(window->Session()) && SentCount(Cmd::Store) == 2;
        },
        10000))
        << MessageTexts().join(", ").toStdString();
    const std::vector<BackupInfo> backups = ListBackups(BackupFolder());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].reason, "store U02");
    EXPECT_EQ(ReadAll(backups[0].path), Bytes(BuildUnitFile(before)));
}

// A download cut short is told of at the next connection, with the way back
// through File > Backups...; a download that ends well clears it.
TEST_F(TfmMainBackupsTest, ADownloadCutShortIsToldOfAtTheNextConnection)
{
    SimOptions paced;
    // Paces the simulator like the real line, so that the download lasts long enough to be cut in
    // the middle.
    paced.wireSpeed = true;
    Start(Room({ 1 }), paced);
    // The core libraries' English wording, as the command line prints it.
    LanguageSetting::Instance().Set(Language::English);
    const QString file = WriteFile("room.unt", Room({ 0, 3 }));
    window->openAnswer = [&] { return file; };
    window->confirmAnswer = true;
    Find<QAction>(QStringLiteral("Download"))->trigger();
    DeviceSession& session = window->Session();
    // U01 is written, U04 is going: the link is lost, and the editor connects again.
    ASSERT_TRUE(SpinUntil(
        [&] {
            // True while the transfer has passed the first user preset and is not yet done.
            const int counter = session.DownloadCounter();
            return counter > kFirstUserPreset && counter < DeviceSession::kTransferDone;
        },
        20000));
    session.GoOffline();
    const std::vector<BackupInfo> backups = ListBackups(BackupFolder());
    // The backup was written before the sending began, so it is there although the download never
    // ended.
    ASSERT_EQ(backups.size(), 1u);
    // Looks for the visible message box that opens with the expected words, and gives null while
    // there is none, so it can be polled.
    const auto told = [&]() -> const QMessageBox* {
        for (const QMessageBox* box : window->findChildren<QMessageBox*>()) {
            if (box->isVisible()
                && box->text().startsWith(
                    "The last download to this unit was interrupted at U04 ("))
                return box;
        }
        return nullptr;
    };
    // The test does not connect again itself; the message has to come from the editor's own
    // reconnection.
    ASSERT_TRUE(SpinUntil([&] { return told() != nullptr && Idle(session); }, 30000))
        << MessageTexts().join(", ").toStdString();
    EXPECT_TRUE(told()->text().endsWith(
        "; the backup " + backups[0].name + " holds what the unit had before."));
    // The menu item by its name in the language shown.
    EXPECT_TRUE(told()->informativeText().contains(LoadText(TextId::Backups)))
        << told()->informativeText().toStdString();
    EXPECT_TRUE(told()->informativeText().contains(
        backups[0].time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));

    Find<QAction>(QStringLiteral("Backups"))->trigger();
    auto* list = window->findChild<TfmBackups*>(QStringLiteral("fmBackups"));
    ASSERT_NE(list, nullptr);
    list->SelectRow(0);
    list->RestoreClick();
    // A longer limit than in the other tests, because the simulator still runs at line speed.
    ASSERT_TRUE(SpinUntil([this] { return DownloadDone(); }, 60000))
        << MessageTexts().join(", ").toStdString();
    EXPECT_EQ(Held(), Room({ 1 }));
    // The record of the interrupted step must be gone after a download that ended well, or the
    // message would come back at the next connection.
    EXPECT_FALSE(ReadStepRecord(StepRecordFolder(), sim->SlavePath()));
}

namespace {

// A backup taken elsewhere is named for what it is before anything is sent.
TEST_F(TfmMainBackupsTest, RestoreOfAnotherRoomsBackupSaysSoFirst)
{
    Start(Room({ 1 }));
    const QString here = sim->SlavePath();
    const QString version = QStringLiteral("4CHTUNSORA D010M");
    struct Case {
        QString port;
        QString version;
        QString room;
        QStringList named; // in the question; none: the plain question
    };
    // The first backup matches this unit in port and version and gets the plain question. The
    // second differs in port and has a room name, the third in version alone.
    const Case cases[] = {
        { here, version, {}, {} },
        { QStringLiteral("/dev/ttyUSB7"), version, QStringLiteral("Bar"),
            { QStringLiteral("Bar (/dev/ttyUSB7)"), here, version } },
        { here, QStringLiteral("4CHTUNSORA D009M"), {},
            { here, QStringLiteral("4CHTUNSORA D009M"), version } },
    };
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString() + " " + c.version.toStdString());
        const BackupResult backup = WriteBackup(BackupFolder(), BuildUnitFile(Room({ 2 })), c.port,
            c.version, QStringLiteral("download"), QDateTime::currentDateTime().addSecs(++second),
            kBackupLimit, c.room);
        ASSERT_TRUE(backup.ok) << backup.message.toStdString();
        window->questions.clear();
        // The answer is no, so the question itself is tested and nothing may reach the unit.
        window->confirmAnswer = false;
        window->RestoreBackup(backup.path);
        ASSERT_EQ(window->questions.size(), 1);
        const QString question = window->questions.constFirst();
        // The question alone goes as it is, shown translated; with a note
        // before it, the whole text is put together in the language shown.
        const QString download = QLatin1String(SessionText::ConfirmDownload);
        EXPECT_TRUE(question.endsWith(c.named.isEmpty() ? download : ShownText(download)));
        if (c.named.isEmpty()) {
            EXPECT_EQ(question, QLatin1String(SessionText::ConfirmDownload));
        }
        for (const QString& name : c.named)
            EXPECT_TRUE(question.contains(name)) << question.toStdString();
        EXPECT_EQ(SentCount(Cmd::FactoryReset), 0);
        EXPECT_EQ(SentCount(Cmd::SelectStored), 0) << "not even the backup";
    }
    // The room is in the note and in the list.
    Find<QAction>(QStringLiteral("Backups"))->trigger();
    auto* list = window->findChild<TfmBackups*>(QStringLiteral("fmBackups"));
    ASSERT_NE(list, nullptr);
    // The Bar backup is the second of three, so it is row 1 whether the list starts with the
    // oldest or the newest.
    EXPECT_EQ(list->RowTexts(1).value(1), QStringLiteral("Bar (/dev/ttyUSB7)"));
    list->reject();
}

// Files dropped on the window: a preset file opens, a unit file offers a
// download with its question.
TEST_F(TfmMainBackupsTest, DroppedFilesOpenOrOfferADownload)
{
    Start(Room({}));
    const QString preset = files.filePath("dropped.prs");
    PresetRecord changed = OfferChangedFile(preset, window->Unit().Record());
    // Takes away the answer that OfferChangedFile has set, so the path can only come from the
    // drop.
    window->openAnswer = nullptr;
    const QString unitFile = WriteFile("venue.unt", Room({ 4 }));
    const auto drop = [this](const QString& path) {
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(path) });
        const QPoint at = window->rect().center();
        // A drop is preceded by a drag entering the window, and both must be accepted.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        // Runs work that the drop has left for the event loop.
        QApplication::processEvents();
    };

    drop(preset);
    ASSERT_TRUE(SpinUntil([&] { return window->OpenFile() == preset; }));
    EXPECT_EQ(window->differenceLists.size(), 1); // the usual on-line question
    EXPECT_EQ(window->Unit().Record().out2Gain, changed.out2Gain);
    EXPECT_TRUE(window->filters.isEmpty()) << "no file dialog";

    window->confirmAnswer = false;
    drop(unitFile);
    ASSERT_TRUE(SpinUntil([&] { return !window->questions.isEmpty(); }));
    // A dropped file was not picked in a dialog, so the question has to name it.
    EXPECT_TRUE(window->questions.constFirst().contains(QStringLiteral("venue.unt")));
    EXPECT_TRUE(window->questions.constFirst().endsWith(
        ShownText(QLatin1String(SessionText::ConfirmDownload))));
    SpinFor(200);
    EXPECT_EQ(SentCount(Cmd::FactoryReset), 0);
    EXPECT_TRUE(window->filters.isEmpty()) << "no file dialog";

    // Anything else is not taken.
    QMimeData other;
    // This path ends in .txt and no such file was written; the drag is already refused on
    // entering, before any drop.
    other.setUrls({ QUrl::fromLocalFile(files.filePath("notes.txt")) });
    QDragEnterEvent enter(
        window->rect().center(), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Export as Text of the working set writes what tunsora-cli export writes
// of the same set saved as a preset file.
TEST_F(TfmMainBackupsTest, TextExportOfTheWorkingSet)
{
    Start(Room({}));
    const QString text = files.filePath("live.json");
    // With the working set as the source there is no file to open, so the save dialog is the one
    // dialog expected.
    window->exportSource = TfmMain::ExportSource::WorkingSet;
    window->saveAnswer = [&] { return text; };
    Find<QAction>(QStringLiteral("ExportText"))->trigger();
    EXPECT_EQ(window->filters.size(), 1) << "only the save dialog";
    // Compared with the text made straight from the editor's current preset, so the export must
    // not take its data from a stored slot.
    EXPECT_EQ(ReadAll(text), PresetToText(window->Unit().ToPresetImage()));
    EXPECT_TRUE(ReadAll(text).contains("\"format\": \"tunsora-preset\""));
}

} // namespace

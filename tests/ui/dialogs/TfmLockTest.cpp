// Lock Setup and UnLock: what they send, and how the unlock prompt follows
// the unit's verdict.

#include "DialogsFixture.h"

#include "session/SessionLink.h"
#include "ui/dialogs/TfmLockPassWord.h"
#include "ui/dialogs/TfmLockSetup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>

namespace {

// Runs the two lock dialogs against either a simulated unit or a link that never answers. With the
// simulator, passwords typed into the dialogs are followed to the wire and the unit's reaction
// back to the prompt, the messages and the session. The silent link covers what happens when no
// verdict comes, or when the prompt is left by Escape. The pre-fill of Lock Setup depends on this
// environment variable, so tests that check it hold a PrefillSetting, which puts the process
// environment back when it goes out of scope.
constexpr char kPrefill[] = "TUNSORA_LOCK_PREFILL";

// Restores the variable as the test found it.
class PrefillSetting {
public:
    PrefillSetting()
        : wasSet(qEnvironmentVariableIsSet(kPrefill))
        , old(qgetenv(kPrefill))
    {
    }
    ~PrefillSetting()
    {
        if (wasSet)
            qputenv(kPrefill, old);
        else
            qunsetenv(kPrefill);
    }
    // Null removes the variable, while an empty string sets it to empty. The two must stay apart
    // because the pre-fill differs: the default for an unset variable, nothing for an empty one.
    void Set(const char* value) const
    {
        if (value)
            qputenv(kPrefill, value);
        else
            qunsetenv(kPrefill);
    }

private:
    // Kept beside the old value because qgetenv returns an empty array both for an unset variable
    // and for an empty one.
    bool wasSet;
    QByteArray old;
};

// Replaces the text of the prompt and presses Enter. A failed ASSERT in here leaves only this
// helper, so the calling test still runs on.
void Submit(QDialog* dialog, const QString& typed)
{
    auto* edName = dialog->findChild<QLineEdit*>(QStringLiteral("edName"));
    ASSERT_NE(edName, nullptr);
    edName->selectAll();
    QTest::keyClicks(edName, typed);
    QTest::keyClick(edName, Qt::Key_Return);
}

// Types the new password and its confirmation, then Enter.
void SubmitLock(QDialog* dialog, const QString& typed, const QString& confirmed)
{
    auto* edName = dialog->findChild<QLineEdit*>(QStringLiteral("edName"));
    auto* edConfirm = dialog->findChild<QLineEdit*>(QStringLiteral("edConfirm"));
    ASSERT_NE(edName, nullptr);
    ASSERT_NE(edConfirm, nullptr);
    // Typing replaces a selection, so the pre-filled text does not end up in front of the typed
    // password.
    edName->selectAll();
    QTest::keyClicks(edName, typed);
    edConfirm->selectAll();
    QTest::keyClicks(edConfirm, confirmed);
    QTest::keyClick(edConfirm, Qt::Key_Return);
}

int CountOf(const std::vector<LCmd>& wire, std::uint8_t code)
{
    return static_cast<int>(
        std::count_if(wire.begin(), wire.end(), [code](const LCmd& c) { return c.code == code; }));
}

// A unit that takes every frame and never answers.
struct SilentLink : SessionLink {
    // Borrowed, not owned: the log must outlive each Send on this link.
    std::vector<LCmd>* sent;
    explicit SilentLink(std::vector<LCmd>* log)
        : sent(log)
    {
    }
    // Reports success, so the session goes on as with a working port.
    bool Open(const QString&, QString*) override { return true; }
    void Close() override { }
    // Frames are parsed before they are stored, so tests can compare code and payload instead of
    // raw bytes. Nothing is handed back to the session, which is what makes the unit silent.
    void Send(const ByteVector& frame, bool) override { sent->push_back(ParseFrame(frame)); }
    void SendNext() override { }
    void SetTimeout(std::uint32_t) override { }
    void SetResendLimit(std::uint32_t) override { }
    void SetPollUnit(std::uint8_t) override { }
    void SetPollSuspended(bool) override { }
};

} // namespace

// Covers the rules of the pre-fill: an unset variable gives the default, letters become upper
// case, and text is cut to four characters, so "12345" shows as "1234". A variable set to empty
// gives an empty pre-fill, not the default.
TEST(TfmLockSetupPrefill, ComesFromTheSetting)
{
    const PrefillSetting setting;
    const std::pair<const char*, const char*> cases[] = {
        { nullptr, "9386" },
        { "ab", "AB" },
        { "12345", "1234" },
        { "", "" },
    };
    for (const auto& [value, shown] : cases) {
        SCOPED_TRACE(value ? value : "(unset)");
        setting.Set(value);
        EXPECT_EQ(TfmLockSetup::Prefill(), shown);
    }
}

// Follows one lock from the dialog to the unit: the frame is sent, the dialog closes, the link is
// dropped and the simulator reports itself locked. Cancel is tried first, to show that it leaves
// the connection as it was.
TEST_F(DialogsTest, LockSetupSendsThePasswordAndEndsTheLink)
{
    const PrefillSetting setting;
    // Unset here so that a value in the environment of the test run cannot change the expected
    // pre-fill.
    setting.Set(nullptr);
    StartSim();
    Connect();
    TfmLockSetup* lock = dialogs->LockSetup();
    dialogs->OpenLockSetup();
    ASSERT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->windowTitle(), "Lock Setup");
    auto* edName = Child<QLineEdit>(lock, "edName");
    EXPECT_EQ(edName->text(), "9386");
    EXPECT_EQ(edName->echoMode(), QLineEdit::Normal);
    // The pre-fill is selected on opening, so a user who starts typing replaces it.
    EXPECT_EQ(edName->selectedText(), "9386");

    // Cancel sends nothing and keeps the connection.
    QTest::mouseClick(Child<QPushButton>(lock, "bnCancel"), Qt::LeftButton);
    EXPECT_FALSE(lock->isVisible());
    EXPECT_EQ(session->PendingFrameCount(), 0u);
    EXPECT_TRUE(session->IsConnected());

    // Lower case is sent in upper case; a short password is padded with 0.
    dialogs->OpenLockSetup();
    // Taken before the password is submitted; the count of SetLock frames further down covers both
    // presses of Enter.
    const std::size_t mark = Mark();
    SubmitLock(lock, "ab", "aB");
    EXPECT_EQ(edName->text(), "AB");
    // A second Enter while the lock is on its way sends nothing more.
    QTest::keyClick(edName, Qt::Key_Return);
    const LCmd setLock = NextOnWire(Cmd::SetLock, mark);
    EXPECT_EQ(setLock.payload, Payload({ 'A', 'B', 0, 0 }));
    // The dialog closes later than the Enter, so the test runs the event loop until then before it
    // counts frames and looks at the link.
    ASSERT_TRUE(SpinUntil([&] { return !lock->isVisible(); }));
    EXPECT_EQ(CountOf(Wire(mark), Cmd::SetLock), 1);
    EXPECT_FALSE(session->HasLink());
    bool locked = false;
    sim->WithDevice([&](Simulator& unit) { locked = unit.IsLocked(); });
    EXPECT_TRUE(locked);

    // The user is told what happens next.
    auto* told = mainWindow->findChild<QMessageBox*>(QStringLiteral("lockedMessage"));
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->isVisible());
    EXPECT_TRUE(told->text().contains("locked"));
    EXPECT_TRUE(told->text().contains("next connection"));
    told->accept();
}

// OK may be pressed only when both boxes hold the same text and it is not empty. Case does not
// matter, so "12ab" and "12AB" agree. Each case reopens the dialog and leaves it by Cancel, so no
// lock is sent even for matching passwords.
TEST_F(DialogsTest, LockSetupWantsTheSamePasswordTwice)
{
    StartSim();
    Connect();
    TfmLockSetup* lock = dialogs->LockSetup();
    auto* btnOK = Child<QPushButton>(lock, "btnOK");
    auto* edName = Child<QLineEdit>(lock, "edName");
    auto* edConfirm = Child<QLineEdit>(lock, "edConfirm");
    struct Case {
        const char* typed;
        const char* confirmed;
        bool ok;
    };
    const Case cases[] = {
        { "12AB", "12AC", false },
        { "12AB", "12A", false },
        { "12", "12AB", false },
        { "", "", false },
        { "7", "7", true },
        { "12ab", "12AB", true },
        // The box keeps four characters, so both sides agree on the first four.
        { "12ABC", "12AB", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.confirmed);
        dialogs->OpenLockSetup();
        ASSERT_TRUE(lock->isVisible());
        // The pre-fill alone is not a confirmed password.
        EXPECT_FALSE(btnOK->isEnabled());
        edName->selectAll();
        QTest::keyClicks(edName, QString::fromLatin1(c.typed));
        // An empty string produces no key presses, and the selected pre-fill would stay in the
        // box. Backspace deletes it, so the case really compares two empty boxes.
        if (*c.typed == '\0')
            QTest::keyClick(edName, Qt::Key_Backspace);
        QTest::keyClicks(edConfirm, QString::fromLatin1(c.confirmed));
        EXPECT_EQ(btnOK->isEnabled(), c.ok);
        if (!c.ok) {
            QTest::keyClick(edConfirm, Qt::Key_Return);
            // Called directly, which goes past the disabled button: the handler itself has to
            // refuse passwords that do not match.
            lock->btnOKClick();
            EXPECT_EQ(session->PendingFrameCount(), 0u);
            EXPECT_TRUE(lock->isVisible());
        }
        QTest::mouseClick(Child<QPushButton>(lock, "bnCancel"), Qt::LeftButton);
        EXPECT_FALSE(lock->isVisible());
    }
    EXPECT_TRUE(session->IsConnected());
    // Looks at the whole wire log, not just at frames after a mark, so a lock sent in any of the
    // cases would show.
    EXPECT_EQ(CountOf(Wire(), Cmd::SetLock), 0);

    // Hiding the typing hides both boxes.
    dialogs->OpenLockSetup();
    QTest::mouseClick(Child<QCheckBox>(lock, "cbShow"), Qt::LeftButton);
    EXPECT_EQ(edName->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edConfirm->echoMode(), QLineEdit::Password);
    lock->reject();
}

// Connects to a locked unit, gives a wrong password and then the right one. A wrong password
// leaves the prompt open for another try, and the right one lets the same connection carry on.
TEST_F(DialogsTest, UnlockAsksAgainAfterAWrongPassword)
{
    SimOptions options;
    options.device.lockPin = "93AB";
    StartSim(options);
    TfmLockPassWord* prompt = dialogs->LockPassWord();
    session->ConnectClick({ sim->SlavePath() });
    ASSERT_TRUE(SpinUntil([&] { return prompt->isVisible(); }));
    EXPECT_EQ(prompt->windowTitle(), "UnLock");
    EXPECT_EQ(Child<QLabel>(prompt, "lblLockPassword")->text(), "UnLock Password");
    auto* edName = Child<QLineEdit>(prompt, "edName");
    EXPECT_EQ(edName->text(), "****");
    EXPECT_EQ(edName->echoMode(), QLineEdit::Password);

    Submit(prompt, "0000");
    ASSERT_TRUE(SpinUntil([&] { return !view.messages.isEmpty(); }));
    EXPECT_EQ(view.messages, QStringList { "Password Error!!" });
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(edName->text(), "****");
    // The mask is put back and selected, so the next password replaces it instead of being added
    // to it.
    EXPECT_EQ(edName->selectedText(), "****");

    const std::size_t mark = Mark();
    Submit(prompt, "93ab");
    // Waits for the refresh and for an idle session, so the handshake has moved on past the
    // password before the wire is read.
    ASSERT_TRUE(SpinUntil([&] { return view.refreshes == 1 && Idle(); }));
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_TRUE(session->IsConnected());
    const std::vector<LCmd> wire = Wire(mark);
    ASSERT_GE(wire.size(), 2u);
    EXPECT_EQ(wire[0].code, Cmd::PassSubmit);
    // A zero byte comes before the four characters, and the typed "93ab" goes out in upper case.
    EXPECT_EQ(wire[0].payload, Payload({ 0, '9', '3', 'A', 'B' }));
    // The handshake goes on where the lock stopped it.
    EXPECT_EQ(wire[1].code, Cmd::StoredFlagsQuery);
    // Still only the message of the first try: the accepted password adds none.
    EXPECT_EQ(view.messages.size(), 1);
}

// Swaps the session's link for a SilentLink. Whatever the unit would say has to be fed in by hand
// through OnLinkFrame, as MeetLockedUnit does to bring up the prompt.
class SilentUnitTest : public DialogsTest {
protected:
    std::vector<LCmd> sent;

    SessionLinkFactory LinkFactory() override
    {
        // The link writes into this fixture's log, so the tests see the frames without a
        // simulator.
        return [this](LinkReceiver&) { return std::make_unique<SilentLink>(&sent); };
    }

    // A locked unit, as its LOCK PARAM tells it.
    void MeetLockedUnit()
    {
        session->SetPortText(QStringLiteral("silent"));
        session->OpenLink();
        LCmd lockParam(1, Msg::LockParam);
        lockParam.payload = Payload({ 0, 0, 0, 0, 0, 1 });
        session->OnLinkFrame(lockParam, {}, 0);
        ASSERT_TRUE(SpinUntil([&] { return dialogs->LockPassWord()->isVisible(); }));
        // Drops what was sent while the link opened, so the tests can count their own frames from
        // index 0.
        sent.clear();
    }
};

// Presses OK without typing, so the mask itself goes out as the password. With no answer the wait
// runs out: the prompt closes, the user is told, and the link is ended with a last frame.
TEST_F(SilentUnitTest, NoVerdictTimesOutAndEndsTheLink)
{
    MeetLockedUnit();
    TfmLockPassWord* prompt = dialogs->LockPassWord();
    QTest::mouseClick(Child<QPushButton>(prompt, "btnOK"), Qt::LeftButton);
    ASSERT_TRUE(SpinUntil([&] { return !prompt->isVisible(); }));
    EXPECT_EQ(view.messages, QStringList { "Check Time Out!" });
    EXPECT_FALSE(session->HasLink());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, Cmd::PassSubmit);
    EXPECT_EQ(sent[0].payload, Payload({ 0, '*', '*', '*', '*' }));
    EXPECT_EQ(sent[1].code, Cmd::EndLink);
}

// Escape must do more than hide the prompt: it also ends the link. EndLink is the only frame sent,
// so no password goes out, and no message is shown.
TEST_F(SilentUnitTest, EscapeInThePromptActsAsCancel)
{
    MeetLockedUnit();
    TfmLockPassWord* prompt = dialogs->LockPassWord();
    QTest::keyClick(Child<QLineEdit>(prompt, "edName"), Qt::Key_Escape);
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_FALSE(session->HasLink());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, Cmd::EndLink);
    EXPECT_TRUE(view.messages.isEmpty());
}

#pragma once

// One main window per test. By default its link is a stand-in that opens any
// port and never answers, and every command the pages send is recorded
// before it would reach the session. The file dialogs and questions are
// answered by the test.

#include "ui/dialogs/DialogSet.h"
#include "ui/dialogs/TfmNetwork.h"

#include "../../support/SpinEvents.h"
#include "TempSettings.h"
#include "editor/StringTable.h"
#include "link/LCmd.h"
#include "session/SessionLink.h"
#include "sim/SimServer.h"
#include "ui/dialogs/ShownTexts.h"
#include "ui/main/TfmMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

struct SentCommand {
    LCmd command;
    bool append;
};

// What the window's links were asked to do, across every connection attempt.
struct LinkRecord {
    QStringList opened;
    std::vector<SentCommand> frames;
    bool openFails = false;
    QString openReason;
};

// A frame as the host sends it: the unit it is for stands one byte later
// than in the unit's answers.
inline LCmd HostCommand(const ByteVector& frame)
{
    LCmd command = ParseFrame(frame);
    command.unitId = frame.size() > 3 ? frame[3] : 0;
    return command;
}

// Records, then hands on to the real link when there is one.
class RecordingLink : public SessionLink {
public:
    RecordingLink(std::shared_ptr<LinkRecord> record, std::unique_ptr<SessionLink> inner)
        : record(std::move(record))
        , inner(std::move(inner))
    {
    }
    bool Open(const QString& port, QString* reason) override
    {
        record->opened.append(port);
        if (inner)
            return inner->Open(port, reason);
        if (record->openFails && reason != nullptr)
            *reason = record->openReason;
        return !record->openFails;
    }
    void Close() override
    {
        if (inner)
            inner->Close();
    }
    void Send(const ByteVector& frame, bool append) override
    {
        record->frames.push_back({ HostCommand(frame), append });
        if (inner)
            inner->Send(frame, append);
    }
    void SendNext() override
    {
        if (inner)
            inner->SendNext();
    }
    void SetTimeout(std::uint32_t ms) override
    {
        if (inner)
            inner->SetTimeout(ms);
    }
    void SetResendLimit(std::uint32_t count) override
    {
        if (inner)
            inner->SetResendLimit(count);
    }
    void SetPollUnit(std::uint8_t unitId) override
    {
        if (inner)
            inner->SetPollUnit(unitId);
    }
    void SetPollSuspended(bool suspended) override
    {
        if (inner)
            inner->SetPollSuspended(suspended);
    }
    QString FailureReason() const override { return inner ? inner->FailureReason() : QString(); }

private:
    std::shared_ptr<LinkRecord> record;
    std::unique_ptr<SessionLink> inner;
};

// The window with its dialogs and questions answered by the test.
class ScriptedMain : public TfmMain {
public:
    using TfmMain::TfmMain;

    bool AskQuestion(const QString& text) override
    {
        questions.append(text);
        return confirmAnswer;
    }

    bool ConfirmDifferences(const QString&, const QStringList& lines) override
    {
        differenceLists.append(lines);
        return differencesAnswer;
    }

    ConnectChoice AskConnectChoice() override
    {
        ++connectQuestions;
        return connectChoice;
    }

    UnsavedChoice AskUnsaved() override
    {
        ++unsavedQuestions;
        return unsavedChoice;
    }

    ExportSource AskExportSource() override { return exportSource; }

    ConnectChoice connectChoice = ConnectChoice::Cancel;
    ExportSource exportSource = ExportSource::File;
    int connectQuestions = 0;
    UnsavedChoice unsavedChoice = UnsavedChoice::Discard;
    int unsavedQuestions = 0;
    std::function<QString()> openAnswer;
    std::function<QString()> saveAnswer;
    bool confirmAnswer = false;
    QStringList filters; // of every file dialog asked for
    QStringList questions;
    QList<QStringList> differenceLists; // every difference list shown
    bool differencesAnswer = true;

protected:
    QString ChooseOpenFile(const QString& filter) override
    {
        filters.append(filter);
        return openAnswer ? openAnswer() : QString();
    }
    QString ChooseSaveFile(const QString& filter, const QString& suffix) override
    {
        filters.append(filter);
        if (realSaveDialog)
            return TfmMain::ChooseSaveFile(filter, suffix);
        return saveAnswer ? saveAnswer() : QString();
    }

public:
    // The window's own save dialog instead of saveAnswer.
    bool realSaveDialog = false;
};

class TfmMainFixture : public ::testing::Test {
protected:
    void SetUp() override { CreateWindow(false); }

    // serial: the real link, and the pages' commands go to it unrecorded.
    void CreateWindow(bool serial)
    {
        // Every first run opens in Traditional Chinese.
        LanguageSetting::Instance().Set(kStartLanguage);
        link = std::make_shared<LinkRecord>();
        window = std::make_unique<ScriptedMain>([record = link, serial](LinkReceiver& receiver) {
            return std::make_unique<RecordingLink>(
                record, serial ? MakePortLink(receiver) : nullptr);
        });
        if (!serial) {
            window->SetCommandSink([this](const LCmd& command, bool append) {
                sent.push_back({ command, append });
            });
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A software unit in this process, offered first to a window on the real link.
    void StartUnitAndWindow(const SimOptions& options = {})
    {
        sim = std::make_unique<SimServer>(options);
        QString error;
        ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
        CreateWindow(true);
        window->OfferPorts({ sim->SlavePath() });
    }

    // As the user does it: the connect button, then the scan window finds
    // the unit and the whole handshake runs.
    void ConnectByButton()
    {
        QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnConnect")), Qt::LeftButton);
        DeviceSession& session = window->Session();
        ASSERT_TRUE(SpinUntil([&] {
            return session.IsConnected() && session.LimitFlagPolling()
                && session.PendingAfterAck() == DeviceSession::AckNone
                && !window->Dialogs()->Network()->isVisible();
        })) << MessageTexts().join(", ").toStdString();
    }

    void TearDown() override
    {
        // The window first: it tells the unit goodbye.
        window.reset();
        sim.reset();
        LanguageSetting::Instance().Set(kStartLanguage);
    }

    template <class T> T* Find(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Faders and up/downs only take real mouse input on the visible page.
    void ShowPage(const char* page)
    {
        auto* tabs = Find<QTabWidget>(QStringLiteral("pcMain"));
        tabs->setCurrentWidget(Find<QWidget>(QLatin1String(page)));
        QApplication::processEvents();
    }

    std::vector<LCmd> SentWithCode(std::uint8_t code) const
    {
        std::vector<LCmd> out;
        for (const SentCommand& s : sent) {
            if (s.command.code == code)
                out.push_back(s.command);
        }
        return out;
    }

    // Changes the working set behind the pages' back, then shows it.
    template <class Change> void ShowWorkingSet(Change change)
    {
        change(window->Unit());
        window->RefreshFromModel();
        sent.clear();
    }

    // The texts of the message boxes now open, oldest first.
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const QMessageBox* box : window->findChildren<QMessageBox*>()) {
            if (box->isVisible())
                texts.append(box->text());
        }
        return texts;
    }

    void CloseMessages()
    {
        for (QMessageBox* box : window->findChildren<QMessageBox*>())
            box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<ScriptedMain> window;
    std::unique_ptr<SimServer> sim; // StartUnitAndWindow's
    std::shared_ptr<LinkRecord> link;
    std::vector<SentCommand> sent;
};

#pragma once

// The dialogs on a session of their own, without the main window: a small
// view forwards the dialog calls to DialogSet and records the rest. The
// unit is the in-process simulator on a pseudo-terminal.

#include "ui/dialogs/DialogSet.h"

#include "../../support/SimSession.h"
#include "../../support/SpinEvents.h"
#include "../../support/TestBytes.h"
#include "catalog/Commands.h"
#include "link/LCmd.h"
#include "session/DeviceSession.h"
#include "session/SessionView.h"
#include "sim/SimServer.h"
#include "workflow/UnitActions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Only a guard against a hung test, never a measurement.
constexpr int kSafetyMs = 20000;

struct DialogsView : NullSessionView {
    DialogSet* dialogs = nullptr;
    QStringList messages;
    QStringList scanTexts;
    std::vector<ConnectionState> states;
    std::vector<std::pair<int, QString>> presets;
    int refreshes = 0;
    int unitFilesSaved = 0;
    std::vector<int> progressPositions;

    void ShowMessage(const QString& text, const QString&) override { messages << text; }
    bool Confirm(const QString&) override { return true; }
    void ShowLinkState(ConnectionState state) override { states.push_back(state); }
    void ShowScanStatus(const QString& text, int position, int count) override
    {
        scanTexts << text;
        dialogs->ShowScanStatus(text, position, count);
    }
    void ScanFinished(bool found) override { dialogs->ScanFinished(found); }
    void ShowPreset(int number, const QString& name) override
    {
        presets.emplace_back(number, name);
    }
    void RefreshPages() override { ++refreshes; }
    void ShowUserPresetName(int userIndex, const PresetName& name) override
    {
        dialogs->ShowUserPresetName(userIndex, name);
    }
    void ShowProgress(const QString& status, int maximum) override
    {
        dialogs->ShowProgress(status, maximum);
    }
    void SetProgressPosition(int position) override
    {
        progressPositions.push_back(position);
        dialogs->SetProgressPosition(position);
    }
    void HideProgress() override { dialogs->HideProgress(); }
    void SaveUnitFile(const LUnitControl&) override { ++unitFilesSaved; }
    void ShowUnlockPrompt() override { dialogs->ShowUnlockPrompt(); }
    void UnlockRefused() override { dialogs->UnlockRefused(); }
    void CloseUnlockPrompt() override { dialogs->CloseUnlockPrompt(); }
    void ShowLevels(const LevelPositions& positions) override { dialogs->ShowLevels(positions); }
    void LockSetupFinished() override { dialogs->LockSetupFinished(); }
};

class DialogsTest : public ::testing::Test {
protected:
    DialogsView view;
    std::unique_ptr<SimServer> sim;
    std::unique_ptr<DeviceSession> session;
    // What the dialogs reach the unit through, as UnitWork hands it out.
    std::unique_ptr<UnitActions> actions;
    std::unique_ptr<QWidget> mainWindow;
    DialogSet* dialogs = nullptr;

    virtual SessionLinkFactory LinkFactory() { return MakePortLink; }

    void SetUp() override
    {
        session = std::make_unique<DeviceSession>(view, LinkFactory());
        // Only the frames of the test itself on the wire.
        session->SetIdlePollEnabled(false);
        actions = std::make_unique<UnitActions>(*session);
        mainWindow = std::make_unique<QWidget>();
        // The machine's own serial ports stay out of the tests.
        dialogs = new DialogSet(mainWindow.get(), *actions, [this] { return ports; });
        view.dialogs = dialogs;
    }

    void TearDown() override
    {
        // The windows go first: they hold on to the session.
        mainWindow.reset();
        actions.reset();
        session.reset();
        sim.reset();
    }

    void StartSim(SimOptions options = {})
    {
        sim = std::make_unique<SimServer>(std::move(options));
        QString error;
        ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
        ports = QStringList { sim->SlavePath() };
    }

    bool Idle() const { return ::Idle(*session); }

    void Connect()
    {
        ASSERT_TRUE(::Connect(*session, *sim, view.refreshes, 30000))
            << view.messages.join(", ").toStdString();
    }

    std::size_t Mark() const { return sim->ReceivedCount(); }

    std::vector<LCmd> Wire(std::size_t from = 0) const { return ::Wire(*sim, from); }

    // Waits for the next command with code after from; a default LCmd if none came.
    LCmd NextOnWire(std::uint8_t code, std::size_t from) const
    {
        LCmd found;
        SpinUntil([&] {
            for (const LCmd& c : Wire(from)) {
                if (c.code == code) {
                    found = c;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    QStringList ports;
};

template <typename T> T* Child(QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

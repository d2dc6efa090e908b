#pragma once

// One main window per test, with every command it sends recorded.

#include "editor/StringTable.h"
#include "editor/TfmMain.h"
#include "link/LCmd.h"

#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct SentCommand {
    LCmd command;
    bool append;
};

class TfmMainFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        chineseText = true; // every run opens in Chinese
        window = std::make_unique<TfmMain>();
        window->SetCommandSink([this](const LCmd& command, bool append) {
            sent.push_back({ command, append });
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        chineseText = true;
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

    std::unique_ptr<TfmMain> window;
    std::vector<SentCommand> sent;
};

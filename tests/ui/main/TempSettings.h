#pragma once

// The windows keep a few settings between runs. Under test they live in a
// folder of their own, under the program's names, and every test starts
// without any, so the user's own settings are never read or written.

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class TempSettings : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Tunsora"));
        QCoreApplication::setApplicationName(QStringLiteral("tunsora-editor"));
        dir = std::make_unique<QTemporaryDir>();
        for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat }) {
            for (const QSettings::Scope scope : { QSettings::UserScope, QSettings::SystemScope })
                QSettings::setPath(format, scope, dir->path());
        }
    }
    void OnTestStart(const ::testing::TestInfo&) override { QSettings().clear(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { dir.reset(); }

private:
    std::unique_ptr<QTemporaryDir> dir;
};

// One per test program, however many files include this.
inline const bool kTempSettingsInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempSettings);
    return true;
}();

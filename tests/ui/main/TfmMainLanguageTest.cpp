// The windows and questions beyond the caption table follow the language
// menu: each is looked at in English, Traditional and Simplified Chinese.

#include "TfmMainFixture.h"

#include "session/SessionView.h"
#include "ui/dialogs/TfmBackups.h"
#include "ui/dialogs/TfmCom.h"
#include "ui/dialogs/TfmDoctor.h"
#include "unit/PresetFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Drives the main window through its language actions and compares the exact texts it then shows.
// One test walks a table of expected strings over two modal questions and two dialogs created
// before the first switch, so it checks that live widgets change their texts. Another writes saved
// settings, restores them and reads back what closing the window leaves behind. The last provokes
// a connection report and a range error while Simplified Chinese is active.
class TfmMainLanguageTest : public TfmMainFixture {
protected:
    void Trigger(const char* item) { Find<QAction>(QLatin1String(item))->trigger(); }

    // The texts of the modal box that question opens, read and then cancelled.
    QStringList BoxTexts(const std::function<void()>& question)
    {
        QStringList texts;
        // The timer must be set before question() is called, because the call blocks in the box's
        // own event loop and only something already queued can run inside it.
        QTimer::singleShot(0, [&texts] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box active the list stays empty, and the callers' size checks fail
            // before they index into it.
            if (box == nullptr)
                return;
            // The order matters to the callers: index 0 is the main text, index 1 the informative
            // text, and the buttons follow.
            texts << box->text() << box->informativeText();
            for (QAbstractButton* button : box->buttons())
                texts << button->text();
            // Ends the box's event loop so that question() returns; without it the test would wait
            // for a user.
            box->reject();
        });
        question();
        return texts;
    }
};

// The rows of kCases fill these fields by position, so a new field needs its value at the same
// place in every row.
struct LanguageCase {
    const char* item;
    // The unsaved question, its Save button and the Cancel button of Qt.
    const char16_t* unsaved;
    const char16_t* save;
    const char16_t* cancel;
    const char16_t* download; // the Download question
    const char16_t* backupsTitle;
    const char16_t* timeColumn;
    const char16_t* restoreButton;
    const char16_t* comTitle;
    const char16_t* rooms;
    const char16_t* otherPort;
    const char16_t* helpButton;
};

const LanguageCase kCases[] = {
    { "LanguageEnglish", u"The settings have unsaved changes.", u"&Save", u"Cancel",
        u"Download replaces every user preset and the running settings of the unit. Go on?",
        u"Backups", u"Time", u"Restore...", u"COM Setup", u"Rooms", u"Other port:",
        u"Connection help\u2026" },
    { "LanguageTraditional", u"設置有未保存的修改。", u"保存(&S)", u"取消",
        u"下傳會取代機器的所有用戶預設和目前設置。要繼續嗎?", u"整機數據備份", u"時間", u"恢復...",
        u"COM口設置", u"房間", u"其他端口:", u"連線說明\u2026" },
    { "LanguageSimplified", u"设置有未保存的修改。", u"保存(&S)", u"取消",
        u"下传会替换机器的所有用户预设和当前设置。要继续吗?", u"整机数据备份", u"时间", u"恢复...",
        u"COM口设置", u"房间", u"其他端口:", u"连接帮助\u2026" },
};

TEST_F(TfmMainLanguageTest, QuestionsAndDialogsFollowTheLanguageMenu)
{
    // Open before the switches: the windows already made change with them.
    Trigger("Backups");
    auto* backups = window->findChild<TfmBackups*>(QStringLiteral("fmBackups"));
    ASSERT_NE(backups, nullptr);
    backups->close();
    // Fetched once and used for every language, so the loop looks at the same dialog before and
    // after each switch.
    TfmCom* com = window->Dialogs()->Com();
    for (const LanguageCase& c : kCases) {
        SCOPED_TRACE(c.item);
        Trigger(c.item);
        // The qualified name calls TfmMain's own version even if the class of window overrides it,
        // so a real box opens.
        const QStringList unsaved = BoxTexts([this] { window->TfmMain::AskUnsaved(); });
        // Five is the text, the informative text and at least three buttons.
        ASSERT_GE(unsaved.size(), 5);
        EXPECT_EQ(unsaved[0], QString::fromUtf16(c.unsaved));
        EXPECT_TRUE(unsaved.contains(QString::fromUtf16(c.save)))
            << unsaved.join('|').toStdString();
        EXPECT_TRUE(unsaved.contains(QString::fromUtf16(c.cancel)))
            << unsaved.join('|').toStdString();

        const QStringList download = BoxTexts(
            [this] { window->TfmMain::AskQuestion(QLatin1String(SessionText::ConfirmDownload)); });
        ASSERT_FALSE(download.isEmpty());
        EXPECT_EQ(download[0], QString::fromUtf16(c.download));
        EXPECT_TRUE(download.contains(QString::fromUtf16(c.cancel)))
            << download.join('|').toStdString();

        EXPECT_EQ(backups->windowTitle(), QString::fromUtf16(c.backupsTitle));
        const auto* list = backups->findChild<QTreeWidget*>(QStringLiteral("lvBackups"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->headerItem()->text(0), QString::fromUtf16(c.timeColumn));
        EXPECT_EQ(backups->findChild<QPushButton*>(QStringLiteral("btnRestore"))->text(),
            QString::fromUtf16(c.restoreButton));

        EXPECT_EQ(com->windowTitle(), QString::fromUtf16(c.comTitle));
        EXPECT_EQ(com->findChild<QGroupBox*>(QStringLiteral("grpRooms"))->title(),
            QString::fromUtf16(c.rooms));
        // The label is looked up by its text among all labels of the dialog, so its position does
        // not matter.
        QStringList comLabels;
        for (const QLabel* label : com->findChildren<QLabel*>())
            comLabels << label->text();
        EXPECT_TRUE(comLabels.contains(QString::fromUtf16(c.otherPort)))
            << comLabels.join('|').toStdString();
        EXPECT_EQ(TfmDoctor::HelpButtonText(), QString::fromUtf16(c.helpButton));
    }
}

// Each case starts from cleared settings holding at most one key, restores them, then closes the
// window and checks what was stored. An unknown code such as klingon gives the same result as no
// key at all.
TEST_F(TfmMainLanguageTest, FirstStartIsTraditionalAndAnEarlierChoiceIsKept)
{
    struct Case {
        const char* key;
        QVariant value;
        Language expected;
    };
    const Case cases[] = {
        { nullptr, QVariant(), Language::Traditional }, // nothing kept: a first start
        { "Window/Language", QStringLiteral("zh_CN"), Language::Simplified },
        { "Window/Language", QStringLiteral("en"), Language::English },
        { "Window/Language", QStringLiteral("klingon"), Language::Traditional },
        // What earlier versions kept: Chinese or not.
        { "Window/Chinese", false, Language::English },
        { "Window/Chinese", true, Language::Traditional },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key == nullptr ? "none" : c.key);
        QSettings().clear();
        if (c.key != nullptr)
            QSettings().setValue(QLatin1String(c.key), c.value);
        // Starting from English means that a Traditional or Simplified result comes from
        // RestoreSettings and is not left over from the case before.
        LanguageSetting::Instance().Set(Language::English);
        window->RestoreSettings();
        EXPECT_EQ(CurrentLanguage(), c.expected);
        // Kept in the new form only.
        window->close();
        // An old key is converted: Window/Chinese set to true restores Traditional, and after
        // closing, Window/Language holds the code for Traditional while Window/Chinese is gone.
        EXPECT_EQ(QSettings().value(QStringLiteral("Window/Language")).toString(),
            LanguageCode(c.expected));
        EXPECT_FALSE(QSettings().contains(QStringLiteral("Window/Chinese")));
        // Shown again so that the next case also closes a visible window.
        window->show();
    }
}

// The shared libraries write their messages in English; in the editor they
// show in the user's language like the window's own texts.
TEST_F(TfmMainLanguageTest, ConnectionHelpAndRangeMessagesFollowTheLanguageMenu)
{
    Trigger("LanguageSimplified");

    // A device path that should not exist, so the first problem reported is the existence check.
    const QString port = QStringLiteral("/nonexistent/ttyUSB9");
    TfmDoctor* doctor = window->Dialogs()->Doctor();
    doctor->Run({ port });
    // Waits for both conditions, since an idle doctor with an empty report has nothing to check
    // yet.
    ASSERT_TRUE(SpinUntil([&] { return !doctor->IsRunning() && !doctor->ReportText().isEmpty(); }));
    const QString report = doctor->ReportText();
    // The run of spaces after the status word is part of the expected text, so a change to the
    // report's column padding fails here too.
    EXPECT_TRUE(
        report.contains(QString::fromUtf8("问题     ") + port + QString::fromUtf8(": 存在 - ")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8("结论: 没有机器响应。第一个问题:")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("PROBLEM"))) << report.toStdString();
    doctor->close();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ByteVector preset = BuildPresetFile(ToPresetImage(DefaultPreset()));
    // Only this byte leaves its default, so the message should count one value: 255, outside 0..6.
    preset[8] = 255; // mic.fbt
    const QString path = dir.filePath(QStringLiteral("bad.prs"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(preset.data()), kPresetFileSize);
    // Closing writes out the buffered bytes, which must be on disk before the window reads the
    // file.
    file.close();
    // Supplies the path of the spoiled file and must be set before the click that asks for it.
    window->openAnswer = [&] { return path; };
    QTest::mouseClick(Find<QToolButton>(QStringLiteral("bnOpen")), Qt::LeftButton);
    QString informative;
    // Joins the text of every visible box, so a second message on screen would also break the
    // comparison; hidden boxes are passed over.
    for (const QMessageBox* box : window->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            informative += box->informativeText();
    }
    // The field key and the numbers stay as they are.
    EXPECT_EQ(
        informative, QString::fromUtf8("bad.prs: 1 个数值超出范围:\n  mic.fbt: 255,应为 0..6"));
    CloseMessages();
}

} // namespace

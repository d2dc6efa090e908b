// Every text of our own has a finished Traditional and Simplified Chinese
// translation, the program carries exactly those, and no text of the
// sources is missing from the translation files.

#include "editor/ValueScales.h"
#include "session/SessionView.h"
#include "ui/dialogs/ShownTexts.h"
#include "ui/dialogs/TfmCom.h"
#include "unit/FieldRanges.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"
#include "unit/StepRecords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

struct TsMessage {
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty when done
};

// (context, source) -> translation
using TsMessages = std::map<std::pair<QString, QString>, TsMessage>;

// Makes one flat pass over the start elements: the latest name and source are kept until a
// translation element arrives, which stores the entry under both. A source without a translation
// element is therefore not stored, and a second entry with the same context and source replaces
// the first. The error string is written only on failure, so callers pass in an empty one and test
// it afterwards.
TsMessages ReadTs(const QString& path, QString* error)
{
    TsMessages messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // readElementText() takes plain text only. A child element inside, such as a numerusform,
        // raises a parse error, which ends the loop.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // The attributes belong to the start element, so they are read before
            // readElementText() moves the reader to the end tag. A missing attribute gives an
            // empty type, which means finished.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText();
            messages[{ context, source }] = message;
        }
    }
    // atEnd() is also true after a parse error, so a broken file leaves the loop just as a
    // complete one does. Only this check tells them apart; the map then holds the messages read
    // before the break.
    if (xml.hasError())
        *error = path + ": " + xml.errorString();
    return messages;
}

QString SourceDir()
{
    // QStringLiteral builds its string at compile time, so the macro has to expand to a quoted
    // literal.
    return QStringLiteral(TUNSORA_SOURCE_DIR);
}

QString TsPath(const char* language)
{
    return SourceDir() + QStringLiteral("/translations/tunsora_") + QLatin1String(language)
        + QStringLiteral(".ts");
}

// %1, %2 ... as a sorted list, so a translation keeps every argument.
QStringList Placeholders(const QString& text)
{
    QStringList found;
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
        found << m.captured();
    // Sorting makes word order irrelevant: "%2 of %1" and "%1: %2" both give %1, %2. Repeats stay
    // in the list, so a translation that drops the second of two %1 still differs.
    found.sort();
    return found;
}

// The Alt letter, if the text marks one ("&Save"; "&&" is a plain "&").
bool HasMnemonic(const QString& text)
{
    // Works on a copy, because remove() changes the string in place. "Cut && &Paste" loses its
    // "&&" and still has the mark before P, while "Cut && Paste" is left with none.
    return QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

// Each entry is the suffix both of a .ts file and of a translation resource in the program, so a
// new language needs both.
const char* const kLanguages[] = { "zh_TW", "zh_CN" };

} // namespace

// Checks each message of a language on its own, against its source text and against the translator
// built into the program. Both maps are kept until the loop is over, so that their keys can be
// compared with each other at the end.
TEST(Translations, EveryTextHasAFinishedTranslationInBothChineseForms)
{
    std::map<QString, TsMessages> files;
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        QString error;
        files[QLatin1String(language)] = ReadTs(TsPath(language), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const TsMessages& messages = files[QLatin1String(language)];
        // With an empty map the loop below would check nothing and the test would pass.
        ASSERT_FALSE(messages.empty());

        // The program carries these translations, built from this file.
        QTranslator shipped;
        // This translator is loaded but not installed. It is asked directly, so the test does not
        // change the language of the running application.
        ASSERT_TRUE(shipped.load(QStringLiteral(":/i18n/tunsora_") + QLatin1String(language)));
        for (const auto& [key, message] : messages) {
            const auto& [context, source] = key;
            SCOPED_TRACE(
                testing::Message() << context.toStdString() << " | " << source.toStdString());
            // A vanished or obsolete entry fails here as well as an unfinished one, so texts that
            // left the sources must also leave the files.
            EXPECT_TRUE(message.type.isEmpty()) << message.type.toStdString();
            EXPECT_FALSE(message.translation.trimmed().isEmpty());
            EXPECT_EQ(Placeholders(message.translation), Placeholders(source));
            // Only the presence of an Alt letter has to agree; the letter itself may differ from
            // the English one.
            EXPECT_EQ(HasMnemonic(message.translation), HasMnemonic(source))
                << message.translation.toStdString();
            EXPECT_EQ(
                source.count(QLatin1Char('\n')), message.translation.count(QLatin1Char('\n')));
            // translate() gives a null string for a text it does not hold, which differs from the
            // non-empty translation demanded above. A resource built from an older .ts file is
            // caught here too.
            EXPECT_EQ(shipped.translate(context.toUtf8().constData(), source.toUtf8().constData()),
                message.translation);
        }
    }
    // The same texts in both.
    QSet<QString> traditional;
    QSet<QString> simplified;
    for (const auto& entry : files[QStringLiteral("zh_TW")])
        traditional.insert(entry.first.first + QLatin1Char('|') + entry.first.second);
    for (const auto& entry : files[QStringLiteral("zh_CN")])
        simplified.insert(entry.first.first + QLatin1Char('|') + entry.first.second);
    // Two passes are needed, since each finds only the texts missing from the other language.
    for (const QString& text : traditional)
        EXPECT_TRUE(simplified.contains(text)) << "only in zh_TW: " << text.toStdString();
    for (const QString& text : simplified)
        EXPECT_TRUE(traditional.contains(text)) << "only in zh_CN: " << text.toStdString();
}

// A tr() text added to the windows without a translation shows English in a
// Chinese window: lupdate over today's sources finds no text the files lack.
TEST(Translations, TheFilesHoldEveryTextOfTheSources)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file does not exist before lupdate runs, so there are no older entries to merge and it
    // ends up with just the texts found now.
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    // Merged channels put lupdate's error output into the message of the exit code check.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(TUNSORA_LUPDATE),
        { SourceDir() + QStringLiteral("/src/ui"), SourceDir() + QStringLiteral("/src/editor"),
            SourceDir() + QStringLiteral("/src/catalog"),
            SourceDir() + QStringLiteral("/src/session"), SourceDir() + QStringLiteral("/src/unit"),
            QStringLiteral("-extensions"), QStringLiteral("cpp,h"), QStringLiteral("-locations"),
            QStringLiteral("none"), QStringLiteral("-silent"), QStringLiteral("-ts"), fresh });
    // False both when the tool could not be started and when it runs longer than 60 seconds.
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
    QString error;
    // Only the keys of this map are used; nobody has translated the fresh file, so its
    // translations say nothing.
    const TsMessages found = ReadTs(fresh, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(found.empty());
    for (const char* language : kLanguages) {
        const TsMessages held = ReadTs(TsPath(language), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        for (const auto& entry : found) {
            // A map holds a key once or not at all, so the count is 1 or 0. The check goes one
            // way: an entry that no source uses any more passes here.
            EXPECT_EQ(held.count(entry.first), 1u)
                << language << ": no translation of " << entry.first.first.toStdString() << " | "
                << entry.first.second.toStdString()
                << " (cmake --build build --target update_translations, then translate it)";
        }
    }
}

// The session and the file checks speak English; every one of their fixed
// texts is known to the window, which shows it translated.
TEST(Translations, EveryFixedSessionTextIsShownTranslated)
{
    // The list is used twice, with the translator installed and again after its removal. A new
    // fixed text belongs here to be covered in both states.
    const char* const fixed[] = {
        SessionText::ComPortError,
        SessionText::MustConnectFirst,
        SessionText::TypeUnmatched,
        SessionText::VersionUnmatched,
        SessionText::NoSavingPreset,
        SessionText::ConfirmFactoryDefault,
        SessionText::ConfirmDownload,
        SessionText::PasswordError,
        SessionText::CheckTimeOut,
        SessionText::UploadStatus,
        SessionText::DownloadStatus,
        SessionText::NoComPortFound,
        SessionText::NoDeviceFound,
        SessionText::FileForeign,
        SessionText::NothingToRestore,
        SessionText::DownloadInterrupted,
        kMsgPresetFileUnmatched,
        kMsgUnitFileShort,
        TfmCom::kNoPortText,
    };
    QTranslator traditional;
    ASSERT_TRUE(traditional.load(QStringLiteral(":/i18n/tunsora_zh_TW")));
    // The checks up to removeTranslator() are EXPECTs, so a failing one does not end the test and
    // the removal is still reached.
    ASSERT_TRUE(QCoreApplication::installTranslator(&traditional));
    for (const char* text : fixed) {
        const QString shown = ShownText(QLatin1String(text));
        EXPECT_NE(shown, QLatin1String(text)) << text;
        EXPECT_FALSE(shown.trimmed().isEmpty()) << text;
    }
    // The scan line keeps its port.
    const QString scanning = ShownText(ScanningText(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_TRUE(scanning.contains(QStringLiteral("/dev/ttyUSB0"))) << scanning.toStdString();
    EXPECT_NE(scanning, ScanningText(QStringLiteral("/dev/ttyUSB0")));
    // A text it does not know is left as it is.
    EXPECT_EQ(ShownText(QStringLiteral("/dev/ttyUSB0: busy")), "/dev/ttyUSB0: busy");
    QCoreApplication::removeTranslator(&traditional);
    // English shows the system's texts exactly.
    for (const char* text : fixed)
        EXPECT_EQ(ShownText(QLatin1String(text)), QLatin1String(text));
}

// The core libraries' messages follow the translator the editor installs;
// with none, as in the command-line tool, they are the English it prints.
TEST(Translations, CoreMessagesFollowTheInstalledTranslator)
{
    StepRecord record;
    record.at = QStringLiteral("U04");
    record.time = QDateTime(QDate(2027, 1, 1), QTime(2, 30));
    record.backup = QStringLiteral("/backups/2027-01-01T02-30-00-ttyUSB0.unt");
    const FieldInfo* fbt = FindField("mic.fbt");
    ASSERT_NE(fbt, nullptr);
    // The last number is a preset index counted from 0: the 1 appears as U02 in the report.
    const RangeFaults faults { RangeFault { fbt, 255, 1 } };

    // The English texts are taken before the translator is installed. The step text shows only the
    // file name of the backup, not its folder.
    EXPECT_EQ(InterruptedStepText(record),
        "The last download to this unit was interrupted at U04 (2027-01-01 02:30:00); the "
        "backup 2027-01-01T02-30-00-ttyUSB0.unt holds what the unit had before.");
    EXPECT_EQ(RangeFaultReport(QStringLiteral("room.unt"), faults, QString()),
        "room.unt: 1 value outside its range:\n  U02 mic.fbt: 255, expected 0..6");
    EXPECT_EQ(ParseTypedFaderValue(Scale::ChannelGain, QStringLiteral("loud"), false).problem,
        "\"loud\" is not a number");

    QTranslator simplified;
    ASSERT_TRUE(simplified.load(QStringLiteral(":/i18n/tunsora_zh_CN")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&simplified));
    // Each text is translated at the moment of the call, so the three strings are collected while
    // the translator is installed and can be compared after it has gone.
    const QString step = InterruptedStepText(record);
    const QString range = RangeFaultReport(QStringLiteral("room.unt"), faults, QString());
    const QString typed
        = ParseTypedFaderValue(Scale::ChannelGain, QStringLiteral("loud"), false).problem;
    QCoreApplication::removeTranslator(&simplified);
    EXPECT_EQ(step,
        QString::fromUtf8("上次下载到此机器时在 U04 被中断(2027-01-01 02:30:00);备份 "
                          "2027-01-01T02-30-00-ttyUSB0.unt 保存了机器之前的内容。"));
    // The file, the field key and the numbers stay as they are.
    EXPECT_EQ(
        range, QString::fromUtf8("room.unt: 1 个数值超出范围:\n  U02 mic.fbt: 255,应为 0..6"));
    EXPECT_EQ(typed, QString::fromUtf8("\"loud\" 不是数字"));
}

#include "../support/TestFiles.h"
#include "editor/FieldText.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun Cli(const QStringList& args)
{
    QProcess p;
    p.start(TUNSORA_CLI, args);
    p.waitForFinished(30000);
    return CliRun { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
}

QByteArray DefaultFileBytes()
{
    const ByteVector bytes = BuildPresetFile(ToPresetImage(DefaultPreset()));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

class CliFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(CliFiles, NewWritesTheDefaultPresetUnderTheNameRule)
{
    const CliRun run = Cli({ "new", Path("room.txt") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("room.txt")));
    const QByteArray written = ReadAll(Path("room.prs"));
    EXPECT_EQ(written.size(), 217);
    EXPECT_EQ(written, DefaultFileBytes());
}

TEST_F(CliFiles, ShowListsEveryFieldWithTheEditorsText)
{
    ASSERT_EQ(Cli({ "new", Path("a.prs") }).exitCode, 0);
    const CliRun run = Cli({ "show", Path("a.prs") });
    ASSERT_EQ(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    const PresetRecord record = DefaultPreset();
    ASSERT_EQ(lines.size(), static_cast<int>(PresetFields().size()));
    for (std::size_t i = 0; i < PresetFields().size(); ++i) {
        const FieldInfo& f = PresetFields()[i];
        const QString expected = f.scale == FieldScale::Name
            ? QString("name = \"KTV1   \"")
            : QString("%1 = %2  %3")
                  .arg(QString::fromStdString(f.key))
                  .arg(f.get(record))
                  .arg(FieldText(f, record));
        EXPECT_EQ(lines[static_cast<int>(i)], expected);
    }
    // A few texts as the pages show them.
    EXPECT_TRUE(run.out.contains("mic.peq1.freq = 48  59.7Hz\n"));
    EXPECT_TRUE(run.out.contains("lr.gain = 90    +0dB\n"));
    EXPECT_TRUE(run.out.contains("mic.lowcut.type = 10  Linkwitz-Riley -24dB\n"));
}

TEST_F(CliFiles, ShowJsonHasRawAndTextForEveryKey)
{
    ASSERT_EQ(Cli({ "new", Path("a.prs") }).exitCode, 0);
    const CliRun run = Cli({ "show", "--json", Path("a.prs") });
    ASSERT_EQ(run.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(o.size(), static_cast<int>(PresetFields().size()));
    EXPECT_EQ(o["woofer.gain"].toObject()["raw"].toInt(), 90);
    EXPECT_EQ(o["woofer.gain"].toObject()["text"].toString(), "  +0dB");
    EXPECT_EQ(o["name"].toObject()["text"].toString(), "KTV1   ");
}

TEST_F(CliFiles, ShowUnitFileListsSixteenSlots)
{
    QByteArray unit(kUnitFileMagic);
    for (int k = 0; k < kUserPresetCount; ++k)
        unit += QByteArray(222, 'd') + "\r\n";
    // U03 stored, named "Hall".
    PresetRecord r = DefaultPreset();
    r.name = MakePresetName("Hall");
    const DeviceBlock block = ToDeviceBlock(r);
    const UserSlot slot = MakeUserSlot(6, block);
    unit.replace(16 + 2 * 224, 222,
        QByteArray(reinterpret_cast<const char*>(slot.data()), static_cast<int>(slot.size())));
    QFile f(Path("u.unt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(unit);
    f.close();

    const CliRun run = Cli({ "show", Path("u.unt") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], "u01 = empty");
    EXPECT_EQ(lines[2], "u03 = stored  preset 6  \"Hall   \"");
}

TEST_F(CliFiles, BadFilesAndUsage)
{
    QFile shortFile(Path("short.prs"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write("abc");
    shortFile.close();
    QFile foreign(Path("foreign.unt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(3600, 'x'));
    foreign.close();

    struct Case {
        QStringList args;
        int exitCode;
        QString err;
    };
    const Case cases[] = {
        { { "show", Path("short.prs") }, 3, " The unit type is unmatched!! " },
        { { "show", Path("missing.prs") }, 3, " The unit type is unmatched!! " },
        { { "show", Path("foreign.unt") }, 3, " The file not match the machine !! " },
        { { "response", Path("short.prs"), "--channel", "mic" }, 3,
            " The unit type is unmatched!! " },
        { { "new", Path("no/such/dir/x.prs") }, 3, "" },
        { { "show" }, 1, "" },
        { { "frobnicate" }, 1, "" },
        { { "response", Path("short.prs"), "--channel", "aux" }, 1, "" },
        { { "response", Path("short.prs"), "--channel", "mic", "--slot", "23" }, 1, "" },
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.args.join(' ').toStdString();
        if (!c.err.isEmpty()) {
            EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(CliFiles, ResponseExportsTheCurveAndMarkers)
{
    PresetRecord r = DefaultPreset();
    r.inAPeq[0] = Band { 48, 170, 20, 0 }; // +12 dB peak at 1 kHz
    const SaveResult saved = SavePresetFile(Path("peak.prs"), ToPresetImage(r));
    ASSERT_TRUE(saved.ok);

    const CliRun run = Cli({ "response", Path("peak.prs"), "--channel", "mic", "--slot", "0" });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4097);
    EXPECT_EQ(lines[0], "index,frequency_hz,db");
    double best = -1e9;
    double bestFreq = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(',');
        ASSERT_EQ(cols.size(), 3);
        EXPECT_EQ(cols[0].toInt(), i - 1);
        if (cols[2].toDouble() > best) {
            best = cols[2].toDouble();
            bestFreq = cols[1].toDouble();
        }
    }
    EXPECT_NEAR(best, 12.0, 0.01);
    EXPECT_NEAR(bestFreq, 1000.0, 5.0);

    const CliRun markers = Cli({ "response", Path("peak.prs"), "--channel", "mic", "--markers" });
    ASSERT_EQ(markers.exitCode, 0);
    EXPECT_TRUE(markers.out.startsWith("slot,frequency_hz,db,shape\n0,1000,12,square\n"))
        << markers.out.toStdString();
    EXPECT_TRUE(markers.out.contains(",circle\n"));
}

} // namespace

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

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// A name without an extension gets the one of its kind, as every output does;
// an extension the user gave is kept.
TEST_F(CliFiles, PicturesAndSheetsGetTheirExtension)
{
    ASSERT_EQ(Cli({ "new", Path("room.prs") }).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(Path("v1.2")));
    struct Case {
        QStringList args; // the output name last
        const char* written;
        const char* magic;
    };
    const Case cases[] = {
        { { "response", Path("room.prs"), "--channel", "mic", "--png", Path("curve") }, "curve.png",
            "\x89PNG" },
        { { "response", Path("room.prs"), "--channel", "mic", "--png", Path("v1.2/curve") },
            "v1.2/curve.png", "\x89PNG" },
        { { "response", Path("room.prs"), "--channel", "mic", "--png", Path("curve.PNG") },
            "curve.PNG", "\x89PNG" },
        { { "sheet", Path("room.prs"), "-o", Path("sheet") }, "sheet.pdf", "%PDF" },
        { { "sheet", Path("room.prs"), "-o", Path("v1.2/sheet") }, "v1.2/sheet.pdf", "%PDF" },
        { { "sheet", Path("room.prs"), "-o", Path("sheet.print") }, "sheet.print", "%PDF" },
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.written << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, Path(c.written) + "\n");
        EXPECT_TRUE(ReadAll(Path(c.written)).startsWith(c.magic)) << c.written;
        if (c.args.last() != Path(c.written)) {
            EXPECT_FALSE(QFile::exists(c.args.last())) << c.written;
        }
    }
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
        SCOPED_TRACE(lines[i].toStdString());
        const QStringList cols = lines[i].split(',');
        EXPECT_EQ(cols.size(), 3);
        if (cols.size() != 3)
            continue;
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

namespace {

struct RawRun {
    int exitCode = -1; // -1: killed, or did not end in time
    std::string out;
    std::string err;
};

// Reads both pipes to their ends; false when the deadline came first.
bool Drain(int outFd, int errFd, RawRun& run, std::chrono::steady_clock::time_point deadline)
{
    pollfd fds[] = { { outFd, POLLIN, 0 }, { errFd, POLLIN, 0 } };
    std::string* sinks[] = { &run.out, &run.err };
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(fds, 2, static_cast<int>(left.count())) <= 0)
            return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

// Runs the tool in folder with its arguments as raw bytes: QProcess would
// turn bytes that are not UTF-8 into others. Writes past fileLimit bytes fail
// with EFBIG, as on a full disk. A run that has not ended after 20 s is killed,
// so a blocked read fails the test instead of hanging it.
RawRun RunIn(const QString& folder, std::vector<std::string> args, rlim_t fileLimit = RLIM_INFINITY)
{
    args.insert(args.begin(), TUNSORA_CLI);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const QByteArray where = QFile::encodeName(folder);
    int out[2];
    int err[2];
    RawRun run;
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        const rlimit limit { fileLimit, fileLimit };
        if (::chdir(where.constData()) == 0 && ::setrlimit(RLIMIT_FSIZE, &limit) == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            ::execv(argv[0], argv.data());
        }
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    const bool ended
        = Drain(out[0], err[0], run, std::chrono::steady_clock::now() + std::chrono::seconds(20));
    ::close(out[0]);
    ::close(err[0]);
    if (pid < 0)
        return run;
    if (!ended)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!ended)
        return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadRaw(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

// Names and contents of everything in a folder, hidden entries included.
std::map<std::string, std::string> Entries(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    DIR* d = ::opendir(folder.c_str());
    while (d != nullptr) {
        const dirent* entry = ::readdir(d);
        if (entry == nullptr)
            break;
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info { };
        ::lstat((folder + '/' + name).c_str(), &info);
        entries[name] = S_ISREG(info.st_mode) ? ReadRaw(folder + '/' + name)
            : S_ISDIR(info.st_mode)           ? "<folder>"
                                              : "<other>";
    }
    if (d != nullptr)
        ::closedir(d);
    return entries;
}

const std::string kNoPort = "/nonexistent/ttyX";

// An old preset file, a folder and FIFOs that look like preset and unit files.
class CliFileGuards : public CliFiles {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(WriteAll(Path("old.prs"), QByteArray("the old bytes")));
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
        for (const char* fifo : { "pipe.prs", "pipe.unt", "pipe" })
            ASSERT_EQ(::mkfifo(QFile::encodeName(Path(fifo)).constData(), 0644), 0);
    }
    std::string Root() const { return QFile::encodeName(dir.path()).toStdString(); }

    struct Refusal {
        std::vector<std::string> args;
        rlim_t fileLimit;
        std::string err; // the whole of stderr
    };

    void ExpectRefused(const Refusal& c) const
    {
        const std::string line = [&c] {
            std::string joined;
            for (const std::string& a : c.args)
                joined += a + ' ';
            return joined;
        }();
        SCOPED_TRACE(line);
        const auto before = Entries(Root());
        const RawRun run = RunIn(dir.path(), c.args, c.fileLimit);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, c.err + '\n');
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Entries(Root()), before);
        EXPECT_EQ(Entries(Root() + "/folder"), (std::map<std::string, std::string> {}));
    }
};

// Each refused before the unit is looked for: the port does not exist, so a
// later check would end with the unit's status instead.
TEST_F(CliFileGuards, OutputsThatCannotBeWrittenAreRefusedAndNothingChanges)
{
    const Refusal cases[] = {
        { { "new", "old" }, 100, "Cannot save old.prs: File too large" },
        { { "new", "fresh.prs" }, 0, "Cannot save fresh.prs: File too large" },
        { { "new", "folder" }, RLIM_INFINITY, "Cannot save folder: Is a directory" },
        { { "new", "folder/" }, RLIM_INFINITY,
            "Cannot save folder/: no file name after the folder" },
        { { "new", "." }, RLIM_INFINITY, "Cannot save .: Is a directory" },
        { { "new", ".prs" }, RLIM_INFINITY,
            "Cannot save .prs: the file name is only an extension" },
        { { "new", "" }, RLIM_INFINITY, "Cannot save: no file name" },
        { { "new", "gone/room" }, RLIM_INFINITY,
            "Cannot save gone/room.prs: No such file or directory" },
        { { "new", "pipe" }, RLIM_INFINITY, "Cannot save pipe.prs: not a regular file" },
        { { "save", "--port", kNoPort, "-o", "folder/" }, RLIM_INFINITY,
            "Cannot save folder/: no file name after the folder" },
        { { "save", "--port", kNoPort, "-o", ".prs" }, RLIM_INFINITY,
            "Cannot save .prs: the file name is only an extension" },
        { { "upload", "--port", kNoPort, "-o", "folder" }, RLIM_INFINITY,
            "Cannot save folder: Is a directory" },
        { { "upload", "--port", kNoPort, "-o", "gone/u" }, RLIM_INFINITY,
            "Cannot save gone/u.unt: No such file or directory" },
    };
    for (const Refusal& c : cases)
        ExpectRefused(c);
    EXPECT_EQ(ReadAll(Path("old.prs")), QByteArray("the old bytes"));
}

TEST_F(CliFileGuards, ReadOnlyFolderIsRefusedBeforeAnUpload)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may create files in a folder without write permission";
    ASSERT_EQ(::chmod((Root() + "/folder").c_str(), 0555), 0);
    ExpectRefused({ { "upload", "--port", kNoPort, "-o", "folder/u" }, RLIM_INFINITY,
        "Cannot save folder/u.unt: Permission denied" });
    ::chmod((Root() + "/folder").c_str(), 0755);
}

// A FIFO once held show until something wrote to it.
TEST_F(CliFileGuards, OnlyRegularFilesAreRead)
{
    const std::string unmatched = kMsgPresetFileUnmatched;
    struct Case {
        std::vector<std::string> args;
        std::string err; // how stderr starts
    };
    const Case cases[] = {
        { { "show", "pipe.prs" }, unmatched + ": pipe.prs: not a regular file\n" },
        { { "show", "pipe.unt" },
            std::string(kMsgUnitFileShort) + ": pipe.unt: not a regular file\n" },
        { { "show", "pipe" }, unmatched + ": pipe: not a regular file\n" },
        { { "response", "pipe.prs", "--channel", "mic" },
            unmatched + ": pipe.prs: not a regular file\n" },
        { { "show", "folder" }, unmatched + ": folder: Is a directory\n" },
        { { "show", "gone.prs" }, unmatched + ": gone.prs: No such file or directory\n" },
        { { "apply", "--port", kNoPort, "pipe.prs" }, unmatched },
        { { "download", "--port", kNoPort, "pipe.unt" }, kMsgUnitFileShort },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + ' ' + c.args[1]);
        const RawRun run = RunIn(dir.path(), c.args);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CliFileGuards, NamesThatAreNotUtf8KeepTheirBytes)
{
    ASSERT_EQ(::mkdir((Root() + "/\xc3(").c_str(), 0755), 0);
    struct Case {
        const char* given;
        const char* written;
    };
    const Case cases[] = {
        { "\xff\xfe.prs", "\xff\xfe.prs" },
        { "caf\xe9", "caf\xe9.prs" },
        { "\xe4\xb8\xad.txt", "\xe4\xb8\xad.prs" },
        { "\xc3(/r\xff", "\xc3(/r\xff.prs" },
    };
    const QByteArray preset = DefaultFileBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const RawRun made = RunIn(dir.path(), { "new", c.given });
        EXPECT_EQ(made.exitCode, 0) << made.err;
        EXPECT_EQ(made.out, std::string(c.written) + '\n');
        EXPECT_EQ(ReadRaw(Root() + '/' + c.written), preset.toStdString());

        const RawRun shown = RunIn(dir.path(), { "show", c.written });
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_EQ(shown.out.substr(0, shown.out.find('\n')), "name = \"KTV1   \"");
    }
    std::set<std::string> names;
    for (const auto& [name, bytes] : Entries(Root()))
        names.insert(name);
    EXPECT_EQ(names,
        (std::set<std::string> { "old.prs", "folder", "pipe.prs", "pipe.unt", "pipe", "\xc3(",
            "\xff\xfe.prs", "caf\xe9.prs", "\xe4\xb8\xad.prs" }));
    EXPECT_EQ(Entries(Root() + "/\xc3(").count("r\xff.prs"), 1u);
}

} // namespace

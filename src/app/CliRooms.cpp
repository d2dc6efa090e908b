// Rooms: each room's command runs in a thread of its own with its own
// session and link, so fifty rooms cost fifty small sessions in one process
// rather than fifty processes; a room's lines are kept and shown when it ends.

#include "app/CliRooms.h"

#include "app/Cli.h"
#include "app/CliDeviceRun.h"
#include "app/CliJobs.h"
#include "app/StopSignals.h"
#include "link/RoomsFile.h"
#include "workflow/StepBackups.h"
#include "workflow/StepJournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char kRoomsUsage[]
    = "Usage: tunsora-cli --rooms FILE [--room NAME]... [--jobs N] COMMAND [options]\n"
      "\n"
      "Runs COMMAND on every room of FILE at once, each room on its own port.\n"
      "COMMAND: info, apply FILE.prs, recall F01|U05, upload -o FOLDER,\n"
      "  download FILE.unt, factory-default --yes, levels --count N\n"
      "upload writes FOLDER/ROOM.unt for each room.\n"
      "  --room NAME   only this room (may be given more than once)\n"
      "  --jobs N      at most N rooms at a time (default: all)\n"
      "Exit status: 0 when every room succeeded, else 2 (or 3 when only files failed).\n";

// A room's lines, kept until it ends.
class KeptOutput : public RunOutput {
public:
    void Result(const QString& line) override { results.append(line); }
    void Status(const QString&) override { }
    void Problem(const QString& line) override
    {
        // Drops only a repeat that follows directly: A, A, B, A is kept as A, B, A.
        if (problems.isEmpty() || problems.back() != line)
            problems.append(line);
    }
    // Several rooms run at the same time and their lines appear only at the end, so there is no
    // line on which progress could be drawn.
    bool DrawsProgress() const override { return false; }

    // Filled by the room's own thread while it runs. The main thread reads both lists only once
    // that thread has finished, so they need no lock.
    QStringList results;
    QStringList problems;
};

// One room's command, from connection to goodbye, on its own thread.
class RoomRun : public QThread {
public:
    RoomRun(Room room, DeviceJob job, DeviceJobOptions options, bool backupFirst)
        : room(std::move(room))
        , job(job)
        , options(std::move(options))
        , backupFirst(backupFirst)
    {
    }

    // Called from the main thread at any point of the run. The flag covers a room that has no
    // device yet; otherwise the call is queued to context, which lives in the room's thread, so
    // the device is only ever touched there. Holding the lock keeps running and context from being
    // cleared between the test and the queueing.
    void Interrupt()
    {
        QMutexLocker locker(&lock);
        interrupted = true;
        if (running != nullptr)
            QMetaObject::invokeMethod(
                context, [r = running] { r->Interrupt(); }, Qt::QueuedConnection);
    }

    const Room room;
    // A room that never starts keeps -1, which is neither success nor a file failure, so
    // ExitStatus counts it as a unit failure.
    int exitCode = -1;
    qint64 elapsedMs = 0;
    KeptOutput output;
    // A download or factory default on the room's port that did not end, as
    // it stands when the room's run is over.
    std::optional<StepRecord> unfinished;

protected:
    void run() override
    {
        QElapsedTimer clock;
        clock.start();
        // As a single unit's download or factory default does: the room's
        // presets into a backup first, or the step does not start; a download
        // read back after it. All on the one connection.
        DeviceJobOptions own = options;
        own.roomTexts = true;
        if (backupFirst)
            own.backupFirst = job == DeviceJob::Download ? GuardedStep::Download()
                                                         : GuardedStep::FactoryDefault();
        own.readBack = job == DeviceJob::Download;
        exitCode = Exchange(job, own);
        // Asked by port after the connection is over and whatever the exit code is, so a step
        // still on record for this port shows even beside a command that went well.
        unfinished = StepJournal().Unfinished(room.port);
        elapsedMs = clock.elapsed();
    }

private:
    // One connection in this room, interruptible from the main thread.
    int Exchange(DeviceJob what, const DeviceJobOptions& with)
    {
        CliDeviceRun device(what, with, output);
        // Created in this thread, so queued interrupts run here. It is declared after device and
        // therefore destroyed first; Qt then drops calls still queued for it, and none can reach a
        // device that is gone.
        QObject here;
        {
            QMutexLocker locker(&lock);
            // An interrupt that came before the device was published had nothing to call, so it is
            // honoured here, before anything is sent.
            if (interrupted) {
                output.Problem("interrupted");
                return CliExit::Unit;
            }
            running = &device;
            context = &here;
        }
        const int code = device.Exec();
        QMutexLocker locker(&lock);
        // Both are cleared under the lock before the two objects go out of scope, so Interrupt
        // never sees a dangling pointer.
        running = nullptr;
        context = nullptr;
        // Put in front so that ResultText shows it as the room's result. A command that still
        // ended well stays a success.
        if (interrupted && code != CliExit::Ok)
            output.problems.prepend("interrupted");
        return code;
    }

    const DeviceJob job;
    DeviceJobOptions options;
    const bool backupFirst;
    // Guards the three members below, which the main thread and the room's thread share.
    QMutex lock;
    CliDeviceRun* running = nullptr;
    QObject* context = nullptr;
    bool interrupted = false;
};

QString Seconds(qint64 ms)
{
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1) + " s";
}

// The room's result in a few words: ok, else its first problem, else the bare code, as in "failed
// (2)". A step left unfinished on the port is added after any of these, even after ok.
QString ResultText(const RoomRun& run)
{
    QString text = QString("failed (%1)").arg(run.exitCode);
    if (run.exitCode == CliExit::Ok)
        text = "ok";
    else if (!run.output.problems.isEmpty())
        text = run.output.problems.front();
    if (!run.unfinished)
        return text;
    // A record with any other step name is worded as a download, with the place it stopped when
    // the record has one.
    const QString step = run.unfinished->step == QLatin1String("factory-default")
        ? QString("last factory default interrupted")
        : run.unfinished->at.isEmpty() ? QString("last download interrupted")
                                       : "last download interrupted at " + run.unfinished->at;
    return text + "; " + step;
}

void PrintOut(const QString& text)
{
    PrintPath(text);
}

void PrintTable(const std::vector<std::unique_ptr<RoomRun>>& runs)
{
    const QStringList heads { "ROOM", "PORT", "RESULT", "TIME" };
    std::vector<QStringList> rows;
    for (const auto& run : runs)
        rows.push_back(
            { run->room.name, run->room.port, ResultText(*run), Seconds(run->elapsedMs) });
    // Each column starts as wide as its heading and grows to its longest cell, so the columns line
    // up even when all the cells are short.
    std::vector<qsizetype> widths;
    for (const QString& head : heads)
        widths.push_back(head.size());
    for (const QStringList& row : rows) {
        for (std::size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row[static_cast<qsizetype>(c)].size());
    }
    const auto line = [&widths](const QStringList& cells) {
        QString text;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QString& cell = cells[static_cast<qsizetype>(c)];
            // Pads to the column's width plus two spaces: in a column whose longest cell has 6
            // characters, each cell takes 8. The last column is not padded, so lines carry no
            // trailing blanks.
            text += c + 1 < widths.size() ? cell.leftJustified(widths[c] + 2) : cell;
        }
        return text;
    };
    PrintOut(QString());
    PrintOut(line(heads));
    for (const QStringList& row : rows)
        PrintOut(line(row));
    const auto ok = std::count_if(
        runs.begin(), runs.end(), [](const auto& run) { return run->exitCode == CliExit::Ok; });
    PrintOut(QString("%1 of %2 rooms succeeded").arg(ok).arg(runs.size()));
}

struct RoomsOptions {
    QString file;
    QStringList only;
    int jobs = 0; // 0: every room at once
    QString command;
    QStringList commandArgs;
};

// Reads the leading options up to the first argument without "--". That one is the command, and
// everything after it is left unread for the command's own parser: --rooms FILE --jobs 4 recall
// U05 gives the command recall with the one argument U05. An exit status comes back for --help or
// a mistake, nothing when the run may go on.
std::optional<int> ParseRoomsOptions(const QStringList& args, RoomsOptions& options)
{
    const auto usage = [](const QString& problem) {
        PrintError("tunsora-cli --rooms: " + problem);
        std::fputs(kRoomsUsage, stderr);
        return CliExit::Usage;
    };
    qsizetype i = 0;
    for (; i < args.size() && args[i].startsWith("--"); ++i) {
        QString option = args[i];
        QString value;
        const qsizetype equals = option.indexOf('=');
        // Splits at the first '=' only, so --room=A=B names the room "A=B".
        if (equals > 0) {
            value = option.mid(equals + 1);
            option.truncate(equals);
        } else if (option == "--help") {
            std::fputs(kRoomsUsage, stdout);
            return CliExit::Ok;
        } else if (i + 1 < args.size()) {
            // Steps over the value as well, so it is never taken for an option or the command,
            // even if it starts with "--".
            value = args[++i];
        } else {
            return usage(option + " needs a value");
        }
        if (option == "--rooms") {
            options.file = value;
        } else if (option == "--room") {
            options.only.append(value);
        } else if (option == "--jobs") {
            bool ok = false;
            options.jobs = value.toInt(&ok);
            // 0 is refused because RoomsOptions uses it for no limit; a text that is not a number
            // fails through ok.
            if (!ok || options.jobs < 1)
                return usage("--jobs needs a number of at least 1");
        } else {
            return usage("unknown option " + option);
        }
    }
    if (options.file.isEmpty())
        return usage("needs --rooms FILE");
    if (i >= args.size())
        return usage("needs a command");
    options.command = args[i];
    options.commandArgs = args.mid(i + 1);
    return std::nullopt;
}

// The rooms asked for; on a name not in the file, the exit status.
std::optional<int> PickRooms(const RoomsOptions& options, QList<Room>& rooms)
{
    // Without --room the list stays as the file gave it.
    if (options.only.isEmpty())
        return std::nullopt;
    QList<Room> picked;
    // The picked rooms follow the order of the --room options, not of the file. One unknown name
    // ends the whole run before any room has started.
    for (const QString& name : options.only) {
        const auto found = std::find_if(rooms.begin(), rooms.end(),
            [&name](const Room& room) { return RoomNameKey(room.name) == RoomNameKey(name); });
        if (found == rooms.end()) {
            PrintError(QString("tunsora-cli --rooms: no room '%1' in %2").arg(name, options.file));
            return CliExit::Usage;
        }
        // A room named twice is taken once; otherwise two threads would open the same port.
        if (std::none_of(picked.begin(), picked.end(),
                [&found](const Room& room) { return room.name == found->name; }))
            picked.append(*found);
    }
    rooms = picked;
    return std::nullopt;
}

// Each room's own unit file, checked before any room starts. Two rooms whose
// names make the same file name would overwrite each other.
std::optional<int> RoomOutputs(
    const QList<Room>& rooms, const QString& folder, QHash<QString, QString>& outputs)
{
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        PrintError("tunsora-cli --rooms: cannot make the folder " + folder);
        return CliExit::File;
    }
    QHash<QString, QString> owners; // file name -> room
    for (const Room& room : rooms) {
        const QString fileName = RoomFileName(room.name);
        // The key is made from the file name, not the room name, because two different room names
        // can turn into the same file name.
        const QString key = RoomNameKey(fileName);
        if (owners.contains(key)) {
            PrintError(QString("tunsora-cli --rooms: rooms '%1' and '%2' would both be saved as %3")
                           .arg(owners[key], room.name, fileName + FileExtension(FileKind::Unit)));
            return CliExit::Usage;
        }
        owners.insert(key, room.name);
        const SaveResult target = CheckOutputPath(
            QDir(folder).filePath(fileName + FileExtension(FileKind::Unit)), FileKind::Unit);
        if (!target.ok) {
            PrintError(target.message);
            return CliExit::File;
        }
        // RunRoomsCommand looks the path up again by this same room name.
        outputs.insert(room.name, target.path);
    }
    return std::nullopt;
}

// A failure other than a file failure decides at once; the file status needs every failed room to
// have failed on files. Codes 0, 3, 0 give 3, while 0, 3, 2 give 2.
int ExitStatus(const std::vector<std::unique_ptr<RoomRun>>& runs)
{
    int status = CliExit::Ok;
    for (const auto& run : runs) {
        if (run->exitCode == CliExit::Ok)
            continue;
        if (run->exitCode != CliExit::File)
            return CliExit::Unit;
        status = CliExit::File;
    }
    return status;
}

} // namespace

// Checks the options, the command's line, the rooms file, the picked names and, for upload, the
// output files before any thread starts, so a mistake there stops the run with no unit touched.
// Then an event loop in this thread starts the rooms, prints each one as it ends and leaves the
// table for last.
int RunRoomsCommand(const QStringList& args)
{
    RoomsOptions options;
    if (const std::optional<int> done = ParseRoomsOptions(args, options))
        return *done;
    DeviceJob job = DeviceJob::Info;
    DeviceJobOptions jobOptions;
    bool backupFirst = false;
    if (const std::optional<int> done
        = PrepareRoomsJob(options.command, options.commandArgs, job, jobOptions, backupFirst))
        return *done;
    RoomsFile file = ReadRoomsFile(options.file);
    if (!file.ok) {
        for (const QString& problem : file.problems)
            PrintError(problem);
        return CliExit::File;
    }
    if (const std::optional<int> done = PickRooms(options, file.rooms))
        return *done;
    QHash<QString, QString> outputs;
    if (job == DeviceJob::Upload) {
        if (const std::optional<int> done = RoomOutputs(file.rooms, jobOptions.output, outputs))
            return *done;
    }

    // Filled completely before the first start. The lambdas below keep plain pointers into it, so
    // it must outlive the loop.
    std::vector<std::unique_ptr<RoomRun>> runs;
    for (const Room& room : file.rooms) {
        DeviceJobOptions own = jobOptions;
        // Each room has its own copy of the options with just its own port in it.
        own.ports = QStringList { room.port };
        if (job == DeviceJob::Upload)
            own.output = outputs.value(room.name);
        runs.push_back(std::make_unique<RoomRun>(room, job, own, backupFirst));
    }

    const std::size_t limit
        = options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : runs.size();
    std::size_t started = 0;
    std::size_t finished = 0;
    bool interrupted = false;
    QEventLoop loop;
    // Started minus finished is the number now running. With five rooms and a limit of 2, two
    // start; when one ends, 2 - 1 = 1 leaves space for the third. The loop quits only when nothing
    // runs and nothing more will start.
    const auto startNext = [&] {
        while (!interrupted && started < runs.size() && started - finished < limit)
            runs[started++]->start();
        if (finished == started && (interrupted || started == runs.size()))
            loop.quit();
    };
    for (const auto& run : runs) {
        RoomRun* room = run.get();
        // loop is the receiver, so this runs in the main thread after the room's run is over: the
        // counters need no lock and the room's output no longer changes.
        QObject::connect(room, &QThread::finished, &loop, [&, room] {
            ++finished;
            const QString head
                = QString("%1: %2 (%3)")
                      .arg(room->room.name, ResultText(*room), Seconds(room->elapsedMs));
            PrintOut(head);
            if (room->unfinished) {
                PrintOut("  " + InterruptedStepText(*room->unfinished));
                PrintOut("  to put it back: " + RestoreCommand(*room->unfinished));
            }
            for (const QString& line : room->output.results)
                PrintOut("  " + line);
            // The first problem of a failed room is its result; a room that
            // did well may still have warned.
            const qsizetype first = room->exitCode == CliExit::Ok ? 0 : 1;
            for (qsizetype i = first; i < room->output.problems.size(); ++i)
                PrintOut("  " + room->output.problems[i]);
            startNext();
        });
    }
    int stoppedBy = 0;
    const std::unique_ptr<QSocketNotifier> interrupts = InterruptOnSignals([&](int signal) {
        stoppedBy = signal;
        // Set before startNext is called, so no waiting room starts any more.
        interrupted = true;
        // Goes to all rooms; for one that has ended or never started only the flag is set.
        for (const auto& run : runs)
            run->Interrupt();
        // With no room running no finished signal would follow, so this call is what ends the loop
        // then.
        startNext();
    });
    // Queued so that it runs inside exec: a quit before exec has no effect, and with an empty list
    // of rooms startNext quits straight away.
    QMetaObject::invokeMethod(&loop, startNext, Qt::QueuedConnection);
    loop.exec();
    // finished is sent shortly before the thread has really ended, and destroying a QThread that
    // still runs aborts the program. For a room never started, wait returns at once.
    for (const auto& run : runs)
        run->wait();
    // Rooms never started are in the table too.
    for (std::size_t i = started; i < runs.size(); ++i)
        runs[i]->output.Problem("not started: interrupted");
    PrintTable(runs);
    // A stop signal decides the status, even if every room had ended well.
    return stoppedBy > 0 ? CliExit::Signal + stoppedBy : ExitStatus(runs);
}

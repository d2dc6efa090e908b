/*
 * Reads a unit over its own connection, either to keep a backup before a guarded step or to
 * compare the unit with what was written to it. TakeBackup, VerifyDownload and VerifyApply share
 * one path: Fetch runs a device job and hands the unit to a callback, then the caller sorts the
 * exit code into interrupted, failed or done. TakeBackup also writes to the caller's options, so
 * it has to run before the step that uses them.
 */
#include "app/CliBackups.h"

#include "app/Cli.h"

#include "editor/PresetText.h"
#include "unit/LUnitControl.h"
#include "workflow/ReadBack.h"

namespace {

// One connection for job; fetched gets the unit. The exit status.
int Fetch(const DeviceJobOptions& given, DeviceJob job,
    const std::function<void(const LUnitControl&, const QString&, const QString&)>& fetched)
{
    // Only these three settings carry over; the backup path, image and unit file of the guarded
    // step stay out of this read.
    DeviceJobOptions options;
    options.ports = given.ports;
    options.unlockPassword = given.unlockPassword;
    options.noticeUnfinished = given.noticeUnfinished;
    bool got = false;
    options.fetched = [&](const LUnitControl& unit, const QString& port, const QString& version) {
        got = true;
        fetched(unit, port, version);
    };
    CliDeviceRun run(job, std::move(options));
    // Declared after run, so it is destroyed first and the handler cannot reach a dead run.
    const std::unique_ptr<QSocketNotifier> interrupts
        = InterruptOnSignals([&run](int signal) { run.Interrupt(signal); });
    const int code = run.Exec();
    // A run that ends Ok without delivering a unit becomes CliExit::Unit, so on Ok callers can
    // rely on the callback having filled their results.
    return code == CliExit::Ok && !got ? CliExit::Unit : code;
}

// Codes above CliExit::Signal carry the signal number as the excess: signal 2 gives
// CliExit::Signal + 2.
bool Interrupted(int code)
{
    return code > CliExit::Signal;
}

} // namespace

int TakeBackup(DeviceJobOptions& options, const GuardedStep& step)
{
    int result = CliExit::Ok;
    const int code = Fetch(options, DeviceJob::Upload,
        [&](const LUnitControl& unit, const QString& port, const QString& version) {
            // Pins the guarded step to the port that was backed up. Fetch has already copied its
            // settings, so this run is unaffected.
            options.ports = { port };
            options.noticeUnfinished = false;
            const KeptBackup kept = StepBackups().Keep(unit, { port, version, {} }, step);
            if (!kept.problem.isEmpty()) {
                PrintError(kept.problem);
                result = CliExit::File;
            } else if (kept.path.isEmpty()) {
                PrintError("tunsora-cli: no stored user preset would be lost; no backup needed");
            } else {
                options.backup = kept.path;
                PrintError("tunsora-cli: backup " + kept.path);
            }
        });
    if (Interrupted(code)) {
        PrintError(InterruptedLine(
            code - CliExit::Signal, "no backup was taken and the unit was not changed"));
        return code;
    }
    if (code != CliExit::Ok) {
        PrintError("tunsora-cli: the backup could not be taken; the unit was not changed");
        return code;
    }
    // The read succeeded but keeping the backup failed; code alone would not show it.
    if (result != CliExit::Ok)
        PrintError("tunsora-cli: the unit was not changed (give --no-backup to go on without one)");
    return result;
}

int VerifyDownload(const DeviceJobOptions& options)
{
    ReadBack check;
    check.ExpectDownload(options.unitFile);
    std::vector<ParamDiff> diffs;
    const int code = Fetch(
        options, DeviceJob::Upload, [&](const LUnitControl& unit, const QString&, const QString&) {
            diffs = check.Check(unit);
        });
    if (Interrupted(code)) {
        PrintError(InterruptedLine(code - CliExit::Signal,
            "every preset of the file was written; they were not read back"));
        return code;
    }
    if (code != CliExit::Ok) {
        PrintError("tunsora-cli: the presets could not be read back");
        return code;
    }
    // Empty diffs here mean a match, not a missing read.
    return ReportReadBack(diffs, "every user preset");
}

int VerifyApply(const DeviceJobOptions& options)
{
    ReadBack check;
    check.ExpectApply(options.image);
    std::vector<ParamDiff> diffs;
    const int code = Fetch(
        options, DeviceJob::Save, [&](const LUnitControl& unit, const QString&, const QString&) {
            diffs = check.Check(unit);
        });
    if (Interrupted(code)) {
        PrintError(
            InterruptedLine(code - CliExit::Signal, "the preset was sent; it was not read back"));
        return code;
    }
    if (code != CliExit::Ok) {
        PrintError("tunsora-cli: the running preset could not be read back");
        return code;
    }
    return ReportReadBack(diffs, "the running preset");
}

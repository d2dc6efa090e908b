// The device commands of tunsora-cli: the port list, and each job on one unit
// with the backup before it and the read-back after it, on one connection.

#include "app/Cli.h"
#include "app/CliDeviceRun.h"
#include "app/CliJobs.h"
#include "app/StopSignals.h"

#include "link/PortList.h"

#include <QCommandLineParser>
#include <QSocketNotifier>
#include <QTextStream>

#include <memory>
#include <utility>

namespace {

int ListPortsCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption port { "port", "Also list this port.", "P" };
    parser.addOption(port);
    parser.addHelpOption();
    parser.setApplicationDescription(
        "tunsora-cli ports: the serial ports in scan order, each with its description and "
        "serial number when the system knows them.");
    if (!parser.parse(QStringList { "tunsora-cli ports" } + args)
        || !parser.positionalArguments().isEmpty()) {
        PrintError("tunsora-cli ports: " + parser.errorText());
        return CliExit::Usage;
    }
    if (parser.isSet("help")) {
        QTextStream(stdout) << parser.helpText();
        return CliExit::Ok;
    }
    QTextStream out(stdout);
    const QStringList names = ListPorts(parser.values(port));
    const QStringList details = DescribePorts(names);
    // The path stays the first field, so scripts can cut it out.
    for (qsizetype i = 0; i < names.size(); ++i) {
        out << names[i];
        if (!details[i].isEmpty())
            out << '\t' << details[i];
        out << '\n';
    }
    return CliExit::Ok;
}

} // namespace

bool IsDeviceCommand(const QString& name)
{
    return name == "ports" || IsDeviceJob(name);
}

int RunDeviceCommand(const QString& name, const QStringList& args)
{
    if (name == "ports")
        return ListPortsCommand(args);
    DeviceJobLine line;
    if (const std::optional<int> done = PrepareDeviceJob(name, args, line))
        return *done;
    DeviceJobOptions& options = line.options;
    options.noticeUnfinished = true;
    // The backup before the step and the read-back after it go on the step's
    // own connection: one handshake, one unlock.
    if (line.backupFirst) {
        if (line.job == DeviceJob::Download)
            options.backupFirst = GuardedStep::Download();
        else if (line.job == DeviceJob::FactoryDefault)
            options.backupFirst = GuardedStep::FactoryDefault();
        else if (line.job == DeviceJob::Store)
            options.backupFirst = GuardedStep::Store(options.userIndex);
    }
    options.readBack
        = line.job == DeviceJob::Download || (line.job == DeviceJob::Apply && line.verify);
    CliDeviceRun run(line.job, std::move(options));
    const std::unique_ptr<QSocketNotifier> interrupts
        = InterruptOnSignals([&run](int signal) { run.Interrupt(signal); });
    return run.Exec();
}

/*
 * Runs a Simulator behind one line: pseudo-terminal, TCP or serial port. Start opens the log and
 * then the line, whose engine passes each frame to OnFrame; there the frame is recorded, handled
 * by the unit and its answer run through the fault injector. Two mutexes split the state: logMutex
 * covers the log file and received frames, deviceMutex the unit, the faults and the answer count.
 * OnFrame takes them one after the other, so a slow reader of one does not hold the other. Stop
 * ends the line before it takes down what the line uses.
 */
#include "sim/SimServer.h"

#include "sim/DeviceFrames.h"
#include "sim/FaultInjector.h"
#include "sim/FrameLog.h"
#include "sim/LineEngine.h"
#include "sim/PseudoTerminal.h"
#include "sim/PtyLine.h"
#include "sim/SerialLine.h"
#include "sim/SimLinkPath.h"
#include "sim/TcpLine.h"

#include <QFileInfo>
#include <QTextStream>

#include <chrono>

namespace {

// The answers are damaged from a stream of their own, so that switching
// faults on does not change how the levels move.
constexpr std::uint32_t kFaultSeedMix = 0x9E3779B9u;

// The values are matched to the fields of FaultRates by position, so their order here must follow
// that struct.
FaultRates RatesOf(const SimOptions& o)
{
    return { o.dropProbability, o.corruptProbability, o.lateProbability, o.duplicateProbability,
        o.resizeProbability };
}

// Why nothing may be put at a link path found so; empty when a link may go there.
QString LinkRefusal(LinkSpot spot)
{
    // The texts keep their %1 open; MakeLink fills in the path.
    switch (spot) {
    case LinkSpot::Taken:
        return QStringLiteral("%1 exists and is not a link left by tunsora-sim; not replacing it");
    case LinkSpot::LivePty:
        return QStringLiteral("%1 is the link of a pseudo-terminal in use; not replacing it");
    case LinkSpot::Free:
    case LinkSpot::StaleLink: break;
    }
    return {};
}

} // namespace

// The members are set from options, not from given, which has been moved from. This needs options
// to stay declared ahead of device and faults.
SimServer::SimServer(SimOptions given)
    : options(std::move(given))
    , device(options.device)
    , faults(std::make_unique<FaultInjector>(RatesOf(options), options.device.seed ^ kFaultSeedMix))
{
    // A slot whose number is not a user preset is refused by LoadUserSlot and so skipped here.
    for (const UserSlot& slot : options.preload)
        device.LoadUserSlot(slot);
}

SimServer::~SimServer()
{
    Stop();
}

bool SimServer::Start(QString* error)
{
    if (IsRunning()) {
        if (error != nullptr)
            *error = QStringLiteral("already running");
        return false;
    }
    // The log opens before the line, so the first frame already finds it.
    if (!OpenLog(error))
        return false;
    const bool opened = options.port.isEmpty() ? OpenLocal(error) : OpenSerial(error);
    if (!opened) {
        logFile.close();
        return false;
    }
    return true;
}

bool SimServer::OpenLog(QString* error)
{
    if (options.logPath.isEmpty())
        return true;
    // A log is read while it grows, so it is written in place, line by line.
    // What the host sends is nobody else's business: owner only, also for a
    // file that was there before.
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    logFile.setFileName(options.logPath);
    if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text, ownerOnly)
        || !logFile.setPermissions(ownerOnly)) {
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(options.logPath, logFile.errorString());
        // The error text is taken first, because closing the file clears it.
        logFile.close();
        return false;
    }
    return true;
}

// Builds up in the order pair, link, thread, and each failure undoes the earlier steps. ptyLine is
// set last, so IsRunning turns true once frames are being served.
bool SimServer::OpenPty(QString* error)
{
    pty = std::make_unique<PseudoTerminal>();
    if (!pty->Open(error)) {
        pty.reset();
        return false;
    }
    path = pty->SlavePath();
    if (!MakeLink(error)) {
        pty.reset();
        path.clear();
        return false;
    }
    auto line = std::make_unique<PtyLine>(
        pty->MasterFd(), [this](const ByteVector& f) { return OnFrame(f); }, options.wireSpeed);
    if (!line->Start(error)) {
        // Has to come before path is cleared, since RemoveLink compares the link's target with it.
        RemoveLink();
        pty.reset();
        path.clear();
        return false;
    }
    ptyLine = std::move(line);
    return true;
}

bool SimServer::OpenTcp(QString* error)
{
    auto line = std::make_unique<TcpLine>(
        [this](const ByteVector& f) { return OnFrame(f); }, options.wireSpeed);
    if (!line->Start(error))
        return false;
    // The address is asked for after Start has succeeded.
    path = line->Address();
    tcpLine = std::move(line);
    return true;
}

bool SimServer::OpenSerial(QString* error)
{
    // The line opens under the given device name, which then also serves as the path clients see.
    auto line = std::make_unique<SerialLine>(
        [this](const ByteVector& f) { return OnFrame(f); }, options.wireSpeed);
    if (!line->Open(options.port, error))
        return false;
    path = options.port;
    serialLine = std::move(line);
    return true;
}

void SimServer::Stop()
{
    if (!IsRunning())
        return;
    // The line goes first: after this no frame can reach the unit or the log.
    ptyLine.reset();
    serialLine.reset();
    // Each line is destroyed before the descriptor it borrows: pty, reset below, owns the one
    // ptyLine reads.
    tcpLine.reset();
    RemoveLink();
    pty.reset();
    std::lock_guard<std::mutex> lock(logMutex);
    logFile.close();
}

// Without a link path there is nothing to do and the call succeeds. Otherwise a stale link is
// removed first, because QFile::link does not replace an existing file.
bool SimServer::MakeLink(QString* error)
{
    if (options.linkPath.isEmpty())
        return true;
    const LinkSpot spot = InspectLinkPath(options.linkPath);
    QString problem = LinkRefusal(spot);
    if (problem.isEmpty() && spot == LinkSpot::StaleLink && !RemoveStaleLink(options.linkPath))
        problem = QStringLiteral("cannot remove the stale link %1");
    if (problem.isEmpty() && !QFile::link(path, options.linkPath))
        problem = QStringLiteral("cannot create the link %1");
    if (!problem.isEmpty()) {
        if (error != nullptr)
            *error = problem.arg(options.linkPath);
        return false;
    }
    // Lets RemoveLink touch the path; a refused spot leaves it false, so a user's file is not
    // removed at Stop.
    linkMade = true;
    return true;
}

void SimServer::RemoveLink()
{
    if (!linkMade)
        return;
    const QFileInfo link(options.linkPath);
    // The link may have been replaced since; it is removed when it still points to this server's
    // slave.
    if (link.isSymLink() && link.symLinkTarget() == path)
        QFile::remove(options.linkPath);
    linkMade = false;
}

void SimServer::Record(const ReceivedFrame& record)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logFile.isOpen()) {
            QTextStream(&logFile) << FormatLogLine(record.time, record.command) << '\n';
            // Flushed per frame so that a reader following the file sees the line at once.
            logFile.flush();
        }
        received.push_back(record);
        // Counts on when old frames are dropped: with a limit of 4096 and 5000 frames received,
        // 4096 are kept and the total is 5000.
        ++receivedTotal;
        while (received.size() > options.frameRecordLimit)
            received.pop_front();
    }
    // Notified after the lock is released, so a woken waiter can take it right away.
    logChanged.notify_all();
}

// Called by the line's engine for each frame. An empty reply means that nothing is sent.
LineReply SimServer::OnFrame(const ByteVector& frame)
{
    const ReceivedFrame record { QTime::currentTime(), ParseHostFrame(frame), frame };
    Record(record);
    std::lock_guard<std::mutex> lock(deviceMutex);
    // With stallAfter 2, the first two frames are handled; later ones are recorded above but never
    // reach the unit.
    if (options.stallAfter && answered >= *options.stallAfter)
        return {};
    ++answered;
    // No answer, as for a frame to another unit, ends here, so the fault counts cover real
    // answers.
    const std::optional<LCmd> answer = device.Handle(record.command);
    if (!answer)
        return {};
    FaultedAnswer sent = faults->Apply(EncodeDeviceFrame(*answer));
    // The late fault sets a delay and leaves the sending to the line: 2200 ms become 2,200,000,000
    // ns.
    const std::int64_t delayNs = sent.late ? std::int64_t { options.lateDelayMs } * 1'000'000 : 0;
    return { std::move(sent.bytes), delayNs };
}

// Returns a copy, so the caller can read it while new frames come in.
std::vector<ReceivedFrame> SimServer::ReceivedFrames() const
{
    std::lock_guard<std::mutex> lock(logMutex);
    return std::vector<ReceivedFrame>(received.begin(), received.end());
}

std::vector<LCmd> SimServer::ReceivedCommands() const
{
    std::lock_guard<std::mutex> lock(logMutex);
    std::vector<LCmd> commands;
    commands.reserve(received.size());
    for (const ReceivedFrame& f : received)
        commands.push_back(f.command);
    return commands;
}

std::size_t SimServer::ReceivedCount() const
{
    std::lock_guard<std::mutex> lock(logMutex);
    return receivedTotal;
}

bool SimServer::WaitForReceived(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(logMutex);
    // The condition is tested before waiting, so a count already reached returns true at once. The
    // wait frees logMutex, which Record needs.
    return logChanged.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return receivedTotal >= count; });
}

void SimServer::ClearReceived()
{
    std::lock_guard<std::mutex> lock(logMutex);
    received.clear();
    // The total starts over too, so a following WaitForReceived counts new frames alone.
    receivedTotal = 0;
}

// The action runs under deviceMutex, which is not recursive: it must not call WithDevice or the
// fault counters of this server, or it would block itself.
void SimServer::WithDevice(const std::function<void(Simulator&)>& action)
{
    std::lock_guard<std::mutex> lock(deviceMutex);
    action(device);
}

std::size_t SimServer::DroppedAnswers() const
{
    std::lock_guard<std::mutex> lock(deviceMutex);
    return faults->Dropped();
}

std::size_t SimServer::CorruptedAnswers() const
{
    std::lock_guard<std::mutex> lock(deviceMutex);
    return faults->Corrupted();
}

FaultCounts SimServer::Faults() const
{
    std::lock_guard<std::mutex> lock(deviceMutex);
    return faults->Counts();
}

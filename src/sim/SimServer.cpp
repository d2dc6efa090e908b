#include "sim/SimServer.h"

#include "sim/DeviceFrames.h"
#include "sim/FaultInjector.h"
#include "sim/FrameLog.h"
#include "sim/PseudoTerminal.h"
#include "sim/PtyLine.h"
#include "sim/SerialLine.h"

#include <QFileInfo>
#include <QTextStream>

#include <chrono>

namespace {

// The answers are damaged from a stream of their own, so that switching
// faults on does not change how the levels move.
constexpr std::uint32_t kFaultSeedMix = 0x9E3779B9u;

} // namespace

SimServer::SimServer(SimOptions options)
    : options_(std::move(options))
    , device_(options_.device)
    , faults_(std::make_unique<FaultInjector>(options_.dropProbability, options_.corruptProbability,
          options_.device.seed ^ kFaultSeedMix))
{
    for (const UserSlot& slot : options_.preload)
        device_.LoadUserSlot(slot);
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
    if (!options_.logPath.isEmpty()) {
        // A log is read while it grows, so it is written in place, line by line.
        logFile_.setFileName(options_.logPath);
        if (!logFile_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            if (error != nullptr)
                *error = QStringLiteral("%1: %2").arg(options_.logPath, logFile_.errorString());
            return false;
        }
    }
    const bool opened = options_.port.isEmpty() ? OpenPty(error) : OpenSerial(error);
    if (!opened) {
        logFile_.close();
        return false;
    }
    return true;
}

bool SimServer::OpenPty(QString* error)
{
    pty_ = std::make_unique<PseudoTerminal>();
    if (!pty_->Open(error)) {
        pty_.reset();
        return false;
    }
    path_ = pty_->SlavePath();
    if (!MakeLink(error)) {
        pty_.reset();
        path_.clear();
        return false;
    }
    auto line = std::make_unique<PtyLine>(
        pty_->MasterFd(), [this](const ByteVector& f) { return OnFrame(f); }, options_.wireSpeed);
    if (!line->Start(error)) {
        RemoveLink();
        pty_.reset();
        path_.clear();
        return false;
    }
    ptyLine_ = std::move(line);
    return true;
}

bool SimServer::OpenSerial(QString* error)
{
    auto line = std::make_unique<SerialLine>(
        [this](const ByteVector& f) { return OnFrame(f); }, options_.wireSpeed);
    if (!line->Open(options_.port, error))
        return false;
    path_ = options_.port;
    serialLine_ = std::move(line);
    return true;
}

void SimServer::Stop()
{
    if (!IsRunning())
        return;
    // The line goes first: after this no frame can reach the unit or the log.
    ptyLine_.reset();
    serialLine_.reset();
    RemoveLink();
    pty_.reset();
    std::lock_guard<std::mutex> lock(logMutex_);
    logFile_.close();
}

bool SimServer::MakeLink(QString* error)
{
    if (options_.linkPath.isEmpty())
        return true;
    const QFileInfo existing(options_.linkPath);
    // A link left behind by an earlier run may go; anything else stays.
    if (existing.isSymLink())
        QFile::remove(options_.linkPath);
    if (!QFile::link(path_, options_.linkPath)) {
        if (error != nullptr)
            *error = QStringLiteral("cannot create the link %1").arg(options_.linkPath);
        return false;
    }
    linkMade_ = true;
    return true;
}

void SimServer::RemoveLink()
{
    if (!linkMade_)
        return;
    const QFileInfo link(options_.linkPath);
    if (link.isSymLink() && link.symLinkTarget() == path_)
        QFile::remove(options_.linkPath);
    linkMade_ = false;
}

ByteVector SimServer::OnFrame(const ByteVector& frame)
{
    ReceivedFrame record { QTime::currentTime(), ParseHostFrame(frame), frame };
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        if (logFile_.isOpen()) {
            QTextStream(&logFile_) << FormatLogLine(record.time, record.command) << '\n';
            logFile_.flush();
        }
        received_.push_back(record);
    }
    logChanged_.notify_all();
    std::lock_guard<std::mutex> lock(deviceMutex_);
    const std::optional<LCmd> answer = device_.Handle(record.command);
    if (!answer)
        return {};
    return faults_->Apply(EncodeDeviceFrame(*answer));
}

std::vector<ReceivedFrame> SimServer::ReceivedFrames() const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    return received_;
}

std::vector<LCmd> SimServer::ReceivedCommands() const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    std::vector<LCmd> commands;
    commands.reserve(received_.size());
    for (const ReceivedFrame& f : received_)
        commands.push_back(f.command);
    return commands;
}

std::size_t SimServer::ReceivedCount() const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    return received_.size();
}

bool SimServer::WaitForReceived(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(logMutex_);
    return logChanged_.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= count; });
}

void SimServer::ClearReceived()
{
    std::lock_guard<std::mutex> lock(logMutex_);
    received_.clear();
}

void SimServer::WithDevice(const std::function<void(Simulator&)>& action)
{
    std::lock_guard<std::mutex> lock(deviceMutex_);
    action(device_);
}

std::size_t SimServer::DroppedAnswers() const
{
    std::lock_guard<std::mutex> lock(deviceMutex_);
    return faults_->Dropped();
}

std::size_t SimServer::CorruptedAnswers() const
{
    std::lock_guard<std::mutex> lock(deviceMutex_);
    return faults_->Corrupted();
}

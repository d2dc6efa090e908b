#include "link/LComm.h"

#include "link/Doorbell.h"
#include "link/LinkTransport.h"

#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <climits>
#include <deque>
#include <limits>
#include <utility>

struct LComm::Message {
    LinkMessage type = MsgLinkError;
    ByteVector bytes;
    std::uint32_t elapsedMs = 0;
    LinkError error = LinkError::Timeout;
    std::uint8_t value = 0; // the error detail or the single byte
    std::shared_ptr<HandOffState> handOff;
};

// Carries what the worker reports over to the owner's thread, in the order it was sent.
class LinkMailbox {
public:
    explicit LinkMailbox(LComm& link)
        : link(link)
        , notifier(bell.ReadFd(), QSocketNotifier::Read)
        , alive(std::make_shared<bool>())
    {
        notifier.setEnabled(bell.IsValid());
        QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [this] { Deliver(); });
    }

    bool IsValid() const { return bell.IsValid(); }

    void Post(LComm::Message message)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            messages.push_back(std::move(message));
        }
        bell.Ring();
    }

private:
    // One message at a time, so a handler that runs a nested event loop (a message box)
    // sees the later messages in order instead of stranding them.
    void Deliver()
    {
        bell.Drain();
        // A handler may delete the link, and this mailbox with it.
        const std::weak_ptr<bool> stillHere = alive;
        for (;;) {
            LComm::Message message;
            {
                std::lock_guard<std::mutex> hold(lock);
                if (messages.empty())
                    return;
                message = std::move(messages.front());
                messages.pop_front();
            }
            link.Dispatch(message);
            if (stillHere.expired())
                return;
        }
    }

    LComm& link;
    Doorbell bell;
    QSocketNotifier notifier;
    std::mutex lock;
    std::deque<LComm::Message> messages;
    std::shared_ptr<bool> alive;
};

// Lives on the worker thread; every call on the port or socket happens here.
class LComm::Worker {
public:
    explicit Worker(LComm& link)
        : link(link)
    {
    }

    bool IsValid() const { return bell.IsValid(); }
    void Wake() { bell.Ring(); }

    void Run(const QString& portName, const PortSettings& settings)
    {
        std::unique_ptr<LinkTransport> transport = MakeTransport(portName);
        transport->SetHandlers(
            [this](const char* bytes, qint64 count) { return OnReceived(bytes, count); },
            [this](const QString& reason) { OnPortError(reason); });
        transport->SetTimedOutHandler([this] { OnFarEndTimedOut(); });
        transport->SetOpenAbort(&bell, [this] { return link.stopRequested.load(); });
        QString failure;
        if (!transport->Open(settings, failure)) {
            {
                std::lock_guard<std::mutex> hold(link.portLock);
                link.openFailure = failure;
                if (link.openInBackground)
                    link.failureReason = failure;
            }
            const bool told = link.openInBackground && !link.stopRequested;
            link.open = false;
            link.ReportOpen(false);
            if (told)
                link.OnError(LinkError::OpenFailed, 0);
            return;
        }

        QEventLoop events;
        QTimer answerTimer;
        QTimer quietTimer;
        QTimer settleTimer;
        QSocketNotifier wake(bell.ReadFd(), QSocketNotifier::Read);
        answerTimer.setSingleShot(true);
        answerTimer.setTimerType(Qt::PreciseTimer);
        quietTimer.setSingleShot(true);
        quietTimer.setTimerType(Qt::PreciseTimer);
        quietTimer.setInterval(kLineQuietMs);
        settleTimer.setSingleShot(true);
        settleTimer.setTimerType(Qt::PreciseTimer);
        port = transport.get();
        pacedElsewhere = transport->PacedElsewhere();
        timer = &answerTimer;
        quiet = &quietTimer;
        settle = &settleTimer;
        loop = &events;
        QObject::connect(
            &answerTimer, &QTimer::timeout, &answerTimer, [this] { OnAnswerTimeout(); });
        QObject::connect(&quietTimer, &QTimer::timeout, &quietTimer, [this] { OnLineQuiet(); });
        QObject::connect(&settleTimer, &QTimer::timeout, &settleTimer, [this] {
            if (!link.stopRequested)
                link.OnLineSettled();
        });
        QObject::connect(&wake, &QSocketNotifier::activated, &wake, [this] { OnWake(); });

        link.open = true;
        link.ReportOpen(true);
        RestartAnswerTimer();
        // A frame handed over while the port was opening goes out now.
        OnWake();
        if (!link.stopRequested)
            events.exec();

        // A frame handed over just before Close still goes out (the goodbye to the unit).
        if (!failed && link.sendRequested.exchange(false))
            WriteFrame(TakeNewFrame());
        transport->Close();
        port = nullptr;
        timer = nullptr;
        quiet = nullptr;
        settle = nullptr;
        loop = nullptr;
        link.open = false;
    }

    void StartSettle(std::uint32_t ms)
    {
        if (settle != nullptr)
            settle->start(static_cast<int>(std::clamp<std::uint32_t>(ms, 1, INT_MAX)));
    }
    void StopSettle()
    {
        if (settle != nullptr)
            settle->stop();
    }

private:
    void OnWake()
    {
        bell.Drain();
        if (link.sendRequested.exchange(false)) {
            resendCount = 0;
            idleCount = 0;
            timeoutCount = 0;
            link.receivedSinceProgress = 0;
            link.damagedAnswer = false;
            quiet->stop();
            WriteFrame(TakeNewFrame());
            RestartAnswerTimer();
        }
        if (link.stopRequested)
            loop->quit();
    }

    // Transport: line bytes arrived. False once Close asked the worker to stop.
    bool OnReceived(const char* bytes, qint64 count)
    {
        for (qint64 i = 0; i < count && !link.stopRequested; ++i) {
            ++link.receivedSinceProgress;
            link.OnByte(static_cast<std::uint8_t>(bytes[i]));
        }
        // Bytes hold the time-out off while they may still be an answer on its way; a unit
        // that only ever sends what nobody asked for must still end in a time-out.
        if (link.receivedSinceProgress <= kReceiveGraceBytes)
            RestartAnswerTimer();
        // A damaged answer, or a frame the line stopped in the middle of, is asked for
        // again as soon as the line has been quiet a moment, not only at the time-out.
        if (link.damagedAnswer || link.HasPartialFrame())
            quiet->start();
        else
            quiet->stop();
        return !failed && !link.stopRequested;
    }

    void OnLineQuiet()
    {
        const bool stalled = link.HasPartialFrame();
        link.OnReceiveExpired();
        // The far end asks again on its own line; a second copy from here would be a
        // second request there.
        if (link.stopRequested || !(stalled || link.damagedAnswer) || pacedElsewhere)
            return;
        link.damagedAnswer = false;
        ByteVector again;
        {
            std::lock_guard<std::mutex> hold(link.portLock);
            // Only while re-sends are left: running out is the time-out's to report.
            if (link.awaiting && link.written && link.resendable && resendCount < link.resendLimit)
                again = TakeResendLocked();
        }
        if (again.empty())
            return;
        WriteResend(again);
        if (!failed)
            ++link.writes.afterDamage;
        RestartAnswerTimer();
    }

    // Port lock held: one more re-send of the frame in flight is counted.
    ByteVector TakeResendLocked()
    {
        idleCount = 0;
        ++resendCount;
        return link.resendable ? link.transmit : ByteVector {};
    }

    void WriteResend(const ByteVector& again)
    {
        if (again.empty())
            return;
        link.receivedSinceProgress = 0;
        WriteFrame(again);
        if (!failed) {
            ++link.writes.count;
            link.writes.last = std::chrono::steady_clock::now();
        }
    }

    void OnAnswerTimeout()
    {
        quiet->stop();
        link.damagedAnswer = false;
        link.OnReceiveExpired();
        if (link.stopRequested)
            return;
        ByteVector again;
        bool report = false;
        std::uint8_t detail = 0;
        {
            std::lock_guard<std::mutex> hold(link.portLock);
            // Until a frame waits for an answer there is nothing to count.
            if (link.awaiting && link.written) {
                ++timeoutCount;
                if (pacedElsewhere) {
                    // The far end stopped telling: its verdict is not coming either.
                    link.resendable = false;
                    link.awaiting = false;
                    report = true;
                    detail = link.TransmitByteLocked(3);
                } else if (resendCount < link.resendLimit) {
                    again = TakeResendLocked();
                } else if (idleCount > 3) {
                    resendCount = 0;
                    link.resendable = false;
                    link.awaiting = false;
                    report = true;
                    detail = link.TransmitByteLocked(3);
                } else {
                    ++idleCount;
                }
            }
        }
        WriteResend(again);
        if (report)
            link.OnError(LinkError::Timeout, detail);
        RestartAnswerTimer();
    }

    // The far end's word: the frame in flight got no answer after its re-sends.
    void OnFarEndTimedOut()
    {
        std::uint8_t detail;
        {
            std::lock_guard<std::mutex> hold(link.portLock);
            if (!(link.awaiting && link.written))
                return;
            link.resendable = false;
            link.awaiting = false;
            detail = link.TransmitByteLocked(3);
        }
        link.OnError(LinkError::Timeout, detail);
        RestartAnswerTimer();
    }

    void OnPortError(const QString& reason)
    {
        if (failed)
            return;
        failed = true;
        std::uint8_t detail;
        {
            std::lock_guard<std::mutex> hold(link.portLock);
            detail = link.TransmitByteLocked(2);
            link.failureReason = reason;
        }
        link.OnError(LinkError::PortFailed, detail);
        if (loop != nullptr)
            loop->quit();
    }

    // From here on the new frame's time-outs count.
    ByteVector TakeNewFrame()
    {
        std::lock_guard<std::mutex> hold(link.portLock);
        link.written = true;
        link.writes.generation = link.generation;
        link.writes.count = link.transmit.empty() ? 0 : 1;
        link.writes.afterDamage = 0;
        link.writes.first = link.writes.last = std::chrono::steady_clock::now();
        return link.transmit;
    }

    // Writes a copy taken under the port lock, so a frame is never sent half replaced.
    void WriteFrame(const ByteVector& frame)
    {
        if (frame.empty() || failed)
            return;
        if (pacedElsewhere)
            port->SetPacing({ link.answerTimeoutMs, link.resendLimit, link.firstResendWaitMs });
        port->Write(frame);
    }

    void RestartAnswerTimer()
    {
        if (failed)
            return;
        std::uint32_t ms = link.answerTimeoutMs;
        // Until the frame has timed out once: most frames that get no answer soon were
        // lost, and a unit that is only slow gets the full time-out from then on.
        const std::uint32_t first = link.firstResendWaitMs;
        if (pacedElsewhere) {
            // Only a fallback: the far end waits out its re-sends, the idle time-outs
            // and its other clients' turns, then says so.
            const std::uint64_t line = std::uint64_t(ms) * (link.resendLimit + 5);
            ms = static_cast<std::uint32_t>(std::min<std::uint64_t>(
                line + kFarEndQueueAllowanceMs, std::numeric_limits<std::int32_t>::max()));
        } else if (first != 0 && timeoutCount == 0) {
            ms = std::min(ms, first);
        }
        timer->start(static_cast<int>(std::clamp<std::uint32_t>(ms, 1, INT_MAX)));
    }

    LComm& link;
    Doorbell bell;
    LinkTransport* port = nullptr;
    QTimer* timer = nullptr;
    QTimer* quiet = nullptr;
    QTimer* settle = nullptr;
    QEventLoop* loop = nullptr;
    std::uint32_t resendCount = 0;
    std::uint32_t idleCount = 0;
    std::uint32_t timeoutCount = 0; // of the frame in flight
    bool failed = false;
    bool pacedElsewhere = false;
};

LComm::LComm(LinkReceiver* owner)
    : owner(owner)
    , ownerThread(std::this_thread::get_id())
    , mailbox(std::make_unique<LinkMailbox>(*this))
{
}

LComm::~LComm()
{
    StopWorker();
}

bool LComm::Open(const QString& portName, qint32 baud, QSerialPort::DataBits byteSize,
    QSerialPort::Parity parity, QSerialPort::StopBits stopBits)
{
    Q_ASSERT_X(baud >= 1200 && baud <= 128000, "LComm", "baud_rate >= 1200 && baud_rate <=128000");
    if (baud < 1200 || baud > 128000 || portName.isEmpty() || open || !mailbox->IsValid())
        return false;
    StopWorker(); // a worker that ended on its own is joined here

    stopRequested = false;
    sendRequested = false;
    receivedSinceProgress = 0;
    writes = {};
    {
        std::lock_guard<std::mutex> hold(portLock);
        openFailure.clear();
        failureReason.clear();
        transmit.clear();
        resendable = false;
        awaiting = false;
        written = false;
    }
    baudRate = baud;
    worker = std::make_unique<Worker>(*this);
    if (!worker->IsValid()) {
        worker.reset();
        return false;
    }

    const PortSettings settings { baud, byteSize, parity, stopBits };
    {
        std::lock_guard<std::mutex> hold(finishLock);
        finished = false;
        openState = OpenState::Opening;
    }
    // Before the worker starts: it clears the flag again if the open fails.
    if (openInBackground)
        open = true;
    // A QThread, because Qt's socket notifiers (and so QSerialPort) refuse other threads.
    thread.reset(QThread::create([this, portName, settings] {
        worker->Run(portName, settings);
        std::lock_guard<std::mutex> hold(finishLock);
        finished = true;
        finishChanged.notify_all();
    }));
    thread->start();
    if (!thread->isRunning() && !thread->isFinished()) {
        open = false;
        thread.reset();
        worker.reset();
        return false;
    }
    if (openInBackground)
        return true;
    bool opened;
    {
        std::unique_lock<std::mutex> wait(finishLock);
        finishChanged.wait(wait, [this] { return openState.load() != OpenState::Opening; });
        opened = openState.load() == OpenState::Opened;
    }
    if (!opened) {
        // Join through our own lock first, so the worker's last notify is ordered before
        // the condition variable can go away (Qt's own join is invisible to TSan).
        {
            std::unique_lock<std::mutex> wait(finishLock);
            finishChanged.wait(wait, [this] { return finished.load(); });
        }
        thread->wait();
        thread.reset();
        worker.reset();
        return false;
    }
    return true;
}

void LComm::ReportOpen(bool opened)
{
    // Under our own lock rather than a std::promise, so the thread sanitizer sees
    // the hand-over.
    std::lock_guard<std::mutex> hold(finishLock);
    openState = opened ? OpenState::Opened : OpenState::NotOpened;
    finishChanged.notify_all();
}

void LComm::Close()
{
    StopWorker();
}

void LComm::StopWorker()
{
    if (!thread)
        return;
    stopRequested = true;
    worker->Wake();
    CancelHandOff();
    bool stopped;
    {
        std::unique_lock<std::mutex> wait(finishLock);
        stopped = finishChanged.wait_for(
            wait, std::chrono::milliseconds(kCloseWaitMs), [this] { return finished.load(); });
    }
    if (!stopped)
        OnError(LinkError::CloseTimeout, 0);
    // The worker cannot be abandoned while it still uses this object: wait it out.
    thread->wait();
    thread.reset();
    worker.reset();
    open = false;
}

void LComm::WriteBytes(const std::uint8_t* bytes, std::size_t length)
{
    if (bytes == nullptr && length != 0)
        return;
    WriteBuffer(ByteVector(bytes, bytes + length));
}

void LComm::WriteBuffer(const ByteVector& bytes)
{
    if (!open || bytes.size() > kTransmitCapacity)
        return;
    {
        std::lock_guard<std::mutex> hold(portLock);
        transmit = bytes;
        ++generation;
        resendable = !bytes.empty();
        awaiting = !bytes.empty();
        written = false;
    }
    sendRequested = true;
    worker->Wake();
}

void LComm::OnByte(std::uint8_t byte)
{
    Message message;
    message.type = MsgLinkByte;
    message.value = byte;
    mailbox->Post(std::move(message));
}

void LComm::OnError(LinkError code, std::uint8_t detail)
{
    Message message;
    message.type = MsgLinkError;
    message.error = code;
    message.value = detail;
    mailbox->Post(std::move(message));
}

void LComm::SetTimeout(std::uint32_t ms)
{
    answerTimeoutMs = ms;
}

void LComm::SetResendLimit(std::uint32_t count)
{
    resendLimit = count;
}

void LComm::SetFirstResendWait(std::uint32_t ms)
{
    firstResendWaitMs = ms;
}

void LComm::SettleLine(std::uint32_t ms)
{
    worker->StartSettle(ms);
}

void LComm::EndSettle()
{
    worker->StopSettle();
}

bool LComm::HandOff(LinkMessage type, const ByteVector& bytes, std::uint32_t elapsedMs)
{
    Message message;
    message.type = type;
    message.bytes = bytes;
    message.elapsedMs = elapsedMs;
    message.handOff = std::make_shared<HandOffState>();
    const std::shared_ptr<HandOffState> state = message.handOff;

    if (std::this_thread::get_id() == ownerThread) {
        // Already on the owner's thread: a plain call, like a message sent to oneself.
        Dispatch(message);
        return true;
    }
    {
        std::lock_guard<std::mutex> hold(handOffLock);
        if (stopRequested)
            return false;
        handOff = state;
    }
    mailbox->Post(std::move(message));
    bool done;
    {
        std::unique_lock<std::mutex> wait(state->lock);
        state->changed.wait(wait, [&state] { return state->state != HandOffState::Waiting; });
        done = state->state == HandOffState::Done;
    }
    std::lock_guard<std::mutex> hold(handOffLock);
    handOff.reset();
    return done;
}

void LComm::CancelHandOff()
{
    std::lock_guard<std::mutex> hold(handOffLock);
    if (!handOff)
        return;
    std::lock_guard<std::mutex> holdState(handOff->lock);
    handOff->state = HandOffState::Cancelled;
    handOff->changed.notify_all();
}

void LComm::Dispatch(const Message& message)
{
    switch (message.type) {
    case MsgLinkError:
        if (owner != nullptr)
            owner->OnLinkError(message.error, message.value);
        return;
    case MsgLinkByte:
        if (owner != nullptr)
            owner->OnLinkByte(message.value);
        return;
    case MsgLinkFrame:
    case MsgLinkRaw: break;
    }

    // Held here as well: the handler may close or even delete this link.
    const std::shared_ptr<HandOffState> state = message.handOff;
    {
        std::lock_guard<std::mutex> hold(state->lock);
        if (state->state == HandOffState::Cancelled)
            return; // the link was closed while this frame waited: nobody expects it now
    }
    if (owner != nullptr) {
        if (message.type == MsgLinkFrame)
            owner->OnLinkFrame(ParseFrame(message.bytes), message.bytes, message.elapsedMs);
        else
            owner->OnLinkRaw(message.bytes, message.elapsedMs);
    }
    std::lock_guard<std::mutex> hold(state->lock);
    if (state->state == HandOffState::Waiting)
        state->state = HandOffState::Done;
    state->changed.notify_all();
}

QString LComm::OpenFailure() const
{
    std::lock_guard<std::mutex> hold(portLock);
    return openFailure;
}

QString LComm::FailureReason() const
{
    std::lock_guard<std::mutex> hold(portLock);
    return failureReason;
}

std::uint64_t LComm::TransmitGeneration() const
{
    std::lock_guard<std::mutex> hold(portLock);
    return generation;
}

void LComm::MarkAnswered(std::uint64_t answered)
{
    std::lock_guard<std::mutex> hold(portLock);
    if (generation != answered)
        return; // a newer frame went out meanwhile; it still waits for its own answer
    resendable = false;
    awaiting = false;
}

LComm::InFlight LComm::FrameInFlight() const
{
    std::lock_guard<std::mutex> hold(portLock);
    InFlight inFlight;
    inFlight.generation = generation;
    // Not yet written, it cannot have been answered: what comes now is older.
    inFlight.awaiting = awaiting && written;
    if (inFlight.awaiting)
        inFlight.frame = transmit;
    return inFlight;
}

std::uint8_t LComm::TransmitByteLocked(std::size_t index) const
{
    return index < transmit.size() ? transmit[index] : 0;
}

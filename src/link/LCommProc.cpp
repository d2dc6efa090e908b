#include "link/LCommProc.h"

#include "link/LCmd.h"

#include <QObject>

#include <algorithm>
#include <limits>
#include <utility>

namespace {
constexpr qint32 kFramedBaud = 9600;
constexpr qint32 kBytewiseBaud = 115200;
constexpr std::size_t kLengthOffset = 4;

// Called once the bytes are as long as their length byte says.
bool IsWholeFrame(const ByteVector& frame)
{
    const std::size_t size = frame.size();
    return size >= kFrameOverhead && frame[size - 3] == kDLE && frame[size - 2] == kETX
        && FrameCheckByte(frame.data(), size - 1) == frame[size - 1];
}
} // namespace

LCommProc::LCommProc(LinkReceiver* owner)
    : LComm(owner)
    , sentAt(std::chrono::steady_clock::now())
{
}

LCommProc::~LCommProc()
{
    LCommProc::Close();
}

bool LCommProc::Open(const QString& portName, qint32 baudRate, QSerialPort::DataBits byteSize,
    QSerialPort::Parity parity, QSerialPort::StopBits stopBits)
{
    if (IsOpen())
        return false;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        busy = false;
        queue.clear();
        replaceSlot.reset();
    }
    receive.clear();
    rescan.clear();
    repeatWait = {};
    pollTimer = std::make_unique<QTimer>();
    pollTimer->setInterval(static_cast<int>(pollInterval));
    QObject::connect(pollTimer.get(), &QTimer::timeout, pollTimer.get(), [this] { IdlePoll(); });
    pollTimer->start();
    if (LComm::Open(portName, baudRate, byteSize, parity, stopBits))
        return true;
    pollTimer.reset();
    return false;
}

void LCommProc::Close()
{
    if (pollTimer)
        pollTimer->stop();
    {
        std::lock_guard<std::mutex> hold(queueLock);
        queue.clear();
        replaceSlot.reset();
    }
    LComm::Close();
    pollTimer.reset();
}

void LCommProc::QueueReplaceable(const ByteVector& bytes)
{
    Send(bytes, false);
}

void LCommProc::Send(const ByteVector& frame, bool append)
{
    if (!IsOpen() || frame.empty() || frame.size() > kTransmitCapacity)
        return;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        if (busy) {
            if (append) {
                queue.push_back(frame);
            } else if (replaceSlot) {
                queue[*replaceSlot] = frame;
            } else {
                queue.push_back(frame);
                replaceSlot = queue.size() - 1;
            }
            return;
        }
        busy = true;
        sentAt = std::chrono::steady_clock::now();
    }
    WriteBuffer(frame);
}

void LCommProc::SendNext()
{
    WriteNextQueued();
}

bool LCommProc::WriteNextQueued()
{
    ByteVector next;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        if (queue.empty()) {
            busy = false;
            return false;
        }
        next = std::move(queue.front());
        queue.pop_front();
        if (replaceSlot) {
            if (*replaceSlot == 0)
                replaceSlot.reset();
            else
                --*replaceSlot;
        }
        sentAt = std::chrono::steady_clock::now();
    }
    WriteBuffer(next);
    return true;
}

void LCommProc::OnByte(std::uint8_t byte)
{
    if (BaudRate() == kBytewiseBaud) {
        Deliver(ByteVector(1, byte));
        return;
    }
    Assemble(byte);
    Drain();
}

void LCommProc::OnReceiveExpired()
{
    while (!receive.empty()) {
        Resync();
        Drain();
    }
}

void LCommProc::SetAnswerFilter(AnswerFilter filter, AnswerFilter damaged, AnswerFilter unechoed)
{
    if (IsOpen())
        return;
    answerFilter = std::move(filter);
    damagedFilter = std::move(damaged);
    unechoedFilter = std::move(unechoed);
}

void LCommProc::Assemble(std::uint8_t byte)
{
    if (receive.empty() && byte != kDLE)
        return;
    if (receive.size() == 1 && byte != kSTX)
        return;
    receive.push_back(byte);
    if (receive.size() <= kLengthOffset
        || receive.size() != std::size_t { receive[kLengthOffset] } + kFrameOverhead)
        return;
    // One damaged length byte must not cost the answers behind it: a frame that does not
    // end in its trailer and check byte had a false start, and the search goes on from
    // the byte after that start.
    if (BaudRate() == kFramedBaud && !IsWholeFrame(receive)) {
        NoteDamagedAnswer();
        Resync();
        return;
    }
    ByteVector frame;
    frame.swap(receive);
    Deliver(frame);
}

void LCommProc::Resync()
{
    if (receive.empty())
        return;
    // Ahead of what is still waiting: these bytes came first.
    rescan.insert(rescan.begin(), receive.begin() + 1, receive.end());
    receive.clear();
}

void LCommProc::Drain()
{
    while (!rescan.empty()) {
        const std::uint8_t next = rescan.front();
        rescan.pop_front();
        Assemble(next);
    }
}

bool LCommProc::Answers(const InFlight& inFlight, const ByteVector& frame) const
{
    if (!answerFilter || BaudRate() != kFramedBaud)
        return true;
    return inFlight.awaiting && answerFilter(inFlight.frame, frame);
}

void LCommProc::Deliver(const ByteVector& frame)
{
    const InFlight inFlight = FrameInFlight();
    // What comes while the next frame waits for repeats is one of them, or a stray.
    if (repeatWait.active && !inFlight.awaiting) {
        if (CountRepeat(frame))
            OnLineSettled();
        return;
    }
    // A stray (a late answer, a duplicate, a wrong code) neither reaches the owner nor
    // moves the queue on; the frame in flight keeps its time-out and re-sends.
    if (!Answers(inFlight, frame)) {
        if (damagedFilter && inFlight.awaiting && damagedFilter(inFlight.frame, frame))
            NoteDamagedAnswer();
        return;
    }
    NoteAnswerAccepted();
    const auto answeredAt = std::chrono::steady_clock::now();
    const std::uint32_t elapsed = ElapsedMs();
    const bool handled
        = HandOff(BaudRate() == kFramedBaud ? MsgLinkFrame : MsgLinkRaw, frame, elapsed);
    if (!handled) {
        // Closing: nothing more is handed over.
        receive.clear();
        rescan.clear();
        return;
    }
    // The owner may already have written the next frame itself (SendNext, or a Send while
    // idle); that frame is in flight now and the queue waits for its answer.
    if (TransmitGeneration() != inFlight.generation)
        return;
    if (WaitForRepeats(inFlight, frame, answeredAt))
        return;
    if (!WriteNextQueued())
        MarkAnswered(inFlight.generation);
}

bool LCommProc::WaitForRepeats(const InFlight& answered, const ByteVector& answer,
    std::chrono::steady_clock::time_point answeredAt)
{
    // A unit that was only slow answers every copy it got, and an ACK does not say which
    // frame it acknowledges: one arriving while the next frame is in flight would pass
    // for that frame's answer even when the frame itself was lost.
    const Writes sent = FrameWrites();
    if (BaudRate() != kFramedBaud || sent.generation != answered.generation || sent.count < 2
        || (unechoedFilter && !unechoedFilter(answered.frame, answer)))
        return false;
    // A copy re-sent for a damaged answer had its answer already; the rest may not.
    const std::uint32_t owed = sent.count - 1 - std::min(sent.afterDamage, sent.count - 1);
    if (owed == 0)
        return false;
    // This answer may be to the first copy: the others follow it by as long as the copies
    // were apart (a unit that answers each as it comes), or by as long as this one took (a
    // unit that works through them one by one). An answer later than the answer time-out
    // was held up rather than worked on that long, and the ones behind it come right
    // after it. Then the repeats' own time on the wire, and the adapter's latency.
    using std::chrono::milliseconds;
    const long long apart
        = std::chrono::duration_cast<milliseconds>(sent.last - sent.first).count();
    const long long took
        = std::chrono::duration_cast<milliseconds>(answeredAt - sent.first).count();
    const long long wire = (static_cast<long long>(answer.size()) * 10 * 1000 + kFramedBaud - 1)
        / kFramedBaud * owed;
    const long long wait
        = (took < AnswerTimeout() ? std::max(apart, took) : 0) + wire + kLineQuietMs;
    MarkAnswered(answered.generation); // no more re-sends; busy stays on, so Sends queue
    repeatWait.active = true;
    repeatWait.generation = answered.generation;
    repeatWait.request = answered.frame;
    repeatWait.owed = owed;
    SettleLine(static_cast<std::uint32_t>(
        std::clamp<long long>(wait, 1, std::numeric_limits<std::int32_t>::max())));
    return true;
}

bool LCommProc::CountRepeat(const ByteVector& frame)
{
    const bool repeat = !answerFilter || answerFilter(repeatWait.request, frame);
    if (repeat && repeatWait.owed > 0)
        --repeatWait.owed;
    return repeatWait.owed == 0;
}

void LCommProc::OnLineSettled()
{
    if (!repeatWait.active)
        return;
    // A repeat under way still belongs to the frame that was answered.
    if (HasPartialFrame() && repeatWait.owed > 0) {
        SettleLine(kLineQuietMs);
        return;
    }
    EndRepeatWait();
}

void LCommProc::EndRepeatWait()
{
    const std::uint64_t waited = repeatWait.generation;
    repeatWait = {};
    EndSettle();
    // SendNext may have moved the queue on meanwhile.
    if (TransmitGeneration() != waited)
        return;
    WriteNextQueued();
}

void LCommProc::IdlePoll()
{
    {
        std::lock_guard<std::mutex> hold(queueLock);
        if (busy || !queue.empty())
            return;
    }
    if (pollSuspended)
        return;
    SetTimeout(kPollTimeoutMs);
    Send(EncodeFrame(LCmd(pollUnit, kPollCode)), false);
}

void LCommProc::SetPollInterval(std::uint32_t ms)
{
    pollInterval = ms;
    if (pollTimer)
        pollTimer->setInterval(static_cast<int>(ms));
}

std::uint32_t LCommProc::ElapsedMs() const
{
    std::chrono::steady_clock::time_point start;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        start = sentAt;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start)
                        .count();
    return static_cast<std::uint32_t>(
        std::clamp<long long>(ms, 0, std::numeric_limits<std::uint32_t>::max()));
}

#pragma once

#include "link/Bytes.h"
#include "link/LComm.h"

#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The paced command link: one frame in flight, the rest queued, live changes coalesced
// in one replace slot, answers assembled and handed to the owner, and an idle poll.
class LCommProc : public LComm {
public:
    static constexpr std::uint32_t kPollIntervalMs = 2000;
    static constexpr std::uint32_t kPollTimeoutMs = 2000;
    static constexpr std::uint8_t kPollCode = 0x12;

    // Whether answerFrame (whole, check byte right) answers request, the frame in flight.
    // Runs on the worker thread; it must be a pure function of its arguments.
    using AnswerFilter
        = std::function<bool(const ByteVector& request, const ByteVector& answerFrame)>;

    explicit LCommProc(LinkReceiver* owner);
    ~LCommProc() override;

    // Starts the idle poll on the calling (owner's) thread as well.
    bool Open(const QString& portName, qint32 baudRate = 9600,
        QSerialPort::DataBits byteSize = QSerialPort::Data8,
        QSerialPort::Parity parity = QSerialPort::NoParity,
        QSerialPort::StopBits stopBits = QSerialPort::OneStop) override;
    // Drops whatever is still queued.
    void Close() override;
    // WriteBytes and WriteBuffer, as LComm has them, write at once past the queue;
    // this queues bytes as Send(bytes, false) does.
    void QueueReplaceable(const ByteVector& bytes);
    // Worker thread: frame assembly.
    void OnByte(std::uint8_t byte) override;

    // append: joins the back of the queue and is never overwritten. Otherwise the frame
    // is replaceable: while busy, it takes the one replace slot, overwriting the
    // replaceable frame already waiting there (which keeps its place).
    void Send(const ByteVector& frame, bool append);
    // Writes the oldest queued frame, or ends busy when nothing waits.
    void SendNext();
    void SetPollUnit(std::uint8_t id) { pollUnit = id; }
    void SetPollSuspended(bool suspended) { pollSuspended = suspended; }
    void SetPollInterval(std::uint32_t ms);
    // Before Open. Without one, every whole frame is an answer. With one, a frame that
    // does not answer the frame in flight is dropped as if it never came. damaged, when
    // given, tells which of those dropped frames are the answer itself in a wrong shape
    // (well formed, but too short or too long): the frame in flight is then asked for
    // again as soon as the line is quiet, as after a failed check byte.
    void SetAnswerFilter(AnswerFilter filter, AnswerFilter damaged = {});

protected:
    // Worker thread: a frame left unfinished when the line went quiet never ends.
    void OnReceiveExpired() override;
    bool HasPartialFrame() const override { return !receive.empty() || !rescan.empty(); }

private:
    bool WriteNextQueued();
    void Assemble(std::uint8_t byte);
    void Resync();
    void Drain();
    bool Answers(const InFlight& inFlight, const ByteVector& frame) const;
    void Deliver(const ByteVector& frame);
    void IdlePoll();
    std::uint32_t ElapsedMs() const;

    // The queue lock: the queue, its replace slot, busy and the start of the frame in flight.
    mutable std::mutex queueLock;
    bool busy = false;
    std::deque<ByteVector> queue;
    std::optional<std::size_t> replaceSlot;
    std::chrono::steady_clock::time_point sentAt;

    // Worker thread only: the frame in assembly, and bytes to go through assembly again
    // after a false frame start.
    ByteVector receive;
    std::deque<std::uint8_t> rescan;
    AnswerFilter answerFilter; // set before the worker starts, then only read
    AnswerFilter damagedFilter; // likewise

    // Owner's thread only.
    std::unique_ptr<QTimer> pollTimer;
    std::uint32_t pollInterval = kPollIntervalMs;
    std::uint8_t pollUnit = 1;
    bool pollSuspended = false;
};

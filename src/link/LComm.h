#pragma once

#include "link/Bytes.h"
#include "link/LCmd.h"

#include <QEvent>
#include <QSerialPort>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// Message numbers the link hands to its owner; they sit in Qt's user event range.
enum LinkMessage : int {
    MsgLinkByte = 1359,
    MsgLinkFrame = 1360,
    MsgLinkError = 1361,
    MsgLinkRaw = 1362,
};
static_assert(MsgLinkByte >= static_cast<int>(QEvent::User)
    && MsgLinkRaw <= static_cast<int>(QEvent::MaxUser));

// Why a link reports trouble; the numbers are the ones the session switches on.
enum class LinkError : std::uint8_t {
    Timeout = 0, // no answer after the re-sends and idle time-outs
    PortFailed = 1, // the port itself failed (unplugged, hung up); the worker ends
    ReadPending = 2, // kept for the numbering; Qt reads never stay pending
    ReadFailed = 3, // kept for the numbering; a failed read ends the worker as PortFailed
    CloseTimeout = 5, // the worker did not stop within 5000 ms of Close
    WaitFailed = 6, // kept for the numbering; the event loop has no failing wait
    OpenFailed = 7, // an open in the background failed (OpenFailure says why); the worker ends
};

// Who hears from a link. Every call arrives on the thread that created the link.
class LinkReceiver {
public:
    virtual ~LinkReceiver() = default;
    // A complete frame; the worker waits until this returns, so a Send made here is
    // queued behind the frame in flight. Close is safe here; delete the link only later.
    virtual void OnLinkFrame(const LCmd& frame, const ByteVector& bytes, std::uint32_t elapsedMs)
        = 0;
    // Posted; the worker does not wait for it.
    virtual void OnLinkError(LinkError code, std::uint8_t detail) = 0;
    // A single received byte, from a plain LComm only.
    virtual void OnLinkByte(std::uint8_t) { }
    // Received bytes at a baud rate other than 9600; handled like a frame.
    virtual void OnLinkRaw(const ByteVector&, std::uint32_t) { }
};

class LinkMailbox;

// One port and the worker thread that owns its transport (a QSerialPort, or a QTcpSocket
// to a serial device server): writes the frame it is handed, re-sends it when no answer
// comes in time and reports what arrives, by the same rules for every kind of port.
// Open, Close, the writes and the setters are called on the owner's thread.
class LComm {
public:
    static constexpr std::size_t kTransmitCapacity = 1024;
    static constexpr std::uint32_t kDefaultTimeoutMs = 800;
    static constexpr std::uint32_t kDefaultResendLimit = 2;
    static constexpr int kCloseWaitMs = 5000;
    // More than any one answer: bytes beyond this since the last write or the last
    // accepted answer no longer hold the answer time-out off.
    static constexpr std::size_t kReceiveGraceBytes = 1024;
    // A gap this long inside a frame means the rest is not coming: at 9600 baud bytes
    // follow each other within about a millisecond, a USB adapter's latency timer
    // holds them at most 16 ms.
    static constexpr int kLineQuietMs = 50;
    // On a line paced at its far end (the venue service), how long beyond the line's own
    // time-outs a frame may wait for the far end's word: other clients' frames go first.
    static constexpr std::uint32_t kFarEndQueueAllowanceMs = 15000;

    explicit LComm(LinkReceiver* owner);
    LComm(const LComm&) = delete;
    LComm& operator=(const LComm&) = delete;
    virtual ~LComm();

    // portName is a device path (/dev/ttyUSB0, a pseudo-terminal), a name under /dev,
    // tcp://HOST:PORT (a device server already set to the line) or rfc2217://HOST:PORT
    // (a device server the link sets itself).
    // False when already open or the port cannot be opened and configured.
    virtual bool Open(const QString& portName, qint32 baudRate = 9600,
        QSerialPort::DataBits byteSize = QSerialPort::Data8,
        QSerialPort::Parity parity = QSerialPort::NoParity,
        QSerialPort::StopBits stopBits = QSerialPort::OneStop);
    virtual void Close();
    // Write now, past any queue a subclass keeps: not virtual, so they mean that everywhere.
    void WriteBytes(const std::uint8_t* bytes, std::size_t length);
    void WriteBuffer(const ByteVector& bytes);
    // Worker thread: one received byte.
    virtual void OnByte(std::uint8_t byte);
    // Posts MsgLinkError to the owner.
    virtual void OnError(LinkError code, std::uint8_t detail);
    virtual void SetTimeout(std::uint32_t ms);
    void SetResendLimit(std::uint32_t count);
    // How long a new frame waits before its first re-send, when shorter than the
    // answer time-out; the later re-sends and the idle time-outs wait the answer
    // time-out. 0 (after construction): every wait is the answer time-out.
    void SetFirstResendWait(std::uint32_t ms);
    // On: Open returns once the worker has started, and the worker opens the port
    // while the owner's thread goes on (a device server may take seconds to agree on
    // the line). Frames written meanwhile go out once the port is open; a failure
    // arrives as LinkError::OpenFailed. Close stops an open under way at once.
    void SetOpenInBackground(bool on) { openInBackground = on; }

    // Also while an open in the background is still under way.
    bool IsOpen() const { return open.load(); }
    // Why the last Open failed, in words for the user; empty when it did not fail.
    QString OpenFailure() const;
    // Why the port failed after it was open (PortFailed), in the system's words.
    QString FailureReason() const;

protected:
    // The frame written to the port that still waits for its answer.
    struct InFlight {
        bool awaiting = false;
        ByteVector frame;
        std::uint64_t generation = 0;
    };

    qint32 BaudRate() const { return baudRate; }
    std::uint32_t AnswerTimeout() const { return answerTimeoutMs; }
    // Worker thread: hands bytes to the owner and waits until it has dealt with them.
    // False when Close cut the wait short (or came first); the bytes were then not seen.
    bool HandOff(LinkMessage message, const ByteVector& bytes, std::uint32_t elapsedMs);
    // Counts every frame copied into the transmit buffer.
    std::uint64_t TransmitGeneration() const;
    // The frame of that generation got its answer: no more re-sends or time-outs for it.
    void MarkAnswered(std::uint64_t generation);
    InFlight FrameInFlight() const;
    // Worker thread: an answer was accepted, so the bytes so far were progress.
    void NoteAnswerAccepted()
    {
        receivedSinceProgress = 0;
        damagedAnswer = false;
    }
    // Worker thread: a whole frame failed its trailer or check byte; the frame in flight
    // is sent again once the line is quiet, unless an answer comes first.
    void NoteDamagedAnswer() { damagedAnswer = true; }
    // Worker thread: a frame is in assembly.
    virtual bool HasPartialFrame() const { return false; }
    // Worker thread: the answer time-out fired, before it is counted.
    virtual void OnReceiveExpired() { }

    // Worker thread: how the frame of that generation went out.
    struct Writes {
        std::uint64_t generation = 0;
        std::uint32_t count = 0; // 1 for a frame sent once
        // Of the re-sends, those made for a damaged answer: that copy's answer came.
        std::uint32_t afterDamage = 0;
        std::chrono::steady_clock::time_point first;
        std::chrono::steady_clock::time_point last;
    };
    Writes FrameWrites() const { return writes; }
    // Worker thread: OnLineSettled runs once ms have passed, unless EndSettle comes first.
    void SettleLine(std::uint32_t ms);
    void EndSettle();
    virtual void OnLineSettled() { }

private:
    class Worker;
    friend class Worker;
    friend class LinkMailbox;

    struct HandOffState {
        std::mutex lock;
        std::condition_variable changed;
        enum { Waiting, Done, Cancelled } state = Waiting;
    };
    struct Message;

    void StopWorker();
    // Worker thread: how the port's open went; a plain Open waits for it.
    void ReportOpen(bool opened);
    void Dispatch(const Message& message);
    void CancelHandOff();
    std::uint8_t TransmitByteLocked(std::size_t index) const;

    LinkReceiver* const owner;
    const std::thread::id ownerThread;
    std::unique_ptr<LinkMailbox> mailbox;

    std::unique_ptr<Worker> worker;
    std::unique_ptr<QThread> thread;
    std::mutex finishLock;
    std::condition_variable finishChanged;
    // Atomic as well as under finishLock: a sanitizer that meets the lock on
    // reused stack memory still sees the flag ordered.
    std::atomic<bool> finished { true };
    enum class OpenState { Opening, Opened, NotOpened };
    // Under finishLock, and atomic for the same reason as finished.
    std::atomic<OpenState> openState { OpenState::NotOpened };

    std::atomic<bool> open { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> sendRequested { false };
    std::atomic<std::uint32_t> answerTimeoutMs { kDefaultTimeoutMs };
    std::atomic<std::uint32_t> resendLimit { kDefaultResendLimit };
    std::atomic<std::uint32_t> firstResendWaitMs { 0 };
    qint32 baudRate = 9600;
    bool openInBackground = false;
    QString openFailure; // under the port lock: the worker writes it
    std::size_t receivedSinceProgress = 0; // worker thread only
    Writes writes; // worker thread only
    bool damagedAnswer = false; // worker thread only

    // The port lock: the transmit buffer and what the worker needs to re-send it.
    mutable std::mutex portLock;
    ByteVector transmit;
    std::uint64_t generation = 0;
    bool resendable = false; // a frame is there to be written again
    bool awaiting = false; // the frame in the buffer still waits for its answer
    bool written = false; // the worker has sent it at least once
    QString failureReason;

    std::mutex handOffLock;
    std::shared_ptr<HandOffState> handOff;
};

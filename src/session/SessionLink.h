#pragma once

// What the device session needs of a link: the paced command queue of one
// open port. The serial implementation wraps LCommProc; tests script a fake.

#include "link/Bytes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class LinkReceiver;

class SessionLink {
public:
    virtual ~SessionLink() = default;

    // 9600 baud, 8 data bits, no parity, 1 stop bit. On failure reason gets the
    // system's explanation when there is one. A link may also finish opening later:
    // frames sent meanwhile wait, and a failure then comes as LinkError::OpenFailed
    // with FailureReason saying why.
    virtual bool Open(const QString& port, QString* reason) = 0;
    // Drops whatever is still queued; never called from inside a frame hand-off.
    virtual void Close() = 0;
    // The last frame before Close: it goes out now, ahead of anything queued or
    // unanswered, so the goodbye is not lost with the queue.
    virtual void SendLast(const ByteVector& frame) { Send(frame, true); }
    // append: joins the back of the queue; otherwise the frame is replaceable.
    virtual void Send(const ByteVector& frame, bool append) = 0;
    // Writes the oldest queued frame now.
    virtual void SendNext() = 0;
    virtual void SetTimeout(std::uint32_t ms) = 0;
    virtual void SetResendLimit(std::uint32_t count) = 0;
    // A shorter wait before a frame's first re-send; 0: the answer time-out.
    virtual void SetFirstResendWait(std::uint32_t) { }
    virtual void SetPollUnit(std::uint8_t unitId) = 0;
    virtual void SetPollSuspended(bool suspended) = 0;
    // Why the open port failed (an adapter pulled, a connection reset) or could not
    // be opened after all, in the system's words; empty when it has not failed or
    // the link cannot tell.
    virtual QString FailureReason() const { return {}; }
};

// Makes the link for one connection attempt; frames and errors go to receiver.
using SessionLinkFactory = std::function<std::unique_ptr<SessionLink>(LinkReceiver& receiver)>;

// The real thing: an LCommProc on a serial port, a pseudo-terminal or a device
// server (tcp://, rfc2217://).
std::unique_ptr<SessionLink> MakePortLink(LinkReceiver& receiver);

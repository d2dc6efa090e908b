/*
 * Plays the device side of a serial link over a pseudo-terminal and records what the link hands
 * up. Bytes from the host wake OnReadable through a socket notifier; it appends them to wire, cuts
 * wire into frames again from the start and gives each unanswered one to the scripted reply. All
 * of this needs a running event loop on the device's thread.
 */
#include "LinkTestSupport.h"

#include "HeldPty.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PtyDevice::PtyDevice()
{
    if (!OpenHeldPty(master, slaveHold, slavePath))
        return;
    notifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
    QObject::connect(
        notifier.get(), &QSocketNotifier::activated, &context, [this] { OnReadable(); });
}

PtyDevice::~PtyDevice()
{
    CloseMaster();
    if (slaveHold >= 0)
        ::close(slaveHold);
}

void PtyDevice::CloseMaster()
{
    // The notifier goes first, so it never watches a closed descriptor. The -1 makes a second call
    // harmless and turns later writes into no-ops.
    notifier.reset();
    if (master >= 0)
        ::close(master);
    master = -1;
}

void PtyDevice::Write(const ByteVector& bytes)
{
    std::size_t done = 0;
    // The master is non-blocking: a short write resumes at done, and a full buffer is retried at
    // once, so this spins until the other end reads.
    while (master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
    }
}

void PtyDevice::AnswerWith(Answer reply, int delayMs)
{
    answer = std::move(reply);
    answerDelayMs = delayMs;
    // Frames already complete count as answered; one still half arrived gets its reply once whole.
    answeredUpTo = Frames().size();
}

std::vector<ByteVector> PtyDevice::Frames() const
{
    std::vector<ByteVector> frames;
    std::size_t at = 0;
    // Five bytes are needed to reach the length at offset 4. A length of 3 gives a frame of 3 +
    // kFrameOverhead bytes; an incomplete tail waits in wire.
    while (at + 5 <= wire.size()) {
        const std::size_t size = std::size_t { wire[at + 4] } + kFrameOverhead;
        if (at + size > wire.size())
            break;
        frames.emplace_back(
            wire.begin() + static_cast<long>(at), wire.begin() + static_cast<long>(at + size));
        at += size;
    }
    return frames;
}

void PtyDevice::OnReadable()
{
    std::uint8_t chunk[512];
    for (;;) {
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0)
            break;
        wire.insert(wire.end(), chunk, chunk + n);
    }
    if (!answer)
        return;
    const std::vector<ByteVector> frames = Frames();
    for (; answeredUpTo < frames.size(); ++answeredUpTo) {
        const ByteVector reply = answer(frames[answeredUpTo]);
        if (answerDelayMs == 0)
            Write(reply);
        else
            QTimer::singleShot(answerDelayMs, &context, [this, reply] { Write(reply); });
    }
}

ByteVector DeviceFrame(std::uint8_t unitId, std::uint8_t code, const ByteVector& payload)
{
    LCmd cmd(unitId, code);
    cmd.payload = payload;
    return EncodeDeviceFrame(cmd);
}

void LinkRecorder::OnLinkFrame(const LCmd& frame, const ByteVector& raw, std::uint32_t elapsedMs)
{
    frames.push_back({ frame, raw, elapsedMs });
    if (onFrame)
        onFrame(frames.back());
}

void LinkRecorder::OnLinkError(LinkError code, std::uint8_t detail)
{
    errors.emplace_back(code, detail);
}

ByteVector Concat(const std::vector<ByteVector>& frames)
{
    ByteVector all;
    for (const ByteVector& frame : frames)
        all.insert(all.end(), frame.begin(), frame.end());
    return all;
}

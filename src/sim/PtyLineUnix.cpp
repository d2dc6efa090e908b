/*
 * Runs a LineEngine between a pseudo-terminal master and a worker thread. Each round of Run waits
 * for input, room to write, a wake-up from Stop or the engine's next due time, then feeds the
 * bytes read to the engine and queues its output in pending. When the client goes away, engine and
 * queue are cleared and the loop checks at intervals for a new one. Once the thread runs, engine
 * and pending belong to it; Stop reaches it through the stop flag and the wake pipe.
 */
#include "sim/PtyLine.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// How often a pseudo-terminal without a client is checked for a new one.
constexpr int kHangupPollMs = 10;

// The steady clock keeps due times valid when the system time is changed.
std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Until a client opens the slave, the master reports a hang-up.
bool SlaveClosed(int fd)
{
    // The zero time-out makes this a check of the present state, not a wait.
    pollfd p { fd, POLLIN, 0 };
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0;
}

// Null for "no wake-up due"; nanoseconds, so a paced answer leaves on time
// rather than at the next whole millisecond.
const timespec* WaitFor(std::int64_t wake, std::int64_t now, bool hungUp, timespec& out)
{
    constexpr std::int64_t hangupPollNs = std::int64_t { kHangupPollMs } * 1'000'000;
    // A negative wake means nothing is due and an overdue one gives 0. With wake 5,000,000 and now
    // 2,000,000 the wait is 3 ms; hung up with nothing due, it becomes 10 ms.
    std::int64_t waitNs = wake < 0 ? -1 : (wake > now ? wake - now : 0);
    if (hungUp && (waitNs < 0 || waitNs > hangupPollNs))
        waitNs = hangupPollNs;
    if (waitNs < 0)
        return nullptr;
    out.tv_sec = static_cast<time_t>(waitNs / 1'000'000'000);
    out.tv_nsec = static_cast<long>(waitNs % 1'000'000'000);
    return &out;
}

} // namespace

PtyLine::PtyLine(int masterFd, LineEngine::FrameHandler handler, bool wireSpeed)
    : fd(masterFd)
    , engine(std::move(handler), wireSpeed)
{
}

PtyLine::~PtyLine()
{
    Stop();
}

bool PtyLine::Start(QString* error)
{
    // Non-blocking, so the write in Stop cannot hang on a full pipe.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error != nullptr)
            *error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    thread = std::thread([this] { Run(); });
    return true;
}

void PtyLine::Stop()
{
    if (thread.joinable()) {
        // The flag is set before the byte is written, so the thread finds it set when the byte
        // wakes it.
        stop = true;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
        thread.join();
    }
    // Closed after the join, because the thread polls wake[0] until it ends. The -1 makes a second
    // Stop do nothing.
    for (int& end : wake) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void PtyLine::Run()
{
    bool hungUp = SlaveClosed(fd);
    while (!stop) {
        timespec wait {};
        const timespec* timeout = WaitFor(engine.NextWake(), Now(), hungUp, wait);
        // POLLOUT is asked for while output waits; otherwise a writable port would end every wait
        // at once.
        const short events = static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT));
        // poll skips a negative descriptor. Without that, the lasting POLLHUP of a master with no
        // client would turn the loop into a busy one.
        pollfd fds[2] = { { hungUp ? -1 : fd, events, 0 }, { wake[0], POLLIN, 0 } };
        if (::ppoll(fds, 2, timeout, nullptr) < 0 && errno != EINTR)
            return;
        if (stop)
            return;
        const std::int64_t now = Now();
        if (hungUp) {
            hungUp = SlaveClosed(fd);
            if (hungUp)
                continue;
        }
        bool open = (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0 || ReadAll(now);
        if (open) {
            engine.Tick(now);
            const ByteVector out = engine.TakeOutput();
            pending.insert(pending.end(), out.begin(), out.end());
            open = WritePending();
        }
        // A new client must not get the rest of an answer meant for the last one.
        if (!open) {
            engine.Reset();
            pending.clear();
            hungUp = true;
        }
    }
}

bool PtyLine::ReadAll(std::int64_t now)
{
    std::uint8_t buffer[512];
    for (;;) {
        // Reads until EAGAIN, the normal end on a non-blocking descriptor, which counts as still
        // open.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            engine.TakeIn(buffer, static_cast<std::size_t>(n), now);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EIO (or end of file) means the last client closed the slave.
        return n < 0 && errno == EAGAIN;
    }
}

bool PtyLine::WritePending()
{
    while (!pending.empty()) {
        const ssize_t n = ::write(fd, pending.data(), pending.size());
        if (n > 0) {
            // A short write leaves the rest at the front of pending; on EAGAIN it stays there
            // until POLLOUT reports room.
            pending.erase(pending.begin(), pending.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && errno == EAGAIN;
    }
    return true;
}

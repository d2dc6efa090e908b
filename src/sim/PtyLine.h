#pragma once

// Serves the master side of a pseudo-terminal on a thread of its own. The
// thread needs no Qt event loop, so the simulator also runs inside programs
// and tests that have none.

#include "sim/LineEngine.h"

#include <QString>

#include <atomic>
#include <thread>

class PtyLine {
public:
    PtyLine(int masterFd, LineEngine::FrameHandler handler, bool wireSpeed);
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    bool Start(QString* error);
    // Returns once the thread has ended; the fd stays open (its owner closes it).
    void Stop();

private:
    void Run();
    // Reads what is there; false when the client has closed the slave.
    bool ReadAll(std::int64_t now);
    // Writes what the port takes; false when the client has closed the slave.
    bool WritePending();

    int fd;
    LineEngine engine;
    ByteVector pending;
    int wake[2] = { -1, -1 };
    std::atomic<bool> stop { false };
    std::thread thread;
};

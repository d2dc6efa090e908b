#pragma once

// Serves the simulator on a TCP port of the loopback address, on a thread of its own
// with its own event loop: where there are no pseudo-terminals (Windows), the editor's
// demo unit and tunsora-sim are reached as tcp://127.0.0.1:PORT, a raw device server.
// One client at a time: a new connection replaces the one before.

#include "sim/LineEngine.h"

#include <QString>

#include <memory>

class QThread;

class TcpLine {
public:
    TcpLine(LineEngine::FrameHandler handler, bool wireSpeed);
    ~TcpLine();
    TcpLine(const TcpLine&) = delete;
    TcpLine& operator=(const TcpLine&) = delete;

    bool Start(QString* error);
    // Returns once the thread has ended.
    void Stop();
    // tcp://127.0.0.1:PORT once started.
    QString Address() const { return address; }

private:
    struct Served; // lives on the thread
    void Run(std::shared_ptr<Served> served);

    LineEngine::FrameHandler handler;
    bool wireSpeed;
    QString address;
    std::unique_ptr<QThread> thread;
    std::shared_ptr<Served> served;
};

#pragma once

// Serves a real serial port (9600 8N1, no flow control) on the event loop of
// the thread that opens it.

#include "sim/LineEngine.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QTimer;

class SerialLine {
public:
    SerialLine(LineEngine::FrameHandler handler, bool wireSpeed);
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    bool Open(const QString& device, QString* error);

private:
    void Pump();

    LineEngine engine;
    QElapsedTimer clock;
    struct Port; // the system's serial port: SerialLineUnix.cpp, SerialLineWin.cpp
    std::unique_ptr<Port> port;
    std::unique_ptr<QTimer> wake;
};

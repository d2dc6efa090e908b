#pragma once

// The simulator as a running unit on a port: a pseudo-terminal whose slave
// the editor opens like a serial port, or a real serial port. Used by
// tunsora-sim, by the editor's demo mode and by tests. A pseudo-terminal is
// served on a thread of the server's own and needs no Qt event loop; a serial
// port is served by the event loop of the thread that calls Start.
//
//     SimServer server(options);
//     if (!server.Start(&error)) ...
//     QString port = server.SlavePath();
//     ... server.ReceivedCommands() ...

#include "link/Bytes.h"
#include "link/LCmd.h"
#include "sim/FaultInjector.h"
#include "sim/Simulator.h"
#include "unit/DeviceBlock.h"

#include <QFile>
#include <QString>
#include <QTime>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct LineReply;
class PseudoTerminal;
class PtyLine;
class SerialLine;
class TcpLine;

struct SimOptions {
    SimSettings device;
    // Serve this serial device at 9600 8N1; empty: a new pseudo-terminal (on
    // Windows a loopback TCP port).
    QString port;
    // Pseudo-terminal only: a symlink to the slave, removed again by Stop.
    QString linkPath;
    // Take frames in and send answers at the pace of a 9600-baud line.
    bool wireSpeed = false;
    // Lose an answer, or change one of its bytes, with these probabilities
    // (drawn from device.seed).
    double dropProbability = 0.0;
    double corruptProbability = 0.0;
    // Hold an answer back for lateDelayMs, send it twice, or send it as a
    // well-formed frame with a payload shorter or one byte longer than due.
    double lateProbability = 0.0;
    double duplicateProbability = 0.0;
    double resizeProbability = 0.0;
    // Past the host's answer time-out of 2000 ms, so that it has asked again.
    int lateDelayMs = 2200;
    // Only the first this many frames are answered, the rest are not (the port
    // stays open); unset: every frame.
    std::optional<std::size_t> stallAfter;
    // How many received frames ReceivedFrames keeps, the newest; a unit left
    // running for hours (demo mode, tunsora-sim) must not grow without end.
    std::size_t frameRecordLimit = 4096;
    // One line per received frame; empty: no log file.
    QString logPath;
    // User presets to hold from the start (lines of a unit file).
    std::vector<UserSlot> preload;
};

// One frame as it came off the wire.
struct ReceivedFrame {
    QTime time;
    LCmd command; // unitId is the addressed unit
    ByteVector bytes;
};

class SimServer {
public:
    explicit SimServer(SimOptions given = {});
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    bool Start(QString* error = nullptr);
    // Stops serving and removes the symlink; also done by the destructor.
    void Stop();
    bool IsRunning() const
    {
        return ptyLine != nullptr || serialLine != nullptr || tcpLine != nullptr;
    }

    // The path a client opens: the pseudo-terminal's slave, tcp://127.0.0.1:PORT
    // or the serial device.
    QString SlavePath() const { return path; }

    // The well-formed frames received so far (the newest frameRecordLimit of
    // them), also those for other units. ReceivedCount and WaitForReceived
    // count every frame since the start or ClearReceived.
    std::vector<ReceivedFrame> ReceivedFrames() const;
    std::vector<LCmd> ReceivedCommands() const;
    std::size_t ReceivedCount() const;
    // Waits until at least count frames have come in; false on time-out.
    bool WaitForReceived(std::size_t count, int timeoutMs) const;
    void ClearReceived();

    // Runs action with the unit's state held still (from any thread).
    void WithDevice(const std::function<void(Simulator&)>& action);
    std::size_t DroppedAnswers() const;
    std::size_t CorruptedAnswers() const;
    // How many answers each kind of fault has hit so far.
    FaultCounts Faults() const;

private:
    LineReply OnFrame(const ByteVector& frame);
    void Record(const ReceivedFrame& record);
    bool OpenLog(QString* error);
    // Without a port: a pseudo-terminal, or on Windows a loopback TCP port
    // (SimServerUnix.cpp, SimServerWin.cpp).
    bool OpenLocal(QString* error);
    bool OpenPty(QString* error);
    bool OpenTcp(QString* error);
    bool OpenSerial(QString* error);
    bool MakeLink(QString* error);
    void RemoveLink();

    SimOptions options;
    QString path;

    mutable std::mutex deviceMutex;
    Simulator device;
    std::unique_ptr<FaultInjector> faults;
    std::size_t answered = 0; // frames handled, under deviceMutex

    mutable std::mutex logMutex;
    mutable std::condition_variable logChanged;
    std::deque<ReceivedFrame> received;
    std::size_t receivedTotal = 0;
    QFile logFile;

    std::unique_ptr<PseudoTerminal> pty;
    std::unique_ptr<PtyLine> ptyLine;
    std::unique_ptr<SerialLine> serialLine;
    std::unique_ptr<TcpLine> tcpLine;
    bool linkMade = false;
};

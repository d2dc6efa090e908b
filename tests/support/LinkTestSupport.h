#pragma once

#include "link/Bytes.h"
#include "link/LCmd.h"
#include "link/LComm.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "SpinEvents.h"

// The device end of a pseudo-terminal pair. The link opens SlavePath(); everything it
// writes collects in Wire(), and the test writes the device's side with Write or lets
// AnswerWith reply to each complete host frame.
class PtyDevice {
public:
    using Answer = std::function<ByteVector(const ByteVector& hostFrame)>;

    PtyDevice();
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    bool IsValid() const { return master >= 0; }
    QString SlavePath() const { return slavePath; }
    const ByteVector& Wire() const { return wire; }
    // The host frames on the wire so far, cut by their length bytes.
    std::vector<ByteVector> Frames() const;

    void Write(const ByteVector& bytes);
    // Answers every host frame that arrives from now on, delayMs after it came.
    void AnswerWith(Answer answer, int delayMs = 0);
    // The port vanishes, as when a USB adapter is pulled.
    void CloseMaster();

private:
    void OnReadable();

    int master = -1;
    int slaveHold = -1; // keeps the pair alive while the link has the slave closed
    QString slavePath;
    std::unique_ptr<QSocketNotifier> notifier;
    QObject context; // cancels delayed answers with the device
    ByteVector wire;
    std::size_t answeredUpTo = 0;
    Answer answer;
    int answerDelayMs = 0;
};

// A frame as the unit sends it: its own id in byte 2.
ByteVector DeviceFrame(std::uint8_t unitId, std::uint8_t code, const ByteVector& payload = {});

// Records what a link hands up; onFrame runs inside the hand-off, on the test's thread.
struct LinkRecorder : LinkReceiver {
    struct Frame {
        LCmd cmd;
        ByteVector bytes;
        std::uint32_t elapsedMs;
    };
    std::vector<Frame> frames;
    std::vector<std::pair<LinkError, std::uint8_t>> errors;
    ByteVector bytes;
    std::function<void(const Frame&)> onFrame;

    void OnLinkFrame(const LCmd& frame, const ByteVector& raw, std::uint32_t elapsedMs) override;
    void OnLinkError(LinkError code, std::uint8_t detail) override;
    void OnLinkByte(std::uint8_t byte) override { bytes.push_back(byte); }
};

// Runs the test thread's event loop until done() holds or timeoutMs have passed.

ByteVector Concat(const std::vector<ByteVector>& frames);

#pragma once

#include "link/Bytes.h"

#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class Doorbell;

struct PortSettings {
    qint32 baudRate = 9600;
    QSerialPort::DataBits byteSize = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// What the link's worker thread talks through: a serial port, or a serial device
// server on the network. Created, used and destroyed on the worker thread.
class LinkTransport {
public:
    // Line bytes as they arrive; return false to stop handing over more for now.
    using Received = std::function<bool(const char* bytes, qint64 count)>;
    // The connection is gone or broken, in the system's words; reported once.
    using Failed = std::function<void(const QString& reason)>;

    virtual ~LinkTransport() = default;

    // Opens and sets the line; on false failure says why.
    virtual bool Open(const PortSettings& settings, QString& failure) = 0;
    virtual void Write(const ByteVector& bytes) = 0;
    virtual void Close() = 0;

    void SetHandlers(Received onReceived, Failed onFailed)
    {
        received = std::move(onReceived);
        failed = std::move(onFailed);
    }

    // How the frame about to be written is to be paced on the line.
    struct Pacing {
        std::uint32_t answerTimeoutMs = 0;
        std::uint32_t resendLimit = 0;
        std::uint32_t firstResendWaitMs = 0;
    };
    // True for a line that is paced at its far end (the venue service holds the serial
    // line): the worker then re-sends nothing itself, hands each frame's pacing over with
    // it and takes the far end's word for a frame that got no answer.
    virtual bool PacedElsewhere() const { return false; }
    virtual void SetPacing(const Pacing&) { }
    // The far end gave up on the frame in flight after its own re-sends.
    void SetTimedOutHandler(std::function<void()> onTimedOut) { timedOut = std::move(onTimedOut); }

    // An open that can take seconds (a device server) listens to the worker's doorbell
    // meanwhile and gives up as soon as stopWanted says so, so Close never waits for it.
    void SetOpenAbort(Doorbell* bell, std::function<bool()> stopWanted)
    {
        abortBell = bell;
        abortWanted = std::move(stopWanted);
    }

protected:
    void Fail(const QString& reason)
    {
        if (failed)
            failed(reason);
    }

    bool AbortWanted() const { return abortWanted && abortWanted(); }

    void ReportTimedOut()
    {
        if (timedOut)
            timedOut();
    }

    Received received;
    Failed failed;
    std::function<void()> timedOut;
    Doorbell* abortBell = nullptr;
    std::function<bool()> abortWanted;
};

// A device path or name under /dev, tcp://HOST:PORT, rfc2217://HOST:PORT or
// tunsora://HOST:PORT/ROOM.
std::unique_ptr<LinkTransport> MakeTransport(const QString& portName);

// Why a serial port cannot be opened, in the system's words, from a try of our own;
// empty when it opens now.
QString SerialOpenProblem(const QString& portName);

// How long a network port may take to connect and, for COM port control, to agree on
// the line before the open counts as failed.
constexpr int kNetworkOpenMs = 5000;

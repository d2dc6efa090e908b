/*
 * Serves a serial device through QSerialPort, with the LineEngine deciding what to send and when.
 * Open sets up port, clock and timer in the calling thread, whose event loop then drives
 * everything. Both readyRead and the timer end in Pump, which advances the engine, writes its
 * output and sets the timer again.
 */
#include "sim/SerialLine.h"

#include <QSerialPort>
#include <QTimer>

// Gives the Port declared in the header its body, which keeps QSerialPort out of the header.
struct SerialLine::Port : QSerialPort {
    using QSerialPort::QSerialPort;
};

SerialLine::SerialLine(LineEngine::FrameHandler handler, bool wireSpeed)
    : engine(std::move(handler), wireSpeed)
{
}

// Defined here because the unique_ptr members need Port and QTimer complete to delete them.
// Members go in reverse order, so the timer ends before the port.
SerialLine::~SerialLine() = default;

bool SerialLine::Open(const QString& device, QString* error)
{
    port = std::make_unique<Port>(device);
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(device, port->errorString());
        port.reset();
        return false;
    }
    // Both handlers below read this clock, so it starts before they are connected.
    clock.start();
    wake = std::make_unique<QTimer>();
    wake->setSingleShot(true);
    wake->setTimerType(Qt::PreciseTimer);
    QObject::connect(wake.get(), &QTimer::timeout, port.get(), [this] { Pump(); });
    QObject::connect(port.get(), &QSerialPort::readyRead, port.get(), [this] {
        const QByteArray data = port->readAll();
        engine.TakeIn(reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size()), clock.nsecsElapsed());
        Pump();
    });
    return true;
}

void SerialLine::Pump()
{
    const std::int64_t now = clock.nsecsElapsed();
    // Tick comes before TakeOutput, so that output falling due at this moment leaves in this pass.
    engine.Tick(now);
    const ByteVector out = engine.TakeOutput();
    if (!out.empty())
        port->write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
    const std::int64_t next = engine.NextWake();
    if (next < 0) {
        // Nothing is due; the next received bytes will call Pump again.
        wake->stop();
        return;
    }
    const std::int64_t waitNs = next > now ? next - now : 0;
    // A wait of 1 ns becomes 1 ms and 0 stays 0, so the timer does not fire ahead of the due time.
    wake->start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

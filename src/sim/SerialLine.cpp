/*
 * Connects a LineEngine to a QSerialPort on the event loop of the thread that calls Open. Arriving
 * bytes go into the engine with a time stamp, and Pump then sends what is due and sets a one-shot
 * timer for the next due time. The timer calls Pump again, so paced or delayed answers leave
 * without further input.
 */
#include "sim/SerialLine.h"

#include <QSerialPort>
#include <QTimer>

SerialLine::SerialLine(LineEngine::FrameHandler handler, bool wireSpeed)
    : engine_(std::move(handler), wireSpeed)
{
}

SerialLine::~SerialLine() = default;

bool SerialLine::Open(const QString& device, QString* error)
{
    // The line settings are made before open, which applies them to the device.
    port_ = std::make_unique<QSerialPort>(device);
    port_->setBaudRate(QSerialPort::Baud9600);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        // The error text belongs to the port, so it is read before the reset.
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(device, port_->errorString());
        port_.reset();
        return false;
    }
    // Started before the handlers are connected, as both take their times from this clock.
    clock_.start();
    wake_ = std::make_unique<QTimer>();
    wake_->setSingleShot(true);
    wake_->setTimerType(Qt::PreciseTimer);
    // With the port as context object, the connection ends when the port is destroyed.
    QObject::connect(wake_.get(), &QTimer::timeout, port_.get(), [this] { Pump(); });
    QObject::connect(port_.get(), &QSerialPort::readyRead, port_.get(), [this] {
        const QByteArray data = port_->readAll();
        engine_.TakeIn(reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size()), clock_.nsecsElapsed());
        Pump();
    });
    return true;
}

void SerialLine::Pump()
{
    const std::int64_t now = clock_.nsecsElapsed();
    engine_.Tick(now);
    const ByteVector out = engine_.TakeOutput();
    if (!out.empty())
        port_->write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
    const std::int64_t next = engine_.NextWake();
    if (next < 0) {
        wake_->stop();
        return;
    }
    const std::int64_t waitNs = next > now ? next - now : 0;
    // Rounded up to whole milliseconds: 2,500,000 ns becomes 3 ms. Rounding down could fire the
    // timer before the answer is due and repeat zero waits until then.
    wake_->start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

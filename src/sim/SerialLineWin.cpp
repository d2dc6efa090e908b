// The simulator on a COM port, through the link's own Win32 transport (Windows has no Qt
// SerialPort); served by the event loop of the thread that opens it.
#include "sim/SerialLine.h"

#include "link/LinkTransport.h"

#include <QTimer>

// Wraps the transport in the type the header declares, so that SerialLine has the same layout of
// members on both systems.
struct SerialLine::Port {
    std::unique_ptr<LinkTransport> transport;
};

SerialLine::SerialLine(LineEngine::FrameHandler handler, bool wireSpeed)
    : engine(std::move(handler), wireSpeed)
{
}

SerialLine::~SerialLine()
{
    // The timer goes first, so no Pump can run against a transport that is closing. A failed Open
    // has already reset port, hence the check.
    wake.reset();
    if (port)
        port->transport->Close();
}

bool SerialLine::Open(const QString& device, QString* error)
{
    port = std::make_unique<Port>();
    port->transport = MakeTransport(device);
    // The receive handler stamps bytes with this clock, so it runs before the handler is set.
    clock.start();
    // Set before the transport opens, so that the first bytes find a receiver. The text given to
    // the second handler is dropped.
    port->transport->SetHandlers(
        [this](const char* bytes, qint64 count) {
            engine.TakeIn(reinterpret_cast<const std::uint8_t*>(bytes),
                static_cast<std::size_t>(count), clock.nsecsElapsed());
            Pump();
            return true;
        },
        [](const QString&) {});
    QString failure;
    if (!port->transport->Open(PortSettings {}, failure)) {
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(device, failure);
        port.reset();
        return false;
    }
    wake = std::make_unique<QTimer>();
    wake->setSingleShot(true);
    wake->setTimerType(Qt::PreciseTimer);
    // Port is no QObject here, so the timer serves as its own context object.
    QObject::connect(wake.get(), &QTimer::timeout, wake.get(), [this] { Pump(); });
    return true;
}

// Advances the engine to now, writes what it has ready and sets the timer for its next due time.
// It runs after each batch of received bytes and at each time-out.
void SerialLine::Pump()
{
    const std::int64_t now = clock.nsecsElapsed();
    engine.Tick(now);
    const ByteVector out = engine.TakeOutput();
    if (!out.empty())
        port->transport->Write(out);
    const std::int64_t next = engine.NextWake();
    if (next < 0) {
        wake->stop();
        return;
    }
    const std::int64_t waitNs = next > now ? next - now : 0;
    // Rounded up to whole milliseconds, so a wait of 1,200,000 ns becomes 2 ms and the engine is
    // not asked too early.
    wake->start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

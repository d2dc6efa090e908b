/*
 * Runs a TCP server, its client and a LineEngine in one event loop on a worker thread. Received
 * bytes go into the engine, then pump writes out what the engine has ready and sets a single-shot
 * timer for its next wake. The caller's thread waits for the port number through a promise and
 * later ends the loop with a queued quit.
 */
#include "sim/TcpLine.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <future>

struct TcpLine::Served {
    QEventLoop* loop = nullptr;
    std::promise<quint16> listening;
};

TcpLine::TcpLine(LineEngine::FrameHandler handler, bool wireSpeed)
    : handler(std::move(handler))
    , wireSpeed(wireSpeed)
{
}

// Run reads handler and wireSpeed from this object, so the thread must have ended before the
// members go.
TcpLine::~TcpLine()
{
    Stop();
}

bool TcpLine::Start(QString* error)
{
    served = std::make_shared<Served>();
    std::future<quint16> port = served->listening.get_future();
    thread.reset(QThread::create([this, s = served] { Run(s); }));
    thread->start();
    // Blocks until Run reports a port; 0 stands for a failed listen.
    const quint16 number = port.get();
    if (number == 0) {
        thread->wait();
        thread.reset();
        if (error != nullptr)
            *error = QStringLiteral("cannot listen on a loopback TCP port");
        return false;
    }
    address = QStringLiteral("tcp://127.0.0.1:%1").arg(number);
    return true;
}

void TcpLine::Stop()
{
    if (!thread)
        return;
    // Queued, so the quit runs inside exec(); called directly before exec() had begun, it would be
    // lost.
    QMetaObject::invokeMethod(
        served->loop, [s = served] { s->loop->quit(); }, Qt::QueuedConnection);
    thread->wait();
    thread.reset();
}

void TcpLine::Run(std::shared_ptr<Served> s)
{
    QEventLoop loop;
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        s->listening.set_value(0);
        return;
    }
    LineEngine engine(handler, wireSpeed);
    QElapsedTimer clock;
    clock.start();
    QPointer<QTcpSocket> client;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    const auto pump = [&] {
        const std::int64_t now = clock.nsecsElapsed();
        engine.Tick(now);
        const ByteVector out = engine.TakeOutput();
        if (!out.empty() && client)
            client->write(
                reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
        const std::int64_t next = engine.NextWake();
        if (next < 0) {
            wake.stop();
            return;
        }
        const std::int64_t waitNs = next > now ? next - now : 0;
        // Rounded up so the timer is not set short of the engine's time: a wait of 1,200,000 ns
        // gives 2 ms, and one already due gives 0.
        wake.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
    };
    QObject::connect(&wake, &QTimer::timeout, &wake, pump);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* next = server.nextPendingConnection()) {
            if (client)
                client->deleteLater();
            client = next;
            engine.Reset();
            next->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(next, &QTcpSocket::readyRead, next, [&, next] {
                const QByteArray data = next->readAll();
                // A replaced client can still deliver data until its deferred deletion; that data
                // is read and dropped.
                if (next != client)
                    return;
                engine.TakeIn(reinterpret_cast<const std::uint8_t*>(data.constData()),
                    static_cast<std::size_t>(data.size()), clock.nsecsElapsed());
                pump();
            });
            QObject::connect(next, &QTcpSocket::disconnected, next, &QObject::deleteLater);
        }
    });
    // Set before the promise is fulfilled, so Stop finds the loop once Start has returned.
    s->loop = &loop;
    s->listening.set_value(server.serverPort());
    loop.exec();
    // The server would delete the socket too, but only after engine and client, which its handlers
    // use, are gone.
    if (client)
        delete client.data();
}

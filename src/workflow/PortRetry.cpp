#include "workflow/PortRetry.h"

#include "link/NetworkPort.h"

#include <QAbstractSocket>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <utility>

PortRetry::PortRetry(std::function<void()> attempt)
    : attempt(std::move(attempt))
{
    timer.setInterval(kIntervalMs);
    QObject::connect(&timer, &QTimer::timeout, [this] { this->attempt(); });
}

PortRetry::~PortRetry()
{
    timer.stop();
    if (probe)
        probe->abort();
}

void PortRetry::Start(const QString& tried)
{
    port = tried;
    if (!port.isEmpty())
        timer.start();
}

void PortRetry::Stop()
{
    timer.stop();
    port.clear();
    probeAnswered = false;
    if (probe)
        probe->abort();
}

bool PortRetry::PortIsBack()
{
    if (!IsNetworkPortName(port))
        return QFileInfo::exists(port);
    // Opening the link itself would hold everything while a device server
    // that is switched off does not answer.
    if (probeAnswered) {
        probeAnswered = false;
        return true;
    }
    if (probe && probe->state() != QAbstractSocket::UnconnectedState)
        return false;
    const NetworkPort address = ParseNetworkPort(port);
    if (address.kind == NetworkPort::None)
        return false;
    if (!probe) {
        probe = std::make_unique<QTcpSocket>();
        QTcpSocket* socket = probe.get();
        QObject::connect(socket, &QTcpSocket::connected, socket, [this, socket] {
            probeAnswered = true;
            socket->abort();
            // Out of the socket's own signal: the attempt may ask the user.
            QTimer::singleShot(0, &deferred, [this] {
                if (probeAnswered && !port.isEmpty())
                    attempt();
            });
        });
    }
    probe->setProxy(QNetworkProxy::NoProxy); // as the link itself connects
    probe->connectToHost(address.host, address.port);
    return false;
}

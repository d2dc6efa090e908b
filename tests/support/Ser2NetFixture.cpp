/*
 * Runs a ser2net process that offers a serial device on a loopback TCP port, plain or with RFC
 * 2217. Start ends any earlier run, then TryPort writes the configuration, launches the program
 * and polls until the port is taken. The mode and port are stored before the launch, so PortName
 * describes the latest attempt and is of use only after Start has returned true.
 */
#include "Ser2NetFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

namespace {

constexpr int kTries = 5;
constexpr int kStartMs = 5000;

// A port the system handed out just now; ser2net gets it a moment later, and a
// neighbour that took it meanwhile only costs another try.
quint16 FreeLoopbackPort()
{
    // Port 0 lets the system choose. The probe closes on return, which frees the port for ser2net;
    // a result of 0 means none was found, and TryPort reports that as an error.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Whether someone listens there, asked without connecting: a connection would make
// ser2net open the device.
bool Taken(quint16 port)
{
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, port))
        return false;
    // Only an address in use counts as taken; a bind that fails for another reason leaves the
    // caller polling.
    return probe.serverError() == QAbstractSocket::AddressInUseError;
}

void SetError(QString* error, const QString& why)
{
    if (error != nullptr)
        *error = why;
}

} // namespace

bool Ser2Net::Installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ser2net")).isEmpty();
}

QString Ser2Net::PortName() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(mode == Rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("tcp"))
        .arg(port);
}

bool Ser2Net::Start(const QString& device, Mode how, QString* error, quint16 atPort)
{
    Stop();
    mode = how;
    if (!Installed()) {
        SetError(error, QStringLiteral("ser2net is not installed"));
        return false;
    }
    if (!dir.isValid()) {
        SetError(error, QStringLiteral("no temporary folder"));
        return false;
    }
    // A port the caller asked for gets one try, since another number would not do. Only ports
    // picked here can be swapped for a new one.
    if (atPort != 0)
        return TryPort(device, atPort, error);
    // Each failed try overwrites the error text, and a later success does not clear it, so read it
    // only when Start returns false.
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (TryPort(device, FreeLoopbackPort(), error))
            return true;
    }
    return false;
}

bool Ser2Net::TryPort(const QString& device, quint16 tried, QString* error)
{
    port = tried;
    if (port == 0) {
        SetError(error, QStringLiteral("no free loopback port"));
        return false;
    }
    const QString accepter = mode == Rfc2217 ? QStringLiteral("telnet(rfc2217),tcp,127.0.0.1,%1")
                                             : QStringLiteral("tcp,127.0.0.1,%1");
    // kickolduser: a link that reconnects at once must not find its old connection
    // still counted.
    const QString config = QStringLiteral("%YAML 1.1\n---\n"
                                          "connection: &unit\n"
                                          "  accepter: %1\n"
                                          "  connector: serialdev,%2,9600n81,local\n"
                                          "  options:\n"
                                          "    kickolduser: true\n")
                               .arg(accepter.arg(port), device);
    const QString configPath = dir.filePath(QStringLiteral("ser2net.yaml"));
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(config.toUtf8()) != config.toUtf8().size()) {
        SetError(error, QStringLiteral("cannot write %1").arg(configPath));
        return false;
    }
    // Closing flushes the buffered text, so ser2net finds the whole configuration when it starts.
    file.close();
    // -n stays in the foreground, so the test owns the process; -u takes no lock files.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ser2net"),
        { QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), configPath,
            QStringLiteral("-P"), dir.filePath(QStringLiteral("ser2net.pid")) });
    if (!process.waitForStarted(kStartMs)) {
        SetError(error, QStringLiteral("ser2net did not start: %1").arg(process.errorString()));
        return false;
    }
    // A started process need not be listening yet, so the port is polled every 10 ms for up to
    // kStartMs.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartMs) {
        if (process.state() != QProcess::Running) {
            SetError(error,
                QStringLiteral("ser2net ended: %1").arg(QString::fromLocal8Bit(process.readAll())));
            return false;
        }
        if (Taken(port))
            return true;
        QThread::msleep(10);
    }
    SetError(error, QStringLiteral("ser2net did not listen on port %1").arg(port));
    Stop();
    return false;
}

void Ser2Net::Stop()
{
    // With nothing running this returns at once, so Start can call it every time. Otherwise it
    // waits for the process to end, because a QProcess cannot be started again while its program
    // runs; the kill is for one that ignores terminate for 3 seconds.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

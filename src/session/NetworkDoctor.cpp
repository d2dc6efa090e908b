/*
 * Tests a network port step by step and returns one report line per step, with advice where
 * something fails. The name is resolved first, then a TCP connection is made to the resulting
 * address, and finally the RFC 2217 negotiation is tried or, for raw TCP, a note on the line
 * settings is added. A failed name or connection ends the report, because the later steps build on
 * it. All waits draw on a single deadline, and the calls block until the report is complete.
 */
#include "session/ConnectionDoctor.h"

#include "link/NetworkPort.h"
#include "link/NetworkTransport.h"
#include "link/TelnetComPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

namespace {

DoctorLine Line(bool ok, const QString& check, const QString& detail, const QString& fix = {})
{
    DoctorLine line;
    line.ok = ok;
    line.check = check;
    line.detail = detail;
    line.fix = fix;
    return line;
}

// What is left of the shared deadline, but at least 1 ms, so that a spent deadline still gives a
// later step a valid, very short wait. Waits in Qt commonly read -1 as "no limit", which must not
// get through.
int Remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(qMax<qint64>(1, deadline.remainingTime()));
}

// The system's resolver, with our own time limit: a dead name server would otherwise
// hold the report for half a minute.
QHostInfo Resolve(const QString& host, int timeoutMs, bool& timedOut)
{
    QHostInfo result;
    bool done = false;
    // A local event loop makes the asynchronous lookup look like a blocking call. Other events of
    // this thread are still handled while it runs.
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    // The callback writes to locals by reference. With wait as its context it runs in this thread
    // and is dropped once wait is destroyed, so it cannot touch them after the return.
    const int id = QHostInfo::lookupHost(host, &wait, [&](const QHostInfo& info) {
        result = info;
        done = true;
        wait.quit();
    });
    limit.start(timeoutMs);
    // If the callback has already run, its quit() had no loop to end, and exec() would then sit
    // out the whole time limit.
    if (!done)
        wait.exec();
    timedOut = !done;
    // Nobody is left to take the result, so the lookup is given up.
    if (timedOut)
        QHostInfo::abortHostLookup(id);
    return result;
}

// Fills address for the connection step; the caller may use it only if the returned line is ok.
DoctorLine ResolveLine(
    const NetworkPort& port, const QDeadlineTimer& deadline, QHostAddress& address)
{
    const QString check = QCoreApplication::translate("NetworkDoctor", "name resolution");
    if (address.setAddress(port.host))
        return Line(true, check,
            QCoreApplication::translate("NetworkDoctor", "%1 is an address, nothing to look up")
                .arg(port.host));
    bool timedOut = false;
    const QHostInfo info = Resolve(port.host, Remaining(deadline), timedOut);
    if (timedOut)
        return Line(false, check,
            QCoreApplication::translate("NetworkDoctor", "no answer for %1 in time").arg(port.host),
            QCoreApplication::translate(
                "NetworkDoctor", "Check the name server, or use the device server's IP address."));
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        return Line(false, check, QStringLiteral("%1: %2").arg(port.host, info.errorString()),
            QCoreApplication::translate("NetworkDoctor",
                "Check the spelling of the name, or use the device server's IP "
                "address."));
    // Only the first address is tried later, although the report line lists all of them.
    address = info.addresses().constFirst();
    QStringList all;
    for (const QHostAddress& a : info.addresses())
        all.append(a.toString());
    return Line(true, check,
        QCoreApplication::translate("NetworkDoctor", "%1 is %2")
            .arg(port.host, all.join(QStringLiteral(", "))));
}

// Chooses the advice by the kind of failure: a refusal means the host answered but the port is
// closed, whereas a timeout means nothing came back at all.
QString ConnectFix(QAbstractSocket::SocketError error, const NetworkPort& port)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QCoreApplication::translate("NetworkDoctor",
            "Nothing listens on port %1 there: check the port number in the "
            "device server's settings and that its service is running.")
            .arg(port.port);
    case QAbstractSocket::SocketTimeoutError:
        return QCoreApplication::translate("NetworkDoctor",
            "No answer: check that the device server is switched on and on "
            "this network, its address, and any firewall between.");
    case QAbstractSocket::NetworkError:
        return QCoreApplication::translate(
            "NetworkDoctor", "Check this computer's network connection and route to %1.")
            .arg(port.host);
    default: break;
    }
    return QCoreApplication::translate(
        "NetworkDoctor", "Check the device server's address and port.");
}

// Judges the attempt by the codec's final state. If that is not Ready, the socket tells the two
// failures apart: a closed connection suggests the port is taken, an open one suggests a server
// that does not speak RFC 2217.
DoctorLine NegotiationLine(QTcpSocket& socket, const QDeadlineTimer& deadline)
{
    const QString check = QCoreApplication::translate("NetworkDoctor", "RFC 2217 negotiation");
    TelnetComPort codec { TelnetComPort::Line {} };
    QByteArray early;
    const TelnetComPort::State state = NegotiateComPort(socket, codec, Remaining(deadline), early);
    if (state == TelnetComPort::State::Ready)
        return Line(true, check, codec.Result());
    if (socket.state() != QAbstractSocket::ConnectedState)
        return Line(false, check,
            QCoreApplication::translate(
                "NetworkDoctor", "the device server closed the connection: %1")
                .arg(socket.errorString()),
            QCoreApplication::translate("NetworkDoctor",
                "Another program may be connected to this port already, or the "
                "server cannot open its serial device."));
    return Line(false, check, codec.Result(),
        QCoreApplication::translate("NetworkDoctor",
            "The port may be a raw TCP port: name it tcp://%1:%2, or turn on RFC "
            "2217 for it on the device server (telnet(rfc2217) in ser2net).")
            .arg(socket.peerName().isEmpty() ? socket.peerAddress().toString() : socket.peerName())
            .arg(socket.peerPort()));
}

} // namespace

QList<DoctorLine> DoctorNetworkChecks(const QString& portName, int timeoutMs)
{
    QList<DoctorLine> lines;
    // Names of local ports give an empty list, so a caller can pass in whatever port is set.
    if (!IsNetworkPortName(portName))
        return lines;
    QString problem;
    const NetworkPort port = ParseNetworkPort(portName, &problem);
    if (port.kind == NetworkPort::None) {
        lines.append(Line(false, QCoreApplication::translate("NetworkDoctor", "port name"), problem,
            QCoreApplication::translate(
                "NetworkDoctor", "Write tcp://HOST:PORT or rfc2217://HOST:PORT.")));
        return lines;
    }
    // One deadline covers all steps: of 5000 ms, a lookup taking 3000 leaves about 2000 for
    // connecting and negotiating together. The lower bound keeps out -1, which QDeadlineTimer
    // takes as "forever".
    const QDeadlineTimer deadline(qMax(1, timeoutMs));
    QHostAddress address;
    lines.append(ResolveLine(port, deadline, address));
    if (!lines.constLast().ok)
        return lines;

    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy); // as the link itself connects
    // Connects to the resolved address and not to the name, so no second lookup eats into the
    // remaining time.
    socket.connectToHost(address, port.port);
    const QString check = QCoreApplication::translate("NetworkDoctor", "connection");
    if (!socket.waitForConnected(Remaining(deadline))) {
        const QAbstractSocket::SocketError error = socket.error();
        lines.append(Line(false, check,
            QCoreApplication::translate("NetworkDoctor", "%1 port %2: %3")
                .arg(address.toString())
                .arg(port.port)
                .arg(socket.errorString()),
            ConnectFix(error, port)));
        return lines;
    }
    lines.append(Line(true, check,
        QCoreApplication::translate("NetworkDoctor", "connected to %1 port %2")
            .arg(address.toString())
            .arg(port.port)));
    if (port.kind == NetworkPort::ComPortControl) {
        lines.append(NegotiationLine(socket, deadline));
    } else if (port.kind == NetworkPort::RawTcp) {
        // Counts as ok yet carries advice: raw TCP has no means to ask for or set the serial line,
        // so the user has to compare the settings by hand.
        lines.append(Line(true, QCoreApplication::translate("NetworkDoctor", "line settings"),
            QCoreApplication::translate(
                "NetworkDoctor", "raw TCP: the device server's own setting is used"),
            QCoreApplication::translate("NetworkDoctor",
                "It must be 9600 baud, 8 data bits, no parity, 1 stop bit; or use "
                "rfc2217:// and the line is set from here.")));
    }
    // Drops the connection at once without waiting for a orderly close, so the check does not go
    // on occupying the port.
    socket.abort();
    return lines;
}

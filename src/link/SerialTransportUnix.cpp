#include "link/LinkTransport.h"
#include "link/PortHolders.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#endif

std::unique_ptr<LinkTransport> MakeSerialTransport(const QString& portName);

namespace {

// A USB-serial adapter holds received bytes back until its buffer fills or its latency
// timer runs out (16 ms on an FTDI): one such wait per answer is about a second over a
// preset. Low latency brings the timer down to 1 ms. Pseudo-terminals and drivers without
// the request refuse it and simply stay as they are; what we changed is put back on close.
class LowLatency {
public:
    void Request([[maybe_unused]] QSerialPort& port)
    {
#ifdef Q_OS_LINUX
        serial_struct info {};
        const int fd = port.handle();
        if (::ioctl(fd, TIOCGSERIAL, &info) != 0 || (info.flags & ASYNC_LOW_LATENCY) != 0)
            return;
        info.flags |= ASYNC_LOW_LATENCY;
        changed = ::ioctl(fd, TIOCSSERIAL, &info) == 0;
#endif
    }

    void Restore([[maybe_unused]] QSerialPort& port)
    {
#ifdef Q_OS_LINUX
        if (!changed)
            return;
        changed = false;
        serial_struct info {};
        const int fd = port.handle();
        if (::ioctl(fd, TIOCGSERIAL, &info) != 0)
            return; // unplugged: nothing left to put back
        info.flags &= ~ASYNC_LOW_LATENCY;
        ::ioctl(fd, TIOCSSERIAL, &info);
#endif
    }

private:
    bool changed = false;
};

// The device behind a name: a symlink, a /dev/serial/by-id name and the node itself are
// one port, and the system's own lock file should be keyed by that one.
QString DevicePath(const QString& portName)
{
    const QString location
        = portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
    const QString canonical = QFileInfo(location).canonicalFilePath();
    return canonical.isEmpty() ? portName : canonical;
}

// Two programs on one port garble each other's frames. The serial port's own guards
// (exclusive mode, a lock file per name) let root through, so the device node itself is
// locked, which holds under every name of it. The lock is taken on a descriptor of its
// own before the port is opened, so a port in use is not even reconfigured. A program
// that takes no lock at all is found among the device's holders in /proc.
class PortClaim {
public:
    PortClaim() = default;
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;
    ~PortClaim() { Release(); }

    // False with the reason when another program has the device; what cannot be opened
    // or locked here for other reasons is left for the serial port to judge.
    bool Take(const QString& device, QString& failure)
    {
        fd = ::open(
            QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // EBUSY: the holder put the terminal in exclusive mode.
            if (errno == EBUSY)
                return Refuse(device, failure);
            return true;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            return Refuse(device, failure);
        if (!PortHolders(device).isEmpty())
            return Refuse(device, failure);
        return true;
    }

    void Release()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

private:
    bool Refuse(const QString& device, QString& failure)
    {
        Release();
        const QString who = DescribeHolders(PortHolders(device));
        failure = who.isEmpty()
            ? QStringLiteral("%1 is in use by another program.").arg(device)
            : QStringLiteral("%1 is in use by another program: %2.").arg(device, who);
        return false;
    }

    int fd = -1;
};

class SerialTransport : public LinkTransport {
public:
    explicit SerialTransport(const QString& portName)
        : device(DevicePath(portName))
    {
    }
    ~SerialTransport() override { SerialTransport::Close(); }

    bool Open(const PortSettings& settings, QString& failure) override
    {
        serial.setPortName(device);
        if (!claim.Take(device, failure))
            return false;
        if (!serial.open(QIODevice::ReadWrite) || !Configure(settings)) {
            failure = serial.errorString();
            serial.close();
            claim.Release();
            return false;
        }
        // Later openers (not root) are turned away by the terminal itself.
        ::ioctl(serial.handle(), TIOCEXCL);
        lowLatency.Request(serial);
        serial.clear(QSerialPort::AllDirections);
        QObject::connect(&serial, &QSerialPort::readyRead, &serial, [this] { OnReadyRead(); });
        QObject::connect(&serial, &QSerialPort::errorOccurred, &serial,
            [this](QSerialPort::SerialPortError error) { OnError(error); });
        return true;
    }

    void Write(const ByteVector& bytes) override
    {
        if (bytes.empty() || broken || !serial.isOpen())
            return;
        serial.write(
            reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        serial.flush();
    }

    void Close() override
    {
        if (!serial.isOpen())
            return;
        QObject::disconnect(&serial, nullptr, nullptr, nullptr);
        lowLatency.Restore(serial);
        serial.close();
        claim.Release();
    }

private:
    bool Configure(const PortSettings& settings)
    {
        return serial.setBaudRate(settings.baudRate) && serial.setDataBits(settings.byteSize)
            && serial.setParity(settings.parity) && serial.setStopBits(settings.stopBits)
            && serial.setFlowControl(QSerialPort::NoFlowControl);
    }

    void OnReadyRead()
    {
        char chunk[256];
        while (!broken) {
            const qint64 count = serial.read(chunk, sizeof chunk);
            if (count <= 0 || !received(chunk, count))
                break;
        }
    }

    void OnError(QSerialPort::SerialPortError error)
    {
        if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || broken)
            return;
        // A pulled adapter leaves the port open and raises errors without end: stop at
        // the first.
        broken = true;
        Fail(serial.errorString());
    }

    const QString device;
    QSerialPort serial;
    PortClaim claim;
    LowLatency lowLatency;
    bool broken = false;
};

} // namespace

std::unique_ptr<LinkTransport> MakeSerialTransport(const QString& portName)
{
    return std::make_unique<SerialTransport>(portName);
}

QString SerialOpenProblem(const QString& portName)
{
    QSerialPort probe(portName);
    if (probe.open(QIODevice::ReadWrite)) {
        probe.close();
        return QString();
    }
    return probe.errorString();
}

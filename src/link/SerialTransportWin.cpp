// The serial port on Windows, on the Win32 API. Received bytes are found by polling the
// port's input queue: Wine completes WaitCommEvent at once with an empty mask on some
// ports and never posts its completion, so waiting on comm events would hear nothing.
#include "link/LinkTransport.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include <windows.h>

std::unique_ptr<LinkTransport> MakeSerialTransport(const QString& portName);

namespace {

// How often the input queue is looked at: about one byte time at 9600 baud.
constexpr int kPollMs = 1;

// COM3 and com3 open as \\.\COM3 (the only form for COM10 and above); a full device
// path is taken as it is.
std::wstring DeviceName(const QString& portName)
{
    if (portName.startsWith(QLatin1String("\\\\.\\")))
        return portName.toStdWString();
    return (QStringLiteral("\\\\.\\") + portName).toStdWString();
}

QString SystemText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString result = length > 0 ? QString::fromWCharArray(text, length).trimmed()
                                : QStringLiteral("Windows error %1").arg(error);
    ::LocalFree(text);
    return result;
}

// The same words as on Linux for the faults a user meets.
QString OpenFailure(const QString& portName, DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QString::fromStdString(std::generic_category().message(ENOENT));
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        // A COM port is exclusive by itself: the holder keeps everyone else out.
        return QStringLiteral("%1 is in use by another program.").arg(portName);
    default: return SystemText(error);
    }
}

BYTE ParityCode(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::OddParity: return ODDPARITY;
    case QSerialPort::EvenParity: return EVENPARITY;
    case QSerialPort::MarkParity: return MARKPARITY;
    case QSerialPort::SpaceParity: return SPACEPARITY;
    case QSerialPort::NoParity: break;
    }
    return NOPARITY;
}

BYTE StopCode(QSerialPort::StopBits stop)
{
    switch (stop) {
    case QSerialPort::TwoStop: return TWOSTOPBITS;
    case QSerialPort::OneAndHalfStop: return ONE5STOPBITS;
    case QSerialPort::OneStop: break;
    }
    return ONESTOPBIT;
}

class Overlapped {
public:
    Overlapped() { io.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~Overlapped()
    {
        if (io.hEvent != nullptr)
            ::CloseHandle(io.hEvent);
    }
    Overlapped(const Overlapped&) = delete;
    Overlapped& operator=(const Overlapped&) = delete;

    OVERLAPPED* Reset()
    {
        const HANDLE event = io.hEvent;
        io = OVERLAPPED {};
        io.hEvent = event;
        ::ResetEvent(event);
        return &io;
    }
    OVERLAPPED* Get() { return &io; }

private:
    OVERLAPPED io {};
};

// Windows opens a COM port for one program at a time by itself. Wine does not, so our
// programs also keep a named object per port while they have it open, as the Linux build
// locks the device node: a second of ours is turned away on either system.
class PortClaim {
public:
    PortClaim() = default;
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;
    ~PortClaim() { Release(); }

    bool Take(const QString& portName)
    {
        const QString key = QStringLiteral("Local\\tunsora-port-")
            + portName.toUpper().remove(u'\\').remove(u'.');
        claim = ::CreateMutexW(nullptr, FALSE, key.toStdWString().c_str());
        if (claim != nullptr && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return true;
        Release();
        return false;
    }

    void Release()
    {
        if (claim != nullptr)
            ::CloseHandle(claim);
        claim = nullptr;
    }

private:
    HANDLE claim = nullptr;
};

class SerialTransport : public LinkTransport {
public:
    explicit SerialTransport(const QString& portName)
        : name(portName)
    {
    }
    ~SerialTransport() override { SerialTransport::Close(); }

    bool Open(const PortSettings& settings, QString& failure) override
    {
        if (!claim.Take(name)) {
            failure = OpenFailure(name, ERROR_ACCESS_DENIED);
            return false;
        }
        handle = ::CreateFileW(DeviceName(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
            OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            failure = OpenFailure(name, ::GetLastError());
            claim.Release();
            return false;
        }
        if (!Configure(settings)) {
            failure = SystemText(::GetLastError());
            Close();
            return false;
        }
        ::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
        poll = std::make_unique<QTimer>();
        poll->setTimerType(Qt::PreciseTimer);
        QObject::connect(poll.get(), &QTimer::timeout, poll.get(), [this] { Poll(); });
        poll->start(kPollMs);
        return true;
    }

    void Write(const ByteVector& bytes) override
    {
        if (bytes.empty() || broken || handle == INVALID_HANDLE_VALUE)
            return;
        DWORD written = 0;
        OVERLAPPED* io = writing.Reset();
        const BOOL done
            = ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, io);
        // The write time-outs bound this wait to about the time the bytes take on the line.
        if (!done
            && (::GetLastError() != ERROR_IO_PENDING
                || !::GetOverlappedResult(handle, io, &written, TRUE)))
            Broke(::GetLastError());
    }

    void Close() override
    {
        poll.reset();
        if (handle == INVALID_HANDLE_VALUE)
            return;
        ::CancelIo(handle);
        ::CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        claim.Release();
    }

private:
    bool Configure(const PortSettings& settings)
    {
        DCB dcb {};
        dcb.DCBlength = sizeof dcb;
        if (!::GetCommState(handle, &dcb))
            return false;
        dcb.BaudRate = static_cast<DWORD>(settings.baudRate);
        dcb.ByteSize = static_cast<BYTE>(settings.byteSize);
        dcb.Parity = ParityCode(settings.parity);
        dcb.StopBits = StopCode(settings.stopBits);
        dcb.fBinary = TRUE;
        dcb.fParity = settings.parity != QSerialPort::NoParity;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fNull = FALSE;
        dcb.fAbortOnError = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        if (!::SetCommState(handle, &dcb))
            return false;
        // Reads return at once with what is queued; a write may take its bytes' time on
        // the line and a second more.
        COMMTIMEOUTS timeouts {};
        timeouts.ReadIntervalTimeout = MAXDWORD;
        timeouts.WriteTotalTimeoutMultiplier = 2;
        timeouts.WriteTotalTimeoutConstant = 1000;
        return ::SetCommTimeouts(handle, &timeouts) != 0;
    }

    void Poll()
    {
        while (!broken && handle != INVALID_HANDLE_VALUE) {
            DWORD errors = 0;
            COMSTAT status {};
            // An adapter pulled out leaves the handle open and fails every call on it.
            if (!::ClearCommError(handle, &errors, &status)) {
                Broke(::GetLastError());
                return;
            }
            if (status.cbInQue == 0)
                return;
            char chunk[256];
            const DWORD want = std::min<DWORD>(status.cbInQue, sizeof chunk);
            DWORD got = 0;
            OVERLAPPED* io = reading.Reset();
            if (!::ReadFile(handle, chunk, want, &got, io)
                && (::GetLastError() != ERROR_IO_PENDING
                    || !::GetOverlappedResult(handle, io, &got, TRUE))) {
                Broke(::GetLastError());
                return;
            }
            if (got == 0 || !received(chunk, static_cast<qint64>(got)))
                return;
        }
    }

    void Broke(DWORD error)
    {
        if (broken)
            return;
        // Stop at the first: a vanished adapter fails every call from now on.
        broken = true;
        if (poll)
            poll->stop();
        const bool gone = error == ERROR_BAD_COMMAND || error == ERROR_DEVICE_REMOVED
            || error == ERROR_OPERATION_ABORTED || error == ERROR_ACCESS_DENIED
            || error == ERROR_GEN_FAILURE || error == ERROR_INVALID_HANDLE
            || error == ERROR_NOT_READY || error == ERROR_DEV_NOT_EXIST;
        Fail(gone ? QString::fromStdString(std::generic_category().message(EIO))
                  : SystemText(error));
    }

    const QString name;
    PortClaim claim;
    HANDLE handle = INVALID_HANDLE_VALUE;
    Overlapped reading;
    Overlapped writing;
    std::unique_ptr<QTimer> poll;
    bool broken = false;
};

} // namespace

std::unique_ptr<LinkTransport> MakeSerialTransport(const QString& portName)
{
    return std::make_unique<SerialTransport>(portName);
}

QString SerialOpenProblem(const QString& portName)
{
    PortClaim claim;
    if (!claim.Take(portName))
        return OpenFailure(portName, ERROR_ACCESS_DENIED);
    const HANDLE handle = ::CreateFileW(DeviceName(portName).c_str(), GENERIC_READ | GENERIC_WRITE,
        0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return OpenFailure(portName, ::GetLastError());
    ::CloseHandle(handle);
    return QString();
}

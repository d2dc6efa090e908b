#pragma once

// A real ser2net on 127.0.0.1 serving one device (a simulator's pseudo-terminal),
// as a raw TCP port or as Telnet COM Port Control. Stopped by Stop or the destructor.
//
//     Ser2Net server;
//     if (!server.Start(sim.SlavePath(), Ser2Net::Rfc2217, &error)) ...
//     session.ConnectClick({ server.PortName() });

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class Ser2Net {
public:
    enum Mode { Raw, Rfc2217 };

    Ser2Net() = default;
    ~Ser2Net() { Stop(); }
    Ser2Net(const Ser2Net&) = delete;
    Ser2Net& operator=(const Ser2Net&) = delete;

    static bool Installed();

    // Serves device at 9600 8N1 on a free loopback port, or on atPort (a server
    // that comes back where it was); false with why.
    bool Start(const QString& device, Mode mode, QString* error = nullptr, quint16 atPort = 0);
    void Stop();

    quint16 Port() const { return port; }
    // tcp://127.0.0.1:PORT or rfc2217://127.0.0.1:PORT.
    QString PortName() const;

private:
    bool TryPort(const QString& device, quint16 tried, QString* error);

    QTemporaryDir dir;
    QProcess process;
    Mode mode = Raw;
    quint16 port = 0;
};

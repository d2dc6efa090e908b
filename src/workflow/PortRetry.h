#pragma once

// Trying a unit's port again while it is away: every interval, and only once
// the port is there. The editor does it after a lost link, the venue service
// for as long as a room is off line; both the same way.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QTcpSocket;

class PortRetry {
public:
    // How often a lost port is looked for.
    static constexpr int kIntervalMs = 2000;

    // attempt is called at each try; it asks PortIsBack before it connects.
    explicit PortRetry(std::function<void()> attempt);
    ~PortRetry();
    PortRetry(const PortRetry&) = delete;
    PortRetry& operator=(const PortRetry&) = delete;

    // Tries port every interval from now on; an empty port is never tried.
    void Start(const QString& port);
    // No more tries, and the port forgotten.
    void Stop();
    // The tries wait (a question is open) and go on.
    void Hold() { timer.stop(); }
    void Resume() { timer.start(); }
    bool Pending() const { return timer.isActive(); }
    const QString& Port() const { return port; }
    void SetInterval(int ms) { timer.setInterval(ms); }

    // Whether the port is there again, without waiting for it. A device
    // server is asked with a connection that does not wait; once it was
    // taken, the attempt follows at once and finds the port back.
    bool PortIsBack();

private:
    std::function<void()> attempt;
    QTimer timer;
    QString port;
    std::unique_ptr<QTcpSocket> probe;
    bool probeAnswered = false;
    // The attempt after an answered probe goes with the retry.
    QObject deferred;
};

#pragma once

// Wakes a thread's event loop from any other thread: Ring writes a byte into a pipe whose
// read end the woken side watches with a QSocketNotifier. Going through a pipe rather than
// Qt's cross-thread posting keeps every hand-over between our threads visible to the
// thread sanitizer; the data itself always travels under our own locks.
class Doorbell {
public:
    Doorbell();
    ~Doorbell();
    Doorbell(const Doorbell&) = delete;
    Doorbell& operator=(const Doorbell&) = delete;

    bool IsValid() const { return readEnd >= 0; }
    int ReadFd() const { return readEnd; }
    void Ring();
    // Empties the pipe, so the notifier fires again only on the next Ring.
    void Drain();

private:
    int readEnd = -1;
    int writeEnd = -1;
};

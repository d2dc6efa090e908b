#pragma once

// The master side of a pseudo-terminal pair; the slave is what the editor
// opens as its serial port.

#include <QString>

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal() { Close(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // A raw (no echo, no line editing), non-blocking pair.
    bool Open(QString* error);
    void Close();

    int MasterFd() const { return master; }
    QString SlavePath() const { return slavePath; }

private:
    int master = -1;
    QString slavePath;
};

#include "sim/PseudoTerminal.h"

// Windows has no pseudo-terminals: the simulator serves a COM port there (a real one, or
// a virtual pair from a driver), named with --port.
bool PseudoTerminal::Open(QString* error)
{
    if (error != nullptr)
        *error
            = QStringLiteral("Windows has no pseudo-terminals; serve a COM port with --port COMn");
    return false;
}

void PseudoTerminal::Close() { }

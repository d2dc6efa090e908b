#include "sim/PtyLine.h"

// Never started on Windows: there is no pseudo-terminal to serve (PseudoTerminal::Open
// refuses first), so the line only says so.
PtyLine::PtyLine(int masterFd, LineEngine::FrameHandler handler, bool wireSpeed)
    : fd(masterFd)
    , engine(std::move(handler), wireSpeed)
{
}

PtyLine::~PtyLine() = default;

bool PtyLine::Start(QString* error)
{
    if (error != nullptr)
        *error = QStringLiteral("Windows has no pseudo-terminals");
    return false;
}

void PtyLine::Stop() { }

#pragma once

// Reading a password for tunsora-cli: never from the command line, never
// echoed, never left in a core file.

#include <QString>

#include <optional>

// A file wins over stdin; on a terminal the typing is not echoed. Nothing
// when there is no line to read. SIGINT, SIGTERM or SIGHUP while waiting ends the
// program at once (the terminal put back, nothing sent to the unit).
std::optional<QString> ReadPasswordLine(const QString& file, const char* prompt);

// From here on the process holds a secret: no core dump, no ptrace by
// another user's process.
void ProtectSecrets();

#pragma once

// tunsora-cli --rooms FILE [--room NAME] [--jobs N] COMMAND ...: one device
// command on every room of a rooms file at once.

#include <QStringList>

// args start with the first rooms option.
int RunRoomsCommand(const QStringList& args);

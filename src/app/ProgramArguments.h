#pragma once

// The command line after the program's name, as the user typed it. One file per
// system: ProgramArgumentsUnix.cpp, ProgramArgumentsWin.cpp.

#include <QStringList>

QStringList ProgramArguments(int argc, char** argv);

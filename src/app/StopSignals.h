#pragma once

// Asking a program to stop: SIGINT and SIGTERM, or on Windows Ctrl-C, Ctrl-Break and
// closing the console window. One file per system: StopSignalsUnix.cpp, StopSignalsWin.cpp.

#include <QSocketNotifier>

#include <functional>
#include <memory>

// Each such request calls interrupt with the signal (SIGINT, SIGTERM, SIGHUP; on Windows
// SIGINT for Ctrl-C, SIGBREAK for Ctrl-Break, SIGTERM for a closing console) from the
// event loop of the calling thread, for as long as the notifier lives. SignalName (CliCommon.h)
// names them.
std::unique_ptr<QSocketNotifier> InterruptOnSignals(std::function<void(int signal)> interrupt);

// Past a file size limit a write then fails and is reported, rather than the signal
// ending the program in the middle of a save (no such signal on Windows).
void IgnoreFileSizeSignal();

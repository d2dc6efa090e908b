#pragma once

// A turn of the software unit's mic level knob from outside the program, as a
// hand on the front panel would: SIGUSR1 on POSIX systems; Windows has no such
// signal. One file per system: KnobSignalUnix.cpp, KnobSignalWin.cpp.

#include <QObject>

#include <functional>
#include <memory>

// Each SIGUSR1 calls turn from the event loop of the calling thread, for as long
// as the returned object lives; nullptr when the signal cannot be taken.
std::unique_ptr<QObject> OnKnobSignal(std::function<void()> turn);

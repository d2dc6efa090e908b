#include "app/KnobSignal.h"

// No SIGUSR1 here: nothing to wait for, and nothing fails.
std::unique_ptr<QObject> OnKnobSignal(std::function<void()>)
{
    return std::make_unique<QObject>();
}

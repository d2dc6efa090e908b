#pragma once

// What a request from a client, once the unit has acknowledged it, changes in the
// service's own picture of the unit: the same value the unit now runs.

#include "link/LCmd.h"

class LUnitControl;

enum class PassedChange {
    None, // a query, or nothing the picture holds
    Values, // stored into the working set
    Running, // the unit runs another preset now: read it again
};

PassedChange ApplyPassedRequest(LUnitControl& unit, const LCmd& request, const LCmd& answer);

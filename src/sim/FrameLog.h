#pragma once

// Names and log lines for the frames the unit receives.

#include "link/LCmd.h"

#include <QString>
#include <QTime>

#include <cstdint>

// "CM_MCS_GAIN", "IDENTIFY", ...; "UNKNOWN" for a code the unit does not know.
const char* HostCommandLogName(std::uint8_t code);

// "hh:mm:ss.zzz 0xCC NAME payload-hex"; the hex is empty for a bare command.
// Password bytes show as "**".
QString FormatLogLine(const QTime& time, const LCmd& command);

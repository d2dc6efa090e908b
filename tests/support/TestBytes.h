#pragma once

// Byte lists written the short way in tests.

#include "link/Bytes.h"

#include <cstdint>
#include <initializer_list>

// Values above 255 keep their low byte, so "v & 0xFF, v >> 8" reads naturally.
inline ByteVector Payload(std::initializer_list<int> bytes)
{
    ByteVector out;
    for (int b : bytes)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

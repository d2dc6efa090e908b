#pragma once

#include <cstdint>
#include <vector>

// Frames, payloads, preset images and blocks travel as plain byte vectors.
using ByteVector = std::vector<std::uint8_t>;

#pragma once

#include "link/Bytes.h"

#include <cstdint>

// Fixed bytes of a frame on the wire.
constexpr std::uint8_t kDLE = 0x10;
constexpr std::uint8_t kSTX = 0x02;
constexpr std::uint8_t kETX = 0x03;
// unitId that addresses every unit.
constexpr std::uint8_t kAllUnits = 255;
// Frame length is the length byte plus this.
constexpr int kFrameOverhead = 8;

// One frame as an object: who it is for (or from), its code and payload.
class LCmd {
public:
    LCmd() = default;
    LCmd(std::uint8_t unitId, std::uint8_t code)
        : unitId(unitId)
        , code(code)
    {
    }
    // Parses received bytes (see ParseFrame).
    LCmd(const ByteVector& bytes, bool framed);
    virtual ~LCmd() = default;

    std::uint8_t unitId = 0;
    std::uint8_t code = 0;
    ByteVector payload;
};

// Bare command, or a command with a one-byte payload.
class CM_MCS_CMD : public LCmd {
public:
    CM_MCS_CMD(std::uint8_t unitId, std::uint8_t code)
        : LCmd(unitId, code)
    {
    }
    CM_MCS_CMD(std::uint8_t unitId, std::uint8_t code, std::uint8_t value)
        : LCmd(unitId, code)
    {
        payload.push_back(value);
    }
};

// XOR of every byte of a frame before its check byte.
std::uint8_t FrameCheckByte(const std::uint8_t* bytes, std::size_t count);

// framed: DLE STX 00 unit L code payload DLE ETX check; no stuffing.
// unframed: the payload alone.
ByteVector EncodeFrame(const LCmd& command, bool framed = true);

// The unit's side: byte 2 carries the sender (command.unitId), byte 3 is 0.
// The editor never sends this; the simulator and tests do.
ByteVector EncodeDeviceFrame(const LCmd& command);

// Length-based; the check byte is not compared. A frame whose trailer is
// not DLE ETX parses with unitId 0 and code = its first byte, which the
// session treats as a frame from no unit.
LCmd ParseFrame(const ByteVector& bytes, bool framed = true);

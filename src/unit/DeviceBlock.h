#pragma once

// The processor's own form of one preset, the upload copy of a user preset and the
// sixteen such copies a unit file holds, one a line.

#include "unit/PresetRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kDeviceBlockSize = 222;
constexpr std::size_t kUserSlotSize = 222;
constexpr int kUserPresetCount = 16;
constexpr int kFirstUserPreset = 4; // preset numbers 0..3 are F01..F04
constexpr int kPresetCount = 20;

// Byte 0 status (255 when the slot holds data), 1..215 the image,
// 216..220 input select, mute, pre-gain DVD, pre-gain BGM, backup flag;
// 221 spare.
using DeviceBlock = std::array<std::uint8_t, kDeviceBlockSize>;
constexpr std::uint8_t kBlockStored = 255;
constexpr std::size_t kBlockStatusOffset = 0;
constexpr std::size_t kBlockImageOffset = 1;
constexpr std::size_t kBlockSpareOffset = 221;

// Byte 0 the preset number (4..19), bytes 1..221 DeviceBlock bytes 0..220.
using UserSlot = std::array<std::uint8_t, kUserSlotSize>;
// The sixteen lines of a unit file, U01..U16.
using UnitSlots = std::array<UserSlot, kUserPresetCount>;
// Every byte of a line whose user preset is not stored.
constexpr std::uint8_t kUnitEmptyLineByte = 'd';

// A block travels in six pieces: a piece number n, then block bytes 40 * n
// onward; pieces 0..4 carry 40 bytes, piece 5 the rest.
constexpr int kBlockPieces = 6;
constexpr std::size_t kPieceSize = 40;
constexpr int kLastPiece = 5;
// Piece 5 as the editor sends it (bytes 200..219).
constexpr std::size_t kLastPieceSentSize = 20;

DeviceBlock ToDeviceBlock(const PresetRecord& record, std::uint8_t status = kBlockStored);
// Fills the image and device-only fields (bytes 1..220); status and spare are
// not read. False (record untouched) when fewer than 221 bytes are given.
bool ReadDeviceBlock(const std::uint8_t* data, std::size_t size, PresetRecord& record);

// The upload copy of block for user preset number (4..19).
UserSlot MakeUserSlot(int presetNumber, const DeviceBlock& block);

// A line of a unit file: filler, a stored preset of its own slot, or neither.
enum class SlotState { Stored, Empty, Foreign };
SlotState UnitSlotState(const UnitSlots& userSlots, int userIndex);

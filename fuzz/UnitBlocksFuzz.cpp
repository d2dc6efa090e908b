// Received payloads into the unit store: PRESET DATA and ROM DATA pieces,
// stored flags and preset images, in whatever order and shape they come.
// Input: a script of operations, each an opcode byte and its arguments.

#include "FuzzCheck.h"

#include "catalog/Commands.h"
#include "unit/DeviceBlock.h"
#include "unit/FieldRanges.h"
#include "unit/LUnitControl.h"
#include "unit/PresetRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kApplyCommandCount = 67;

struct Sent {
    LCmd command;
    bool append;
};

bool SameRecord(const PresetRecord& a, const PresetRecord& b)
{
    return a.reserved == b.reserved && ToDeviceBlock(a) == ToDeviceBlock(b);
}

// What the unit store should hold, kept by the plain rules.
struct Model {
    DeviceBlock buffer {};
    std::array<UserSlot, kUserPresetCount> userSlots {};

    // Piece n lands at 40 * n; numbers above 5 and bytes past the block are
    // dropped; piece 5 completes the block.
    bool StorePiece(const ByteVector& payload)
    {
        if (payload.empty() || payload[0] > kLastPiece)
            return false;
        const std::size_t start = kPieceSize * payload[0];
        for (std::size_t i = 1; i < payload.size(); ++i) {
            if (start + i - 1 < buffer.size())
                buffer[start + i - 1] = payload[i];
        }
        return payload[0] == kLastPiece;
    }
};

class Session {
public:
    Session()
    {
        unit.SetCommandSink([this](const LCmd& command, bool append) {
            sent.push_back({ command, append });
        });
        for (int k = 0; k < kUserPresetCount; ++k)
            model.userSlots[static_cast<std::size_t>(k)] = unit.GetUserSlot(k);
        FUZZ_CHECK(unit.ReassemblyBuffer() == model.buffer);
    }

    void Run(FuzzReader& in)
    {
        while (!in.AtEnd()) {
            switch (in.Byte() % 5) {
            case 0: PresetData(Piece(in)); break;
            case 1: {
                const int presetNumber = in.Byte() % 32 - 4; // around 4..19 on both sides
                RomData(presetNumber, Piece(in));
                break;
            }
            case 2: ApplyImage(in); break;
            case 3: StoredFlags(in); break;
            case 4: unit.SetUnitId(in.Byte()); break;
            }
            FUZZ_CHECK(unit.ReassemblyBuffer() == model.buffer);
        }
    }

private:
    static ByteVector Piece(FuzzReader& in)
    {
        std::size_t taken = 0;
        const std::uint8_t* run = in.Take(in.Byte() % 48, taken);
        return ByteVector(run, run + taken);
    }

    void PresetData(const ByteVector& payload)
    {
        const PresetRecord before = unit.Record();
        const std::size_t sentBefore = sent.size();
        const bool complete = unit.ReceivePresetData(payload);
        FUZZ_CHECK(complete == model.StorePiece(payload));
        FUZZ_CHECK(sent.size() == sentBefore);
        PresetRecord expected = before;
        if (complete)
            FUZZ_CHECK(ReadDeviceBlock(model.buffer.data(), model.buffer.size(), expected));
        FUZZ_CHECK(SameRecord(unit.Record(), expected));
    }

    void RomData(int presetNumber, const ByteVector& payload)
    {
        const PresetRecord before = unit.Record();
        const std::size_t sentBefore = sent.size();
        const bool complete = unit.ReceiveRomData(presetNumber, payload);
        FUZZ_CHECK(complete == model.StorePiece(payload));
        FUZZ_CHECK(sent.size() == sentBefore);
        FUZZ_CHECK(SameRecord(unit.Record(), before));
        const int k = presetNumber - kFirstUserPreset;
        if (complete && k >= 0 && k < kUserPresetCount) {
            UserSlot& slot = model.userSlots[static_cast<std::size_t>(k)];
            slot[0] = static_cast<std::uint8_t>(presetNumber);
            std::copy(
                model.buffer.begin(), model.buffer.begin() + kUserSlotSize - 1, slot.begin() + 1);
        }
        for (int i = 0; i < kUserPresetCount; ++i)
            FUZZ_CHECK(unit.GetUserSlot(i) == model.userSlots[static_cast<std::size_t>(i)]);
    }

    // Short images change nothing; a whole one becomes the working set and
    // queues every command of a preset, all for this unit, only FBT replaceable.
    void ApplyImage(FuzzReader& in)
    {
        std::size_t taken = 0;
        const std::uint8_t* image = in.Take(200 + in.Byte() % 56, taken);
        const PresetRecord before = unit.Record();
        const std::size_t sentBefore = sent.size();
        unit.ApplyPresetImage(image, taken);
        if (taken < kPresetImageSize) {
            FUZZ_CHECK(sent.size() == sentBefore);
            FUZZ_CHECK(SameRecord(unit.Record(), before));
            return;
        }
        PresetRecord expected = before;
        FUZZ_CHECK(ReadPresetImage(image, taken, expected));
        FUZZ_CHECK(SameRecord(unit.Record(), expected));
        FUZZ_CHECK(std::equal(image, image + kPresetImageSize, unit.ToPresetImage().begin()));

        // A command that would carry a value outside its range is left out; one
        // whose bytes come out the same either way (a polarity sent as one bit)
        // still goes.
        const bool inRange = RecordRangeFaults(expected, false).empty();
        const std::size_t queued = sent.size() - sentBefore;
        FUZZ_CHECK(inRange ? queued == kApplyCommandCount : queued <= kApplyCommandCount);
        const std::uint8_t fbtCode = CM_MCS_FBT(0, 0).code;
        std::size_t replaceable = 0;
        for (std::size_t i = sentBefore; i < sent.size(); ++i) {
            const Sent& s = sent[i];
            FUZZ_CHECK(s.command.unitId == unit.UnitId());
            FUZZ_CHECK(s.command.payload.size() < 255); // the length byte must hold it
            if (!s.append) {
                FUZZ_CHECK(s.command.code == fbtCode);
                ++replaceable;
            }
        }
        FUZZ_CHECK(inRange ? replaceable == 1 : replaceable <= 1);
        sent.clear();
    }

    void StoredFlags(FuzzReader& in)
    {
        std::size_t taken = 0;
        const std::uint8_t* flags = in.Take(in.Byte() % 24, taken);
        unit.SetStoredFlags(flags, taken);
        for (int i = 0; i < kUserPresetCount; ++i) {
            const bool stored = static_cast<std::size_t>(i) < taken && flags[i] == kBlockStored;
            FUZZ_CHECK(unit.IsStored(i) == stored);
        }
        FUZZ_CHECK(!unit.IsStored(-1) && !unit.IsStored(kUserPresetCount));
    }

    LUnitControl unit;
    Model model;
    std::vector<Sent> sent;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReader in(data, size);
    Session session;
    session.Run(in);
    return 0;
}

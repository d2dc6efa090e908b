/*
 * Builds the command lists for jobs done with a unit and works out how long such a list takes on
 * the line. The builders return commands in the order they must go out. An Exchange joins several
 * lists and their labels, and Time plays it frame by frame against a simulator on a computed
 * clock, so nothing waits. Builders that need the running preset read it from a copy and leave the
 * unit they were given as it was.
 */
#include "LeastExchange.h"

#include "catalog/Commands.h"
#include "sim/LinePacer.h"
#include "unit/LUnitControl.h"

namespace least {

void Exchange::Add(const std::vector<LCmd>& more, const QString& label)
{
    frames.insert(frames.end(), more.begin(), more.end());
    what += (what.isEmpty() ? QString() : QStringLiteral(", ")) + label;
}

Timing Time(Simulator& unit, const Exchange& exchange)
{
    LinePacer line;
    std::int64_t now = 0;
    Timing timing;
    for (const LCmd& command : exchange.frames) {
        const ByteVector frame = EncodeFrame(command, true);
        for (std::size_t i = 0; i < frame.size(); ++i)
            now = line.ReceiveByte(now);
        const ByteVector answer = unit.HandleFrame(frame);
        line.Transmit(now, answer);
        // A negative due time means the answer has drained. The clock then stands at the last due
        // time, and the next frame starts from there.
        for (std::int64_t due = line.NextDue(); due >= 0; due = line.NextDue()) {
            now = due;
            line.TakeDue(now);
        }
        ++timing.frames;
        timing.bytes += frame.size() + answer.size();
    }
    // The clock counts nanoseconds: 2,500,000 gives 2.5 ms.
    timing.ms = static_cast<double>(now) / 1e6;
    return timing;
}

namespace {

std::vector<LCmd> Pieces(std::uint8_t unitId, std::uint8_t code)
{
    std::vector<LCmd> frames;
    for (int piece = 0; piece < kBlockPieces; ++piece)
        frames.push_back(CM_MCS_CMD(unitId, code, static_cast<std::uint8_t>(piece)));
    return frames;
}

} // namespace

std::vector<LCmd> Handshake(std::uint8_t unitId)
{
    return { CM_MCS_CMD(unitId, Cmd::Identify), CM_MCS_CMD(unitId, Cmd::VersionQuery),
        CM_MCS_CMD(unitId, Cmd::LockParamQuery) };
}

std::vector<LCmd> WorkingSetRead(std::uint8_t unitId)
{
    return Pieces(unitId, Cmd::ReadWorkingBlock);
}

std::vector<LCmd> StoredFlagsRead(std::uint8_t unitId)
{
    return { CM_MCS_CMD(unitId, Cmd::StoredFlagsQuery) };
}

std::vector<LCmd> StoredPresetsRead(const Simulator& unit)
{
    std::vector<LCmd> frames;
    for (int k = 0; k < kUserPresetCount; ++k) {
        if (!unit.IsStored(k))
            continue;
        // The select must come before its pieces, because a piece read carries only the piece
        // number and not which preset it belongs to.
        frames.push_back(CM_MCS_CMD(
            unit.UnitId(), Cmd::SelectStored, static_cast<std::uint8_t>(k + kFirstUserPreset)));
        const std::vector<LCmd> pieces = Pieces(unit.UnitId(), Cmd::ReadStoredBlock);
        frames.insert(frames.end(), pieces.begin(), pieces.end());
    }
    return frames;
}

std::vector<LCmd> UnitFileWrite(std::uint8_t unitId, const UnitSlots& file)
{
    // The reset goes first, since a line not stored in the file sends no frame of its own.
    std::vector<LCmd> frames { CM_MCS_CMD(unitId, Cmd::FactoryReset) };
    for (std::size_t k = 0; k < file.size(); ++k) {
        const UserSlot& line = file[k];
        // Byte 0 of a slot comes before the block, so every block offset is shifted by one.
        if (line[1 + kBlockStatusOffset] != kBlockStored)
            continue;
        for (int piece = 0; piece < kBlockPieces; ++piece) {
            // Piece 0 starts at byte 1 and piece 2 at 1 + 2 * kPieceSize; the last piece has its
            // own length.
            const std::size_t start = 1 + kPieceSize * static_cast<std::size_t>(piece);
            const std::size_t count = piece < kLastPiece ? kPieceSize : kLastPieceSentSize;
            // The slot goes out as the zero-based k, while the select and store commands add
            // kFirstUserPreset.
            frames.push_back(CM_MCS_DOWNLOAD(unitId, static_cast<std::uint8_t>(piece),
                static_cast<std::uint8_t>(k), line.data() + start, count));
        }
    }
    if (file.back()[1 + kBlockStatusOffset] == kBlockStored)
        frames.push_back(CM_MCS_CMD(unitId, Cmd::Recall, 0));
    return frames;
}

std::vector<LCmd> FactoryReset(std::uint8_t unitId)
{
    return { CM_MCS_CMD(unitId, Cmd::FactoryReset) };
}

std::vector<LCmd> StoreRunning(const Simulator& unit, int userIndex, const QString& name)
{
    Simulator copy = unit;
    LUnitControl store;
    store.SetUnitId(unit.UnitId());
    for (const LCmd& read : WorkingSetRead(unit.UnitId())) {
        if (const std::optional<LCmd> answer = copy.Handle(read))
            store.ReceivePresetData(answer->payload);
    }
    // Set after the reads, so that no received piece can replace the new name before the payload
    // is built.
    store.SetPresetName(MakePresetName(name.toStdString()));
    return { CM_MCS_PRESETNAME(unit.UnitId(), store.PresetNamePayload()),
        CM_MCS_CMD(
            unit.UnitId(), Cmd::Store, static_cast<std::uint8_t>(userIndex + kFirstUserPreset)) };
}

std::vector<LCmd> DifferenceCommands(const Simulator& unit, const PresetImage& image)
{
    Simulator copy = unit;
    LUnitControl store;
    store.SetUnitId(unit.UnitId());
    for (const LCmd& read : WorkingSetRead(unit.UnitId())) {
        if (const std::optional<LCmd> answer = copy.Handle(read))
            store.ReceivePresetData(answer->payload);
    }
    std::vector<LCmd> frames;
    // The sink is set only once the running preset is loaded, so frames holds just what
    // ApplyDifference sends.
    store.SetCommandSink([&frames](const LCmd& command, bool) { frames.push_back(command); });
    // Starting from the running values means that a field the image does not set shows no
    // difference.
    PresetRecord target = store.Record();
    ReadPresetImage(image.data(), image.size(), target);
    store.ApplyDifference(target);
    return frames;
}

} // namespace least

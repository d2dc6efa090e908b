// Writes the seed inputs of every fuzz target: valid frames and files plus the
// edge cases around them. Usage: fuzz_make_corpus <corpus folder>

#include "catalog/Commands.h"
#include "link/LCmd.h"
#include "unit/DeviceBlock.h"
#include "unit/LUnitControl.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Set by main before the first writer runs, as Write builds its paths from it.
QString root;
// Set on a failed open or short write and not cleared, so one bad file makes main return 1 while
// the others are still written.
bool writeFailed = false;

// Puts the bytes in root/target/name, making the folder if needed; a file already there is
// replaced. An mkpath failure shows up as a failed open.
void Write(const char* target, const char* name, const ByteVector& bytes)
{
    const QString folder = root + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    const auto size = static_cast<qint64>(bytes.size());
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        writeFailed = true;
    }
}

ByteVector Cat(const std::vector<ByteVector>& parts)
{
    ByteVector all;
    for (const ByteVector& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// As the unit sends it: its id in byte 2.
ByteVector FromUnit(std::uint8_t unitId, std::uint8_t code, const ByteVector& payload = {})
{
    LCmd cmd(unitId, code);
    cmd.payload = payload;
    return EncodeDeviceFrame(cmd);
}

// Works on a copy, so one frame can serve several seeds. The check byte is not recomputed: a
// changed length leaves the old check behind. The position must lie inside bytes.
ByteVector WithByte(ByteVector bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

ByteVector Resized(ByteVector bytes, std::size_t size, std::uint8_t fill = 0)
{
    bytes.resize(size, fill);
    return bytes;
}

PresetImage AllFF()
{
    PresetImage image {};
    image.fill(0xFF);
    return image;
}

void Frames()
{
    const ByteVector ack = FromUnit(1, 0x01);
    // The payload holds DLE ETX and DLE STX as plain data. Its five bytes make L = 6 and the frame
    // 6 + 8 = 14 bytes, so the length alone tells the inner 10 03 from the trailer.
    const ByteVector data = FromUnit(1, 0x24, { 0x10, 0x03, 0x10, 0x02, 0x05 });
    Write("fuzz_frame", "ack", ack);
    Write("fuzz_frame", "dle-etx-in-payload", data);
    Write("fuzz_frame", "wrong-check", WithByte(data, data.size() - 1, 0xEE));
    Write("fuzz_frame", "bad-trailer", WithByte(data, data.size() - 3, 0x11));
    // L = 0 puts the payload's end at 5, before its start at 6, so the parse must give an empty
    // payload, yet the code byte is still read.
    Write("fuzz_frame", "length-0", WithByte(ack, 4, 0));
    // 5 + 255 = 260 is clipped to the frame's 14 bytes, so the expected payload is 14 - 6 = 8
    // bytes: the five real ones and the three of the trailer.
    Write("fuzz_frame", "length-255-clipped", WithByte(data, 4, 0xFF));
    Write("fuzz_frame", "single-byte", { 0x42 });
    Write("fuzz_frame", "host-query", EncodeFrame(CM_MCS_CMD(1, 0x10)));
    LCmd longest(3, 0x30);
    // 254 payload bytes and the code byte make L = 255, the most one byte holds, and a frame of
    // 263 bytes.
    longest.payload.assign(254, 0x10);
    Write("fuzz_frame", "longest-payload", EncodeFrame(longest));

    const char* target = "fuzz_frame_assembly";
    const ByteVector level = FromUnit(2, 0x31, { 0x40, 0x41, 0x42, 0x43 });
    Write(target, "one-frame", ack);
    Write(target, "leading-noise", Cat({ { 0x00, 0xFF, 0x03, 0x02 }, ack }));
    // The first DLE is held, the second skipped as not STX, and the STX then joins the held one:
    // ack comes out whole.
    Write(target, "dle-dle-stx", Cat({ { 0x10 }, ack }));
    Write(target, "dle-junk-stx", Cat({ { 0x10, 0x41 }, ByteVector(ack.begin() + 1, ack.end()) }));
    Write(target, "stray-dle-etx", Cat({ { 0x10, 0x03 }, ack, { 0x10, 0x03 }, level }));
    Write(target, "dle-in-payload", data);
    Write(target, "back-to-back", Cat({ ack, level, data }));
    // L = 5 asks for 13 bytes, so the 9-byte ack takes in four of level before the trailer test
    // fails; they must be put back for level to be found.
    Write(target, "length-too-long", Cat({ WithByte(ack, 4, 5), level, ack }));
    Write(target, "length-too-short", Cat({ WithByte(level, 4, 1), ack }));
    // Ten bytes of level are left and L = 5 wants 13, so three come from the first ack. Its DLE
    // fits but its STX stands where ETX should, and the reread recovers that ack.
    Write(target, "cut-off", Cat({ ByteVector(level.begin(), level.end() - 3), ack, ack }));
    Write(target, "longest", EncodeFrame(longest));
}

void Files()
{
    const PresetImage image = ToPresetImage(DefaultPreset());
    const ByteVector file = BuildPresetFile(image);
    Write("fuzz_preset_file", "default.prs", file);
    Write("fuzz_preset_file", "one-short", Resized(file, kPresetFileSize - 1));
    Write("fuzz_preset_file", "one-long", Resized(file, kPresetFileSize + 1, 13));
    Write("fuzz_preset_file", "all-ff.prs", BuildPresetFile(AllFF()));
    const DeviceBlock block = ToDeviceBlock(DefaultPreset());
    Write("fuzz_preset_file", "device-block", ByteVector(block.begin(), block.end()));
    Write("fuzz_preset_file", "device-block-short",
        ByteVector(block.begin(), block.begin() + kBlockSpareOffset - 1));

    LUnitControl unit;
    // Slot k goes with preset k + 4: slot 1 with preset 5, slot 15 with preset 19.
    unit.SetUserSlot(1, MakeUserSlot(5, block));
    unit.MarkStored(1);
    unit.SetUserSlot(15, MakeUserSlot(19, block));
    unit.MarkStored(15);
    const ByteVector units = BuildUnitFile(unit);
    Write("fuzz_unit_file", "u02-u16.unt", units);
    Write("fuzz_unit_file", "shortest", Resized(units, kUnitFileMinSize));
    Write("fuzz_unit_file", "one-short", Resized(units, kUnitFileMinSize - 1));
    Write("fuzz_unit_file", "foreign-magic", WithByte(units, 3, 'X'));
    Write("fuzz_unit_file", "trailing-bytes", Resized(units, kUnitFileSize + 100, 0x0A));
}

// Scripts of UnitBlocksFuzz: opcode 0 PRESET DATA, 1 ROM DATA, 2 image,
// 3 stored flags, 4 unit id; pieces and flags are a length byte and bytes.
void Blocks()
{
    const DeviceBlock block = ToDeviceBlock(DefaultPreset());
    // Cuts the block into numbered pieces, each written as opcode, prefix, length and bytes. The
    // length is count + 1 because the piece number travels with the data; the last piece takes
    // what remains of the block.
    auto pieces = [&](std::uint8_t opcode, const ByteVector& prefix) {
        ByteVector script;
        for (std::uint8_t n = 0; n <= kLastPiece; ++n) {
            const std::size_t start = kPieceSize * n;
            const std::size_t count = n < kLastPiece ? kPieceSize : kDeviceBlockSize - start;
            script.push_back(opcode);
            script.insert(script.end(), prefix.begin(), prefix.end());
            script.push_back(static_cast<std::uint8_t>(count + 1));
            script.push_back(n);
            script.insert(script.end(), block.begin() + static_cast<long>(start),
                block.begin() + static_cast<long>(start + count));
        }
        return script;
    };
    const PresetImage image = ToPresetImage(DefaultPreset());
    ByteVector apply { 4, 7, 2, 15 }; // unit 7, then an image of exactly 215 bytes
    apply.insert(apply.end(), image.begin(), image.end());
    // 16 is the length byte of the flags added below and has to match kUserPresetCount, or the
    // script falls out of step.
    ByteVector flags { 3, 16 };
    for (int i = 0; i < kUserPresetCount; ++i)
        flags.push_back(i % 3 == 0 ? kBlockStored : 0);

    const char* target = "fuzz_unit_blocks";
    Write(target, "preset-data", pieces(0, {}));
    Write(target, "rom-data-u02", pieces(1, { 9 })); // 9 % 32 - 4 = preset 5
    Write(target, "apply-image", apply);
    Write(target, "stored-flags", flags);
    // A piece 7 without data, a piece 5 with 46 bytes, a short one for preset 0 % 32 - 4 = -4, and
    // an empty one without even a number.
    Write(target, "odd-pieces",
        Cat({ { 0, 1, 7 }, { 0, 47, 5 }, ByteVector(46, 0x33), { 1, 0, 3, 2, 1, 1 }, { 0, 0 } }));
    Write(target, "mixed", Cat({ flags, pieces(1, { 23 }), apply, pieces(0, {}) }));
}

void HostFrames()
{
    const char* target = "fuzz_host_frames";
    const ByteVector query = EncodeFrame(CM_MCS_CMD(1, 0x10));
    const ByteVector gain = EncodeFrame(CM_MCS_CMD(1, 0x34, 0x10));
    Write(target, "query", query);
    Write(target, "back-to-back", Cat({ query, gain, query }));
    Write(target, "noise-first", Cat({ { 0x10, 0x10, 0x03, 0x02, 0x10 }, gain }));
    // A start whose length promises more than ever comes, hiding a frame.
    Write(target, "false-start", Cat({ { 0x10, 0x02, 0x00, 0x01, 0xFF }, query }));
    Write(target, "wrong-check", Cat({ WithByte(gain, gain.size() - 1, 0), query }));
    // CheckFrame rejects a length below 1, so the reader has to discard this start rather than
    // report it.
    Write(target, "length-0", Cat({ WithByte(query, 4, 0), query }));
}

// Scripts of SessionFuzz: opcode 0 a message (unit, code, length, payload),
// 4 a user action, 5 the unit file a download reads, 6 run due events.
ByteVector Message(std::uint8_t code, const ByteVector& payload = {})
{
    // The length is one byte, so payload may hold at most 255 bytes; beyond that, its tail would
    // be read as further opcodes.
    return Cat({ { 0, 1, code, static_cast<std::uint8_t>(payload.size()) }, payload });
}

ByteVector Pieces(std::uint8_t code, const DeviceBlock& block)
{
    ByteVector script;
    for (std::uint8_t n = 0; n <= kLastPiece; ++n) {
        const std::size_t start = kPieceSize * n;
        const std::size_t count = n < kLastPiece ? kPieceSize : kDeviceBlockSize - start;
        ByteVector piece { n };
        piece.insert(piece.end(), block.begin() + static_cast<long>(start),
            block.begin() + static_cast<long>(start + count));
        script = Cat({ script, Message(code, piece) });
    }
    return script;
}

void SessionScripts()
{
    const char* target = "fuzz_session";
    const char version[] = "4CHTUNSORA D010M";
    ByteVector flags(kUserPresetCount, 0);
    // Slot 1 is preset 5, the one the PresetNumber message in online names.
    flags[1] = kBlockStored;
    ByteVector names;
    for (std::uint8_t slot = 0; slot < kUserPresetCount; ++slot)
        names
            = Cat({ names, Message(Msg::PresetName, { slot, 'U', 'S', 'E', 'R', ' ', ' ', ' ' }) });
    const DeviceBlock block = ToDeviceBlock(DefaultPreset());
    const ByteVector connect = Cat({ { 4, 1 }, Message(Msg::IdType),
        Message(Msg::Version, ByteVector(version, version + sizeof version - 1)) });
    // The upload, download, levels, store-recall and preset-number-200 scripts open with this, so
    // a change here alters those seeds too.
    const ByteVector online
        = Cat({ connect, Message(Msg::LockParam, ByteVector(6, 0)), Message(Msg::SaveFlag, flags),
            Message(Msg::PresetNumber, { 5 }), names, Pieces(Msg::PresetData, block) });
    Write(target, "handshake", online);
    // The last lock byte is 1 where online has six zeros, and the script goes on without flags,
    // names or preset data.
    Write(target, "locked",
        Cat({ connect, Message(Msg::LockParam, { 0, 0, 0, 0, 0, 1 }), { 6 },
            { 4, 9, 4, 'a', 'b', 'c', 'd' }, Message(Msg::Password, { 0, 1 }), { 6 } }));
    Write(target, "upload",
        Cat({ online, { 4, 5 }, Message(Msg::Ack), Pieces(Msg::RomData, block), { 6 } }));
    // For each slot comes a lone 0, or a 1 and the slot's bytes, as for slot 1. The file goes into
    // the script before action 6, so it is there when the download reads it.
    ByteVector file { 5, 0 };
    for (int k = 0; k < kUserPresetCount; ++k) {
        if (k == 1) {
            const UserSlot slot = MakeUserSlot(5, block);
            file = Cat({ file, { 1 }, ByteVector(slot.begin(), slot.end()) });
        } else {
            file.push_back(0);
        }
    }
    ByteVector acks;
    for (std::uint8_t n = 0; n <= kLastPiece; ++n)
        acks = Cat({ acks, Message(Msg::DownloadPreset, { n }) });
    Write(target, "download", Cat({ online, file, { 4, 6 }, Message(Msg::Ack), acks }));
    Write(target, "levels",
        Cat({ online, { 4, 11 }, Message(Msg::LevelShow, ByteVector(9, 0x80)),
            Message(Msg::LimitFlag, { 7 }), { 4, 12 } }));
    Write(target, "store-recall",
        Cat({ online, { 4, 3, 3, 4, 'N', 'E', 'W', '1' }, Message(Msg::Ack), Message(Msg::Ack),
            { 4, 4, 6 }, Message(Msg::Ack), Pieces(Msg::PresetData, block) }));
    // Leaves out connect, so these messages arrive with no connect action before them.
    Write(target, "no-link", Cat({ Message(Msg::Version), Message(Msg::RomData, { 5 }) }));
    // PRESET NUMBER is a byte from the unit; nothing keeps it to 0..19.
    Write(target, "preset-number-200",
        Cat({ online, Message(Msg::PresetNumber, { 200 }), Pieces(Msg::PresetData, block) }));
}

void Texts()
{
    // clang-format off
    const char* texts[] = {
        "1k", "1K", "1000", "1000Hz", "1khz", "100", "50hz", "1.2kHz", "5", "30000",
        "0", ".", "0.0", "1.2.3", "12a", "khz", "2", "1.3", "500", "0.1",
        "3.7dB", "-20", "12.5", "3.", "5-", "50", "50ms", "50MS", "300", " 50",
        "1:3.5", "3.5", "3", "2.2", "1:0.5", "25", "1:", "2:3", "1.1.1", "20.05",
        "20", "-12.5", "-12.7", "-12.78", "-40", "-.3", "-12.5dB", "5ms0", "99999999999999999999",
        "1e400", "1:3.",
    };
    // clang-format on
    int i = 0;
    // Names count from 1 by position: a text put in the middle renames the later ones, and Write
    // removes no old files.
    for (const char* text : texts) {
        const std::string name = "text-" + std::to_string(++i);
        // The end pointer comes from the string's length, so the seed has no terminating zero.
        Write("fuzz_typed_entry", name.c_str(), ByteVector(text, text + std::string(text).size()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);
    Frames();
    Files();
    Blocks();
    HostFrames();
    SessionScripts();
    Texts();
    return writeFailed ? 1 : 0;
}

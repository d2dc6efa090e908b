// Every seed file shipped in fuzz/corpus, read by the reader its fuzz target
// exercises: each result must agree with the bytes it came from. The target's
// own entry point then runs on the same file, so its checks hold in this build
// too (a failed one aborts; each seed runs as a test of its own).

#include "FuzzCheck.h"

#include "../support/TestFiles.h"

#include "editor/DynamicsEntry.h"
#include "editor/ValueScales.h"
#include "eq/FreqScale.h"
#include "eq/PeqEntry.h"
#include "link/LCmd.h"
#include "link/LCommProc.h"
#include "sim/DeviceFrames.h"
#include "unit/DeviceBlock.h"
#include "unit/LUnitControl.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

extern "C" int FuzzFrame(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzFrameAssembly(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzPresetFile(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzUnitFile(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzUnitBlocks(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzTypedEntry(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzHostFrames(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzSession(const std::uint8_t* data, std::size_t size);

// The test's main already made the application.
void EnsureFuzzApplication() { }

namespace {

// DLE STX, a length byte that gives the size, DLE ETX and a right check byte.
bool WholeFrame(const ByteVector& bytes)
{
    const std::size_t n = bytes.size();
    return n >= kFrameOverhead + 1 && bytes[0] == kDLE && bytes[1] == kSTX
        && n == std::size_t { bytes[4] } + kFrameOverhead && bytes[n - 3] == kDLE
        && bytes[n - 2] == kETX && bytes.back() == FrameCheckByte(bytes.data(), n - 1);
}

// A whole frame encoded again from its parse: from the unit (its id in byte
// 2) or from the host (the addressed unit in byte 3).
void ExpectReencodes(const ByteVector& frame)
{
    ASSERT_TRUE(WholeFrame(frame));
    if (frame[3] == 0) {
        EXPECT_EQ(EncodeDeviceFrame(ParseFrame(frame)), frame);
    } else {
        EXPECT_EQ(EncodeFrame(ParseHostFrame(frame)), frame);
    }
}

void ReadFrame(const ByteVector& bytes)
{
    const LCmd cmd = ParseFrame(bytes);
    if (WholeFrame(bytes)) {
        EXPECT_EQ(cmd.code, bytes[5]);
        EXPECT_EQ(cmd.payload, ByteVector(bytes.begin() + 6, bytes.end() - 3));
        ExpectReencodes(bytes);
        return;
    }
    // Cut short or damaged: the payload never reaches past the bytes.
    EXPECT_LE(cmd.payload.size(), bytes.size() > 6 ? bytes.size() - 6 : 0);
}

struct AssemblyRecorder : LinkReceiver {
    std::vector<ByteVector> frames;
    int errors = 0;
    void OnLinkFrame(const LCmd&, const ByteVector& bytes, std::uint32_t) override
    {
        frames.push_back(bytes);
    }
    void OnLinkError(LinkError, std::uint8_t) override { ++errors; }
};

// Frames handed up are whole, made of the stream's bytes in their order (the
// assembly skips bytes, it never adds or reorders any).
void AssembleFrames(const ByteVector& bytes)
{
    AssemblyRecorder recorder;
    {
        LCommProc link(&recorder);
        for (const std::uint8_t byte : bytes)
            link.OnByte(byte);
    }
    EXPECT_EQ(recorder.errors, 0);
    auto from = bytes.begin();
    for (const ByteVector& frame : recorder.frames) {
        ExpectReencodes(frame);
        for (const std::uint8_t byte : frame) {
            from = std::find(from, bytes.end(), byte);
            ASSERT_NE(from, bytes.end()) << "a frame byte that is not in the stream";
            ++from;
        }
    }
}

std::vector<ByteVector> HostFrames(const ByteVector& bytes, std::size_t piece, std::size_t& dropped)
{
    HostFrameReader reader;
    std::vector<ByteVector> frames;
    auto keep = [&frames](const std::vector<ByteVector>& found) {
        frames.insert(frames.end(), found.begin(), found.end());
    };
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        keep(reader.Feed(bytes.data() + at, std::min(piece, bytes.size() - at)));
    while (reader.HasPartialFrame())
        keep(reader.Expire());
    dropped = reader.DiscardedBytes();
    return frames;
}

// Every byte is in a frame or discarded, however the stream is cut.
void ReadHostFrames(const ByteVector& bytes)
{
    std::size_t dropped = 0;
    const std::vector<ByteVector> frames = HostFrames(bytes, bytes.size() + 1, dropped);
    std::size_t inFrames = 0;
    for (const ByteVector& frame : frames) {
        ExpectReencodes(frame);
        inFrames += frame.size();
    }
    EXPECT_EQ(inFrames + dropped, bytes.size());
    std::size_t droppedByByte = 0;
    EXPECT_EQ(HostFrames(bytes, 1, droppedByByte), frames);
    EXPECT_EQ(droppedByByte, dropped);
}

PresetRecord ReadRecord(const ByteVector& bytes,
    bool (*read)(const std::uint8_t*, std::size_t, PresetRecord&), bool& ok)
{
    PresetRecord record = DefaultPreset();
    ok = read(bytes.data(), bytes.size(), record);
    return record;
}

// The file, and the same bytes as an image and as a block.
void ReadPresetBytes(const ByteVector& bytes)
{
    const PresetFileResult file = ParsePresetFile(bytes);
    EXPECT_EQ(file.ok, bytes.size() == kPresetFileSize);
    if (file.ok) {
        EXPECT_TRUE(std::equal(file.image.begin(), file.image.end(), bytes.begin()));
    } else {
        EXPECT_FALSE(file.message.isEmpty());
    }

    bool read = false;
    const PresetRecord image = ReadRecord(bytes, ReadPresetImage, read);
    EXPECT_EQ(read, bytes.size() >= kPresetImageSize);
    if (read) {
        const PresetImage again = ToPresetImage(image);
        EXPECT_TRUE(std::equal(again.begin(), again.end(), bytes.begin()));
    }
    const PresetRecord block = ReadRecord(bytes, ReadDeviceBlock, read);
    EXPECT_EQ(read, bytes.size() >= kBlockSpareOffset);
    if (read) {
        const DeviceBlock again = ToDeviceBlock(block);
        for (const FieldInfo& f : PresetFields()) {
            SCOPED_TRACE(f.key);
            EXPECT_TRUE(std::equal(again.begin() + f.blockOffset,
                again.begin() + f.blockOffset + f.width, bytes.begin() + f.blockOffset));
        }
    }
}

// Each line at its place; written out again, the same lines.
void ReadUnitBytes(const ByteVector& bytes)
{
    const UnitFileResult file = ParseUnitFile(bytes);
    if (!file.ok) {
        EXPECT_FALSE(file.message.isEmpty());
        EXPECT_TRUE(bytes.size() < kUnitFileMinSize
            || !std::equal(kUnitFileMagic, kUnitFileMagic + kUnitMagicSize, bytes.begin()));
        return;
    }
    LUnitControl unit;
    for (int k = 0; k < kUserPresetCount; ++k) {
        const UserSlot& line = file.userSlots[static_cast<std::size_t>(k)];
        const auto at = bytes.begin() + static_cast<long>(kUnitMagicSize + kUnitLineStride * k);
        EXPECT_TRUE(std::equal(line.begin(), line.end(), at)) << "line " << k;
        unit.SetUserSlot(k, line);
        unit.MarkStored(k);
    }
    const UnitFileResult again = ParseUnitFile(BuildUnitFile(unit));
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.userSlots, file.userSlots);
}

template <typename Parse, typename Format>
void ExpectRoundTrip(
    const char* box, const QString& text, Parse parse, Format format, int lo, int hi)
{
    SCOPED_TRACE(box);
    const std::optional<int> value = parse(text).raw;
    if (!value)
        return;
    EXPECT_GE(*value, lo);
    EXPECT_LE(*value, hi);
    // Enter on the text the box then shows keeps the value.
    if (format) {
        EXPECT_EQ(parse(format(*value)).raw, value);
    }
}

// Whatever a box takes is in its range, and shown again it parses the same.
void ParseTypedText(const ByteVector& bytes)
{
    const QString text = QString::fromLatin1(
        reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    using Format = QString (*)(int);
    const Format freq = [](int index) { return FormatPeqFreq(IndexToFreq(index)); };
    const Format gain = [](int index) { return FormatPeqGain((index - kPeqGainIndexZero) / 2.0); };
    ExpectRoundTrip("freq", text, ParseTypedFreq, freq, kFreqIndexMin, kFreqIndexMax);
    ExpectRoundTrip("gain", text, ParseTypedGain, gain, 0, kPeqGainIndexMax);
    ExpectRoundTrip("q", text, ParseTypedQ, Format {}, 0, kPeqQIndexMax);
    ExpectRoundTrip("attack", text, ParseTypedAttack, Format {}, 0, 199);
    ExpectRoundTrip("release", text, ParseTypedRelease, Format {}, 0, 998);
    ExpectRoundTrip("agc", text, ParseTypedAgc, Format {}, 0, 60);
    const std::optional<int> ratio = ParseTypedRatio(text).raw;
    EXPECT_TRUE(!ratio || (*ratio >= 0 && *ratio <= 15));
    if (ratio && *ratio < 15) { // the last ratio shows as a word of its own
        EXPECT_EQ(ParseTypedRatio(FormatRatio(*ratio)).raw, ratio);
    }
}

struct Reader {
    const char* folder; // under fuzz/corpus, named as the fuzz target
    void (*read)(const ByteVector& bytes); // nothing: the target's checks are the reading
    FuzzEntry entry;
};

// The scripted targets (unit blocks, session) check against their own models;
// running the entry point is how their seeds are read.
const Reader kReaders[] = {
    { "fuzz_frame", ReadFrame, FuzzFrame },
    { "fuzz_frame_assembly", AssembleFrames, FuzzFrameAssembly },
    { "fuzz_host_frames", ReadHostFrames, FuzzHostFrames },
    { "fuzz_preset_file", ReadPresetBytes, FuzzPresetFile },
    { "fuzz_unit_file", ReadUnitBytes, FuzzUnitFile },
    { "fuzz_typed_entry", ParseTypedText, FuzzTypedEntry },
    { "fuzz_unit_blocks", nullptr, FuzzUnitBlocks },
    { "fuzz_session", nullptr, FuzzSession },
};

const Reader* ReaderFor(const QString& folder)
{
    for (const Reader& r : kReaders) {
        if (folder == QLatin1String(r.folder))
            return &r;
    }
    return nullptr;
}

QStringList Folders()
{
    return QDir(QStringLiteral(TUNSORA_CORPUS)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

struct Seed {
    QString folder;
    QString file;
};

void PrintTo(const Seed& seed, std::ostream* out)
{
    *out << (seed.folder + '/' + seed.file).toStdString();
}

std::vector<Seed> Seeds()
{
    std::vector<Seed> seeds;
    for (const QString& folder : Folders()) {
        const QDir dir(QStringLiteral(TUNSORA_CORPUS) + '/' + folder);
        for (const QString& file : dir.entryList(QDir::Files))
            seeds.push_back({ folder, file });
    }
    return seeds;
}

std::string SeedName(const ::testing::TestParamInfo<Seed>& info)
{
    std::string name = (info.param.folder + '_' + info.param.file).toStdString();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

TEST(Corpus, EveryFolderHasAReaderAndSeeds)
{
    for (const QString& folder : Folders()) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_NE(ReaderFor(folder), nullptr);
        EXPECT_FALSE(
            QDir(QStringLiteral(TUNSORA_CORPUS) + '/' + folder).entryList(QDir::Files).isEmpty());
    }
    for (const Reader& r : kReaders)
        EXPECT_TRUE(Folders().contains(QLatin1String(r.folder))) << r.folder;
}

class CorpusSeed : public ::testing::TestWithParam<Seed> { };

TEST_P(CorpusSeed, ReadsAsItsBytesSay)
{
    const Seed& seed = GetParam();
    const Reader* reader = ReaderFor(seed.folder);
    ASSERT_NE(reader, nullptr);
    const QByteArray file
        = ReadAll(QStringLiteral(TUNSORA_CORPUS) + '/' + seed.folder + '/' + seed.file);
    const ByteVector bytes(file.begin(), file.end());
    if (reader->read != nullptr)
        reader->read(bytes);
    EXPECT_EQ(reader->entry(bytes.data(), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, CorpusSeed, ::testing::ValuesIn(Seeds()), SeedName);

} // namespace

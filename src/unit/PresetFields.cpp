/*
 * Describes the preset values in one table: key, place in the preset image and in the processor's
 * block, width, scale, range and accessors. BuildTable adds the fields in image order through
 * TableBuilder, which counts the offsets as it goes, so the order of those calls is the file
 * layout. The table is built once, on the first call of PresetFields, and the other functions work
 * from it: FindField looks up a key, CommandField a command code, and ChangedFields and
 * DriftFields compare two records field by field.
 */
#include "unit/PresetRecord.h"

#include "catalog/Commands.h"

#include <array>
#include <exception>
#include <type_traits>
#include <utility>

namespace {

// Top of the frequency index for bands and cut filters, unless a call in BuildTable gives a
// tighter end.
constexpr std::uint32_t kMaxFreqIndex = 300;
// The woofer's band editor stops at 300.8 Hz.
constexpr std::uint32_t kWooferMaxBandFreq = 118;
constexpr std::uint32_t kMaxOutputDelay = 4800;

using S = FieldScale;

// Lays the fields out in image order; offsets follow from the widths, so
// the table cannot disagree with itself.
class TableBuilder {
public:
    // ref: a generic lambda giving the value's place in a (const) record.
    template <class Ref>
    void Add(std::string key, int width, S scale, std::uint32_t lo, std::uint32_t hi, Ref ref)
    {
        FieldInfo f;
        f.key = std::move(key);
        // An offset of -1 marks a field that has no place in the preset image; DriftFields relies
        // on it.
        f.imageOffset = deviceOnly ? -1 : imageOffset;
        f.blockOffset = blockOffset;
        f.width = width;
        f.scale = scale;
        f.minRaw = lo;
        f.maxRaw = hi;
        // The same ref serves both accessors: called with a const record it yields a const
        // reference to read, with a mutable one the place to write.
        f.get = [ref](const PresetRecord& r) -> std::uint32_t { return ref(r); };
        f.set = [ref](PresetRecord& r, std::uint32_t v) {
            auto& place = ref(r);
            // Narrows to the type of the member without any range check. In a uint8 member 300
            // would be stored as 44, so a caller that cares must test the range first.
            place = static_cast<std::remove_reference_t<decltype(place)>>(v);
        };
        // Device-only fields take room in the block but not in the image, so ImageSize stays at
        // the size of a preset.
        if (!deviceOnly)
            imageOffset += width;
        blockOffset += width;
        fields.push_back(std::move(f));
    }

    // The lambda must return auto&: a plain auto would return a copy, and the setter would have no
    // place to write to.
    template <class T>
    void Byte(std::string key, S scale, std::uint32_t lo, std::uint32_t hi, T PresetRecord::*m)
    {
        Add(
            std::move(key), 1, scale, lo, hi, [m](auto& r) -> auto& { return r.*m; });
    }

    template <class T>
    void Word(std::string key, S scale, std::uint32_t lo, std::uint32_t hi, T PresetRecord::*m)
    {
        Add(
            std::move(key), 2, scale, lo, hi, [m](auto& r) -> auto& { return r.*m; });
    }

    // The name is no number, so get gives 0 and set does nothing; code that needs the name must
    // use the record itself, as ChangedFields does. It still moves both offsets by its width.
    void Name()
    {
        FieldInfo f;
        f.key = "name";
        f.imageOffset = imageOffset;
        f.blockOffset = blockOffset;
        f.width = static_cast<int>(kPresetNameSize);
        f.scale = S::Name;
        f.minRaw = 0;
        f.maxRaw = 0;
        f.get = [](const PresetRecord&) -> std::uint32_t { return 0; };
        f.set = [](PresetRecord&, std::uint32_t) {};
        imageOffset += f.width;
        blockOffset += f.width;
        fields.push_back(std::move(f));
    }

    template <std::size_t N>
    void Bands(const std::string& prefix, std::array<Band, N> PresetRecord::*m,
        std::uint32_t maxFreq = kMaxFreqIndex)
    {
        // Keys count from 1 but the array from 0, so "mic.peq1.gain" is element 0. Each band takes
        // five bytes: 1, 2, 1 and 1. The lambdas capture i by value because they outlive the loop.
        for (std::size_t i = 0; i < N; ++i) {
            const std::string p = prefix + ".peq" + std::to_string(i + 1);
            Add(
                p + ".gain", 1, S::PeqGain, 0, 48,
                [ m, i ](auto& r) -> auto& { return (r.*m)[i].gain; });
            Add(
                p + ".freq", 2, S::PeqFreq, 0, maxFreq,
                [ m, i ](auto& r) -> auto& { return (r.*m)[i].freq; });
            Add(
                p + ".q", 1, S::PeqQ, 0, 100, [ m, i ](auto& r) -> auto& { return (r.*m)[i].q; });
            Add(
                p + ".type", 1, S::PeqType, 0, 4,
                [ m, i ](auto& r) -> auto& { return (r.*m)[i].type; });
        }
    }

    // A cut filter is its type byte, then the frequency index.
    void Cut(const std::string& prefix, CutFilter PresetRecord::*m, std::uint32_t typeLo,
        std::uint32_t typeHi, S freqScale, std::uint32_t freqLo, std::uint32_t freqHi)
    {
        Add(
            prefix + ".type", 1, S::CutType, typeLo,
            typeHi, [m](auto& r) -> auto& { return (r.*m).type; });
        Add(
            prefix + ".freq", 2, freqScale, freqLo,
            freqHi, [m](auto& r) -> auto& { return (r.*m).freq; });
    }

    // Five bytes in all. The threshold starts at 100, so a zeroed compressor is outside its range.
    void Comp(const std::string& prefix, Compressor PresetRecord::*m)
    {
        const std::string p = prefix + ".comp";
        Add(
            p + ".ratio", 1, S::Ratio, 0, 15, [m](auto& r) -> auto& { return (r.*m).ratio; });
        Add(
            p + ".attack", 1, S::TimeMs, 0, 199, [m](auto& r) -> auto& { return (r.*m).attack; });
        Add(
            p + ".release", 2, S::TimeMs, 0, 998, [m](auto& r) -> auto& { return (r.*m).release; });
        Add(
            p + ".threshold", 1, S::Threshold, 100,
            220, [m](auto& r) -> auto& { return (r.*m).threshold; });
    }

    // The fields from here on live only in the processor's block.
    void DeviceOnly() { deviceOnly = true; }

    int ImageSize() const { return imageOffset; }
    // Moves the table out, so it has to be the last use of the builder.
    std::vector<FieldInfo> Take() { return std::move(fields); }

private:
    std::vector<FieldInfo> fields;
    int imageOffset = 0;
    int blockOffset = 1; // after the status byte
    bool deviceOnly = false;
};

// A field added, dropped or widened here shifts the offsets of those after it, and old preset
// files would then be read wrongly. The size test at the end notices a wrong total only; two
// fields of equal width that change places pass it.
std::vector<FieldInfo> BuildTable()
{
    using R = PresetRecord;
    TableBuilder t;
    t.Name();
    t.Byte("mic.inv", S::OnOff, 0, 1, &R::polarity0);
    t.Byte("mic.fbt", S::Fbt, 0, 6, &R::fbt);
    // The name takes image bytes 0 to 6, the two bytes above are 7 and 8, so the type lands at 9,
    // the frequency at 10 and mic.gain at 12. Block offsets are one higher because of the status
    // byte.
    t.Cut("mic.lowcut", &R::inALowCut, 0, 10, S::CutFreq, 0, kMaxFreqIndex);
    t.Byte("mic.gain", S::Gain, 0, 114, &R::inAGain);
    t.Bands("mic", &R::inAPeq);
    t.Bands("effect", &R::out5Peq);
    t.Byte("mic.limit", S::InputLimit, 0, 114, &R::inALimit);
    t.Byte("effect.limit", S::EffectLimit, 0, 100, &R::out5Limit);
    t.Word("effect.echo.delay", S::Milliseconds, 0, 400, &R::echoDelay);
    t.Byte("effect.echo.repeat", S::Percent, 0, 100, &R::echoRepeat);
    t.Byte("effect.echo.level", S::Level, 0, 100, &R::echoLevel);
    t.Byte("effect.echo.double", S::Percent, 0, 100, &R::echoDouble);
    t.Byte("effect.echo.inv", S::OnOff, 0, 1, &R::polarity1);
    t.Byte("effect.reverb.predelay", S::Milliseconds, 0, 250, &R::rvbPreDelay);
    t.Byte("effect.reverb.time", S::ReverbTime, 0, 200, &R::rvbTime);
    t.Byte("effect.reverb.level", S::Level, 0, 100, &R::rvbLevel);
    t.Byte("effect.reverb.exciter", S::Level, 0, 50, &R::rvbExciter);
    t.Byte("effect.reverb.inv", S::OnOff, 0, 1, &R::polarity2);
    // The type has a range of one value, 2, so any other type counts as a fault, and the index may
    // not go below 200.
    t.Cut("effect.highcut", &R::out5HighCut, 2, 2, S::ReverbCut, 200, kMaxFreqIndex);
    t.Byte("effect.level", S::EffectLevel, 0, 100, &R::effectLevel);
    t.Cut("music.lowcut", &R::inBLowCut, 0, 10, S::CutFreq, 0, kMaxFreqIndex);
    t.Byte("music.gain", S::Gain, 0, 114, &R::inBGain);
    t.Bands("music", &R::inBPeq);
    t.Byte("music.limit", S::InputLimit, 0, 114, &R::inBLimit);
    t.Byte("lr.balance", S::Balance, 0, 200, &R::out1Balance);
    t.Bands("lr", &R::out1Peq);
    t.Byte("lr.gain", S::Gain, 0, 102, &R::out1Gain);
    t.Word("lr.delay.left", S::Delay, 0, kMaxOutputDelay, &R::out1LeftDelay);
    t.Word("lr.delay.right", S::Delay, 0, kMaxOutputDelay, &R::out1RightDelay);
    t.Byte("lr.inv", S::OnOff, 0, 1, &R::polarity3);
    t.Comp("lr", &R::out1Comp);
    t.Byte("center.balance", S::Balance, 0, 200, &R::out2Balance);
    t.Byte("center.miceffect", S::OnOff, 0, 1, &R::centerMicEffect);
    t.Bands("center", &R::out2Peq);
    t.Byte("center.gain", S::Gain, 0, 102, &R::out2Gain);
    t.Word("center.delay", S::Delay, 0, kMaxOutputDelay, &R::out2Delay);
    t.Byte("center.inv", S::OnOff, 0, 1, &R::polarity4);
    t.Comp("center", &R::out2Comp);
    // Passes its own upper end, so an index of 200, fine for the other bands, is out of range
    // here.
    t.Bands("woofer", &R::out3Peq, kWooferMaxBandFreq);
    t.Cut("woofer.lowcut", &R::out3LowCut, 1, 10, S::CutFreq, 0, 61);
    t.Cut("woofer.highcut", &R::out3HighCut, 1, 10, S::CutFreq, 0, 101);
    t.Byte("woofer.agc", S::Agc, 0, 60, &R::out3Agc);
    t.Byte("woofer.gain", S::Gain, 0, 102, &R::out3Gain);
    t.Byte("woofer.balance", S::Balance, 0, 200, &R::out3Balance);
    t.Word("woofer.delay", S::Delay, 0, kMaxOutputDelay, &R::out3Delay);
    t.Byte("woofer.inv", S::OnOff, 0, 1, &R::polarity5);
    t.Comp("woofer", &R::out3Comp);
    // Has to follow the last image field. With an image of 215 bytes, music.source gets block
    // offset 216 and backup 220.
    t.DeviceOnly();
    t.Byte("music.source", S::InputSelect, 0, 2, &R::inSelect);
    t.Byte("mute", S::OnOff, 0, 1, &R::mute);
    t.Byte("music.dvdgain", S::PreGain, 0, 90, &R::preGain0);
    t.Byte("music.bgmgain", S::PreGain, 0, 90, &R::preGain1);
    t.Byte("backup", S::OnOff, 0, 1, &R::paramBackup);
    if (t.ImageSize() != static_cast<int>(kPresetImageSize))
        std::terminate(); // a broken table would corrupt every preset file
    return t.Take();
}

} // namespace

const std::vector<FieldInfo>& PresetFields()
{
    // The table is const and lives until the program ends, so the pointers that FindField and
    // CommandField hand out stay valid.
    static const std::vector<FieldInfo> table = BuildTable();
    return table;
}

// A linear search for the exact key; an unknown key gives null, which the caller must test.
const FieldInfo* FindField(std::string_view key)
{
    for (const FieldInfo& f : PresetFields()) {
        if (f.key == key)
            return &f;
    }
    return nullptr;
}

const FieldInfo* CommandField(std::uint8_t code)
{
    // Resolved once: the simulator and the setters ask on every command.
    static const std::array<const FieldInfo*, 256> byCode = [] {
        // Starts out as nulls, so a code whose row names no field, or a key the table lacks, gives
        // null. One entry for each value of a byte means the lookup needs no bounds check. If two
        // rows with a field share a code, the later one wins.
        std::array<const FieldInfo*, 256> fields {};
        for (const CommandRow& row : CommandCatalogue()) {
            if (row.field != nullptr)
                fields[row.code] = FindField(row.field);
        }
        return fields;
    }();
    return byCode[code];
}

// Returns positions in PresetFields, in table order, and not keys or offsets. Device-only fields
// are included.
std::vector<std::size_t> ChangedFields(const PresetRecord& a, const PresetRecord& b)
{
    std::vector<std::size_t> changed;
    const std::vector<FieldInfo>& fields = PresetFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The name's get gives 0 for any record, so a changed name would go unnoticed without this
        // direct comparison.
        const bool differs = fields[i].scale == FieldScale::Name
            ? a.name != b.name
            : fields[i].get(a) != fields[i].get(b);
        if (differs)
            changed.push_back(i);
    }
    return changed;
}

std::vector<std::string> DriftFields(const PresetRecord& running, const PresetRecord& house)
{
    std::vector<std::string> keys;
    const std::vector<FieldInfo>& fields = PresetFields();
    for (const std::size_t i : ChangedFields(running, house)) {
        // Leaves out the device-only fields, since a preset does not hold them. If mic.gain and
        // mute differ, only "mic.gain" is listed.
        if (fields[i].imageOffset >= 0)
            keys.push_back(fields[i].key);
    }
    return keys;
}

// Typed text into every entry box parser: PEQ frequency, Q and gain, and the
// dynamics attack, release, ratio and AGC boxes.

#include "FuzzCheck.h"

#include "editor/DynamicsEntry.h"
#include "editor/ValueScales.h"
#include "eq/FreqScale.h"
#include "eq/PeqEntry.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

bool InRange(const std::optional<int>& value, int lo, int hi)
{
    return !value || (*value >= lo && *value <= hi);
}

// The time boxes by their plain rule: each unit suffix found anywhere takes
// two characters off the end, the rest must be digits within 1..max+1 ms.
std::optional<int> ModelTime(std::string text, int maxRaw)
{
    if (text.size() > static_cast<std::size_t>(kMaxTypedLength))
        return std::nullopt;
    for (const char* suffix : { "ms", "Ms", "mS", "MS" }) {
        if (text.find(suffix) != std::string::npos)
            text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    }
    if (text.empty()
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long ms = 0;
    for (const char c : text)
        ms = std::min<long long>(ms * 10 + (c - '0'), 1'000'000);
    if (ms < 1 || ms > maxRaw + 1)
        return std::nullopt;
    return static_cast<int>(ms) - 1;
}

void CheckText(const QString& text, const std::string* ascii)
{
    const std::optional<int> freq = ParseTypedFreq(text).raw;
    FUZZ_CHECK(InRange(freq, kFreqIndexMin, kFreqIndexMax));
    const std::optional<int> q = ParseTypedQ(text).raw;
    FUZZ_CHECK(InRange(q, 0, kPeqQIndexMax));
    const std::optional<int> gain = ParseTypedGain(text).raw;
    FUZZ_CHECK(InRange(gain, 0, kPeqGainIndexMax));
    const std::optional<int> attack = ParseTypedAttack(text).raw;
    FUZZ_CHECK(InRange(attack, 0, 199));
    const std::optional<int> release = ParseTypedRelease(text).raw;
    FUZZ_CHECK(InRange(release, 0, 998));
    const std::optional<int> ratio = ParseTypedRatio(text).raw;
    FUZZ_CHECK(InRange(ratio, 0, 15));
    const std::optional<int> agc = ParseTypedAgc(text).raw;
    FUZZ_CHECK(InRange(agc, 0, 60));

    // After a good entry the box shows the value taken; Enter on that text
    // must keep it.
    if (freq)
        FUZZ_CHECK(ParseTypedFreq(FormatPeqFreq(IndexToFreq(*freq))).raw == freq);
    if (gain)
        FUZZ_CHECK(ParseTypedGain(FormatPeqGain((*gain - kPeqGainIndexZero) / 2.0)).raw == gain);
    if (ratio && *ratio < 15)
        FUZZ_CHECK(ParseTypedRatio(FormatRatio(*ratio)).raw == ratio);

    if (ascii) {
        FUZZ_CHECK(attack == ModelTime(*ascii, 199));
        FUZZ_CHECK(release == ModelTime(*ascii, 998));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(std::min<std::size_t>(size, 4096));
    const std::string ascii(chars, static_cast<std::size_t>(length));
    const bool isAscii
        = std::all_of(ascii.begin(), ascii.end(), [](char c) { return (c & 0x80) == 0; });
    CheckText(QString::fromLatin1(chars, length), isAscii ? &ascii : nullptr);
    CheckText(QString::fromUtf8(chars, length), nullptr);
    // Raw UTF-16, lone surrogates and all.
    QString wide;
    for (int i = 0; i + 1 < length; i += 2)
        wide.append(QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8)));
    CheckText(wide, nullptr);
    return 0;
}

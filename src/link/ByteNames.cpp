/*
 * Turns file names between raw bytes and QString without losing a byte. DecodeFileName walks the
 * input one UTF-8 sequence at a time and maps each byte that fits none to a lone low surrogate;
 * EncodeFileName maps those back and rebuilds UTF-8 for the rest. RoomNameKey relies on the same
 * lone surrogates, leaving them as they are while the text between them is case-folded.
 */
#include "link/ByteNames.h"

#include <QChar>

#include <cstddef>

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // + the byte, for bytes 0x80..0xFF
constexpr char16_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence that starts s, 0 when there is none:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t left)
{
    const unsigned char lead = s[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        // ED B2 80 would decode to U+DC80, a value kept for stray bytes; refusing it here keeps
        // the two apart.
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end is refused before s[1] is
    // read.
    if (left < length || s[1] < low || s[1] > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

void AppendCodePoint(QString& out, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        out.append(QChar(QChar::highSurrogate(code)));
        out.append(QChar(QChar::lowSurrogate(code)));
    } else {
        out.append(QChar(static_cast<char16_t>(code)));
    }
}

void AppendUtf8(QByteArray& out, char32_t code)
{
    if (code < 0x80) {
        out.append(static_cast<char>(code));
        return;
    }
    const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    static const unsigned char kLeadMark[] = { 0, 0xC0, 0xE0, 0xF0 };
    out.append(static_cast<char>(kLeadMark[tail] | (code >> (6 * tail))));
    for (int k = tail - 1; k >= 0; --k)
        out.append(static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F)));
}

} // namespace

QString DecodeFileName(const QByteArray& bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    QString out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = Utf8SequenceLength(s + i, size - i);
        if (length == 0) {
            out.append(QChar(static_cast<char16_t>(kEscapeBase + s[i])));
            // Only one byte is passed, so the next gets its own chance: E2 41 gives U+DCE2, then a
            // plain A.
            ++i;
            continue;
        }
        // Masks off the length bits of the lead: C3 A9 gives 3, then 3 << 6 | 0x29 = U+00E9.
        char32_t code = length == 1 ? s[i] : s[i] & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (s[i + k] & 0x3F);
        AppendCodePoint(out, code);
        i += length;
    }
    return out;
}

QByteArray EncodeFileName(const QString& name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // Pairs go first: U+10080 is D800 DC80, and its low half alone would pass for a kept byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size()
            && QChar::isLowSurrogate(name[i + 1].unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            out.append(static_cast<char>(unit - kEscapeBase));
        } else {
            AppendUtf8(out, QChar::isSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

QString RoomNameKey(const QString& name)
{
    // Qt folds a lone surrogate to U+FFFD, so the bytes kept as U+DC80..U+DCFF
    // pass unfolded.
    QString key;
    qsizetype start = 0;
    // Runs one past the end, so the text after the last kept unit is folded too.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        // After a high surrogate the unit is half of a pair and folds with it.
        const bool kept = i < name.size() && name[i].unicode() >= 0xDC80
            && name[i].unicode() <= 0xDCFF
            && (i == 0 || !QChar::isHighSurrogate(name[i - 1].unicode()));
        if (i < name.size() && !kept)
            continue;
        key += name.mid(start, i - start).toCaseFolded();
        if (kept)
            key += name[i];
        start = i + 1;
    }
    return key;
}

#include "editor/DynamicsEntry.h"

#include "editor/ValueScales.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kAttackMaxRaw = 199;
constexpr int kReleaseMaxRaw = 998;
constexpr int kAgcMaxRaw = 60;

// Each suffix found anywhere takes the last two characters, as the boxes
// always did; "5ms0" is therefore not 5 ms.
template <typename Suffixes> QString DropSuffixes(QString text, const Suffixes& suffixes)
{
    for (const char* suffix : suffixes) {
        if (text.contains(QLatin1String(suffix)))
            text.chop(2);
    }
    return text;
}

bool OnlyChars(const QString& text, QLatin1String allowed)
{
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return allowed.contains(c); });
}

bool IsDigits(const QString& text)
{
    return !text.isEmpty() && OnlyChars(text, QLatin1String("0123456789"));
}

// -?digits(.digits)? : the only shape a typed level may take; "5-", "-.3"
// and "3." are no numbers.
bool IsPlainNumber(const QString& text)
{
    const QString body = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    const int dot = body.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return IsDigits(body);
    return IsDigits(body.left(dot)) && IsDigits(body.mid(dot + 1));
}

TypedNumber ParseTypedTime(const QString& text, int maxRaw)
{
    if (text.size() > kMaxTypedLength)
        return {};
    const QString number = DropSuffixes(text, MsSuffixes);
    if (!IsDigits(number))
        return {};
    bool ok = false;
    const qlonglong ms = number.toLongLong(&ok);
    // Digits only, so a failed conversion can only be an overflow.
    if (!ok || ms < 1 || ms > maxRaw + 1)
        return { std::nullopt, true };
    return { static_cast<int>(ms) - 1 };
}

} // namespace

TypedNumber ParseTypedAttack(const QString& text)
{
    return ParseTypedTime(text, kAttackMaxRaw);
}

TypedNumber ParseTypedRelease(const QString& text)
{
    return ParseTypedTime(text, kReleaseMaxRaw);
}

TypedNumber ParseTypedRatio(const QString& text)
{
    if (text.size() > kMaxTypedLength)
        return {};
    const QString entry = DropSuffixes(text, DbSuffixes);
    if (entry.isEmpty() || entry == QLatin1String(":") || entry == QLatin1String(".")
        || !OnlyChars(entry, QLatin1String("0123456789:.")) || entry.count(QLatin1Char('.')) > 1)
        return {};
    const int colons = entry.count(QLatin1Char(':'));
    if (colons > 1 || (colons == 1 && !entry.startsWith(QLatin1Char('1'))))
        return {};
    // "1:x" gives x; a colon elsewhere ("13:5") leaves no number behind.
    const QString number = colons == 1 ? entry.mid(2) : entry;
    bool ok = false;
    const double ratio = number.toDouble(&ok);
    if (!ok || number.endsWith(QLatin1Char('.')))
        return {};
    // Above the table is the limiter, an end of the range; below 1:1 is none.
    if (ratio < RatioTable[0])
        return { std::nullopt, true };
    return { UnitsToRaw(Scale::Ratio, ratio) };
}

TypedNumber ParseTypedAgc(const QString& text)
{
    if (text.size() > kMaxTypedLength)
        return {};
    QString entry = DropSuffixes(text, DbSuffixes);
    if (entry.isEmpty() || entry == QLatin1String("-") || entry == QLatin1String(".")
        || !OnlyChars(entry, QLatin1String("0123456789.-")) || entry.count(QLatin1Char('.')) > 1
        || entry.count(QLatin1Char('-')) > 1)
        return {};
    const int dot = entry.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        if (dot + 1 >= entry.size() || !entry.at(dot + 1).isDigit())
            return {};
        // The box works in half-dB steps: below .5 is the whole dB, .5 stays,
        // above keeps one decimal so that doubling rounds to the half.
        const QChar d = entry.at(dot + 1);
        if (d < QLatin1Char('5'))
            entry.truncate(dot);
        else if (d > QLatin1Char('5'))
            entry.truncate(dot + 2);
    }
    if (!IsPlainNumber(entry))
        return {};
    // The box shows half the up/down's position: -30..0 dB.
    const double twice = 2.0 * entry.toDouble();
    if (!(twice > -kAgcMaxRaw - 0.5 && twice < 0.5))
        return { std::nullopt, true };
    return { static_cast<int>(-std::lround(twice)) };
}

/*
 * Turns the text of schedule lines into days, minute, action and rooms, and works out which
 * entries are due, in whole minutes of the wall clock. ParseScheduleLine cuts a line at '=' and
 * hands the parts to the day, time and action parsers; the first to fail sets the problem text and
 * ends the parse. TakeDue moves a window of minutes forward from check to check and remembers each
 * entry's last firing, while NextDue only looks ahead and changes nothing. Firings a room missed
 * go through MarkMissed, then TakeRetries, and a second MarkMissed for the same firing gives up.
 */
#include "link/Schedule.h"

#include "link/ByteNames.h"
#include "link/PresetCodes.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <utility>

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kDaysPerWeek = 7;
constexpr std::uint8_t kEveryDay = 0x7F;

// The position is the bit number in a days mask, so Monday must stay first to agree with DayBit.
const char* const kDayNames[kDaysPerWeek] = { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };

// Minutes of the wall clock, not of elapsed time: a repeated hour gives the
// same numbers twice, a skipped one none.
qint64 WallMinute(const QDateTime& t)
{
    // The Julian day is 64-bit, which the product needs: day 2460000 at 04:30 gives 2460000 * 1440
    // + 270 = 3542400270, too large for 32 bits.
    return t.date().toJulianDay() * kMinutesPerDay + t.time().hour() * 60 + t.time().minute();
}

QDate WallDate(qint64 wallMinute)
{
    return QDate::fromJulianDay(wallMinute / kMinutesPerDay);
}

int DayBit(const QDate& date)
{
    // Monday gives 1, Sunday 64. The date must be valid: an invalid one has day of week 0, and the
    // shift would be negative.
    return 1 << (date.dayOfWeek() - 1);
}

// The wall minute as a moment in like's time zone; in a minute the clock
// skips, the first minute after the skip.
QDateTime MomentOf(qint64 wallMinute, const QDateTime& like)
{
    // With a clock that jumps from 02:00 to 03:00, 02:30 is tried, then 02:31 and so on until
    // 03:00 exists.
    for (qint64 m = wallMinute; m < wallMinute + kMinutesPerDay; ++m) {
        const int ofDay = static_cast<int>(m % kMinutesPerDay);
        const QDate date = WallDate(m);
        const QTime time(ofDay / 60, ofDay % 60);
        const QDateTime moment = like.timeSpec() == Qt::TimeZone
            ? QDateTime(date, time, like.timeZone())
            : QDateTime(date, time, like.timeSpec(), like.offsetFromUtc());
        // A skipped time may come back invalid or moved to another time, so the result is also
        // read back and compared.
        if (moment.isValid() && moment.date() == date && moment.time() == time)
            return moment;
    }
    return {};
}

int DayIndex(const QString& name)
{
    for (int d = 0; d < kDaysPerWeek; ++d) {
        if (name.compare(QLatin1String(kDayNames[d]), Qt::CaseInsensitive) == 0)
            return d;
    }
    return -1;
}

// "daily", or "mon", "mon-fri", "fri-mon" (across the week's end) joined by ','.
std::optional<std::uint8_t> ParseDays(const QString& text, QString* problem)
{
    // Only the whole text may be "daily"; inside a list such as "daily,mon" it is an unknown day.
    if (text.compare("daily", Qt::CaseInsensitive) == 0)
        return kEveryDay;
    std::uint8_t days = 0;
    for (const QString& piece : text.split(',')) {
        const QString item = piece.trimmed();
        // A single day has one end, which is both first and last. An empty piece, as in
        // "mon,,tue", gives one empty end and is refused as an unknown day.
        const QStringList ends = item.split('-');
        const int first = DayIndex(ends.first().trimmed());
        const int last = DayIndex(ends.last().trimmed());
        // The count matters by itself: "mon-wed-fri" has a valid first and last day.
        if (ends.size() > 2 || first < 0 || last < 0) {
            *problem = QString("unknown day '%1'; expected daily or days mon..sun such as "
                               "mon-fri or sat,sun")
                           .arg(item);
            return std::nullopt;
        }
        // The end is tested after its bit is set, so it is included and the range may wrap:
        // fri-mon takes 4, 5, 6, 0 and gives 0x71.
        for (int d = first;; d = (d + 1) % kDaysPerWeek) {
            days |= static_cast<std::uint8_t>(1 << d);
            if (d == last)
                break;
        }
    }
    return days;
}

std::optional<int> ParseTime(const QString& text, QString* problem)
{
    static const QRegularExpression form("^(\\d{1,2}):(\\d\\d)$");
    const QRegularExpressionMatch match = form.match(text);
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    // Without a match both numbers read as 0, so hasMatch is what keeps bad text from passing as
    // 00:00.
    if (!match.hasMatch() || hour > 23 || minute > 59) {
        *problem = QString("bad time '%1'; expected HH:MM from 00:00 to 23:59").arg(text);
        return std::nullopt;
    }
    return hour * 60 + minute;
}

// Names joined by ','; a name in double quotes may hold ','.
std::optional<QStringList> SplitRooms(const QString& text, bool* all, QString* problem)
{
    // Starts with one empty piece so that last() has something to append to. Quotes stay in the
    // pieces, because the next loop must tell a quoted name from a plain one.
    QStringList pieces { QString() };
    bool quoted = false;
    for (const QChar c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted)
            pieces.append(QString());
        else
            pieces.last().append(c);
    }
    if (quoted) {
        *problem = "a room name's closing '\"' is missing";
        return std::nullopt;
    }
    QStringList rooms;
    *all = false;
    for (const QString& piece : pieces) {
        QString name = piece.trimmed();
        const bool inQuotes = name.startsWith('"');
        if (inQuotes) {
            // Refuses text outside the quotes ("Bar" 2) and two quoted names run together
            // ("A""B").
            if (name.size() < 2 || !name.endsWith('"') || name.count('"') != 2) {
                *problem = QString("a quoted room name must be the whole name: %1").arg(name);
                return std::nullopt;
            }
            name = name.mid(1, name.size() - 2).trimmed();
        }
        if (name.isEmpty()) {
            *problem = "an empty room name in the list";
            return std::nullopt;
        }
        // A quoted "all" falls through to the list, as a room of that name.
        if (!inQuotes && name.compare("all", Qt::CaseInsensitive) == 0)
            *all = true;
        else
            rooms.append(name);
    }
    if (*all && !rooms.isEmpty()) {
        *problem = "'all' goes alone, without other rooms";
        return std::nullopt;
    }
    return rooms;
}

// On failure the line may be partly filled; ParseScheduleLine then drops it.
bool ParseAction(const QString& text, ScheduleLine& line, QString* problem)
{
    // CODE is a single word, so the first "in" after it ends the code and a room name may itself
    // contain " in ".
    static const QRegularExpression recall(
        "^recall\\s+(\\S+)\\s+in\\s+(.*)$", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression restore(
        "^restore\\s+house\\s+in\\s+(.*)$", QRegularExpression::CaseInsensitiveOption);
    QString rooms;
    if (const QRegularExpressionMatch match = recall.match(text); match.hasMatch()) {
        const std::optional<int> preset = PresetCodeNumber(match.captured(1));
        if (!preset) {
            *problem = QString("unknown preset '%1'; presets are F01..F04 and U01..U16")
                           .arg(match.captured(1));
            return false;
        }
        line.action = ScheduleEntry::Action::Recall;
        line.preset = *preset;
        rooms = match.captured(2);
    } else if (const QRegularExpressionMatch match = restore.match(text); match.hasMatch()) {
        line.action = ScheduleEntry::Action::RestoreHouse;
        rooms = match.captured(1);
    } else {
        *problem = QString("unknown action '%1'; expected recall CODE in ROOMS or restore house "
                           "in ROOMS")
                       .arg(text);
        return false;
    }
    const std::optional<QStringList> names = SplitRooms(rooms, &line.allRooms, problem);
    if (!names)
        return false;
    line.rooms = *names;
    return true;
}

} // namespace

std::optional<ScheduleLine> ParseScheduleLine(const QString& text, QString* problem)
{
    // The first '=' divides the line, so a room name may hold another one.
    const qsizetype equals = text.indexOf('=');
    const QStringList when = text.left(equals).simplified().split(' ', Qt::SkipEmptyParts);
    if (equals < 0 || when.size() < 2) {
        *problem = "expected WHEN HH:MM = ACTION (such as daily 04:00 = restore house in all), "
                   "found "
            + text;
        return std::nullopt;
    }
    ScheduleLine line;
    // The last word is the time and all before it the days, so "mon - fri 11:30" works too:
    // ParseDays trims around the '-'.
    const std::optional<std::uint8_t> days
        = ParseDays(when.mid(0, when.size() - 1).join(' '), problem);
    if (!days)
        return std::nullopt;
    const std::optional<int> minute = ParseTime(when.last(), problem);
    if (!minute)
        return std::nullopt;
    line.days = *days;
    line.minute = *minute;
    if (!ParseAction(text.mid(equals + 1).trimmed(), line, problem))
        return std::nullopt;
    return line;
}

// lastFired is sized from the member entries, which must stay declared before it; given has been
// moved from by then.
Schedule::Schedule(std::vector<ScheduleEntry> given)
    : entries(std::move(given))
    , lastFired(entries.size(), -1)
{
}

// Walks back from the newest day, so an entry that came due several times in the window yields
// only its latest minute: daily 04:00 after three unchecked days fires once.
std::optional<qint64> Schedule::LatestIn(const ScheduleEntry& entry, qint64 from, qint64 to) const
{
    // A week back holds every day of the week once.
    const qint64 lastDay = to / kMinutesPerDay;
    const qint64 firstDay = std::max(from / kMinutesPerDay, lastDay - kDaysPerWeek);
    for (qint64 day = lastDay; day >= firstDay; --day) {
        const qint64 at = day * kMinutesPerDay + entry.minute;
        if (at >= from && at <= to && (entry.days & DayBit(QDate::fromJulianDay(day))) != 0)
            return at;
    }
    return std::nullopt;
}

std::vector<ScheduleFiring> Schedule::TakeDue(const QDateTime& now)
{
    const qint64 to = WallMinute(now);
    // The last check's minute is looked at again: what fired then is marked.
    const qint64 from = lastChecked && *lastChecked <= to ? *lastChecked : to;
    // Set back too when the clock goes back; the repeated minutes are then looked at again, and
    // lastFired stops a second firing.
    lastChecked = to;
    std::vector<std::pair<qint64, std::size_t>> due;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<qint64> at = LatestIn(entries[i], from, to);
        if (!at || *at == lastFired[i])
            continue;
        // Marked as fired once handed out, whether or not the room is reached; a failure is for
        // MarkMissed to record.
        lastFired[i] = *at;
        due.emplace_back(*at, i);
    }
    // Pairs sort by minute, then by index, so entries due in the same minute keep their given
    // order.
    std::sort(due.begin(), due.end());
    std::vector<ScheduleFiring> firings;
    for (const auto& [at, i] : due)
        firings.push_back({ i, MomentOf(at, now) });
    return firings;
}

std::optional<qint64> Schedule::NextAfter(qint64 after) const
{
    std::optional<qint64> next;
    for (const ScheduleEntry& entry : entries) {
        // Eight days, today included: on Monday at 05:00 an entry for mon 04:00 is next due seven
        // days on.
        for (qint64 day = after / kMinutesPerDay; day <= after / kMinutesPerDay + kDaysPerWeek;
             ++day) {
            const qint64 at = day * kMinutesPerDay + entry.minute;
            if (at > after && (entry.days & DayBit(QDate::fromJulianDay(day))) != 0) {
                next = next ? std::min(*next, at) : at;
                break;
            }
        }
    }
    return next;
}

QDateTime Schedule::NextDue(const QDateTime& now) const
{
    const QDateTime minuteStart = now.addMSecs(-(now.time().second() * 1000LL + now.time().msec()));
    // Counted on from now, a wall minute of the hour that repeats comes out
    // at its second pass when that is the one ahead; MomentOf knows only one.
    qint64 after = WallMinute(now);
    for (int tries = 0; tries < 3; ++tries) {
        const std::optional<qint64> next = NextAfter(after);
        if (!next)
            return {};
        // Wall minutes equal elapsed ones only if the clock does not change on the way. From 01:00
        // to 04:00 across a skipped hour, 180 minutes land on 05:00; the check below sees that and
        // MomentOf builds 04:00 instead.
        QDateTime moment = minuteStart.addSecs((*next - WallMinute(now)) * 60);
        if (WallMinute(moment) != *next)
            moment = MomentOf(*next, now);
        if (moment.isValid() && moment > now)
            return moment;
        // The moment found was not ahead of now, so the search goes on past that wall minute.
        after = *next;
    }
    return {};
}

std::vector<Schedule::Missed>& Schedule::MissedOf(const QString& room)
{
    // Creates an empty list for a room without one; PendingRetries, being const, looks the key up
    // itself.
    return missed[RoomNameKey(room)];
}

bool Schedule::MarkMissed(const ScheduleFiring& firing, const QString& room)
{
    std::vector<Missed>& list = MissedOf(room);
    const qint64 at = WallMinute(firing.due);
    const auto same = std::find_if(
        list.begin(), list.end(), [&](const Missed& m) { return m.firing.entry == firing.entry; });
    // The list holds at most one record per entry. The same minute means the same firing: reported
    // again before its retry it stays as it is, after the retry it is removed and given up.
    if (same != list.end() && same->wallMinute == at) {
        if (!same->retried)
            return true;
        list.erase(same);
        return false;
    }
    if (same != list.end())
        list.erase(same);
    // Replacing an older firing also resets retried, so the new one gets its own retry.
    list.push_back({ firing, at, false });
    return true;
}

std::vector<ScheduleFiring> Schedule::PendingRetries(const QString& room) const
{
    const auto list = missed.constFind(RoomNameKey(room));
    if (list == missed.constEnd())
        return {};
    std::vector<const Missed*> pending;
    for (const Missed& m : *list) {
        if (!m.retried)
            pending.push_back(&m);
    }
    std::sort(pending.begin(), pending.end(), [](const Missed* a, const Missed* b) {
        return std::pair(a->wallMinute, a->firing.entry)
            < std::pair(b->wallMinute, b->firing.entry);
    });
    std::vector<ScheduleFiring> out;
    for (const Missed* m : pending)
        out.push_back(m->firing);
    return out;
}

std::vector<ScheduleFiring> Schedule::TakeRetries(const QString& room)
{
    // Collected before the marking below, which would leave nothing pending. The marked records
    // stay in the list so that MarkMissed can recognise a second miss.
    std::vector<ScheduleFiring> out = PendingRetries(room);
    for (Missed& m : MissedOf(room))
        m.retried = true;
    return out;
}

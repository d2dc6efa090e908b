// A venue on one tunsora-service: N software processors (in this process, each
// on its own pseudo-terminal) and the service as a program of its own. Prints
// the service's resident memory, its CPU at rest and with 10 rooms watched
// over the events WebSocket, the time from a request to its frame at the
// unit, and from a unit's answer to the event at a WebSocket client, each
// with its goal and whether it is met.
//
//     bench_service [--rooms N] [--seconds S]

#include "catalog/Commands.h"
#include "sim/SimServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The goals are upper limits. Memory and CPU must stay strictly below theirs, while the two
// latency medians may equal theirs.
constexpr double kMemoryGoalMb = 150.0;
constexpr double kRestGoalPercent = 2.0;
constexpr double kRequestGoalMs = 5.0;
constexpr double kEventGoalMs = 20.0;
constexpr int kWatched = 10;
// With 200 rooms, 100 requests reach rooms 1 to 100 once each. With fewer rooms than requests the
// loop in main goes round again.
constexpr int kRequests = 100;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Turns the event loop until done() holds, and gives false once guardMs has passed without it. A
// done() that is constantly false makes this a plain pause during which sockets and timers are
// still served; main uses it that way to let things settle.
bool RunUntil(const std::function<bool()>& done, int guardMs)
{
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        if (guard.hasExpired(guardMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Takes its own copy, so sorting leaves the caller's samples in order. With no samples it gives
// -1, which main's ">= 0" tests turn into an unmet goal.
double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    // An even count takes the upper of the two middle values: 100 samples give index 50, the 51st
    // smallest.
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    // For p = 0.95 and 100 samples this is index 95, the 96th smallest. The cap keeps the index
    // inside the list when p reaches 1.
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

double RssMb(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The kernel gives the figure in kB, so "VmRSS: 153600 kB" is cut to "153600" and becomes
        // 150.0 MB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// utime + stime of the process, in seconds.
double CpuSeconds(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which may hold spaces, closed by ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    // The list starts at the third field of the stat line, the state, so utime (field 14) is at
    // index 11 and stime (field 15) at index 12. At 100 ticks a second, 150 + 50 ticks are 2.0 s.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
}

// CPU of pid over seconds, in percent of one core, with the event loop running.
double CpuPercent(qint64 pid, int seconds)
{
    const double before = CpuSeconds(pid);
    const Clock::time_point start = Clock::now();
    // The guard lies 5 s beyond the wanted span, so normally the elapsed time ends the wait and
    // not the guard.
    RunUntil([&] { return Ms(Clock::now() - start) >= seconds * 1000.0; }, seconds * 1000 + 5000);
    const double after = CpuSeconds(pid);
    // Divides by the time that really passed, not by the seconds asked for, since the loop can
    // overrun. 0.2 s of CPU over 10 s gives 2.0 %.
    return 100.0 * (after - before) / (Ms(Clock::now() - start) / 1000.0);
}

// One HTTP request on a fresh connection, written at once; the answer is
// read afterwards so that the clock runs only until the request is out.
class RawRequest {
public:
    // Connects and writes with blocking calls, so when the constructor returns the request has
    // been handed to the kernel or has failed. A write that takes only part of the request counts
    // as not sent.
    RawRequest(quint16 port, const QByteArray& request)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (connected)
            sent = ::write(fd, request.constData(), static_cast<size_t>(request.size()))
                == request.size();
    }
    ~RawRequest() { ::close(fd); }
    // The status line's code.
    int Status()
    {
        // The server may keep the connection open: read to the body's end.
        QByteArray answer;
        char buffer[4096];
        // Stays -1 until the blank line after the headers has arrived; from then on it is the full
        // length of the answer, headers included.
        qsizetype wanted = -1;
        while (wanted < 0 || answer.size() < wanted) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A closed connection or a read error ends the loop with whatever has come in so far.
            if (n <= 0)
                break;
            answer.append(buffer, n);
            const qsizetype end = answer.indexOf("\r\n\r\n");
            if (wanted < 0 && end >= 0) {
                // Header names may come in any case, so the search runs on a lower-case copy; its
                // offsets also hold for the original. With the blank line at offset 80 and a
                // length of 15, wanted is 80 + 4 + 15 = 99. Without the header the body is taken
                // as empty.
                const qsizetype at = answer.toLower().indexOf("content-length:");
                const qsizetype lineEnd = answer.indexOf("\r\n", at);
                wanted = end + 4
                    + (at >= 0 ? answer.mid(at + 15, lineEnd - at - 15).trimmed().toLongLong() : 0);
            }
        }
        // In "HTTP/1.1 200 OK" the code stands at offset 9. An empty answer gives 0, which the
        // caller counts as a failure.
        return answer.mid(9, 3).toInt();
    }
    bool ok() const { return connected && sent; }

private:
    int fd = -1;
    bool connected = false;
    bool sent = false;
};

QByteArray PostRequest(const QString& room, const QByteArray& token, const QByteArray& body)
{
    // The room name has to be encoded because it holds a space: "Room 1" goes out as "Room%201".
    return "POST /api/rooms/" + QUrl::toPercentEncoding(room) + "/set HTTP/1.1\r\n"
        + "Host: 127.0.0.1\r\nAuthorization: Bearer " + token
        + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

const char* Verdict(bool met)
{
    return met ? "met" : "NOT met";
}

} // namespace

// Returns 0 when all goals are met, 2 when one is missed or a request failed, and 1 when the units
// or the service could not be brought up.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption roomsOption("rooms", "Number of rooms (default 200).", "N", "200");
    const QCommandLineOption secondsOption(
        "seconds", "How long each CPU reading runs (default 10).", "S", "10");
    parser.addOptions({ roomsOption, secondsOption });
    parser.addHelpOption();
    parser.process(app);
    const int count = parser.value(roomsOption).toInt();
    const int seconds = parser.value(secondsOption).toInt();

    // Holds the units' links, the rooms and token files, the service's state and its log. It is
    // declared before the units and the process, so it is destroyed, and the directory removed,
    // after both.
    QTemporaryDir dir;
    std::vector<std::unique_ptr<SimServer>> units;
    QByteArray rooms = "[rooms]\n";
    for (int i = 0; i < count; ++i) {
        SimOptions options;
        options.linkPath = dir.filePath(QString("unit%1").arg(i + 1));
        options.frameRecordLimit = 256;
        auto sim = std::make_unique<SimServer>(options);
        QString error;
        if (!sim->Start(&error)) {
            std::fprintf(stderr, "bench_service: unit %d: %s\n", i + 1, qPrintable(error));
            return 1;
        }
        // The number in "Room N" is the unit's index plus one. The request loop and the event
        // handler both rely on this to get from a room to its unit.
        rooms += QString("Room %1 = %2\n").arg(i + 1).arg(options.linkPath).toUtf8();
        units.push_back(std::move(sim));
    }
    QFile roomsFile(dir.filePath("rooms.txt"));
    roomsFile.open(QIODevice::WriteOnly);
    roomsFile.write(rooms);
    // Closing flushes the text to disk, which must happen before the service starts and reads the
    // file.
    roomsFile.close();

    const QByteArray token = "bench-token-0123456789abcdef0123";
    QFile tokenFile(dir.filePath("token"));
    tokenFile.open(QIODevice::WriteOnly);
    tokenFile.write(token + '\n');
    tokenFile.close();
    tokenFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    // Gives a port from 20000 to 39999 that depends on the process id, so that runs side by side
    // seldom collide: process 45000 gets 25000.
    const quint16 port = static_cast<quint16>(20000 + (::getpid() % 20000));
    // On the early returns below, the destructor of QProcess kills the service if it is still
    // running.
    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    service.setStandardErrorFile(dir.filePath("service.log"));
    service.start(TUNSORA_SERVICE,
        { "--rooms", roomsFile.fileName(), "--listen", QString("127.0.0.1:%1").arg(port),
            "--token-file", tokenFile.fileName(), "--state-dir", dir.filePath("state") });
    if (!service.waitForStarted()) {
        std::fprintf(stderr, "bench_service: %s does not start\n", TUNSORA_SERVICE);
        return 1;
    }
    const qint64 pid = service.processId();

    // Every unit on line: each has been asked for its working preset's last piece.
    const Clock::time_point started = Clock::now();
    const auto connected = [&] {
        int n = 0;
        for (const auto& sim : units) {
            for (const LCmd& c : sim->ReceivedCommands()) {
                // The emptiness test must come before the look at the first byte. The break counts
                // a unit once even if it was asked for the piece repeatedly.
                if (c.code == Cmd::ReadWorkingBlock && !c.payload.empty() && c.payload[0] == 5) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    };
    if (!RunUntil([&] { return connected() == count; }, 180000)) {
        std::fprintf(
            stderr, "bench_service: only %d of %d rooms came on line\n", connected(), count);
        return 1;
    }
    const double connectS = Ms(Clock::now() - started) / 1000.0;
    // Settle: the last answers in, the first idle polls under way.
    RunUntil([] { return false; }, 3000);

    std::fprintf(stderr, "bench_service: %d rooms on line after %.1f s\n", count, connectS);
    // Memory and CPU at rest are read before the first request and before a client connects, so
    // neither adds to them.
    const double rss = RssMb(pid);
    const double rest = CpuPercent(pid, seconds);

    // Request to frame: one set at a time to rooms in turn, timed from the
    // request's last byte written to its frame taken in by the unit.
    std::vector<double> requestMs;
    int refused = 0;
    for (int k = 0; k < kRequests; ++k) {
        const int index = k % count;
        SimServer& sim = *units[static_cast<std::size_t>(index)];
        // Taken before the request goes out, so that whatever the unit receives beyond this count
        // is new.
        const std::size_t before = sim.ReceivedCount();
        // The value is 41 in even rounds and 51 in odd ones, so a room that gets another turn is
        // set to a different value than before.
        const QByteArray body = QByteArray("{\"key\": \"mic.gain\", \"raw\": ")
            + QByteArray::number(40 + (k / count) % 2 * 10 + 1) + "}";
        // The clock starts before the connection is made, so connecting and writing are both part
        // of the measured time.
        const Clock::time_point t0 = Clock::now();
        RawRequest request(port, PostRequest(QString("Room %1").arg(index + 1), token, body));
        std::optional<double> took;
        // Other frames, such as idle polls, may arrive first, so the wait moves on one frame at a
        // time until a gain frame turns up. If 500 were in before and a poll comes as number 501,
        // the second pass waits for 502. A wait of 2 s without a frame gives up.
        for (std::size_t seen = before + 1; !took && sim.WaitForReceived(seen, 2000); ++seen) {
            const std::vector<LCmd> commands = sim.ReceivedCommands();
            const std::size_t fresh = std::min(commands.size(), sim.ReceivedCount() - before);
            // New frames are at the end of the list: with 256 recorded and 3 fresh, indices 253 to
            // 255 are looked at.
            for (std::size_t i = commands.size() - fresh; i < commands.size(); ++i) {
                if (commands[i].code == Cmd::Gain)
                    took = Ms(Clock::now() - t0);
            }
        }
        // The answer is read only now, after the timing is done. Failed requests are left out of
        // the median but keep the exit code from being 0.
        if (request.Status() != 200 || !took)
            ++refused;
        else
            requestMs.push_back(*took);
    }

    std::fprintf(stderr, "bench_service: requests done\n");
    // Ten rooms watched: their levels are polled every 300 ms and each answer
    // becomes an event at the client.
    QWebSocket client;
    std::vector<double> eventMs;
    bool hello = false;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& text) {
        // Read first, so that parsing the message is not counted. The unit stamps its frames with
        // a QTime too, which makes the two comparable.
        const QTime now = QTime::currentTime();
        const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
        if (m["type"] == "hello")
            hello = true;
        if (m["type"] != "levels")
            return;
        // "Room 7" gives index 6. A name without a number gives -1 and is dropped by the range
        // test.
        const int index = m["room"].toString().mid(5).toInt() - 1;
        if (index < 0 || index >= count)
            return;
        // The unit answers a level query the moment it takes it in.
        const std::vector<ReceivedFrame> frames
            = units[static_cast<std::size_t>(index)]->ReceivedFrames();
        // Searched from the newest frame back, so the event is timed against the latest level
        // query the unit has taken in.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            if (it->command.code == Cmd::LevelQuery) {
                eventMs.push_back(it->time.msecsTo(now));
                break;
            }
        }
    });
    QNetworkRequest request(QUrl(QString("ws://127.0.0.1:%1/api/events").arg(port)));
    request.setRawHeader("Authorization", "Bearer " + token);
    client.open(request);
    // The watch list can only be sent once the socket is open, and the greeting shows that it is.
    RunUntil([&] { return hello; }, 10000);
    QJsonArray watch;
    for (int i = 0; i < std::min(kWatched, count); ++i)
        watch.append(QString("Room %1").arg(i + 1));
    client.sendTextMessage(
        QString::fromUtf8(QJsonDocument(QJsonObject { { "watch", watch } }).toJson()));
    RunUntil([] { return false; }, 2000);
    // Drops the samples from the first 2 s. Those that count arrive during the CPU reading below,
    // whose wait runs the event loop that delivers them.
    eventMs.clear();
    const double watched = CpuPercent(pid, seconds);
    const double rssWatched = RssMb(pid);
    client.close();
    // Gives the event loop time to finish closing the socket before the service is told to stop.
    RunUntil([] { return false; }, 200);

    service.terminate();
    service.waitForFinished(20000);

    const double requestMedian = Median(requestMs);
    const double eventMedian = Median(eventMs);
    std::printf("tunsora-service with %d rooms of software units (all on line after %.1f s)\n",
        count, connectS);
    std::printf(
        "  resident memory            %7.1f MB   (goal < %.0f MB: %s; %.1f MB while watched)\n",
        rss, kMemoryGoalMb, Verdict(rss < kMemoryGoalMb), rssWatched);
    std::printf("  CPU at rest                %7.2f %%    (goal < %.0f %% of one core: %s)\n", rest,
        kRestGoalPercent, Verdict(rest < kRestGoalPercent));
    std::printf("  CPU with %d rooms watched  %7.2f %%\n", kWatched, watched);
    std::printf("  request -> frame at unit   %7.2f ms   median of %zu, p95 %.2f ms (goal %.0f ms "
                "median: %s)%s\n",
        requestMedian, requestMs.size(), Percentile(requestMs, 0.95), kRequestGoalMs,
        Verdict(requestMedian >= 0 && requestMedian <= kRequestGoalMs),
        refused ? qPrintable(QString("; %1 failed").arg(refused)) : "");
    std::printf("  answer -> event at client  %7.2f ms   median of %zu, p95 %.2f ms (goal %.0f ms: "
                "%s)\n",
        eventMedian, eventMs.size(), Percentile(eventMs, 0.95), kEventGoalMs,
        Verdict(eventMedian >= 0 && eventMedian <= kEventGoalMs));
    // The CPU and memory figures taken while rooms are watched are printed for information and do
    // not enter the result.
    const bool all = rss < kMemoryGoalMb && rest < kRestGoalPercent && requestMedian >= 0
        && requestMedian <= kRequestGoalMs && eventMedian >= 0 && eventMedian <= kEventGoalMs
        && refused == 0;
    return all ? 0 : 2;
}

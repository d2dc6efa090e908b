// tunsora-service: every room of a rooms file on line at once, a JSON API,
// events over a WebSocket and a page for the phone.

#include "app/StopSignals.h"
#include "link/RoomsFile.h"
#include "service/ServiceHouse.h"
#include "service/ServiceHttp.h"
#include "service/ServiceMqtt.h"
#include "service/ServiceSchedule.h"
#include "service/ServiceTokens.h"
#include "service/ServiceVenue.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Loopback only, so nothing outside this machine reaches the service unless --listen says
// otherwise. The text is both the option's default and part of its help, and it goes through
// ParseListen like a typed one.
constexpr char kDefaultListen[] = "127.0.0.1:8750";

// The exit codes of the process: Usage for a command line that cannot be used, Failed for one that
// was understood but could not be carried out, such as a rooms file with problems or a port that
// cannot be listened on.
enum Exit { Ok = 0, Usage = 1, Failed = 3 };

// Also set as onLog of the venue, the broker, the house and the schedule, so their lines and
// main's come out in one form. It writes to stderr; stdout carries just the --help and --version
// texts.
void Say(const QString& line)
{
    // One line per event: the journal stamps the time itself.
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// "127.0.0.1:8750", "[::1]:8750", "0.0.0.0:80".
bool ParseListen(const QString& text, QHostAddress& address, quint16& port)
{
    // Group 1 takes an address in brackets, group 2 a bare one of digits and dots, and a match
    // fills just one of them. "::1:8750" without brackets fails, as the bare form allows no colon,
    // and so does "localhost:8750", as names are not looked up.
    static const QRegularExpression form("^(?:\\[([0-9A-Fa-f:.]+)\\]|([0-9.]+)):(\\d{1,5})$");
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    // At most five digits get here, so toInt cannot overflow; 0 and 65536 to 99999 still fit the
    // form and are stopped by the range check.
    const int number = m.captured(3).toInt();
    if (number < 1 || number > 65535 || !address.setAddress(m.captured(1) + m.captured(2)))
        return false;
    port = static_cast<quint16>(number);
    return true;
}

// After the options in --help (and so in the man page).
constexpr char kHelpMore[] = R"(
API:
  JSON. Every /api request needs the header "Authorization: Bearer TOKEN".
  GET  /api/rooms                      every room: name, port, online, version,
                                       preset, locked, lastSeen, drift (false
                                       or the keys that differ from the house
                                       preset), housePreset, houseProblem
  GET  /api/rooms/ROOM                 the same, the running preset as text
                                       (as tunsora-cli export) and the presets
  POST /api/rooms/ROOM/recall          {"preset": "F02"}
  POST /api/rooms/ROOM/set             {"key": "mic.gain", "raw": 40} or
                                       {"key": "mic.gain", "text": "-20dB"}
  PUT  /api/rooms/ROOM/preset          a text preset; only what differs is sent
  POST /api/rooms/ROOM/store           {"slot": "U03", "name": "ROOM3"}
  POST /api/rooms/ROOM/backup          the user presets into a backup
  GET  /api/rooms/ROOM/backups         the room's backups
  POST /api/rooms/ROOM/restore         {"backup": NAME or "LATEST"}
  POST /api/rooms/ROOM/restore-house   send what differs from the room's house
                                       preset ([house] in the rooms file)
  GET  /api/rooms/ROOM/response.png    ?channel=mic&width=800&height=400
  GET  /api/events                     WebSocket: {"watch": ["Room 1"]}
  GET  /api/rooms/ROOM/line            WebSocket: the room's line for the editor
                                       and the tool (tunsora://HOST:PORT/ROOM);
                                       the full token only

House presets and schedule (sections of the rooms file):
  [house]     ROOM = FILE.prs        the preset the room should be running; its
                                     drift is checked every --watch seconds
  [schedule]  WHEN HH:MM = recall CODE in ROOMS
              WHEN HH:MM = restore house in ROOMS
                                     WHEN: daily, mon-fri, sat,sun...; local
                                     time; a room off line is tried once more
                                     when it comes back

MQTT:
  With --mqtt. PREFIX is --mqtt-prefix, ROOM the room's name with every
  character but A-Z a-z 0-9 _ - as "_" ("Room 1" is Room_1).
  PREFIX/service/status                online / offline (retained; the last will)
  PREFIX/ROOM/state                    the room's card: online, version, preset,
                                       locked, drift (retained JSON)
  PREFIX/ROOM/values                   {"mute": 0, "mic.gain": 40, ...} (retained)
  PREFIX/ROOM/levels                   {"levels": [...]} while watched
  PREFIX/ROOM/levels/watch             1 (retained) for the levels, 0 to stop
  PREFIX/ROOM/preset/set               F01..F04 or U01..U16: a recall
  PREFIX/ROOM/set                      {"key": "mute", "raw": 1} as the API's set
  homeassistant/...                    discovery: preset, mute, mic and music
                                       level, online and drift of every room

Security:
  The token file is made on first start (256 random bits, mode 0600). A read
  token allows GET requests only. The page at / needs no token: open
  http://HOST:PORT/#token=TOKEN once, or type it when asked. Lock passwords
  are never taken or given. Serve beyond this machine only behind a reverse
  proxy with TLS.

Files:
  STATE/token                          the token (unless --token-file)
  STATE/backups/                       the backups taken before a store over
                                       a stored preset and before a restore
  STATE/unfinished/                    the record of a restore cut short
)";

// The generic data location does not include the application's name, so "/tunsora" is the whole of
// what is added to it. Nothing is created here; main makes the directory.
QString DefaultStateDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tunsora";
}

} // namespace

// venue.Start() is reached only when the options, the rooms file, the tokens and the port have all
// passed, so a mistake in any of them ends the run before that. The working objects are locals,
// destroyed in reverse order: the venue, which the others are built on, has to be declared before
// them to outlive them.
int main(int argc, char* argv[])
{
    // The response pictures need QtGui's application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen inside this constructor, so the variable has to be set before
    // it. A platform the user has set is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName("tunsora-service");
    QCoreApplication::setApplicationVersion(PROJECT_VERSION_STRING);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "tunsora-service: holds every room of a rooms file on line and serves them over HTTP: a "
        "JSON API under /api (bearer token), events at /api/events (WebSocket) and a page for "
        "phones at /; with --mqtt also on an MQTT broker.");
    const QCommandLineOption rooms(
        "rooms", "The rooms file (NAME = PORT, one room a line).", "FILE");
    const QCommandLineOption listen("listen",
        QString("Address and port to serve on (default %1; [::1]:PORT for IPv6).")
            .arg(kDefaultListen),
        "ADDR:PORT", kDefaultListen);
    const QCommandLineOption tokenFile("token-file",
        "The token for every request (default STATE/token; made on first start, mode 0600).",
        "FILE");
    const QCommandLineOption readTokenFile(
        "read-token-file", "A token that allows GET requests only.", "FILE");
    const QCommandLineOption stateDir("state-dir",
        "Where the token and the backups are kept (default ~/.local/share/tunsora).", "DIR");
    const QCommandLineOption watch("watch",
        QString("Read each house room's running preset every SECONDS (default %1, 1 to 86400) "
                "to see whether it drifted from its house preset.")
            .arg(ServiceHouse::kDefaultWatchSeconds),
        "SECONDS", QString::number(ServiceHouse::kDefaultWatchSeconds));
    const QCommandLineOption mqtt("mqtt",
        "Also publish the rooms on this MQTT broker: mqtt://[USER@]HOST:PORT, or mqtts:// for TLS.",
        "URL");
    const QCommandLineOption mqttPassword(
        "mqtt-password-file", "The broker password of USER, on the first line of FILE.", "FILE");
    const QCommandLineOption mqttPrefix(
        "mqtt-prefix", "The first level of every topic (default tunsora).", "PREFIX", "tunsora");
    const QCommandLineOption mqttCa(
        "mqtt-ca-file", "mqtts://: the broker's CA certificates (default the system's).", "FILE");
    parser.addOptions({ rooms, listen, tokenFile, readTokenFile, stateDir, watch, mqtt,
        mqttPassword, mqttPrefix, mqttCa });
    parser.addHelpOption();
    parser.addVersionOption();
    // parse() only reports, where process() would print and end the program itself. That lets
    // errors return Usage and lets kHelpMore follow the option list, but --help and --version must
    // then be handled by hand below. An unknown option is reported even when --help stands beside
    // it.
    if (!parser.parse(QCoreApplication::arguments())) {
        Say("tunsora-service: " + parser.errorText());
        return Usage;
    }
    if (parser.isSet("help")) {
        QTextStream(stdout) << parser.helpText() << kHelpMore;
        return Ok;
    }
    if (parser.isSet("version")) {
        QTextStream(stdout) << "tunsora-service " << PROJECT_VERSION_STRING << '\n';
        return Ok;
    }
    // Tested after --help and --version, which must work without a rooms file.
    if (!parser.isSet(rooms) || !parser.positionalArguments().isEmpty()) {
        Say("tunsora-service: needs --rooms FILE and nothing else (see --help)");
        return Usage;
    }
    QHostAddress address;
    quint16 port = 0;
    if (!ParseListen(parser.value(listen), address, port)) {
        Say("tunsora-service: --listen takes ADDR:PORT, e.g. 127.0.0.1:8750 or [::1]:8750");
        return Usage;
    }

    bool watchOk = false;
    // toInt clears watchOk for text that is no whole number, such as "1.5", and for one too large
    // for an int; the range check then takes care of 0 and negative numbers.
    const int watchSeconds = parser.value(watch).toInt(&watchOk);
    if (!watchOk || watchSeconds < 1 || watchSeconds > 86400) {
        Say("tunsora-service: --watch takes SECONDS from 1 to 86400");
        return Usage;
    }

    // One problem is enough to stop the run, but all that were found are told, each on its own
    // line. The rooms read here go to the venue and the schedule to ServiceSchedule further down.
    const RoomsFile file = ReadRoomsFile(parser.value(rooms));
    if (!file.ok) {
        for (const QString& problem : file.problems)
            Say(problem);
        return Failed;
    }

    const QString state = parser.isSet(stateDir) ? parser.value(stateDir) : DefaultStateDir();
    // mkpath also makes missing parents and succeeds when the directory is already there, so later
    // starts pass. It has to come before the token is read, whose default path lies inside, and it
    // is needed with --token-file too, as the backups go under it.
    if (!QDir().mkpath(state)) {
        Say("tunsora-service: cannot make " + state);
        return Failed;
    }
    const QString tokenPath = parser.isSet(tokenFile) ? parser.value(tokenFile) : state + "/token";
    const TokenFile token = ReadTokenFile(tokenPath, true);
    if (!token.ok) {
        Say("tunsora-service: " + token.problem);
        return Failed;
    }
    // The line names the path and not the token, so the secret does not end up in the log.
    if (token.created)
        Say("tunsora-service: made a new token in " + tokenPath);
    // Stays empty without --read-token-file. A file that was asked for but cannot be read ends the
    // run, rather than leaving the service up without the read token.
    QByteArray readToken;
    if (parser.isSet(readTokenFile)) {
        const TokenFile read = ReadTokenFile(parser.value(readTokenFile), false);
        if (!read.ok) {
            Say("tunsora-service: " + read.problem);
            return Failed;
        }
        readToken = read.token;
    }
    const ServiceTokens tokens(token.token, readToken);

    MqttSettings mqttSettings;
    if (parser.isSet(mqtt)) {
        QString problem;
        // Failure is told through problem alone: the returned settings are used only when it stays
        // empty.
        mqttSettings = ReadMqttSettings(parser.value(mqtt), parser.value(mqttPassword),
            parser.value(mqttPrefix), parser.value(mqttCa), problem);
        if (!problem.isEmpty()) {
            Say("tunsora-service: " + problem);
            return Usage;
        }
    } else if (parser.isSet(mqttPassword) || parser.isSet(mqttPrefix) || parser.isSet(mqttCa)) {
        // isSet is false for an option that merely has its default, so the default of
        // --mqtt-prefix does not lead here; only one typed without --mqtt does.
        Say("tunsora-service: the --mqtt-... options need --mqtt URL");
        return Usage;
    }

    const QString backups = state + "/backups";
    ServiceVenue venue(file.rooms, backups);
    venue.onLog = Say;
    ServiceHttp http(venue, tokens);
    // http is the QObject parent and deletes the server, also when listening fails and main
    // returns early, so there is no delete here.
    auto* server = new QTcpServer(&http);
    // Listening comes before the broker and the rooms are started: a port already in use ends the
    // run without touching either.
    if (!server->listen(address, port)) {
        Say(QString("tunsora-service: cannot listen on %1: %2")
                .arg(parser.value(listen), server->errorString()));
        return Failed;
    }
    http.bind(server);
    // After the HTTP side, which it hooks into, and gone before it.
    std::unique_ptr<ServiceMqtt> broker;
    if (parser.isSet(mqtt)) {
        // Topic names replace most punctuation and spaces by "_", so two rooms can meet on one
        // topic: "Room 1" and "Room.1" both become Room_1. A clash is refused before the broker
        // object is made.
        const QString clash = MqttTopicClash(venue);
        if (!clash.isEmpty()) {
            Say("tunsora-service: " + clash);
            return Failed;
        }
        broker = std::make_unique<ServiceMqtt>(venue, mqttSettings);
        broker->onLog = Say;
        QString problem;
        if (!broker->Start(problem)) {
            Say("tunsora-service: " + problem);
            return Failed;
        }
    }
    // Shows the address as it was typed, not as it was parsed. The second argument makes the
    // plural: 1 gives "1 room", 3 gives "3 rooms".
    Say(QString("tunsora-service: %1 room%2, serving on %3, backups in %4")
            .arg(file.rooms.size())
            .arg(file.rooms.size() == 1 ? "" : "s")
            .arg(parser.value(listen), backups));
    ServiceHouse house(venue, watchSeconds);
    house.onLog = Say;
    ServiceSchedule schedule(venue, file.schedule);
    schedule.onLog = Say;
    // SIGINT, SIGTERM and SIGHUP end the run the normal way, so every unit hears goodbye.
    const std::unique_ptr<QSocketNotifier> quitter = InterruptOnSignals([](int) {
        Say("tunsora-service: stopping");
        // quit() only makes exec() return; the goodbyes depend on main then leaving normally, so
        // that the destructors run.
        QCoreApplication::quit();
    });
    // Started last, when every onLog is set and the stop signals are taken.
    venue.Start();
    house.Start();
    schedule.Start();
    // After this returns, the locals go in reverse order: quitter, schedule, house, broker, http
    // with its server, then venue.
    return app.exec();
}

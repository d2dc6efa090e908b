// Reaching a room's unit through the service (tunsora://): clients take turns on
// the room's line, the token is checked first, a client that vanishes frees the
// line, and what passes keeps the room's picture current.

#include "ServiceTestSupport.h"

#include "../support/TestFiles.h"
#include "catalog/Commands.h"
#include "link/ServiceTransport.h"
#include "unit/FieldRanges.h"
#include "unit/PresetFiles.h"
#include "unit/PresetRecord.h"

#include <QProcess>
#include <QUrl>

#include <csignal>
#include <numeric>

namespace {

struct ClientView : NullSessionView {
    QStringList messages;
    int refreshes = 0;
    std::vector<ConnectionState> states;
    void ShowMessage(const QString& text, const QString& detail) override
    {
        messages.append(detail.isEmpty() ? text : text + " | " + detail);
    }
    void ShowLinkState(ConnectionState state) override { states.push_back(state); }
    void RefreshPages() override { ++refreshes; }
};

// A tunsora-cli run that leaves the event loop (and so the service in this process)
// going while it works.
struct CliJob {
    QProcess process;
    explicit CliJob(const QStringList& args)
    {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(TUNSORA_CLI, args);
        process.waitForStarted(10000);
    }
    ~CliJob()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool Wait(int timeoutMs = 60000)
    {
        return SpinUntil([this] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    }
    QString Err() { return QString::fromUtf8(process.readAllStandardError()); }
};

class ThroughService : public ServiceFixture {
protected:
    QString tokenFile;
    QString readTokenFile;

    void SetUp() override
    {
        // At the line's real pace, so that the clients' chains overlap.
        SimOptions unit;
        unit.wireSpeed = true;
        // Stored presets, so that an upload is a long chain.
        for (int i = 0; i < 4; ++i) {
            PresetRecord record = DefaultPreset();
            record.name = MakePresetName("USER" + std::to_string(i + 1));
            unit.preload.push_back(MakeUserSlot(kFirstUserPreset + i, ToDeviceBlock(record)));
        }
        StartVenue(1, { unit });
        tokenFile = dir.filePath("token");
        readTokenFile = dir.filePath("read-token");
        ASSERT_TRUE(WriteAll(tokenFile, QByteArray(kWriteToken) + "\n"));
        ASSERT_TRUE(WriteAll(readTokenFile, QByteArray(kReadToken) + "\n"));
        qputenv(kServiceTokenFileVariable, QFile::encodeName(tokenFile));
    }
    void TearDown() override { qunsetenv(kServiceTokenFileVariable); }

    QString RoomPort() const
    {
        return QString("tunsora://127.0.0.1:%1/%2")
            .arg(port)
            .arg(QString::fromLatin1(QUrl::toPercentEncoding("Room 1")));
    }
    QStringList CliArgs(const QStringList& job, const QString& token) const
    {
        return job + QStringList { "--port", RoomPort(), "--token-file", token };
    }
    // The service's own session has nothing left to do on the line.
    bool ServiceQuiet()
    {
        return SpinUntil([this] { return RoomAt(0).Ready(); }, 10000);
    }
};

PresetRecord Running(SimServer& sim)
{
    PresetRecord record;
    sim.WithDevice([&](Simulator& unit) { record = unit.Running(); });
    return record;
}

// Frames of the given codes at the unit, from position from on.
std::vector<LCmd> Codes(
    const SimServer& sim, std::initializer_list<std::uint8_t> codes, std::size_t from)
{
    std::vector<LCmd> out;
    for (const LCmd& c : Wire(sim, from)) {
        if (std::find(codes.begin(), codes.end(), c.code) != codes.end())
            out.push_back(c);
    }
    return out;
}

// Whether values are two runs 0..length-1, each whole and in order, merged.
bool TwoRunsWoven(const std::vector<int>& values, int length)
{
    int next[2] = { 0, 0 };
    for (const int v : values) {
        const int run = v == next[0] ? 0 : 1;
        if (v != next[run])
            return false;
        ++next[run];
    }
    return next[0] == length && next[1] == length;
}

TEST_F(ThroughService, TwoClientsAtOnceEachGetTheirOwnAnswersAndTheirChainsWhole)
{
    ASSERT_TRUE(ServiceQuiet());
    const std::size_t mark = Sim(0).ReceivedCommands().size();

    // The editor's session connects and reads the unit; meanwhile the tool applies a
    // preset file; then the editor sends a run of gains.
    PresetRecord wanted = Running(Sim(0));
    wanted.name = MakePresetName("THROUGH");
    wanted.out1Gain = 17;
    wanted.echoLevel = 9;
    // Where the editor leaves it, whichever client the unit hears last.
    wanted.out2Gain = 39;
    const QString prs = dir.filePath("through.prs");
    ASSERT_TRUE(WriteAll(prs, [&] {
        const ByteVector bytes = BuildPresetFile(ToPresetImage(wanted));
        return QByteArray(
            reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    }()));
    ClientView view;
    DeviceSession editor(view);
    editor.ConnectClick({ RoomPort() });
    ASSERT_TRUE(SpinUntil([&] { return !Codes(Sim(0), { Cmd::ReadName }, mark).empty(); }, 20000));
    CliJob tool(CliArgs({ "apply", "--changed", prs }, tokenFile));
    ASSERT_TRUE(SpinUntil([&] { return view.refreshes >= 1 && Idle(editor); }, 30000))
        << view.messages.join('\n').toStdString();
    for (std::uint8_t gain = 30; gain < 40; ++gain)
        editor.Unit().SetGain(Channel::Out2, gain);
    ASSERT_TRUE(SpinUntil([&] { return Idle(editor); }, 20000));

    ASSERT_TRUE(tool.Wait());
    EXPECT_EQ(tool.process.exitCode(), 0) << tool.Err().toStdString();
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
    EXPECT_TRUE(editor.IsConnected());

    // Every frame of the apply reached the unit once and in its order: the preset
    // name (its 14 bytes), then the values; the editor's handshake scanned and read
    // the unit, each answer going back to the client that asked.
    const PresetRecord running = Running(Sim(0));
    EXPECT_EQ(running.name, wanted.name);
    EXPECT_EQ(running.out1Gain, 17);
    EXPECT_EQ(running.echoLevel, 9);
    EXPECT_EQ(running.out2Gain, 39);
    const std::vector<LCmd> gains = Codes(Sim(0), { Cmd::Gain }, mark);
    std::vector<int> out2Gains;
    for (const LCmd& c : gains) {
        // The editor's run, in its order (the tool sends only its final value).
        if (c.payload.size() >= 3 && c.payload[0] == 1 && c.payload[1] == 1 && c.payload[2] < 39)
            out2Gains.push_back(c.payload[2]);
    }
    EXPECT_TRUE(std::is_sorted(out2Gains.begin(), out2Gains.end()));
    // The editor's sixteen name reads are one whole run, and the two clients' reads of
    // the running preset two whole runs of its six pieces woven into each other.
    const std::vector<LCmd> wire = Wire(Sim(0), mark);
    std::vector<int> names;
    std::vector<int> pieces;
    std::size_t lastName = 0;
    std::size_t toolsName = wire.size();
    for (std::size_t i = 0; i < wire.size(); ++i) {
        const int first = wire[i].payload.empty() ? -1 : wire[i].payload[0];
        if (wire[i].code == Cmd::ReadName) {
            names.push_back(first);
            lastName = i;
        } else if (wire[i].code == Cmd::ReadWorkingBlock) {
            pieces.push_back(first);
        } else if (wire[i].code == Cmd::PresetName) {
            toolsName = i;
        }
    }
    std::vector<int> run(kUserPresetCount);
    std::iota(run.begin(), run.end(), 0);
    EXPECT_EQ(names, run);
    EXPECT_TRUE(TwoRunsWoven(pieces, 6));
    // The tool was done with its apply while the editor still read names.
    EXPECT_LT(toolsName, lastName);
    EXPECT_EQ(Codes(Sim(0), { Cmd::PresetName }, mark).size(), 1u);
    // The editor's own read of the unit ended with what the unit really runs.
    EXPECT_EQ(editor.Unit().Record().out2Gain, 39);
    // The room's picture followed both clients without reading the unit again.
    EXPECT_TRUE(SpinUntil([&] { return RoomAt(0).Running().out2Gain == 39; }, 5000));
    EXPECT_EQ(RoomAt(0).Running().out1Gain, 17);
    EXPECT_TRUE(RoomAt(0).Ready());
    editor.Shutdown();
}

TEST_F(ThroughService, WithoutTheFullTokenNothingReachesTheUnit)
{
    ASSERT_TRUE(ServiceQuiet());
    for (const QString& token : { readTokenFile, dir.filePath("missing-token") }) {
        const std::size_t mark = Sim(0).ReceivedCommands().size();
        CliJob tool(CliArgs({ "info" }, token));
        ASSERT_TRUE(tool.Wait());
        EXPECT_NE(tool.process.exitCode(), 0);
        const QString err = tool.Err();
        EXPECT_FALSE(err.contains(kReadToken)) << err.toStdString();
        // Only the service's own idle polls went out meanwhile.
        EXPECT_TRUE(Wire(Sim(0), mark).empty());
    }
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
        [](const QString& line) { return line.contains("full token is needed"); }));
    EXPECT_FALSE(logLines.join('\n').contains(kReadToken));
}

TEST_F(ThroughService, AClientKilledInTheMiddleOfAChainLeavesTheLineFree)
{
    ASSERT_TRUE(ServiceQuiet());
    const std::size_t mark = Sim(0).ReceivedCommands().size();
    CliJob tool(CliArgs({ "upload", "-o", dir.filePath("all.unt") }, tokenFile));
    // Killed while it reads the stored presets piece by piece.
    ASSERT_TRUE(SpinUntil(
        [&] { return Codes(Sim(0), { Cmd::ReadStoredBlock }, mark).size() >= 3; }, 30000));
    tool.process.kill();
    ASSERT_TRUE(tool.Wait(5000));

    // The room's own write gets the line within an answer time-out.
    QElapsedTimer took;
    took.start();
    const HttpAnswer set = Post("/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": 21})");
    EXPECT_EQ(set.status, 200) << set.body.toStdString();
    EXPECT_LT(took.elapsed(), 2000 + 1500);
    EXPECT_EQ(Running(Sim(0)).inAGain, 21);
    // Nothing of the dead client's chain comes after.
    const std::size_t after = Sim(0).ReceivedCommands().size();
    SpinFor(1500);
    EXPECT_TRUE(Codes(Sim(0), { Cmd::ReadStoredBlock, Cmd::SelectStored }, after).empty());
}

TEST_F(ThroughService, AnEditorThroughTheServiceHearsAtOnceThatTheUnitIsGone)
{
    ASSERT_TRUE(ServiceQuiet());
    ClientView view;
    DeviceSession editor(view);
    ASSERT_TRUE(Connect(editor, RoomPort(), view.refreshes, 30000));
    units[0]->Stop();
    QElapsedTimer took;
    took.start();
    editor.Unit().SetGain(Channel::InA, 12);
    // The service's word, not the client's fallback of more than fifteen seconds.
    ASSERT_TRUE(SpinUntil([&] { return !editor.IsConnected(); }, 12000));
    EXPECT_LT(took.elapsed(), 8000);
    editor.Shutdown();
}

TEST_F(ThroughService, TheServiceStillAsksForItsWatchersLevelsWhileAClientDrags)
{
    ASSERT_TRUE(ServiceQuiet());
    ClientView view;
    DeviceSession editor(view);
    ASSERT_TRUE(Connect(editor, RoomPort(), view.refreshes, 30000));
    QWebSocket watcher;
    int levels = 0;
    QObject::connect(&watcher, &QWebSocket::textMessageReceived, [&](const QString& text) {
        levels += QJsonDocument::fromJson(text.toUtf8()).object()["type"] == "levels" ? 1 : 0;
    });
    QNetworkRequest request(QUrl(QString("ws://127.0.0.1:%1/api/events").arg(port)));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + kReadToken);
    watcher.open(request);
    ASSERT_TRUE(
        SpinUntil([&] { return watcher.state() == QAbstractSocket::ConnectedState; }, 10000));
    watcher.sendTextMessage(R"({"watch": ["Room 1"]})");
    SpinFor(500);

    // Two seconds of a fader drag, a step every 10 ms: the line is never idle.
    const std::size_t mark = Sim(0).ReceivedCommands().size();
    const int before = levels;
    QElapsedTimer drag;
    drag.start();
    std::uint8_t gain = 20;
    while (drag.elapsed() < 2000) {
        editor.Unit().SetGain(Channel::InA, gain = static_cast<std::uint8_t>(gain == 20 ? 60 : 20));
        SpinFor(10);
    }
    const int gains = static_cast<int>(Codes(Sim(0), { Cmd::Gain }, mark).size());
    const int queries = static_cast<int>(Codes(Sim(0), { Cmd::LevelQuery }, mark).size());
    // Every 300 ms, taking turns with the drag's frames.
    EXPECT_GE(queries, 4);
    EXPECT_GE(gains, 20);
    EXPECT_GE(levels - before, 4);
    editor.Shutdown();
}

// A client of the line that asks for one preset name after the other, each
// frame as soon as the last was answered or timed out.
class NameAsker {
public:
    NameAsker(quint16 port, const QByteArray& token)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QString type = QJsonDocument::fromJson(text.toUtf8()).object()["type"].toString();
            if (type == "timeout")
                ++timeouts;
            if (type == "ready" || type == "timeout")
                AskNext();
        });
        QObject::connect(
            &socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray& bytes) {
                const LCmd answer = ParseFrame(ByteVector(bytes.begin(), bytes.end()));
                if (answer.code == Msg::PresetName && !answer.payload.empty()
                    && answer.payload[0] == asked)
                    ++answers;
                else
                    ++wrong;
                AskNext();
            });
        QNetworkRequest request(
            QUrl(QString("ws://127.0.0.1:%1/api/rooms/Room%201/line").arg(port)));
        request.setRawHeader("Authorization", "Bearer " + token);
        socket.open(request);
    }
    void AskNext()
    {
        if (stopped)
            return;
        asked = static_cast<std::uint8_t>((asked + 1) % kUserPresetCount);
        const ByteVector frame = EncodeFrame(CM_MCS_CMD(1, Cmd::ReadName, asked), true);
        socket.sendBinaryMessage(QByteArray(
            reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())));
    }

    QWebSocket socket;
    std::uint8_t asked = 0;
    int answers = 0;
    int wrong = 0;
    int timeouts = 0;
    bool stopped = false;
};

TEST_F(ThroughService, AClientAskingThroughAReconnectGetsOnlyItsOwnAnswers)
{
    ASSERT_TRUE(ServiceQuiet());
    NameAsker client(port, kWriteToken);
    ASSERT_TRUE(SpinUntil([&] { return client.answers >= 5; }, 10000));
    // The unit goes away and comes back: the room's own handshake takes turns with
    // the client's questions, and neither gets the other's answer.
    units[0]->Stop();
    ASSERT_TRUE(SpinUntil([&] { return !RoomAt(0).Ready(); }, 15000));
    ASSERT_TRUE(units[0]->Start());
    ASSERT_TRUE(SpinUntil([&] { return RoomAt(0).Ready(); }, 30000));
    const int before = client.answers;
    ASSERT_TRUE(SpinUntil([&] { return client.answers >= before + 5; }, 10000));
    client.stopped = true;
    EXPECT_EQ(client.wrong, 0);
    EXPECT_GT(client.timeouts, 0); // while the unit was away
    EXPECT_TRUE(RoomAt(0).Ready());
}

TEST_F(ThroughService, AValueSentThroughTheServiceShowsInTheRoomAndItsEvent)
{
    ASSERT_TRUE(ServiceQuiet());
    ClientView view;
    DeviceSession editor(view);
    ASSERT_TRUE(Connect(editor, RoomPort(), view.refreshes, 30000));

    QWebSocket watcher;
    std::vector<QJsonObject> events;
    QObject::connect(&watcher, &QWebSocket::textMessageReceived, [&](const QString& text) {
        events.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QNetworkRequest request(QUrl(QString("ws://127.0.0.1:%1/api/events").arg(port)));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + kReadToken);
    watcher.open(request);
    ASSERT_TRUE(SpinUntil([&] { return !events.empty(); }, 10000)); // hello
    const std::size_t seen = events.size();

    editor.Unit().SetPresetName(MakePresetName("PASSED"));
    editor.SendCommand(
        CM_MCS_PRESETNAME(editor.Unit().UnitId(), editor.Unit().PresetNamePayload()), true);
    editor.Unit().SetGain(Channel::Out2, 23);
    ASSERT_TRUE(SpinUntil([&] { return Idle(editor); }, 10000));

    // One room event after the name arrived carries it.
    ASSERT_TRUE(SpinUntil(
        [&] {
            for (std::size_t i = seen; i < events.size(); ++i) {
                if (events[i]["type"] == "room"
                    && events[i]["preset"].toObject()["name"].toString().trimmed() == "PASSED")
                    return true;
            }
            return false;
        },
        5000));
    const HttpAnswer rooms = Get("/api/rooms");
    ASSERT_EQ(rooms.status, 200);
    EXPECT_EQ(
        rooms.Array()[0].toObject()["preset"].toObject()["name"].toString().trimmed(), "PASSED");
    const HttpAnswer detail = Get("/api/rooms/Room%201");
    EXPECT_EQ(RoomAt(0).Running().out2Gain, 23) << detail.body.toStdString();
    editor.Shutdown();
}

} // namespace

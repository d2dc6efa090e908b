// The service's API against software units: what each endpoint answers and
// what reaches the unit, and that bad requests reach nothing.

#include "ServiceTestSupport.h"

#include "../support/TestFiles.h"

#include "catalog/Commands.h"
#include "editor/FieldText.h"
#include "editor/PresetText.h"
#include "unit/DeviceBlock.h"

#include <QDir>
#include <QImage>

namespace {

// For bodies that hold a value known only at run time, such as a backup's name, so that quoting is
// left to Qt.
QByteArray Json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Reads the name from the simulated unit's own memory, not through the API, so that a wrong answer
// of the service cannot confirm itself. userIndex counts the user presets from zero: 2 is U03.
QString StoredName(SimServer& sim, int userIndex)
{
    QString name;
    // The device is reached only inside the callback, so what a test needs is copied out to a
    // variable of its own. The same pattern is used throughout these tests.
    sim.WithDevice([&](Simulator& device) {
        PresetRecord record = DefaultPreset();
        const DeviceBlock& block = device.PresetBlock(userIndex + kFirstUserPreset);
        ReadDeviceBlock(block.data(), block.size(), record);
        name = PresetNameForDisplay(record.name);
    });
    return name;
}

class ServiceApi : public ServiceFixture {
protected:
    // Two units are started, while the rooms list has three entries: the third, Gone, has no unit
    // behind it and stands for a room that is off line.
    void SetUp() override { StartVenue(2); }
};

TEST_F(ServiceApi, RoomsListEveryRoomWithItsStateAndTheDetailAddsTheRunningPreset)
{
    const HttpAnswer list = Get("/api/rooms");
    ASSERT_EQ(list.status, 200) << list.body.toStdString();
    EXPECT_TRUE(list.type.startsWith("application/json"));
    const QJsonArray rooms = list.Array();
    ASSERT_EQ(rooms.size(), 3);
    const QJsonObject first = rooms[0].toObject();
    EXPECT_EQ(first["name"].toString(), "Room 1");
    // Ties the room to its unit: the first room must be reached over the link of the first
    // simulator.
    EXPECT_EQ(first["port"].toString(), units[0]->link);
    EXPECT_TRUE(first["online"].toBool());
    EXPECT_EQ(first["version"].toString(), "4CHTUNSORA D010M");
    EXPECT_EQ(first["preset"].toObject()["number"].toString(), "F01");
    EXPECT_EQ(first["preset"].toObject()["name"].toString(), "KTV1");
    EXPECT_FALSE(first["locked"].toBool());
    // Compared as a JSON value because toBool() would also give false for a null or missing
    // member. Here the service must have said false.
    EXPECT_EQ(first["drift"], QJsonValue(false));
    EXPECT_TRUE(first["lastSeen"].isString());
    const QJsonObject gone = rooms[2].toObject();
    EXPECT_EQ(gone["name"].toString(), "Gone");
    EXPECT_FALSE(gone["online"].toBool());
    // Nothing was read from this room, so its preset is null instead of an empty object, and a
    // reason is given in its place.
    EXPECT_TRUE(gone["preset"].isNull());
    EXPECT_FALSE(gone["reason"].toString().isEmpty());

    const HttpAnswer detail = Get("/api/rooms/Room%202");
    ASSERT_EQ(detail.status, 200);
    const QJsonObject room = detail.Object();
    EXPECT_EQ(room["name"].toString(), "Room 2");
    // The running preset as the text the tool exports, readable by its importer.
    const QByteArray text = QJsonDocument(room["running"].toObject()).toJson();
    // Parsing the answer and comparing whole images covers every value of the running preset,
    // where a check of single members would cover just those named.
    const TextPreset parsed = ParsePresetText(text);
    ASSERT_TRUE(parsed.ok) << parsed.message.toStdString();
    PresetImage running {};
    Sim(1).WithDevice([&](Simulator& device) { running = ToPresetImage(device.Running()); });
    EXPECT_EQ(parsed.image, running);
    EXPECT_EQ(room["device"].toObject()["mute"].toObject()["raw"].toInt(), 0);
    const QJsonArray presets = room["presets"].toArray();
    // Four factory presets, F01 to F04, come before the sixteen user presets, U01 to U16. User
    // preset n is therefore at index 3 + n, which puts U01 at 4.
    ASSERT_EQ(presets.size(), 20);
    EXPECT_EQ(presets[1].toObject()["number"].toString(), "F02");
    EXPECT_EQ(presets[4].toObject()["number"].toString(), "U01");
    EXPECT_FALSE(presets[4].toObject()["stored"].toBool());

    // Names are matched without case, as in the rooms file.
    EXPECT_EQ(Get("/api/rooms/room%201").status, 200);
}

TEST_F(ServiceApi, RecallReachesTheUnitAndTheAnswerShowsTheRecalledPreset)
{
    // Remembers how many commands the unit had received before the request, so that Wire leaves
    // out the traffic from starting up. The other tests that look at the wire do the same.
    const std::size_t from = Sim(0).ReceivedCommands().size();
    const HttpAnswer answer = Post("/api/rooms/Room%201/recall", R"({"preset": "F02"})");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    const QJsonObject room = answer.Object()["room"].toObject();
    EXPECT_EQ(room["preset"].toObject()["number"].toString(), "F02");
    EXPECT_EQ(room["preset"].toObject()["name"].toString(), "KTV2");
    const std::vector<LCmd> wire = Wire(Sim(0), from);
    // Ends the test when nothing arrived, since the lines below index into the list.
    ASSERT_FALSE(wire.empty());
    EXPECT_EQ(wire[0].code, Cmd::Recall);
    // The wire counts presets from zero, so F02 travels as 1.
    EXPECT_EQ(wire[0].payload, ByteVector { 1 });
    int current = -1;
    Sim(0).WithDevice([&](Simulator& device) { current = device.CurrentPreset(); });
    EXPECT_EQ(current, 1);
    // The other room heard nothing of it.
    EXPECT_EQ(CountOf(Sim(1), Cmd::Recall), 0);
}

TEST_F(ServiceApi, SetByRawOrByTextSendsOneCommandAndNothingWhenTheValueIsAlreadySo)
{
    std::size_t from = Sim(0).ReceivedCommands().size();
    HttpAnswer answer = Post("/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": 40})");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_EQ(answer.Object()["sent"].toInt(), 1);
    // The answer to a write already carries the room's new state, so a client need not ask again.
    EXPECT_EQ(answer.Object()["room"]
                  .toObject()["running"]
                  .toObject()["preset"]
                  .toObject()["mic.gain"]
                  .toObject()["raw"]
                  .toInt(),
        40);
    std::vector<LCmd> wire = Wire(Sim(0), from);
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].code, Cmd::Gain);
    std::uint8_t gain = 0;
    // Looks at the unit itself, because a service that only updated its own picture of the room
    // would pass the checks above.
    Sim(0).WithDevice([&](Simulator& device) { gain = device.Running().inAGain; });
    EXPECT_EQ(gain, 40);

    // The text the pages show, spaces and case aside.
    from = Sim(0).ReceivedCommands().size();
    // Sent without the padding that ScaleText may put into its text, which is why the comparison
    // below trims the unit's value first.
    answer = Post("/api/rooms/Room%201/set", R"({"key": "mic.gain", "text": "-20dB"})");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    Sim(0).WithDevice([&](Simulator& device) { gain = device.Running().inAGain; });
    EXPECT_EQ(ScaleText(FieldScale::Gain, gain).trimmed(), "-20dB");
    EXPECT_EQ(Wire(Sim(0), from).size(), 1u);

    // The position is taken again, so the command of the request before is not counted. Repeating
    // the value must be answered with 200 as well; having nothing to send is no error.
    from = Sim(0).ReceivedCommands().size();
    answer = Post("/api/rooms/Room%201/set", R"({"key": "mic.gain", "text": "-20dB"})");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Object()["sent"].toInt(), 0);
    EXPECT_TRUE(Wire(Sim(0), from).empty());

    // A value only the unit holds.
    answer = Post("/api/rooms/Room%201/set", R"({"key": "mute", "raw": 1})");
    ASSERT_EQ(answer.status, 200);
    std::uint8_t mute = 0;
    Sim(0).WithDevice([&](Simulator& device) { mute = device.Running().mute; });
    EXPECT_EQ(mute, 1);
    EXPECT_EQ(answer.Object()["room"].toObject()["device"].toObject()["mute"].toObject()["raw"],
        QJsonValue(1));
}

TEST_F(ServiceApi, PutPresetSendsOnlyWhatDiffers)
{
    PresetImage image {};
    Sim(0).WithDevice([&](Simulator& device) { image = ToPresetImage(device.Running()); });
    PresetRecord changed = DefaultPreset();
    // Starts from what the unit is running, so the fields left alone below are equal to the unit's
    // and must not be sent.
    ReadPresetImage(image.data(), image.size(), changed);
    // Picks a value that is sure to differ from the present one: 30 becomes 31 and anything else
    // becomes 30. Were either field already at the chosen value, the expected count of two would
    // not hold.
    changed.echoLevel = static_cast<std::uint8_t>(changed.echoLevel == 30 ? 31 : 30);
    changed.out2Gain = static_cast<std::uint8_t>(changed.out2Gain == 50 ? 51 : 50);
    const std::size_t from = Sim(0).ReceivedCommands().size();
    const HttpAnswer answer
        = Request("PUT", "/api/rooms/Room%201/preset", PresetToText(ToPresetImage(changed)));
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_EQ(answer.Object()["sent"].toInt(), 2);
    const std::vector<LCmd> wire = Wire(Sim(0), from);
    ASSERT_EQ(wire.size(), 2u);
    Sim(0).WithDevice([&](Simulator& device) {
        // Two commands could still be the wrong two, so the values are checked in the unit.
        EXPECT_EQ(device.Running().echoLevel, changed.echoLevel);
        EXPECT_EQ(device.Running().out2Gain, changed.out2Gain);
    });
    // The same preset again changes nothing.
    const std::size_t again = Sim(0).ReceivedCommands().size();
    EXPECT_EQ(Request("PUT", "/api/rooms/Room%201/preset", PresetToText(ToPresetImage(changed)))
                  .Object()["sent"]
                  .toInt(),
        0);
    EXPECT_TRUE(Wire(Sim(0), again).empty());
}

TEST_F(ServiceApi, StoreBacksUpFirstOnlyWhenAStoredPresetWouldBeLost)
{
    const QString folder = dir.filePath("backups");
    // U03 is empty at this point, so nothing would be lost and the answer must leave out the
    // member "backup" altogether.
    HttpAnswer answer = Post("/api/rooms/Room%201/store", R"({"slot": "U03", "name": "ROOM3"})");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_FALSE(answer.Object().contains("backup"));
    EXPECT_EQ(StoredName(Sim(0), 2), "ROOM3");
    EXPECT_TRUE(QDir(folder).entryList({ "*.unt" }).isEmpty());
    const QJsonArray presets = answer.Object()["room"].toObject()["presets"].toArray();
    // U03 is at index 6, behind the four factory presets, U01 and U02.
    EXPECT_TRUE(presets[6].toObject()["stored"].toBool());
    EXPECT_EQ(presets[6].toObject()["name"].toString(), "ROOM3");

    // Over a stored preset: the unit is uploaded into a backup before the store.
    const std::size_t from = Sim(0).ReceivedCommands().size();
    answer = Post("/api/rooms/Room%201/store", R"({"slot": "U03", "name": "NEW3"})");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    const QString backup = answer.Object()["backup"].toString();
    ASSERT_FALSE(backup.isEmpty());
    const QByteArray kept = ReadAll(folder + '/' + backup);
    // A complete unit file: 16 bytes at the front and 16 slots of 224 bytes give 16 + 3584 = 3600.
    ASSERT_EQ(kept.size(), 3600);
    // The file still has the old name while the unit below has the new one, so the copy was taken
    // before the store.
    EXPECT_TRUE(kept.contains("ROOM3"));
    EXPECT_EQ(StoredName(Sim(0), 2), "NEW3");
    const std::vector<LCmd> wire = Wire(Sim(0), from);
    // wire.size() stands for "not found". firstRead changes only while it has that value and so
    // keeps the first match. Without any read it stays at the end and the comparison below fails.
    std::size_t firstRead = wire.size();
    std::size_t storeAt = wire.size();
    for (std::size_t i = 0; i < wire.size(); ++i) {
        if (wire[i].code == Cmd::ReadStoredBlock && firstRead == wire.size())
            firstRead = i;
        if (wire[i].code == Cmd::Store)
            storeAt = i;
    }
    EXPECT_LT(firstRead, storeAt);
    const HttpAnswer list = Get("/api/rooms/Room%201/backups");
    ASSERT_EQ(list.status, 200);
    // One entry, although there were two stores: the first had nothing to save.
    ASSERT_EQ(list.Array().size(), 1);
    EXPECT_EQ(list.Array()[0].toObject()["name"].toString(), backup);
    EXPECT_EQ(list.Array()[0].toObject()["reason"].toString(), "store U03");
    EXPECT_EQ(list.Array()[0].toObject()["room"].toString(), "Room 1");
    // Lists the slots that held a preset when the backup was made, which was U03 alone.
    EXPECT_EQ(list.Array()[0].toObject()["stored"].toArray(), QJsonArray { "U03" });
    // Another room's backups are its own.
    EXPECT_TRUE(Get("/api/rooms/Room%202/backups").Array().isEmpty());
}

TEST_F(ServiceApi, BackupThenRestorePutsTheUnitBackAndReadsItBack)
{
    // An empty body is accepted here, and so is an empty object further down. With no user preset
    // stored the request succeeds, but the member "backup" is null.
    HttpAnswer answer = Post("/api/rooms/Room%201/backup", "");
    ASSERT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.Object()["backup"].isNull()) << "nothing stored, nothing to keep";

    ASSERT_EQ(Post("/api/rooms/Room%201/store", R"({"slot": "U02", "name": "KEEP"})").status, 200);
    answer = Post("/api/rooms/Room%201/backup", "{}");
    ASSERT_EQ(answer.status, 200);
    const QString backup = answer.Object()["backup"].toString();
    ASSERT_FALSE(backup.isEmpty());
    // Leaves the unit different from the backup in two ways: U02 has another preset, and U05,
    // empty in the backup, is filled by the next line. A restore has to write the one and clear
    // the other.
    ASSERT_EQ(Post("/api/rooms/Room%201/store", R"({"slot": "U02", "name": "LOST"})").status, 200);
    ASSERT_EQ(Post("/api/rooms/Room%201/store", R"({"slot": "U05", "name": "EXTRA"})").status, 200);
    // Makes sure the overwrite took place; otherwise KEEP could be found at the end without any
    // restore.
    ASSERT_EQ(StoredName(Sim(0), 1), "LOST");

    // Taken after the preparation, so the resets, downloads and reads counted below belong to the
    // restore.
    const std::size_t from = Sim(0).ReceivedCommands().size();
    answer = Post("/api/rooms/Room%201/restore", Json({ { "backup", backup } }));
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    // The state before the restore was kept too.
    EXPECT_FALSE(answer.Object()["backup"].toString().isEmpty());
    EXPECT_EQ(StoredName(Sim(0), 1), "KEEP");
    // Begins as true so that the check passes only if the unit itself says the slot is empty.
    // Index 4 is U05.
    bool extraStored = true;
    Sim(0).WithDevice([&](Simulator& device) { extraStored = device.IsStored(4); });
    EXPECT_FALSE(extraStored);
    // Writing the saved slots alone would leave EXTRA in U05, so the unit must also be cleared,
    // and just once.
    EXPECT_EQ(CountOf(Sim(0), Cmd::FactoryReset, from), 1);
    EXPECT_GE(CountOf(Sim(0), Cmd::Download, from), 1);
    // Read back after the download.
    const std::vector<LCmd> wire = Wire(Sim(0), from);
    // Both keep the last match. If no block was read, lastRead stays 0 and the comparison fails,
    // so a restore that does not check its work is caught.
    std::size_t lastDownload = 0;
    std::size_t lastRead = 0;
    for (std::size_t i = 0; i < wire.size(); ++i) {
        if (wire[i].code == Cmd::Download)
            lastDownload = i;
        if (wire[i].code == Cmd::ReadStoredBlock)
            lastRead = i;
    }
    EXPECT_GT(lastRead, lastDownload);
    const QJsonArray presets = answer.Object()["room"].toObject()["presets"].toArray();
    // U02 is at index 5 and U05 at index 8. The answer has to show the restored state, not the one
    // from before.
    EXPECT_EQ(presets[5].toObject()["name"].toString(), "KEEP");
    EXPECT_FALSE(presets[8].toObject()["stored"].toBool());
}

TEST_F(ServiceApi, ResponsePictureIsAPngOfTheAskedSize)
{
    const HttpAnswer answer
        = Get("/api/rooms/Room%201/response.png?channel=music&width=640&height=320");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_EQ(answer.type, "image/png");
    // Decoding the body shows that it is a real picture and not just labelled as one. Bytes that
    // are no PNG give a null image, whose size is not the one expected.
    const QImage image = QImage::fromData(answer.body, "PNG");
    EXPECT_EQ(image.size(), QSize(640, 320));
    // Width and height may be left out.
    EXPECT_EQ(Get("/api/rooms/Room%201/response.png?channel=mic").status, 200);
    // A room without a connection has no preset to draw, which is a conflict with its state, 409,
    // and not an unknown room, 404.
    EXPECT_EQ(Get("/api/rooms/Gone/response.png?channel=mic").status, 409);
}

struct BadRequest {
    const char* method;
    const char* path;
    QByteArray body;
    int status;
    // Matched as a part of the error text, so the wording around it may change without breaking
    // the case.
    const char* says;
};

TEST_F(ServiceApi, BadRequestsAreRefusedByNameAndNothingReachesTheUnit)
{
    // Several cases sit just past a limit: F05 and U17 follow the last preset of their kind, 115
    // follows the highest gain of 114, and 70000 bytes of padding exceed the 65536 allowed. Others
    // have the right shape but the wrong type, a member too many, or the same key twice, which
    // many JSON readers would let pass.
    const BadRequest cases[] = {
        { "GET", "/api/rooms/Nowhere", {}, 404, "unknown room: Nowhere" },
        { "POST", "/api/rooms/Nowhere/recall", R"({"preset": "F01"})", 404, "unknown room" },
        { "POST", "/api/rooms/Room%201/recall", R"({"preset": "F05"})", 400, "preset" },
        { "POST", "/api/rooms/Room%201/recall", R"({"preset": "U17"})", 400, "preset" },
        { "POST", "/api/rooms/Room%201/recall", R"({"preset": 2})", 400, "preset" },
        { "POST", "/api/rooms/Room%201/recall", R"({"preset": "F01", "x": 1})", 400,
            "unknown member: x" },
        { "POST", "/api/rooms/Room%201/recall", "preset=F01", 400, "not JSON" },
        { "POST", "/api/rooms/Room%201/recall", R"(["F01"])", 400, "JSON object" },
        { "POST", "/api/rooms/Room%201/recall", R"({"preset": "F01", "preset": "F02"})", 400,
            "duplicate key: preset" },
        { "POST", "/api/rooms/Room%201/recall",
            QByteArray(R"({"preset": "F01", "pad": ")") + QByteArray(70000, 'x') + "\"}", 413,
            "64 KiB" },
        { "POST", "/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": 115})", 400,
            "mic.gain: 115 is out of range 0..114" },
        { "POST", "/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": -1})", 400,
            "out of range" },
        { "POST", "/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": 2.5})", 400,
            "whole number" },
        { "POST", "/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": "4"})", 400,
            "whole number" },
        { "POST", "/api/rooms/Room%201/set", R"({"key": "mic.gain", "text": "+99dB"})", 400,
            "not a value" },
        { "POST", "/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": 4, "text": "x"})", 400,
            "either raw or text" },
        { "POST", "/api/rooms/Room%201/set", R"({"key": "mic.volume", "raw": 4})", 400,
            "unknown key: mic.volume" },
        { "POST", "/api/rooms/Room%201/set", R"({"key": "name", "raw": 4})", 400, "not set" },
        { "POST", "/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": 1, "raw": 2})", 400,
            "duplicate key: raw" },
        { "POST", "/api/rooms/Room%201/store", R"({"slot": "F01", "name": "X"})", 400, "slot" },
        { "POST", "/api/rooms/Room%201/store", R"({"slot": "U01", "name": "EIGHTCHR"})", 400,
            "name" },
        { "POST", "/api/rooms/Room%201/store", R"({"slot": "U01", "name": "包廂"})", 400, "name" },
        { "POST", "/api/rooms/Room%201/store", R"({"slot": "U01"})", 400, "name" },
        { "POST", "/api/rooms/Room%201/store", R"({"slot": "U01", "name": "A", "password": "1"})",
            400, "unknown member: password" },
        { "POST", "/api/rooms/Room%201/restore", R"({"backup": "nothing.unt"})", 404,
            "unknown backup" },
        { "POST", "/api/rooms/Room%201/backup", R"({"now": true})", 400, "unknown member" },
        { "PUT", "/api/rooms/Room%201/preset", R"({"format": "tunsora-preset"})", 400, "" },
        { "PUT", "/api/rooms/Room%201/preset", "not json", 400, "" },
        { "GET", "/api/rooms/Room%201/recall", {}, 405, "recall takes POST" },
        { "POST", "/api/rooms/Room%201", {}, 405, "" },
        { "POST", "/api/rooms/Room%201/unlock", R"({"password": "1234"})", 404, "unlock" },
        { "POST", "/api/rooms/Room%201/lock", R"({"password": "1234"})", 404, "lock" },
        { "GET", "/api/rooms/Room%201/response.png?channel=aux", {}, 400, "channel" },
        { "GET", "/api/rooms/Room%201/response.png?channel=mic&width=10", {}, 400, "width" },
        { "GET", "/api/nothing", {}, 404, "no such API" },
    };
    // A preset text with one value out of range names the key.
    PresetImage image {};
    Sim(0).WithDevice([&](Simulator& device) { image = ToPresetImage(device.Running()); });
    // Starts from a valid text of the running preset, so the one value changed below is the sole
    // reason for a refusal.
    QByteArray outOfRange = PresetToText(image);
    const qsizetype at = outOfRange.indexOf("\"mic.gain\"");
    ASSERT_GE(at, 0);
    // The search starts at the key, so it finds the "raw" that belongs to mic.gain. Seven is the
    // length of the text searched for, which leaves the position on the first digit.
    const qsizetype raw = outOfRange.indexOf("\"raw\": ", at) + 7;
    // Replaces the digits up to the next comma, so a raw value of 40 becomes 200, which is outside
    // 0..114. This relies on the exporter writing a comma after the value and one space after the
    // colon.
    outOfRange.replace(raw, outOfRange.indexOf(',', raw) - raw, "200");

    // One position for the whole run of bad requests: a single command sent by any of them fails
    // the check at the end.
    const std::size_t from = Sim(0).ReceivedCommands().size();
    for (const BadRequest& c : cases) {
        const HttpAnswer answer = Request(c.method, c.path, c.body);
        // Not an ASSERT, so that one wrong answer does not hide the cases behind it.
        EXPECT_EQ(answer.status, c.status)
            << c.method << ' ' << c.path << ' ' << c.body.left(80).toStdString() << " -> "
            << answer.body.toStdString();
        EXPECT_TRUE(answer.Error().contains(QString::fromUtf8(c.says)))
            << c.path << ": " << answer.Error().toStdString();
        EXPECT_FALSE(answer.Error().isEmpty()) << c.path;
    }
    const HttpAnswer range = Request("PUT", "/api/rooms/Room%201/preset", outOfRange);
    EXPECT_EQ(range.status, 400);
    EXPECT_TRUE(range.Error().contains("mic.gain")) << range.Error().toStdString();

    EXPECT_TRUE(Wire(Sim(0), from).empty());
    EXPECT_EQ(CountOf(Sim(1), Cmd::Recall), 0);
}

TEST_F(ServiceApi, TokensDecideWhatAnswersAndARefusedRequestReachesNothing)
{
    const std::size_t from = Sim(0).ReceivedCommands().size();
    // A request that would succeed with the right token, so a refusal below can come only from the
    // token.
    const QByteArray recall = R"({"preset": "F03"})";
    struct TokenCase {
        QByteArray method;
        QByteArray token; // null: no header
        int status;
    };
    // A token with one character more and one with the last missing are both refused, so the whole
    // token has to match. 401 is for a token the service does not know and 403 for the read token
    // used to write. A write with the write token is left out because it would reach the unit; it
    // follows after the loop.
    const TokenCase cases[] = {
        { "GET", QByteArray(), 401 },
        { "GET", "", 401 },
        { "GET", "wrong", 401 },
        { "GET", QByteArray(kWriteToken) + "x", 401 },
        { "GET", QByteArray(kWriteToken).chopped(1), 401 },
        { "POST", QByteArray(), 401 },
        { "POST", "wrong", 401 },
        { "POST", kReadToken, 403 },
        { "GET", kReadToken, 200 },
        { "GET", kWriteToken, 200 },
    };
    for (const TokenCase& c : cases) {
        const HttpAnswer answer = c.method == "GET"
            ? Get("/api/rooms", c.token)
            : Request("POST", "/api/rooms/Room%201/recall", recall, c.token);
        EXPECT_EQ(answer.status, c.status)
            << c.method.constData() << " with '" << c.token.constData() << "'";
        if (c.status == 401) {
            // Nothing about the venue to someone without a token.
            EXPECT_FALSE(answer.body.contains("Room"));
            EXPECT_FALSE(answer.Error().isEmpty());
        }
    }
    // An unknown room is 401 too without a token, so names cannot be probed.
    EXPECT_EQ(Get("/api/rooms/Nowhere", "wrong").status, 401);
    // The scheme's name is not case sensitive.
    QNetworkRequest request(Url("/api/rooms"));
    request.setRawHeader("Authorization", "bearer " + QByteArray(kReadToken));
    EXPECT_EQ(Finish(network.get(request)).status, 200);
    // The page itself needs none.
    const HttpAnswer page = Get("/", QByteArray());
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.type.startsWith("text/html"));
    EXPECT_EQ(Get("/page.js", QByteArray()).status, 200);
    EXPECT_EQ(Get("/page.css", QByteArray()).status, 200);

    // Has to come before the recall on the next line, which does send a command.
    EXPECT_TRUE(Wire(Sim(0), from).empty());
    // The same body as in the refused requests now goes through, which shows that nothing but the
    // token held them back.
    EXPECT_EQ(Request("POST", "/api/rooms/Room%201/recall", recall).status, 200);
    EXPECT_EQ(CountOf(Sim(0), Cmd::Recall, from), 1);
    // No token in any log line.
    for (const QString& line : logLines) {
        EXPECT_FALSE(line.contains(kWriteToken)) << line.toStdString();
        EXPECT_FALSE(line.contains(kReadToken)) << line.toStdString();
    }
}

TEST_F(ServiceApi, AWriteToAnOffLineRoomIsRefusedWithTheReason)
{
    const HttpAnswer answer = Post("/api/rooms/Gone/recall", R"({"preset": "F02"})");
    EXPECT_EQ(answer.status, 409);
    EXPECT_TRUE(answer.Error().contains("off line")) << answer.Error().toStdString();
    // The refusal still carries the state of the room, so a client can show it as off line without
    // another request.
    EXPECT_FALSE(answer.Object()["room"].toObject()["online"].toBool());
    EXPECT_EQ(Post("/api/rooms/Gone/set", R"({"key": "mute", "raw": 1})").status, 409);
    // A backup changes nothing in the unit but must read from it, so it is refused in the same
    // way.
    EXPECT_EQ(Post("/api/rooms/Gone/backup", "").status, 409);
}

TEST_F(ServiceApi, TwoClientsWritingToOneRoomAreServedInOrder)
{
    const std::size_t from = Sim(0).ReceivedCommands().size();
    // All sent before any answer comes back.
    QNetworkReply* a
        = Start("POST", "/api/rooms/Room%201/set", R"({"key": "mic.gain", "raw": 11})");
    QNetworkReply* b
        = Start("POST", "/api/rooms/Room%201/set", R"({"key": "music.gain", "raw": 22})");
    QNetworkReply* c = Start("POST", "/api/rooms/Room%201/recall", R"({"preset": "F03"})");
    QNetworkReply* d = Start("POST", "/api/rooms/Room%202/recall", R"({"preset": "F04"})");
    const HttpAnswer first = Finish(a);
    const HttpAnswer second = Finish(b);
    const HttpAnswer third = Finish(c);
    const HttpAnswer other = Finish(d);
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    ASSERT_EQ(second.status, 200) << second.body.toStdString();
    ASSERT_EQ(third.status, 200) << third.body.toStdString();
    ASSERT_EQ(other.status, 200) << other.body.toStdString();
    // Follows the path from an answer to one raw value of the running preset. A missing member
    // ends in 0, which none of the values expected below equals.
    const auto raw = [](const HttpAnswer& answer, const char* key) {
        return answer.Object()["room"]
            .toObject()["running"]
            .toObject()["preset"]
            .toObject()[key]
            .toObject()["raw"]
            .toInt();
    };
    EXPECT_EQ(raw(first, "mic.gain"), 11);
    // The second answer must contain the first client's change as well. It would not if both
    // writes had started from the same earlier state and one had replaced the other.
    EXPECT_EQ(raw(second, "mic.gain"), 11);
    EXPECT_EQ(raw(second, "music.gain"), 22);
    EXPECT_EQ(third.Object()["room"].toObject()["preset"].toObject()["number"].toString(), "F03");
    // The fourth request went to the other room and must be answered for that room, not mixed up
    // with the recall of F03.
    EXPECT_EQ(other.Object()["room"].toObject()["preset"].toObject()["number"].toString(), "F04");
    // On the wire in the order asked.
    const std::vector<LCmd> wire = Wire(Sim(0), from);
    // At least three, since a recall may be followed by further commands; only the order of the
    // first three matters.
    ASSERT_GE(wire.size(), 3u);
    EXPECT_EQ(wire[0].code, Cmd::Gain);
    EXPECT_EQ(wire[1].code, Cmd::Gain);
    EXPECT_EQ(wire[2].code, Cmd::Recall);
    int current = -1;
    Sim(1).WithDevice([&](Simulator& device) { current = device.CurrentPreset(); });
    // F04 counted from zero.
    EXPECT_EQ(current, 3);
}

} // namespace

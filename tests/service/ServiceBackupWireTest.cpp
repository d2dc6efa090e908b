// What a room's store, backup and restore send the unit, frame by frame, and
// the record a restore keeps while it erases the unit's presets.

#include "ServiceTestSupport.h"

#include "../support/Ser2NetFixture.h"

#include "catalog/Commands.h"
#include "workflow/StepJournal.h"

#include <QDir>

namespace {

QByteArray Json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::string Text(const QStringList& frames)
{
    return frames.join(' ').toStdString();
}

// Each frame as its code, and for the codes that address a preset or a block
// of one, the byte that says which.
std::string Shape(const SimServer& sim, std::size_t from)
{
    QStringList shape;
    for (const LCmd& c : Wire(sim, from)) {
        QString text = QString("%1").arg(c.code, 2, 16, QChar('0')).toUpper();
        const bool addressed = c.code == Cmd::SelectStored || c.code == Cmd::ReadStoredBlock
            || c.code == Cmd::ReadWorkingBlock || c.code == Cmd::ReadName || c.code == Cmd::Store
            || c.code == Cmd::Download;
        if (addressed && !c.payload.empty())
            text += QString(":%1").arg(c.payload[0], 2, 16, QChar('0')).toUpper();
        shape << text;
    }
    return Text(shape);
}

QStringList Numbered(const QString& code, int count)
{
    QStringList frames;
    for (int i = 0; i < count; ++i)
        frames << QString("%1:%2").arg(code).arg(i, 2, 16, QChar('0')).toUpper();
    return frames;
}

// The upload of the stored presets given by number: each selected, then its blocks.
QStringList Upload(std::initializer_list<int> presetNumbers)
{
    QStringList frames;
    for (const int n : presetNumbers)
        frames << QString("24:%1").arg(n, 2, 16, QChar('0')).toUpper() << Numbered("28", 6);
    return frames;
}

// What the session reads after a download: stored flags, the running
// preset's number, every name and the working preset.
QStringList Reread()
{
    return QStringList { "22", "14" } + Numbered("29", 16) + Numbered("27", 6);
}

class ServiceBackupWire : public ServiceFixture {
protected:
    void SetUp() override { StartVenue(1); }
};

TEST_F(ServiceBackupWire, StoreBackupAndRestoreSendTheirFramesInOrder)
{
    std::size_t from = Sim(0).ReceivedCommands().size();
    ASSERT_EQ(Post("/api/rooms/Room%201/store", R"({"slot": "U02", "name": "KEEP"})").status, 200);
    EXPECT_EQ(Shape(Sim(0), from), "26 21:05") << "nothing to back up";

    // Over a stored preset: the upload into the backup comes first.
    from = Sim(0).ReceivedCommands().size();
    HttpAnswer answer = Post("/api/rooms/Room%201/store", R"({"slot": "U02", "name": "OVER"})");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_EQ(Shape(Sim(0), from),
        Text(Upload({ 5 }) << "26"
                           << "21:05"));

    from = Sim(0).ReceivedCommands().size();
    answer = Post("/api/rooms/Room%201/backup", "");
    ASSERT_EQ(answer.status, 200);
    const QString backup = answer.Object()["backup"].toString();
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_EQ(Shape(Sim(0), from), Text(Upload({ 5 })));

    ASSERT_EQ(Post("/api/rooms/Room%201/store", R"({"slot": "U05", "name": "EXTRA"})").status, 200);
    from = Sim(0).ReceivedCommands().size();
    answer = Post("/api/rooms/Room%201/restore", Json({ { "backup", backup } }));
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    // Backup of both stored presets, reset, the backup's one preset, the
    // session's read of the unit, and the read-back of what was sent.
    EXPECT_EQ(Shape(Sim(0), from),
        Text(Upload({ 5, 8 }) << "23" << Numbered("25", 6) << Reread() << Upload({ 5 })));
    const std::vector<LCmd> wire = Wire(Sim(0), from);
    const auto download = std::find_if(
        wire.begin(), wire.end(), [](const LCmd& c) { return c.code == Cmd::Download; });
    ASSERT_NE(download, wire.end());
    const QByteArray first(
        reinterpret_cast<const char*>(download->payload.data()), int(download->payload.size()));
    EXPECT_TRUE(first.contains("OVER")) << "the backup's preset is what goes out";
    // Ended well: no record of it is left.
    EXPECT_FALSE(StepJournal(dir.filePath("unfinished")).Unfinished(units[0]->link));
}

// Behind a device server, whose port names the unit whether it is there or
// not, at the pace of the line so that a restore can be cut short in its download.
class ServiceRestoreRecord : public ServiceFixture {
protected:
    void SetUp() override { }
    std::optional<StepRecord> Record() const
    {
        return StepJournal(dir.filePath("unfinished")).Unfinished(deviceServer.PortName());
    }
    Ser2Net deviceServer;
};

TEST_F(ServiceRestoreRecord, ARestoreCutShortIsRecordedAndToldOfWhenTheRoomComesBack)
{
    if (!Ser2Net::Installed())
        GTEST_SKIP() << "ser2net is not installed";
    auto unit = std::make_unique<TestUnit>();
    unit->link = dir.filePath("unit");
    unit->options.wireSpeed = true;
    ASSERT_TRUE(unit->Start());
    units.push_back(std::move(unit));
    QString error;
    ASSERT_TRUE(deviceServer.Start(units[0]->link, Ser2Net::Raw, &error)) << error.toStdString();
    venue = std::make_unique<ServiceVenue>(
        QList<Room> { { "Room 1", deviceServer.PortName(), 1, {}, 0 } }, dir.filePath("backups"));
    venue->onLog = [this](const QString& line) { logLines.append(line); };
    tokens = std::make_unique<ServiceTokens>(kWriteToken, QByteArray());
    http = std::make_unique<ServiceHttp>(*venue, *tokens);
    server = new QTcpServer(http.get());
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
    port = server->serverPort();
    http->bind(server);
    venue->Start();
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).Ready(); }, 30000));

    ASSERT_EQ(Post("/api/rooms/Room%201/store", R"({"slot": "U02", "name": "KEEP"})").status, 200);
    HttpAnswer answer = Post("/api/rooms/Room%201/backup", "");
    ASSERT_EQ(answer.status, 200);
    const QString backup = answer.Object()["backup"].toString();
    ASSERT_EQ(Post("/api/rooms/Room%201/store", R"({"slot": "U02", "name": "LOST"})").status, 200);
    EXPECT_FALSE(Record()) << "a store erases no more than the backup keeps";

    const std::size_t from = Sim(0).ReceivedCommands().size();
    QNetworkReply* reply
        = Start("POST", "/api/rooms/Room%201/restore", Json({ { "backup", backup } }));
    // Written before the reset goes out, with the backup just taken.
    ASSERT_TRUE(SpinUntil([this] { return Record().has_value(); }, 30000));
    std::optional<StepRecord> record = Record();
    EXPECT_EQ(record->step, "download");
    EXPECT_EQ(record->at, "U02");
    EXPECT_EQ(record->source, QDir(dir.filePath("backups")).filePath(backup));
    const QString before = record->backup;
    EXPECT_TRUE(before.startsWith(dir.filePath("backups") + '/')) << before.toStdString();
    EXPECT_NE(QFileInfo(before).fileName(), backup);
    EXPECT_EQ(CountOf(Sim(0), Cmd::Download, from), 0);
    ASSERT_TRUE(SpinUntil([&] { return CountOf(Sim(0), Cmd::Download, from) > 0; }, 30000));
    const quint16 at = deviceServer.Port();
    deviceServer.Stop();
    answer = Finish(reply);
    EXPECT_EQ(answer.status, 502) << answer.body.toStdString();

    // Left behind for the next connection, as the editor and the tool leave it.
    record = Record();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->backup, before);
    ASSERT_TRUE(deviceServer.Start(units[0]->link, Ser2Net::Raw, &error, at))
        << error.toStdString();
    ASSERT_TRUE(SpinUntil([this] { return RoomAt(0).Ready(); }, 30000));
    EXPECT_EQ(
        logLines.filter("Room 1: The last download to this unit was interrupted at U02").size(), 1)
        << logLines.join('\n').toStdString();

    // Done again to its end, the record goes.
    answer = Post("/api/rooms/Room%201/restore", Json({ { "backup", backup } }));
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_FALSE(Record());
}

} // namespace

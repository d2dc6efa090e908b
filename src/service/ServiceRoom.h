#pragma once

// One room of a venue: its unit kept on line (tried again while it is away),
// its state for the API and the writes of every client done one after the
// other. Everything a room does with its unit is here, behind this narrow
// interface; the HTTP and WebSocket parts never touch the session.

#include "link/RoomsFile.h"
#include "service/ServiceHouse.h"
#include "session/DeviceSession.h"
#include "session/SessionView.h"
#include "unit/PresetRecord.h"
#include "workflow/PortRetry.h"
#include "workflow/ReadBack.h"
#include "workflow/StepBackups.h"
#include "workflow/StepJournal.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct FieldInfo;

// How a write ended: an HTTP status, the reason when it failed, and what the
// answer carries besides the room's state.
struct WriteResult {
    int status = 200;
    QString error;
    QJsonObject extra;
};
using WriteDone = std::function<void(const WriteResult& result)>;

class ServiceRoom : public NullSessionView {
public:
    // Long enough for a backup, a download of sixteen presets and their read-back.
    static constexpr int kLongWriteMs = 300000;
    static constexpr int kShortWriteMs = 20000;

    ServiceRoom(
        const Room& room, const QString& backupFolder, SessionLinkFactory makeLink = MakePortLink);
    ~ServiceRoom() override;
    ServiceRoom(const ServiceRoom&) = delete;
    ServiceRoom& operator=(const ServiceRoom&) = delete;

    // Connects now and keeps trying while the unit is away.
    void Start();

    const QString& Name() const { return room.name; }
    const QString& Port() const { return room.port; }
    // On line, read, and not locked: writes can go.
    bool Ready() const;
    // The card: name, port, online, version, preset, locked, lastSeen, drift.
    QJsonObject Summary() const;
    // The card plus the running preset as text and the presets to recall.
    QJsonObject Detail() const;
    const PresetRecord& Running() const;
    // This room's backups, oldest first.
    std::vector<BackupInfo> Backups() const;
    // "LATEST" or a name from Backups(), with or without ".unt".
    std::optional<BackupInfo> FindBackup(const QString& which) const;

    // Each write waits for the ones before it; done is called once.
    void Recall(int presetNumber, WriteDone done);
    void Set(const FieldInfo& field, std::uint32_t raw, WriteDone done);
    // Sends only the values that differ from the running preset.
    void ApplyPreset(const PresetImage& image, WriteDone done);
    // Backs the unit up first when the slot holds a stored preset.
    void Store(int userIndex, const QString& name, WriteDone done);
    void Backup(WriteDone done);
    // Backs the unit up, downloads the backup's presets, reads them back.
    void Restore(const QString& backupName, const UnitSlots& unitSlots, WriteDone done);
    std::size_t WritesWaiting() const { return writes.size(); }
    // A client's request the unit answered on this room's line (tunsora://): the
    // room's picture follows, and every watcher hears of it.
    void NotePassed(const LCmd& request, const LCmd& answer);

    // The house preset (ServiceRoomHouse.cpp). Its file is read at Start and
    // again by ReloadHouse, a line logged when what is wrong with it changes.
    bool HasHouse() const { return !room.housePreset.isEmpty(); }
    const HousePreset& House() const { return house; }
    void ReloadHouse();
    // false, or the keys that differ from the house preset; false also when
    // the running preset is not known or the house file cannot be used.
    QJsonValue Drift() const;
    // Reads the running preset, then sends only what differs from the house
    // preset: 404 without one, 409 when its file cannot be used.
    void RestoreHouse(WriteDone done);
    // Reads the running preset again, as a write that logs nothing when it
    // works; false, and nothing asked, while another write is on or waiting.
    bool ReadRunning(WriteDone done);

    // Levels are asked for only while at least one client watches.
    void AddWatcher();
    void RemoveWatcher();
    int Watchers() const { return watchers; }

    // The state of Summary changed (not for lastSeen alone).
    std::function<void()> onChanged;
    std::function<void(const LevelPositions& levels)> onLevels;
    // One line per event, already prefixed with the room's name.
    std::function<void(const QString& line)> onLog;

    // SessionView
    void ShowMessage(const QString& text, const QString& detail) override;
    void ShowLinkState(ConnectionState state) override;
    void AddLogLine(const QString& name) override;
    void ScanFinished(bool found) override;
    void ShowPreset(int number, const QString& name) override;
    void RefreshPages() override;
    std::optional<UnitSlots> ReadUnitFile() override { return downloadSlots; }
    void SaveUnitFile(const LUnitControl& unit) override;
    void ShowUnlockPrompt() override;
    void ShowLevels(const LevelPositions& positions) override;
    void SetProgressPosition(int position) override;
    void SessionIdle() override;

private:
    enum class Kind { Recall, Set, Apply, Store, Backup, Restore, Read };
    struct Write {
        Kind kind = Kind::Recall;
        int number = 0; // preset number or user index
        QString name; // store: the preset's name; restore: the backup
        PresetImage image {};
        UnitSlots unitSlots {};
        QString what; // for the log: "recall F02", "set mute"
        WriteDone done;
    };
    // Where the write in progress stands.
    enum class Step { None, Commands, Reread, BackupUpload, Download, ReadingBack };

    void Enqueue(Write write);
    void StartNext();
    void Advance();
    void AdvanceSoon();
    void BeginBackup(const GuardedStep& guarded);
    void AfterBackup();
    void StartRestoreDownload();
    void NoticeUnfinished();
    void Finish(const WriteResult& result);
    QString NotReadyReason() const;
    bool SessionQuiet() const;
    void AddHouse(QJsonObject& summary) const;

    void TryConnect();
    void NoteChange();
    void Log(const QString& text);

    Room room;
    HousePreset house;
    StepBackups backups;
    // The restore is a download: one cut short is told of at the next connection.
    StepJournal journal;
    ReadBack readBack;
    DeviceSession session;

    // Off line the port is tried again, the editor's way.
    PortRetry retry;
    bool started = false;
    // The last reason the unit could not be reached, logged once until it changes.
    QString unreachable;
    QString offlineReason;
    bool unlockPending = false;
    QDateTime since;
    QDateTime lastSeen;
    QJsonObject lastSummary;
    bool changeQueued = false;

    std::deque<Write> writes;
    std::unique_ptr<Write> current;
    Step step = Step::None;
    int refreshes = 0;
    int refreshMark = 0;
    std::optional<UnitSlots> downloadSlots;
    GuardedStep backupStep;
    QString backupPath;
    QTimer writeTimer;
    bool advanceQueued = false;

    int watchers = 0;
};

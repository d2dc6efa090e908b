/*
 * Runs one room: keeps its session connected, describes its state as JSON and carries out writes
 * one at a time. Calls such as Recall or Restore put a Write on a queue; StartNext makes it
 * current and sets the session to work, and the session's callbacks move it from step to step
 * until Finish gives the result and schedules the next. Store, Backup and Restore go through a
 * backup stage first, and Restore ends by reading the unit back. The callbacks share current, step
 * and refreshes without a lock, so all of it must run on one thread.
 */
#include "service/ServiceRoom.h"

#include "editor/FieldText.h"
#include "editor/PresetText.h"
#include "link/NetworkPort.h"
#include "unit/LUnitControl.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr const char* kFactoryNames[] = { "KTV1", "KTV2", "KTV3", "KTV4" };

// A time that was never set becomes JSON null, not an empty string.
QJsonValue TimeValue(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

} // namespace

ServiceRoom::ServiceRoom(const Room& room, const QString& backupFolder, SessionLinkFactory makeLink)
    : room(room)
    , backups(backupFolder)
    , journal(StepRecordFolderBeside(backupFolder))
    , session(*this, std::move(makeLink))
    , retry([this] { TryConnect(); })
{
    // Nobody here looks at limiter lamps; a query every 300 ms on every
    // room's line would be most of the service's work.
    session.SetLimitFlagPollEnabled(false);
    session.SetUploadSaveDelay(0);
    writeTimer.setSingleShot(true);
    // The deadline of the write in hand: StartNext starts it and Finish stops it. Without it, a
    // write whose callbacks never come would hold up the queue for good.
    QObject::connect(&writeTimer, &QTimer::timeout, [this] {
        Finish({ 504, "the unit did not finish in time", {} });
    });
    since = QDateTime::currentDateTimeUtc();
}

ServiceRoom::~ServiceRoom()
{
    // The hooks go first, so that whatever the session reports while it shuts down is not passed
    // on to their owner.
    onChanged = nullptr;
    onLevels = nullptr;
    onLog = nullptr;
    retry.Stop();
    session.Shutdown();
}

void ServiceRoom::Start()
{
    // Set before the first attempt, because ShowLinkState starts the retries again only for a room
    // that has been started.
    started = true;
    ReloadHouse();
    retry.Start(room.port);
    TryConnect();
}

// Reconnecting.

void ServiceRoom::TryConnect()
{
    // A retry that comes while a scan is running or a link is up is dropped, so attempts do not
    // overlap.
    if (session.HasLink() || session.IsScanning())
        return;
    if (!retry.PortIsBack()) {
        // unreachable holds the cause last reported, so a missing port is logged once and not at
        // every retry. "absent" is a marker for this case; the text shown is in offlineReason.
        if (unreachable != "absent") {
            unreachable = "absent";
            offlineReason = IsNetworkPortName(room.port) ? "the device server does not answer"
                                                         : "the port is not there";
            Log("not reachable: " + offlineReason);
            NoteChange();
        }
        return;
    }
    session.ConnectClick({ room.port });
}

void ServiceRoom::ShowLinkState(ConnectionState state)
{
    if (state == ConnectionState::OnLine) {
        retry.Stop();
        unreachable.clear();
        offlineReason.clear();
        since = QDateTime::currentDateTimeUtc();
        lastSeen = since;
        Log("on line, " + session.VersionText());
        NoticeUnfinished();
        // The watcher count outlasts a lost link, so polling has to be started again for them on
        // each new connection.
        if (watchers > 0)
            session.StartLevelPoll();
    } else if (state == ConnectionState::OffLine) {
        const QString why = session.LinkFailure();
        offlineReason = why.isEmpty() ? QString("the unit stopped answering") : why;
        since = QDateTime::currentDateTimeUtc();
        unlockPending = false;
        Log("off line: " + offlineReason);
        // The write in hand cannot complete any more. Those still queued are refused by StartNext
        // for as long as the room is not ready.
        if (current)
            Finish({ 502, "the unit went off line: " + offlineReason, {} });
        if (started)
            retry.Start(room.port);
    }
    NoteChange();
}

void ServiceRoom::ScanFinished(bool found)
{
    if (found)
        return;
    // Equal texts mean this failure has been reported. The first scan that fails with a given
    // reason logs it and copies it to unreachable; the next one with the same reason stays silent.
    if (unreachable != offlineReason || unreachable.isEmpty()) {
        // The port was there to be scanned, so an empty reason, or one that says it is missing, is
        // out of date.
        if (offlineReason.isEmpty() || offlineReason == "the port is not there")
            offlineReason = "no unit answers on the port";
        if (unreachable != offlineReason) {
            unreachable = offlineReason;
            Log("not reachable: " + offlineReason);
            NoteChange();
        }
    }
}

void ServiceRoom::ShowMessage(const QString& text, const QString& detail)
{
    const QString line = detail.isEmpty() ? text : text + ": " + detail;
    // While a write is in hand, a message of any kind counts as its failure and ends it. Off line,
    // the text is kept as the reason that ScanFinished reports.
    if (current) {
        Finish({ 502, line, {} });
        return;
    }
    if (!session.IsConnected()) {
        // Only the first failure of a kind is worth a line; the service tries every 2 s.
        offlineReason = line;
        return;
    }
    Log(line);
}

// unlockPending makes Ready() false, which is what refuses new writes. It is cleared when the link
// drops, so the next connection starts afresh.
void ServiceRoom::ShowUnlockPrompt()
{
    // The service never takes a password: the room stays locked and read-only
    // until someone unlocks it at the unit or with the tool.
    unlockPending = true;
    Log("the unit is locked; nothing is changed until it is unlocked");
    NoteChange();
}

void ServiceRoom::AddLogLine(const QString& name)
{
    lastSeen = QDateTime::currentDateTimeUtc();
    // A refusal shows up as a log line named NAK. It ends the write at once instead of leaving it
    // to run into the deadline.
    if (name == QLatin1String("NAK") && current)
        Finish({ 502, "the unit refused a command", {} });
}

void ServiceRoom::ShowPreset(int, const QString&)
{
    NoteChange();
}

void ServiceRoom::RefreshPages()
{
    // A counter and not a flag: a write that waits for fresh values notes it in refreshMark and is
    // done only when it has moved on. With a mark of 7, the refresh that makes it 8 counts; an
    // earlier one does not.
    ++refreshes;
    NoteChange();
    AdvanceSoon();
}

void ServiceRoom::ShowLevels(const LevelPositions& positions)
{
    lastSeen = QDateTime::currentDateTimeUtc();
    if (onLevels && watchers > 0)
        onLevels(positions);
}

void ServiceRoom::SessionIdle()
{
    AdvanceSoon();
    NoteChange();
}

// State.

bool ServiceRoom::Ready() const
{
    // The connect read must be done because Set and Apply work out what to send from the values it
    // brought in.
    return session.IsConnected() && session.ConnectReadDone() && !unlockPending;
}

QString ServiceRoom::NotReadyReason() const
{
    // The lock is tested first: a locked unit is connected too, and would otherwise be reported as
    // still being read.
    if (unlockPending || (session.IsConnected() && session.IsLocked()))
        return "the unit is locked";
    if (session.IsConnected())
        return "the unit is still being read";
    return "the room is off line: " + (offlineReason.isEmpty() ? "not connected" : offlineReason);
}

QJsonObject ServiceRoom::Summary() const
{
    const bool online = session.IsConnected();
    QJsonObject o;
    o["name"] = room.name;
    o["port"] = room.port;
    o["online"] = online;
    o["ready"] = Ready();
    o["since"] = TimeValue(since);
    o["version"] = online ? QJsonValue(session.VersionText()) : QJsonValue();
    // Until the connect read is done the preset is given as null, since the session's values need
    // not be this unit's yet.
    if (online && session.ConnectReadDone()) {
        const int number = session.CurrentPreset();
        o["preset"] = QJsonObject { { "number", PresetCode(number) },
            { "name", PresetNameForDisplay(session.Unit().Name()) } };
    } else {
        o["preset"] = QJsonValue();
    }
    o["locked"] = online && (session.IsLocked() || unlockPending);
    o["lastSeen"] = TimeValue(lastSeen);
    AddHouse(o);
    o["reason"] = online ? QJsonValue() : QJsonValue(offlineReason);
    // The watch's reads are no one's work to wait for.
    o["busy"] = current != nullptr && current->kind != Kind::Read;
    return o;
}

QJsonObject ServiceRoom::Detail() const
{
    QJsonObject o = Summary();
    // Until the room is ready this is the summary alone, so a reader must allow for "running",
    // "device" and "presets" being absent.
    if (!Ready())
        return o;
    const LUnitControl& unit = session.Unit();
    // PresetToText gives JSON text; it is parsed again so that it nests as an object and not as
    // one long string.
    o["running"] = QJsonDocument::fromJson(PresetToText(unit.ToPresetImage())).object();
    QJsonObject device;
    for (const FieldInfo& field : PresetFields()) {
        // A negative offset means the field has no place in the preset image, so "running" lacks
        // it and it is listed here.
        if (field.imageOffset < 0)
            device[QString::fromStdString(field.key)]
                = QJsonObject { { "raw", static_cast<qint64>(field.get(unit.Record())) },
                      { "text", FieldText(field, unit.Record()) } };
    }
    o["device"] = device;
    QJsonArray presets;
    for (int n = 0; n < kPresetCount; ++n) {
        // Numbers below kFirstUserPreset are factory presets: always stored, with names from
        // kFactoryNames, which needs an entry for each. User slots count from 0, so preset
        // kFirstUserPreset is slot 0.
        const bool user = n >= kFirstUserPreset;
        const bool stored = !user || unit.IsStored(n - kFirstUserPreset);
        presets.append(QJsonObject { { "number", PresetCode(n) },
            { "name",
                user ? PresetNameForDisplay(unit.UserName(n - kFirstUserPreset))
                     : QString::fromLatin1(kFactoryNames[n]) },
            { "stored", stored } });
    }
    o["presets"] = presets;
    return o;
}

const PresetRecord& ServiceRoom::Running() const
{
    return session.Unit().Record();
}

std::vector<BackupInfo> ServiceRoom::Backups() const
{
    return backups.List(room.port);
}

std::optional<BackupInfo> ServiceRoom::FindBackup(const QString& which) const
{
    return backups.Find(which, room.port);
}

void ServiceRoom::NoteChange()
{
    // Several calls before the event loop comes round end in one comparison: the first posts it
    // and the rest return here.
    if (changeQueued)
        return;
    changeQueued = true;
    // This timer call has no context object to cancel it, so the QPointer to a member tells
    // whether the room still exists when it runs.
    QTimer::singleShot(0, [this, alive = QPointer<QTimer>(&writeTimer)] {
        if (!alive)
            return;
        changeQueued = false;
        QJsonObject now = Summary();
        // lastSeen moves with the unit's traffic; left in, it would make nearly every summary
        // count as a change.
        now.remove("lastSeen");
        if (now == lastSummary)
            return;
        lastSummary = now;
        if (onChanged)
            onChanged();
    });
}

void ServiceRoom::Log(const QString& text)
{
    if (onLog)
        onLog(room.name + ": " + text);
}

// Levels.

void ServiceRoom::AddWatcher()
{
    // Only the step from 0 to 1 starts the poll; further watchers share it.
    if (++watchers == 1)
        session.StartLevelPoll();
}

void ServiceRoom::RemoveWatcher()
{
    // An extra call must not take the count below 0: from -1 the next AddWatcher would reach 0,
    // not 1, and start no poll.
    if (watchers == 0)
        return;
    if (--watchers == 0)
        session.StopLevelPoll();
}

// Writes.

void ServiceRoom::Recall(int presetNumber, WriteDone done)
{
    // number and name depend on the kind: number is a preset number here, a raw value for Set and
    // a user slot index for Store.
    Write w;
    w.kind = Kind::Recall;
    w.number = presetNumber;
    w.what = "recall " + PresetCode(presetNumber);
    w.done = std::move(done);
    Enqueue(std::move(w));
}

void ServiceRoom::Set(const FieldInfo& field, std::uint32_t raw, WriteDone done)
{
    Write w;
    w.kind = Kind::Set;
    // The target is taken when the write starts, over what the unit runs then.
    w.name = QString::fromStdString(field.key);
    // StartNext casts this back to unsigned for the field, then reuses number for the count it
    // reports as "sent".
    w.number = static_cast<int>(raw);
    w.what = QString("set %1 %2").arg(w.name).arg(raw);
    w.done = std::move(done);
    Enqueue(std::move(w));
}

void ServiceRoom::ApplyPreset(const PresetImage& image, WriteDone done)
{
    Write w;
    w.kind = Kind::Apply;
    // Read over the running preset when the write starts, so the device-only
    // values stay as they are.
    w.image = image;
    w.what = "preset";
    w.done = std::move(done);
    Enqueue(std::move(w));
}

void ServiceRoom::Store(int userIndex, const QString& name, WriteDone done)
{
    Write w;
    w.kind = Kind::Store;
    w.number = userIndex;
    w.name = name;
    w.what = "store " + UserSlotCode(userIndex) + ' ' + name;
    w.done = std::move(done);
    Enqueue(std::move(w));
}

void ServiceRoom::Backup(WriteDone done)
{
    Write w;
    w.kind = Kind::Backup;
    w.what = "backup";
    w.done = std::move(done);
    Enqueue(std::move(w));
}

void ServiceRoom::Restore(const QString& backupName, const UnitSlots& unitSlots, WriteDone done)
{
    Write w;
    w.kind = Kind::Restore;
    w.name = backupName;
    w.unitSlots = unitSlots;
    w.what = "restore " + backupName;
    w.done = std::move(done);
    Enqueue(std::move(w));
}

void ServiceRoom::Enqueue(Write write)
{
    // Refused at once rather than kept waiting for a unit that may not come back.
    if (!Ready()) {
        // Here the answer comes before the call returns, so callers must be ready for done to run
        // inside Recall, Set and the others.
        const WriteDone done = std::move(write.done);
        done({ 409, NotReadyReason(), {} });
        return;
    }
    writes.push_back(std::move(write));
    StartNext();
}

void ServiceRoom::StartNext()
{
    // Goes round again only when a write ended inside the loop; one still under way leaves current
    // set. If the link drops with three writes waiting, all three are answered 409 in one pass.
    while (!current && !writes.empty()) {
        current = std::make_unique<Write>(std::move(writes.front()));
        writes.pop_front();
        if (!Ready()) {
            Finish({ 409, NotReadyReason(), {} });
            continue;
        }
        NoteChange();
        LUnitControl& unit = session.Unit();
        // One deadline covers the whole write. The long one is for kinds that may upload the
        // unit's presets first; a restore also has a download and a read-back to fit in.
        writeTimer.start(current->kind == Kind::Restore || current->kind == Kind::Store
                    || current->kind == Kind::Backup
                ? kLongWriteMs
                : kShortWriteMs);
        switch (current->kind) {
        case Kind::Recall:
            // Taken before the command goes out, so that a refresh made inside the call still
            // counts.
            refreshMark = refreshes;
            step = Step::Reread;
            session.RecallPreset(current->number);
            break;
        case Kind::Set:
        case Kind::Apply: {
            // The target is the running record with the change laid over it, which leaves
            // ApplyDifference with just what the write alters.
            PresetRecord target = unit.Record();
            if (current->kind == Kind::Set) {
                const FieldInfo* field = FindField(current->name.toStdString());
                field->set(target, static_cast<std::uint32_t>(current->number));
            } else {
                ReadPresetImage(current->image.data(), current->image.size(), target);
            }
            const std::size_t sent = unit.ApplyDifference(target);
            current->number = static_cast<int>(sent);
            step = Step::Commands;
            // Asked for here because, if nothing had to be sent, no reply would come to move the
            // write on.
            AdvanceSoon();
            break;
        }
        case Kind::Store: BeginBackup(GuardedStep::Store(current->number)); break;
        case Kind::Read:
            refreshMark = refreshes;
            step = Step::Reread;
            session.ReadRunningPreset();
            break;
        case Kind::Backup: BeginBackup(GuardedStep::Backup()); break;
        case Kind::Restore: BeginBackup(GuardedStep::Restore(current->name)); break;
        }
    }
}

void ServiceRoom::BeginBackup(const GuardedStep& guarded)
{
    // Kept because SaveUnitFile asks with the same step again once the upload is in. The path is
    // cleared so that an empty one means no backup was made.
    backupStep = guarded;
    backupPath.clear();
    // A unit with nothing stored (or a store onto an empty slot) loses nothing.
    if (!StepBackups::Needed(session.Unit(), guarded)) {
        AfterBackup();
        return;
    }
    // The unit's presets as it holds them now, not as last read.
    step = Step::BackupUpload;
    session.UploadClick();
}

void ServiceRoom::SaveUnitFile(const LUnitControl& unit)
{
    // The session hands over an upload here, and step tells which it is: the backup before a
    // change or the read-back after a restore. With no write in hand it is ignored.
    if (!current)
        return;
    if (step == Step::BackupUpload) {
        // Asked again over what the upload read: what it found decides.
        const KeptBackup kept = backups.Keep(
            unit, { session.PortText(), session.VersionText(), room.name }, backupStep);
        if (!kept.problem.isEmpty()) {
            Finish({ 500, "the backup could not be written, nothing was changed: " + kept.problem,
                {} });
            return;
        }
        backupPath = kept.path;
        if (!backupPath.isEmpty())
            Log("backup " + QFileInfo(backupPath).fileName());
        // Until AfterBackup runs, no step is set, so neither Advance nor another SaveUnitFile acts
        // on this write.
        step = Step::None;
        // Out of the upload's own timer before the next chain starts.
        QTimer::singleShot(0, &writeTimer, [this] { AfterBackup(); });
        return;
    }
    if (step == Step::ReadingBack) {
        const std::vector<ParamDiff> diffs = readBack.Check(unit);
        if (diffs.empty()) {
            Finish({ 200, {}, {} });
            return;
        }
        // One difference reads "1 value differs", two read "2 values differ". The restore is
        // reported as failed but not undone; Finish adds the backup's name.
        const QJsonArray lines = QJsonArray::fromStringList(DifferenceLines(diffs));
        Finish({ 502,
            QString("read back, %1 value%2 differ%3")
                .arg(diffs.size())
                .arg(diffs.size() == 1 ? "" : "s")
                .arg(diffs.size() == 1 ? "s" : ""),
            { { "differences", lines } } });
    }
}

void ServiceRoom::AfterBackup()
{
    // After an upload this comes from the event loop, so the write may have timed out or lost its
    // link in the meantime.
    if (!current)
        return;
    if (!session.IsConnected()) {
        Finish({ 502, "the unit went off line", {} });
        return;
    }
    switch (current->kind) {
    case Kind::Store:
        step = Step::Commands;
        session.StorePreset(current->number, current->name);
        break;
    case Kind::Backup: {
        QJsonObject extra { { "backup",
            backupPath.isEmpty() ? QJsonValue() : QJsonValue(QFileInfo(backupPath).fileName()) } };
        // No file is a success here: the answer is 200 with a null backup and a note, since a
        // failure to write one has already ended in SaveUnitFile.
        if (backupPath.isEmpty())
            extra["note"] = "no stored user preset: nothing to back up";
        Finish({ 200, {}, extra });
        break;
    }
    case Kind::Restore: StartRestoreDownload(); break;
    default: break;
    }
}

void ServiceRoom::StartRestoreDownload()
{
    // Before the reset goes out. Without the record the restore still runs:
    // the backup just taken keeps what the unit had.
    const QString problem = journal.BeginDownload(session.PortText(), current->unitSlots,
        backupPath, QDir(backups.Folder()).filePath(current->name));
    if (!problem.isEmpty())
        Log(problem + "; a restore cut short will not be told of later");
    // All of this is set before DownloadClick, because the callbacks it brings rely on it:
    // SetProgressPosition on step, Advance on step and refreshMark.
    readBack.ExpectDownload(current->unitSlots);
    step = Step::Download;
    refreshMark = refreshes;
    downloadSlots = current->unitSlots;
    session.DownloadClick(true);
}

void ServiceRoom::SetProgressPosition(int)
{
    // The preset being written, so that a restore cut short says how far it got.
    if (current && step == Step::Download) {
        const QString problem = journal.FollowDownload(session.DownloadCounter());
        if (!problem.isEmpty())
            Log(problem);
    }
}

void ServiceRoom::NoticeUnfinished()
{
    // Runs at each new connection and looks the record up by port. The interrupted step is only
    // told of in the log; it is not taken up again.
    if (const std::optional<StepRecord> earlier = journal.Unfinished(session.PortText()))
        Log(InterruptedStepText(*earlier));
}

bool ServiceRoom::SessionQuiet() const
{
    // An empty queue is not enough: the session may still have something to do after an
    // acknowledgement, and acting before that would cut into its chain.
    return session.PendingFrameCount() == 0 && session.PendingAfterAck() == DeviceSession::AckNone;
}

void ServiceRoom::AdvanceSoon()
{
    if (advanceQueued || !current)
        return;
    // One queued call serves however many events ask for it. With writeTimer as its context, it is
    // dropped if the room is destroyed first.
    advanceQueued = true;
    // Never from inside a frame hand-off: the next chain may close the link.
    QTimer::singleShot(0, &writeTimer, [this] {
        advanceQueued = false;
        Advance();
    });
}

void ServiceRoom::Advance()
{
    // Nothing is lost by returning while the session is busy: SessionIdle and RefreshPages ask
    // again.
    if (!current || !SessionQuiet())
        return;
    switch (step) {
    // Quiet means success at this step, since a refusal, a message or a lost link would have
    // called Finish already.
    case Step::Commands: {
        QJsonObject extra;
        if (current->kind == Kind::Set || current->kind == Kind::Apply)
            extra["sent"] = current->number;
        if (!backupPath.isEmpty())
            extra["backup"] = QFileInfo(backupPath).fileName();
        Finish({ 200, {}, extra });
        break;
    }
    case Step::Reread:
        // A quiet session does not prove that the new values are in, so the write waits for a
        // refresh past its mark.
        if (refreshes > refreshMark)
            Finish({ 200, {}, {} });
        break;
    case Step::Download:
        // A refresh alone does not show that every preset was sent; the counter must also have
        // reached its end value.
        if (refreshes > refreshMark && session.DownloadCounter() == DeviceSession::kTransferDone) {
            downloadSlots.reset();
            // Every preset is on the unit: nothing is left half done.
            journal.End();
            // No result yet: this second upload arrives in SaveUnitFile, which compares it with
            // what was sent and finishes the write.
            step = Step::ReadingBack;
            session.UploadClick();
        }
        break;
    default: break;
    }
}

void ServiceRoom::Finish(const WriteResult& given)
{
    if (!current)
        return;
    writeTimer.stop();
    // current is emptied, and step, readBack and backupPath are reset, before done runs. The
    // callback may queue a write that starts at once, and resetting them later would wipe that
    // write's state. A second Finish for the same write returns at the top.
    std::unique_ptr<Write> done = std::move(current);
    step = Step::None;
    downloadSlots.reset();
    // A restore cut short keeps its record; only its read-back is dropped.
    readBack.Clear();
    WriteResult result = given;
    // Failures carry the name too, so after a restore that went wrong the caller knows which file
    // holds the earlier presets.
    if (!backupPath.isEmpty() && !result.extra.contains("backup"))
        result.extra["backup"] = QFileInfo(backupPath).fileName();
    backupPath.clear();
    // A Read that went well leaves no line in the log; a failed one does.
    if (done->kind != Kind::Read || !result.error.isEmpty())
        Log(done->what + ": " + (result.error.isEmpty() ? QString("done") : result.error));
    if (done->done)
        done->done(result);
    NoteChange();
    // The next write starts from the event loop, after this answer is out.
    QTimer::singleShot(0, &writeTimer, [this] { StartNext(); });
}

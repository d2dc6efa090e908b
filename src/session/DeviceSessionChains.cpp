// The chains of the device session that the user starts: store, recall,
// upload, download, factory default, lock, unlock and the level poll.

#include "session/DeviceSession.h"

#include "catalog/Commands.h"
#include "unit/PresetNames.h"

#include <QByteArray>

#include <algorithm>
#include <string>

namespace {

// A byte past the end of the payload reads as 0, so the handlers below can pick a byte from a
// short answer without a length check of their own.
std::uint8_t At(const ByteVector& payload, std::size_t index)
{
    return index < payload.size() ? payload[index] : 0;
}

// As the lock dialogs take it: upper case, at most 4 characters.
std::string PasswordBytes(const QString& typed)
{
    // The cut comes after upper-casing because upper-casing can lengthen text ("ß" becomes "SS").
    // "abcde" ends up as "ABCD".
    return typed.toUpper().left(4).toLatin1().toStdString();
}

constexpr std::uint8_t kPasswordWrong = 0;
constexpr std::uint8_t kPasswordAccepted = 1;
// Stands in unlockVerdict from SubmitPassword until an answer replaces it; OnPasswordCheck keeps
// waiting as long as it finds this value.
constexpr std::uint8_t kPasswordNoVerdict = 255;

} // namespace

// On false the user has already been told, so the chains simply return.
bool DeviceSession::RequireConnection()
{
    if (IsConnected())
        return true;
    view.ShowMessage(QString::fromLatin1(SessionText::MustConnectFirst), QString());
    return false;
}

void DeviceSession::SetProgress(int position)
{
    // The download passes downloadCounter, which counts from kFirstUserPreset and not from 0, so
    // without the clamp the position could run past progressMaximum.
    progressPosition = std::min(position, progressMaximum);
    view.SetProgressPosition(progressPosition);
}

void DeviceSession::EndDownloadProgress()
{
    progressShown = false;
    view.HideProgress();
    view.SetWindowEnabled(true);
}

// Store and recall.

void DeviceSession::StorePreset(int userIndex, const QString& name)
{
    if (userIndex < 0 || userIndex >= kUserPresetCount)
        return;
    // A row renamed while nothing reached a unit would claim a preset that is not there.
    if (!IsConnected()) {
        view.ShowMessage(QString::fromLatin1(SessionText::MustConnectFirst), QString());
        return;
    }
    const QByteArray typed = name.left(static_cast<qsizetype>(kPresetNameSize)).toLatin1();
    const PresetName padded = MakePresetName(
        std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
    // Local state is brought up to date before the unit answers: name list, stored mark, current
    // preset and shown name change here, and afterAck records which chain the coming ACK belongs
    // to.
    afterAck = AckStore;
    unit.SetUserName(userIndex, padded);
    view.ShowUserPresetName(userIndex, padded);
    // Two numberings meet here: userIndex counts user slots from 0, while currentPreset counts all
    // presets, with user slot 0 at kFirstUserPreset.
    currentPreset = userIndex + kFirstUserPreset;
    unit.MarkStored(userIndex);
    // Must come before the send below, which takes its payload from the name held in the unit
    // object.
    unit.SetPresetName(padded);
    view.ShowPreset(currentPreset, name);
    SetTimeout(kAnswerTimeoutMs);
    SendCommand(CM_MCS_PRESETNAME(unitId, unit.PresetNamePayload()), true);
}

// Takes a number from the whole preset range, not a user index. Out of range or offline it sends
// nothing and shows no message, unlike StorePreset.
void DeviceSession::RecallPreset(int presetNumber)
{
    if (presetNumber < 0 || presetNumber >= kPresetCount)
        return;
    afterAck = AckRecall;
    if (!IsConnected())
        return;
    SetTimeout(kRecallTimeoutMs);
    currentPreset = presetNumber;
    SendByte(Cmd::Recall, static_cast<std::uint8_t>(presetNumber));
}

// Upload: every stored user preset into the user slots, then a unit file.

void DeviceSession::UploadClick()
{
    if (!RequireConnection())
        return;
    int count = 0;
    int first = kTransferDone;
    // Runs downward so that first ends on the lowest stored slot while count collects the total.
    // With slots 2 and 5 stored, count is 2 and first is 2 + kFirstUserPreset.
    for (int i = kUserPresetCount - 1; i >= 0; --i) {
        if (unit.IsStored(i)) {
            ++count;
            first = i + kFirstUserPreset;
        }
    }
    if (count == 0) {
        view.ShowMessage(QString::fromLatin1(SessionText::NoSavingPreset), QString());
        return;
    }
    uploadCounter = first;
    progressMaximum = count;
    progressPosition = 0;
    progressShown = true;
    view.ShowProgress(QString::fromLatin1(SessionText::UploadStatus), count);
    // The poll stays off while the blocks are read; OnUploadSave starts it again.
    tmLimitFlag.stop();
    afterAck = AckUpload;
    // Each slot goes through the same round: select it, wait for the ACK, ask for piece 0 in
    // OnAckUpload, then let OnRomData ask for the remaining pieces and select the next slot.
    SendByte(Cmd::SelectStored, static_cast<std::uint8_t>(uploadCounter));
}

void DeviceSession::OnAckUpload()
{
    SetTimeout(kAnswerTimeoutMs);
    SendByte(Cmd::ReadStoredBlock, 0);
}

void DeviceSession::OnRomData(const LCmd& frame)
{
    // Outside an upload there is no slot for the data.
    if (uploadCounter < kFirstUserPreset || uploadCounter >= kTransferDone)
        return;
    // The answer names its own piece in byte 0, so no piece counter is kept: the next request is
    // always that number plus one, up to kLastPiece.
    const int piece = At(frame.payload, 0);
    unit.ReceiveRomData(uploadCounter, frame.payload);
    if (piece < kLastPiece) {
        SendCommand(
            CM_MCS_CMD(frame.unitId, Cmd::ReadStoredBlock, static_cast<std::uint8_t>(piece + 1)),
            true);
        return;
    }
    // Steps at least once, to leave the slot just finished, then passes over slots with nothing
    // stored. The bound is tested first, so IsStored is not asked about an index past the last
    // slot.
    do
        ++uploadCounter;
    while (uploadCounter < kTransferDone && !unit.IsStored(uploadCounter - kFirstUserPreset));
    if (uploadCounter >= kTransferDone) {
        progressShown = false;
        view.HideProgress();
        view.SetWindowEnabled(true);
        // The unit file is not written here: the window is released first and the save is left to
        // OnUploadSave.
        tmUpload.start();
        return;
    }
    // Set again for each slot, so that the ACK of this select leads back to reading piece 0.
    afterAck = AckUpload;
    SetProgress(progressPosition + 1);
    SendCommand(
        CM_MCS_CMD(frame.unitId, Cmd::SelectStored, static_cast<std::uint8_t>(uploadCounter)),
        true);
}

void DeviceSession::OnUploadSave()
{
    view.SaveUnitFile(unit);
    StartLimitFlagPoll();
}

// Download: factory state first, then every stored line of a unit file.

void DeviceSession::DownloadClick(bool confirmed)
{
    if (!RequireConnection())
        return;
    // The unit's own presets are gone once the reset is sent.
    if (!confirmed && !view.Confirm(QString::fromLatin1(SessionText::ConfirmDownload)))
        return;
    // The file is read and checked in full before the reset goes out, so an unreadable, foreign or
    // empty file leaves the unit's presets as they were.
    const std::optional<UnitSlots> store = view.ReadUnitFile();
    if (!store)
        return;
    if (!DownloadStoreMatches(*store)) {
        view.ShowMessage(QString::fromLatin1(SessionText::FileForeign), QString());
        return;
    }
    if (!DownloadStoreHasPresets(*store)) {
        view.ShowMessage(QString::fromLatin1(SessionText::NothingToRestore), QString());
        return;
    }
    // A copy is kept in the session because the pieces go out one per answer, long after this
    // method has returned.
    downloadStore = *store;
    downloadCounter = kFirstUserPreset;
    // Stays false until the reset is acknowledged; DownloadLeftText uses it to tell "perhaps
    // reset" from "cleared".
    downloadResetDone = false;
    downloadWritten.clear();
    afterAck = AckDownload;
    SetTimeout(kAnswerTimeoutMs);
    Send(Cmd::FactoryReset);
    view.SetWindowEnabled(false);
    progressMaximum = kUserPresetCount;
    progressPosition = 0;
    progressShown = true;
    view.ShowProgress(QString::fromLatin1(SessionText::DownloadStatus), kUserPresetCount);
}

void DeviceSession::OnAckDownload()
{
    // Only the reset's ACK ends here; every later step answers with DOWNLOAD PRESET.
    downloadResetDone = true;
    SendNextStored();
}

// Looks for the next stored line from downloadCounter on and sends its piece 0. The counter stays
// on that slot while its pieces go out; OnDownloadPreset moves it on after the last one.
void DeviceSession::SendNextStored()
{
    while (downloadCounter < kTransferDone) {
        const UserSlot& line
            = downloadStore[static_cast<std::size_t>(downloadCounter - kFirstUserPreset)];
        // The block starts at line byte 1, hence the 1 added to the offset within the block.
        if (line[1 + kBlockStatusOffset] == kBlockStored) {
            SendDownloadPiece(0);
            return;
        }
        ++downloadCounter;
        SetProgress(downloadCounter);
    }
    // Reached when no stored line is left from the counter on. A file whose last slot is stored
    // ends in OnDownloadPreset instead.
    EndDownloadProgress();
    // Its caller reads back what it needs itself.
    if (!readAfterStep)
        return;
    SetTimeout(kAnswerTimeoutMs);
    Send(Cmd::StoredFlagsQuery);
}

void DeviceSession::SendDownloadPiece(int piece)
{
    const UserSlot& line
        = downloadStore[static_cast<std::size_t>(downloadCounter - kFirstUserPreset)];
    // Line byte 1 onward is the block: piece n carries block bytes 40 n onward.
    const std::size_t start = 1 + kPieceSize * static_cast<std::size_t>(piece);
    // Piece 2, for example, starts at line byte 81. The last piece has a length of its own, so it
    // must not be sent with kPieceSize.
    const std::size_t count = piece < kLastPiece ? kPieceSize : kLastPieceSentSize;
    // Every piece goes to the slot of the line being sent; the file check
    // made sure that is the slot the line names.
    SendCommand(CM_MCS_DOWNLOAD(unitId, static_cast<std::uint8_t>(piece),
                    static_cast<std::uint8_t>(downloadCounter - kFirstUserPreset),
                    line.data() + start, count),
        true);
}

void DeviceSession::OnDownloadPreset(const LCmd& frame)
{
    // Outside a download the counter is out of range and would index past downloadStore, so the
    // answer is dropped.
    if (downloadCounter < kFirstUserPreset || downloadCounter >= kTransferDone)
        return;
    const int piece = At(frame.payload, 0);
    if (piece < kLastPiece) {
        SendDownloadPiece(piece + 1);
        return;
    }
    // A slot counts as written only once its last piece is answered; broken off earlier, it is
    // still reported as missing.
    downloadWritten.push_back(downloadCounter - kFirstUserPreset);
    ++downloadCounter;
    SetProgress(downloadCounter);
    if (downloadCounter < kTransferDone) {
        SendNextStored();
        return;
    }
    EndDownloadProgress();
    if (!readAfterStep) {
        SetTimeout(kRecallTimeoutMs);
        currentPreset = 0;
        // Sent directly and not through RecallPreset, which would also set afterAck to AckRecall.
        SendByte(Cmd::Recall, 0);
        return;
    }
    RecallPreset(0);
    SetTimeout(kAnswerTimeoutMs);
    SetDefaultNames();
    Send(Cmd::StoredFlagsQuery);
    StartLimitFlagPoll();
}

namespace {

QString SlotList(const std::vector<int>& userIndexes)
{
    QStringList codes;
    for (int i : userIndexes)
        codes.append(UserSlotCode(i));
    return codes.isEmpty() ? QString("none") : codes.join(", ");
}

} // namespace

// Describes the unit's state after a broken-off download. Without the reset's ACK nothing certain
// can be said about the old presets; after it, the slots are sorted into written and missing.
QString DeviceSession::DownloadLeftText() const
{
    if (!downloadResetDone)
        return QString("The unit was told to reset to its factory state; whether it did is "
                       "not known. No preset of the file was written.");
    std::vector<int> missing;
    for (int k = downloadCounter - kFirstUserPreset; k < kUserPresetCount; ++k) {
        if (k >= 0
            && downloadStore[static_cast<std::size_t>(k)][1 + kBlockStatusOffset] == kBlockStored)
            missing.push_back(k);
    }
    return QString("The unit's user presets were cleared. Written from the file: %1. Not "
                   "written: %2; those slots and every other one are empty on the unit.")
        .arg(SlotList(downloadWritten), SlotList(missing));
}

void DeviceSession::ReportUnfinishedDownload()
{
    if (downloadCounter < kFirstUserPreset || downloadCounter >= kTransferDone)
        return;
    // The text must be built before the counter is set to kTransferDone, since it is worked out
    // from the counter. The new value then makes a second call silent and lets OnDownloadPreset
    // ignore late answers.
    const QString left = DownloadLeftText();
    downloadCounter = kTransferDone;
    view.ShowMessage(QString::fromLatin1(SessionText::DownloadInterrupted), left);
}

// Factory default.

void DeviceSession::FactoryDefaultClick(bool confirmed)
{
    if (!RequireConnection())
        return;
    if (!confirmed && !view.Confirm(QString::fromLatin1(SessionText::ConfirmFactoryDefault)))
        return;
    // DownloadClick sends the same reset command; only afterAck tells which of the two chains its
    // ACK continues.
    afterAck = AckFactoryDefault;
    SetTimeout(kAnswerTimeoutMs);
    Send(Cmd::FactoryReset);
}

void DeviceSession::OnAckFactoryDefault()
{
    // The reset changes which slots are stored, so the flags are asked for again, unless the
    // caller does its own reading.
    if (!readAfterStep)
        return;
    SetTimeout(kAnswerTimeoutMs);
    Send(Cmd::StoredFlagsQuery);
}

// Lock and unlock.

void DeviceSession::SetLock(const QString& password)
{
    SendCommand(CM_MCS_SET_LOCK(unitId, PasswordBytes(password)), true);
    // The lock chain ends by timer, not by an answer: OnLockClose then takes the session offline.
    tmClose.start();
}

void DeviceSession::OnLockClose()
{
    GoOffline();
    view.LockSetupFinished();
}

void DeviceSession::SubmitPassword(const QString& password)
{
    SendCommand(CM_MCS_PASS_SUBMIT(unitId, PasswordBytes(password)), true);
    unlockTries = 0;
    // Clears the verdict of an earlier attempt, which the first check would otherwise take for the
    // answer to this password.
    unlockVerdict = kPasswordNoVerdict;
    tmCmd.stop();
    tmCheck.start();
}

// Looks at the verdict once per tick. A missing verdict restarts tmCheck until tick number
// kPasswordTicks, which gives up and goes offline; a wrong password leaves the connection alone.
void DeviceSession::OnPasswordCheck()
{
    ++unlockTries;
    switch (unlockVerdict) {
    case kPasswordWrong:
        view.ShowMessage(QString::fromLatin1(SessionText::PasswordError), QString());
        view.UnlockRefused();
        break;
    case kPasswordAccepted: tmCmd.start(); break;
    case kPasswordNoVerdict:
        if (unlockTries < kPasswordTicks) {
            tmCheck.start();
            break;
        }
        view.ShowMessage(QString::fromLatin1(SessionText::CheckTimeOut), QString());
        CancelUnlock();
        break;
    default: break;
    }
}

void DeviceSession::OnPasswordAccepted()
{
    // Comes first so that whatever it sends is already counted in pending when the idle test below
    // looks.
    ReadAfterUnlock();
    CloseUnlock();
    // Nothing more goes out when connecting reads no presets, so no answer
    // will tell the view the session is idle.
    if (connectReadDone && pending.Empty())
        view.SessionIdle();
}

void DeviceSession::ReadRunningPreset()
{
    if (!IsConnected())
        return;
    SetTimeout(kAnswerTimeoutMs);
    SendByte(Cmd::ReadWorkingBlock, 0);
}

void DeviceSession::CancelUnlock()
{
    // Timers are stopped before going offline, so no tick of the abandoned attempt runs on a
    // closed session.
    StopUnlock();
    GoOffline();
    CloseUnlock();
}

void DeviceSession::StopUnlock()
{
    tmUnlockDelay.stop();
    tmCheck.stop();
    tmCmd.stop();
    // Cleared only if it belongs to the unlock, so another chain waiting for its ACK is not cut
    // off.
    if (afterAck == AckUnlockPrompt)
        afterAck = AckNone;
}

void DeviceSession::CloseUnlock()
{
    if (!unlockPromptOpen)
        return;
    // Cleared before the view is called, so a call that comes back here while the prompt closes
    // returns at once.
    unlockPromptOpen = false;
    view.CloseUnlockPrompt();
}

// Level meter and parameter backup.

void DeviceSession::StartLevelPoll()
{
    tmLevel.start();
}

void DeviceSession::StopLevelPoll()
{
    tmLevel.stop();
}

void DeviceSession::OnLevelTick()
{
    // A tick is skipped while the previous query is unanswered; on a slow line the queries would
    // otherwise pile up in the queue.
    if (unitId != 0 && !pending.Holds(Cmd::LevelQuery))
        Send(Cmd::LevelQuery);
}

void DeviceSession::SetParameterBackup(bool on)
{
    unit.SetParameterBackup(on ? 1 : 0);
    // Switching the backup off does not start this poll again; that is left to other callers.
    if (on)
        tmLimitFlag.stop();
}

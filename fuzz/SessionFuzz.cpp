// The device session's handling of received messages, mixed with the user's
// actions and link errors. Input: a script of operations, each an opcode byte
// and its arguments; received messages are unit, code, payload length and
// payload. Timers of 100 ms and more do not fire here (that would make every
// run slow); the 0 and 1 ms ones do when the script lets events run.

#include "FuzzCheck.h"

#include "link/LCmd.h"
#include "session/DeviceSession.h"
#include "session/SessionLink.h"
#include "session/SessionView.h"
#include "unit/DeviceBlock.h"
#include "unit/PresetFiles.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

// Every frame the session hands over must be one the link can carry.
class FuzzLink : public SessionLink {
public:
    explicit FuzzLink(bool opens)
        : opens(opens)
    {
    }
    bool Open(const QString&, QString* reason) override
    {
        if (!opens && reason != nullptr)
            *reason = QStringLiteral("refused");
        return opens;
    }
    void Close() override { }
    void Send(const ByteVector& frame, bool) override
    {
        FUZZ_CHECK(frame.size() >= kFrameOverhead + 1 && frame.size() <= 1024);
        FUZZ_CHECK(frame[0] == kDLE && frame[1] == kSTX);
        FUZZ_CHECK(frame.size() == std::size_t { frame[4] } + kFrameOverhead);
        FUZZ_CHECK(frame.back() == FrameCheckByte(frame.data(), frame.size() - 1));
    }
    void SendNext() override { }
    void SetTimeout(std::uint32_t) override { }
    void SetResendLimit(std::uint32_t) override { }
    void SetPollUnit(std::uint8_t) override { }
    void SetPollSuspended(bool) override { }

private:
    bool opens;
};

// Holds the session to what the view promises its implementations.
struct FuzzView : NullSessionView {
    std::optional<UnitSlots> unitFile;
    bool confirm = true;
    int progressMaximum = 0;

    bool Confirm(const QString&) override { return confirm; }
    void AddLogLine(const QString& name) override { FUZZ_CHECK(!name.isEmpty()); }
    void ShowScanStatus(const QString&, int position, int count) override
    {
        FUZZ_CHECK(position >= 0 && position <= count);
    }
    // The number is the unit's PRESET NUMBER byte as sent, so only its width is certain.
    void ShowPreset(int number, const QString&) override
    {
        FUZZ_CHECK(number >= 0 && number <= 255);
    }
    void ShowUserPresetName(int userIndex, const PresetName&) override
    {
        FUZZ_CHECK(userIndex >= 0 && userIndex < kUserPresetCount);
    }
    void ShowProgress(const QString&, int maximum) override
    {
        FUZZ_CHECK(maximum > 0 && maximum <= kUserPresetCount);
        progressMaximum = maximum;
    }
    void SetProgressPosition(int position) override
    {
        FUZZ_CHECK(position >= 0 && position <= progressMaximum);
    }
    std::optional<UnitSlots> ReadUnitFile() override { return unitFile; }
    void ShowLevels(const LevelPositions& positions) override
    {
        for (const int p : positions)
            FUZZ_CHECK(p >= 0 && p <= 8);
    }
    void ShowLimiterLamps(LimiterLamps lit) override { FUZZ_CHECK(lit <= 7); }
};

QString Text(FuzzReader& in)
{
    std::size_t taken = 0;
    const std::uint8_t* run = in.Take(in.Byte() % 12, taken);
    return QString::fromLatin1(reinterpret_cast<const char*>(run), static_cast<qsizetype>(taken));
}

class Script {
public:
    Script()
        : session(view, [this](LinkReceiver&) { return std::make_unique<FuzzLink>(opens); })
    {
        session.SetPortText(QStringLiteral("fuzz0"));
    }

    void Run(FuzzReader& in)
    {
        while (!in.AtEnd()) {
            const std::uint8_t op = in.Byte();
            switch (op % 8) {
            case 0:
            case 1:
            case 2: Receive(in); break;
            case 3: session.OnLinkError(static_cast<LinkError>(in.Byte() % 7), in.Byte()); break;
            case 4: UserAction(in); break;
            case 5: UnitFile(in); break;
            case 6: QCoreApplication::processEvents(); break;
            case 7: opens = (op & 0x80) == 0; break;
            }
        }
        session.Shutdown();
        QCoreApplication::processEvents();
    }

private:
    void Receive(FuzzReader& in)
    {
        LCmd frame(in.Byte(), in.Byte());
        std::size_t taken = 0;
        const std::uint8_t* run = in.Take(in.Byte(), taken);
        frame.payload.assign(run, run + taken);
        if (frame.payload.size() > 254)
            frame.payload.resize(254);
        ByteVector bytes = EncodeFrame(frame);
        bytes[2] = frame.unitId;
        session.OnLinkFrame(ParseFrame(bytes), bytes, 0);
    }

    void UserAction(FuzzReader& in)
    {
        const QStringList ports { QStringLiteral("fuzz0"), QStringLiteral("fuzz1") };
        switch (in.Byte() % 16) {
        case 0: session.ConnectClick(ports); break;
        case 1: session.OpenLink(); break;
        case 2: session.GoOffline(); break;
        case 3: session.StorePreset(in.Byte() % 20 - 2, Text(in)); break;
        case 4: session.RecallPreset(in.Byte() % 24 - 2); break;
        case 5: session.UploadClick(); break;
        case 6: session.DownloadClick(); break;
        case 7:
            view.confirm = (in.Byte() & 1) != 0;
            session.FactoryDefaultClick();
            break;
        case 8: session.SetLock(Text(in)); break;
        case 9: session.SubmitPassword(Text(in)); break;
        case 10: session.CancelUnlock(); break;
        case 11: session.StartLevelPoll(); break;
        case 12: session.StopLevelPoll(); break;
        case 13: session.SetParameterBackup((in.Byte() & 1) != 0); break;
        case 14: session.StartScan(ports); break;
        case 15: session.SetIdlePollEnabled((in.Byte() & 1) != 0); break;
        }
    }

    // No file, or 16 lines: each an odd byte and its 222 bytes, or an even
    // byte for a line of 'd'.
    void UnitFile(FuzzReader& in)
    {
        if (in.Byte() & 1) {
            view.unitFile.reset();
            return;
        }
        UnitSlots lines {};
        for (UserSlot& slot : lines) {
            slot.fill(kUnitEmptyLineByte);
            std::size_t taken = 0;
            const std::uint8_t* run = in.Take((in.Byte() & 1) != 0 ? kUserSlotSize : 0, taken);
            std::copy(run, run + taken, slot.begin());
        }
        view.unitFile = lines;
    }

    FuzzView view;
    bool opens = true;
    DeviceSession session;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureFuzzApplication();
    FuzzReader in(data, size);
    Script script;
    script.Run(in);
    return 0;
}

#include "SessionTestSupport.h"

#include "../support/SpinEvents.h"

#include "../support/HeldPty.h"
#include "unit/PresetNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

void RecorderView::ShowMessage(const QString& text, const QString& detail)
{
    messages.append(detail.isEmpty() ? text : text + " | " + detail);
}

bool RecorderView::Confirm(const QString& text)
{
    questions.append(text);
    return confirmAnswer;
}

void RecorderView::ShowUserPresetName(int userIndex, const PresetName& name)
{
    names.emplace_back(userIndex, PresetNameBytes(name));
}

void RecorderView::ShowProgress(const QString& status, int maximum)
{
    progressStatus = status;
    progressMaximum = maximum;
    progressShown = true;
    progressPositions.clear();
}

void RecorderView::ShowUnlockPrompt()
{
    ++prompts;
    if (onPrompt)
        onPrompt();
}

std::vector<LCmd> FakeLinkLog::Commands(std::size_t from) const
{
    std::vector<LCmd> out;
    for (std::size_t i = from; i < sent.size(); ++i)
        out.push_back(sent[i].command);
    return out;
}

std::vector<std::uint8_t> FakeLinkLog::Codes(std::size_t from) const
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = from; i < sent.size(); ++i)
        out.push_back(sent[i].command.code);
    return out;
}

bool FakeLink::Open(const QString& port, QString* reason)
{
    log.opened.append(port);
    if (log.failing.contains(port)) {
        *reason = log.failReason;
        return false;
    }
    return true;
}

void FakeLink::Send(const ByteVector& frame, bool append)
{
    // Host frames carry the addressed unit in byte 3.
    LCmd command = ParseFrame(frame);
    command.unitId = frame.size() > 3 ? frame[3] : 0;
    log.sent.push_back({ command, append });
}

SessionLinkFactory FakeLinkFactory(FakeLinkLog& log)
{
    return [&log](LinkReceiver&) { return std::make_unique<FakeLink>(log); };
}

LCmd Message(std::uint8_t code, ByteVector payload, std::uint8_t unitId)
{
    LCmd message(unitId, code);
    message.payload = std::move(payload);
    return message;
}

ScriptedUnit::ScriptedUnit(Answer answer)
    : answer(std::move(answer))
{
    if (!OpenHeldPty(master, slaveHold, slavePath))
        return;
    notifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
}

ScriptedUnit::~ScriptedUnit()
{
    notifier.reset();
    if (master >= 0)
        ::close(master);
    if (slaveHold >= 0)
        ::close(slaveHold);
}

void ScriptedUnit::OnReadable()
{
    std::uint8_t chunk[256];
    for (;;) {
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0)
            break;
        for (const ByteVector& frame : reader.Feed(chunk, static_cast<std::size_t>(n))) {
            const LCmd command = ParseHostFrame(frame);
            received.push_back(command);
            const ByteVector reply = answer(command);
            std::size_t done = 0;
            while (done < reply.size()) {
                const ssize_t w = ::write(master, reply.data() + done, reply.size() - done);
                if (w > 0)
                    done += static_cast<std::size_t>(w);
                else if (errno != EINTR && errno != EAGAIN)
                    break;
            }
        }
    }
}

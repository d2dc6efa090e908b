#include "service/ServiceLine.h"

#include "catalog/Commands.h"
#include "link/LComm.h"
#include "link/LCommProc.h"

#include <QPointer>

#include <utility>

namespace {

// A host frame as the unit reads it: the addressed unit is byte 3 (ParseFrame reads
// an answer's sender at byte 2). A frame that is not whole and checked stays empty.
std::optional<LCmd> ParseRequest(const ByteVector& frame)
{
    const std::size_t n = frame.size();
    if (n <= std::size_t(kFrameOverhead) || frame[0] != kDLE || frame[1] != kSTX
        || frame[n - 3] != kDLE || frame[n - 2] != kETX || frame[4] == 0
        || std::size_t(frame[4]) + 8 != n || FrameCheckByte(frame.data(), n - 1) != frame[n - 1])
        return std::nullopt;
    LCmd request = ParseFrame(frame);
    request.unitId = frame[3];
    return request;
}

} // namespace

// The session's link as the session sees it; behind it the real line, fed one frame
// at a time from the session's own queue and the clients' in turn.
class SharedLink : public SessionLink, private LinkReceiver {
public:
    SharedLink(ServiceLine& line, LinkReceiver& receiver, const SessionLinkFactory& makeLink)
        : line(line)
        , target(&receiver)
        , inner(makeLink(*this))
    {
        poll.setInterval(static_cast<int>(LCommProc::kPollIntervalMs));
        QObject::connect(&poll, &QTimer::timeout, [this] { IdlePoll(); });
    }
    ~SharedLink() override
    {
        SharedLink::Close();
        line.LinkGone(this);
    }

    bool Open(const QString& port, QString* reason) override
    {
        // The turns here decide when the unit is polled, not the line's own timer.
        inner->SetPollSuspended(true);
        open = inner->Open(port, reason);
        if (open)
            poll.start();
        return open;
    }
    void Close() override
    {
        if (!open)
            return;
        open = false;
        target = nullptr;
        poll.stop();
        inner->Close();
        sessionQueue.clear();
        replaceSlot.reset();
        if (inFlight && inFlight->owner > 0)
            line.ClientTimedOut(inFlight->owner);
        inFlight.reset();
        stuck = false;
    }
    void SendLast(const ByteVector& frame) override { inner->SendLast(frame); }
    void Send(const ByteVector& frame, bool append) override
    {
        if (!open)
            return;
        const ServiceLine::Waiting entry { frame, sessionPacing };
        if (append || !replaceSlot) {
            sessionQueue.push_back(entry);
            if (!append)
                replaceSlot = sessionQueue.size() - 1;
        } else {
            sessionQueue[*replaceSlot] = entry;
        }
        Pump();
    }
    void SendNext() override
    {
        // Only a line held by a session frame that got no answer needs the push: a
        // frame queued here goes out as soon as the line is free anyway, and
        // writing it now would put a second frame in flight.
        if (!stuck)
            return;
        stuck = false;
        inFlight.reset();
        inner->SendNext();
        Pump();
    }
    void SetTimeout(std::uint32_t ms) override
    {
        sessionPacing.answerTimeoutMs = ms;
        ApplyIfSessions();
    }
    void SetResendLimit(std::uint32_t count) override
    {
        sessionPacing.resendLimit = count;
        ApplyIfSessions();
    }
    void SetFirstResendWait(std::uint32_t ms) override
    {
        sessionPacing.firstResendWaitMs = ms;
        ApplyIfSessions();
    }
    void SetPollUnit(std::uint8_t unitId) override { pollUnit = unitId; }
    void SetPollSuspended(bool suspended) override { pollSuspended = suspended; }
    QString FailureReason() const override { return inner->FailureReason(); }

    bool IsOpen() const { return open; }
    // A client's frame joined its queue: the line may be free for it.
    void Pump()
    {
        if (!open || inFlight)
            return;
        ServiceLine::Waiting next;
        int owner = 0;
        const bool sessionWaits = !sessionQueue.empty();
        bool found = false;
        if (sessionWaits && !clientsTurn) {
            found = TakeSession(next);
        } else if (line.TakeClientFrame(clientTurn, owner, next)) {
            found = true;
        } else if (sessionWaits) {
            found = TakeSession(next);
        }
        if (!found)
            return;
        // Each source gets every other frame while both have some waiting.
        clientsTurn = owner == 0;
        Write(owner, next);
    }

private:
    struct Flight {
        int owner = 0; // 0: the session; a client's id; -1: a client that left
        ByteVector request;
    };

    bool TakeSession(ServiceLine::Waiting& next)
    {
        next = std::move(sessionQueue.front());
        sessionQueue.pop_front();
        if (replaceSlot) {
            if (*replaceSlot == 0)
                replaceSlot.reset();
            else
                --*replaceSlot;
        }
        return true;
    }

    void Write(int owner, const ServiceLine::Waiting& next)
    {
        Apply(next.pacing);
        inFlight = Flight { owner, next.frame };
        // Appended: the line's own queue holds at most this one frame, while an
        // answer is being handed over.
        inner->Send(next.frame, true);
    }

    void Apply(const LinkTransport::Pacing& pacing)
    {
        inner->SetTimeout(pacing.answerTimeoutMs);
        inner->SetResendLimit(pacing.resendLimit);
        inner->SetFirstResendWait(pacing.firstResendWaitMs);
    }

    void ApplyIfSessions()
    {
        if (inFlight && inFlight->owner == 0)
            Apply(sessionPacing);
    }

    // As the line's own poll would: only when nobody has anything to say.
    void IdlePoll()
    {
        if (!open || inFlight || pollSuspended || !sessionQueue.empty())
            return;
        sessionPacing.answerTimeoutMs = LCommProc::kPollTimeoutMs;
        Write(0, { EncodeFrame(LCmd(pollUnit, LCommProc::kPollCode), true), sessionPacing });
    }

    // LinkReceiver: from the real line.
    void OnLinkFrame(const LCmd& frame, const ByteVector& bytes, std::uint32_t elapsedMs) override
    {
        const std::optional<Flight> answered = std::exchange(inFlight, std::nullopt);
        if (!answered || answered->owner == 0) {
            if (target != nullptr)
                target->OnLinkFrame(frame, bytes, elapsedMs);
        } else if (answered->owner > 0) {
            line.ClientAnswer(answered->owner, answered->request, frame, bytes);
        }
        // The next frame is queued behind this hand-off and goes out when it is over.
        Pump();
    }

    void OnLinkError(LinkError code, std::uint8_t detail) override
    {
        if (code == LinkError::Timeout && inFlight && inFlight->owner != 0) {
            // A client's frame: the client hears of it; the session keeps its line.
            const int owner = inFlight->owner;
            inFlight.reset();
            inner->SendNext();
            if (owner > 0)
                line.ClientTimedOut(owner);
            Pump();
            return;
        }
        // The session's own frame: it decides (SendNext or Close); the line waits.
        if (code == LinkError::Timeout && inFlight)
            stuck = true;
        if (target != nullptr)
            target->OnLinkError(code, detail);
    }

    ServiceLine& line;
    LinkReceiver* target;
    std::unique_ptr<SessionLink> inner;
    bool open = false;
    bool stuck = false; // a session frame timed out: the real line stays busy
    std::deque<ServiceLine::Waiting> sessionQueue;
    std::optional<std::size_t> replaceSlot;
    LinkTransport::Pacing sessionPacing { LComm::kDefaultTimeoutMs, LComm::kDefaultResendLimit, 0 };
    std::optional<Flight> inFlight;
    bool clientsTurn = false;
    std::size_t clientTurn = 0;
    QTimer poll;
    std::uint8_t pollUnit = 1;
    bool pollSuspended = false;

    friend class ServiceLine;
};

ServiceLine::ServiceLine(SessionLinkFactory makeLink)
    : makeLink(std::move(makeLink))
{
}

ServiceLine::~ServiceLine() = default;

SessionLinkFactory ServiceLine::SessionFactory()
{
    return [this](LinkReceiver& receiver) -> std::unique_ptr<SessionLink> {
        auto link = std::make_unique<SharedLink>(*this, receiver, makeLink);
        current = link.get();
        return link;
    };
}

void ServiceLine::LinkGone(SharedLink* link)
{
    if (current == link)
        current = nullptr;
}

bool ServiceLine::IsOpen() const
{
    return current != nullptr && current->IsOpen();
}

int ServiceLine::AddClient(Client client)
{
    const int id = nextId++;
    clients[id].hooks = std::move(client);
    return id;
}

void ServiceLine::RemoveClient(int id)
{
    clients.erase(id);
    if (current != nullptr && current->inFlight && current->inFlight->owner == id)
        current->inFlight->owner = -1;
}

void ServiceLine::SetClientPacing(int id, const LinkTransport::Pacing& pacing)
{
    const auto found = clients.find(id);
    if (found != clients.end())
        found->second.pacing = pacing;
}

void ServiceLine::ClientFrame(int id, const ByteVector& frame)
{
    const auto found = clients.find(id);
    if (found == clients.end())
        return;
    // The goodbye to every unit would end the unit's link for everyone on the line,
    // the room's own session included; it is answered by nobody in any case.
    const std::optional<LCmd> command = ParseRequest(frame);
    if (command && command->code == Cmd::EndLink && command->unitId == kAllUnits)
        return;
    ClientState& client = found->second;
    // What the unit could not read is not worth the line's time.
    if (!command || !IsOpen() || client.queue.size() >= kClientQueueLimit) {
        if (client.hooks.timedOut)
            client.hooks.timedOut();
        return;
    }
    client.queue.push_back({ frame, client.pacing });
    current->Pump();
}

bool ServiceLine::TakeClientFrame(std::size_t& turn, int& owner, Waiting& next)
{
    if (clients.empty())
        return false;
    // The first client after the one served last that has a frame waiting.
    auto start = clients.upper_bound(static_cast<int>(turn));
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = pass == 0 ? start : clients.begin();
             it != (pass == 0 ? clients.end() : start); ++it) {
            if (it->second.queue.empty())
                continue;
            next = std::move(it->second.queue.front());
            it->second.queue.pop_front();
            owner = it->first;
            turn = static_cast<std::size_t>(it->first);
            return true;
        }
    }
    return false;
}

void ServiceLine::ClientAnswer(
    int owner, const ByteVector& request, const LCmd& answer, const ByteVector& bytes)
{
    const auto found = clients.find(owner);
    if (found != clients.end() && found->second.hooks.answer)
        found->second.hooks.answer(bytes);
    const std::optional<LCmd> parsed = ParseRequest(request);
    if (onPassed && parsed)
        onPassed(*parsed, answer);
}

void ServiceLine::ClientTimedOut(int owner)
{
    const auto found = clients.find(owner);
    if (found != clients.end() && found->second.hooks.timedOut)
        found->second.hooks.timedOut();
}

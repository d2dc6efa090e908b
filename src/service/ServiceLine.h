#pragma once

// One room's serial line, shared by the room's own session and the clients that
// reach the unit through the service (tunsora://). The line keeps its pacing here:
// one frame in flight, the unit's answer time-outs and re-sends, the idle poll. The
// sources take turns frame by frame; each answer goes back to whoever asked.

#include "link/Bytes.h"
#include "link/LCmd.h"
#include "link/LinkTransport.h"
#include "session/SessionLink.h"

#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class SharedLink;

class ServiceLine {
public:
    // More than a client that waits for each answer ever has queued.
    static constexpr std::size_t kClientQueueLimit = 16;

    explicit ServiceLine(SessionLinkFactory makeLink);
    ~ServiceLine();
    ServiceLine(const ServiceLine&) = delete;
    ServiceLine& operator=(const ServiceLine&) = delete;

    // What the room's session makes its links with: the real line behind the turns.
    SessionLinkFactory SessionFactory();

    struct Client {
        std::function<void(const ByteVector& answer)> answer;
        // The line gave up on the client's frame (or has no unit to ask).
        std::function<void()> timedOut;
    };
    int AddClient(Client client);
    // Its waiting frames are dropped; an answer to the one in flight is thrown away.
    void RemoveClient(int id);
    void SetClientPacing(int id, const LinkTransport::Pacing& pacing);
    void ClientFrame(int id, const ByteVector& frame);
    bool IsOpen() const;

    // A client's request and the unit's answer to it, once answered.
    std::function<void(const LCmd& request, const LCmd& answer)> onPassed;

private:
    friend class SharedLink;
    struct Waiting {
        ByteVector frame;
        LinkTransport::Pacing pacing;
    };
    struct ClientState {
        Client hooks;
        LinkTransport::Pacing pacing { 2000, 2, 0 };
        std::deque<Waiting> queue;
    };
    void LinkGone(SharedLink* link);
    // Called back by the link when the line is free for the next frame.
    bool TakeClientFrame(std::size_t& turn, int& owner, Waiting& next);
    void ClientAnswer(
        int owner, const ByteVector& request, const LCmd& answer, const ByteVector& bytes);
    void ClientTimedOut(int owner);

    SessionLinkFactory makeLink;
    SharedLink* current = nullptr;
    std::map<int, ClientState> clients;
    int nextId = 1;
};

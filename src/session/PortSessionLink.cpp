#include "session/SessionLink.h"

#include "catalog/Commands.h"
#include "link/LComm.h"
#include "link/LCommProc.h"
#include "link/LinkTransport.h"
#include "link/NetworkPort.h"

#include <QSerialPort>

namespace {

// Passes frames and errors on only while open: a closed link has nothing
// more to say, even about what was still on its way.
class PortSessionLink : public SessionLink, private LinkReceiver {
public:
    explicit PortSessionLink(LinkReceiver& receiver)
        : target(&receiver)
        , link(this)
    {
        // Only the answer to the frame in flight moves the session on; a late or
        // misdirected frame would be taken for the answer to the next request.
        link.SetAnswerFilter(
            [](const ByteVector& request, const ByteVector& answer) {
                return AnswersRequest(request, ParseFrame(answer));
            },
            [](const ByteVector& request, const ByteVector& answer) {
                return MisshapenAnswer(request, ParseFrame(answer));
            },
            [](const ByteVector& request, const ByteVector& answer) {
                return UnechoedAnswer(request, ParseFrame(answer));
            });
    }
    ~PortSessionLink() override { PortSessionLink::Close(); }

    bool Open(const QString& port, QString* reason) override
    {
        // A device server may take seconds to connect and agree on the line: that
        // happens on the link's own thread, and a failure comes as OpenFailed. A local
        // port opens at once.
        link.SetOpenInBackground(IsNetworkPortName(port));
        if (link.Open(port, 9600, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop))
            return true;
        if (reason != nullptr)
            *reason = link.OpenFailure().isEmpty() ? WhyNotOpen(port) : link.OpenFailure();
        return false;
    }
    void Close() override
    {
        target = nullptr;
        link.Close();
    }
    void Send(const ByteVector& frame, bool append) override { link.Send(frame, append); }
    void SendLast(const ByteVector& frame) override { link.WriteBuffer(frame); }
    void SendNext() override { link.SendNext(); }
    void SetTimeout(std::uint32_t ms) override { link.SetTimeout(ms); }
    void SetResendLimit(std::uint32_t count) override { link.SetResendLimit(count); }
    void SetFirstResendWait(std::uint32_t ms) override { link.SetFirstResendWait(ms); }
    void SetPollUnit(std::uint8_t unitId) override { link.SetPollUnit(unitId); }
    void SetPollSuspended(bool suspended) override { link.SetPollSuspended(suspended); }
    QString FailureReason() const override { return link.FailureReason(); }

private:
    void OnLinkFrame(const LCmd& frame, const ByteVector& bytes, std::uint32_t elapsedMs) override
    {
        if (target != nullptr)
            target->OnLinkFrame(frame, bytes, elapsedMs);
    }
    void OnLinkError(LinkError code, std::uint8_t detail) override
    {
        if (target != nullptr)
            target->OnLinkError(code, detail);
    }

    // The link only says that it failed; a second try on a port of our own
    // gets the system's words for the user.
    static QString WhyNotOpen(const QString& port) { return SerialOpenProblem(port); }

    LinkReceiver* target;
    LCommProc link;
};

} // namespace

std::unique_ptr<SessionLink> MakePortLink(LinkReceiver& receiver)
{
    return std::make_unique<PortSessionLink>(receiver);
}

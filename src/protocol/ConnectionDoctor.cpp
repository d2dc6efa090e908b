/*
 * Checks each port in turn and words the findings as a report with one verdict.
 * RunConnectionDoctor tries the identify exchange on a port once its earlier checks pass, collects
 * the lines, and takes the verdict from the first port that answered or else from the first failed
 * line. The exchange itself is a real DeviceSession run in a local event loop, which IdentifyView
 * ends when the session reports a result.
 */
#include "protocol/ConnectionDoctor.h"

#include "link/PortList.h"
#include "protocol/DeviceSession.h"
#include "protocol/DoctorChecks.h"
#include "protocol/SessionView.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

using DoctorDetail::Ok;
using DoctorDetail::Problem;

constexpr int kIdentifyRounds = 2;
// RunConnectionDoctor recognises a successful identify line by this check name and cuts
// kIdentifiedAs off its detail, so a line worded any other way would not count as an answer.
constexpr char kIdentifyCheck[] = "unit answers";
constexpr char kIdentifiedAs[] = "identified as ";

// A session that only connects: the identify exchange and the version.
class IdentifyView : public NullSessionView {
public:
    explicit IdentifyView(QEventLoop& loop)
        : loop(loop)
    {
    }
    void ShowMessage(const QString& text, const QString& detail) override
    {
        message = detail.isEmpty() ? text : text + ": " + detail;
        // A port error is kept as the message but does not end the round, which runs on until
        // another report or the guard timer.
        if (text != QLatin1String(SessionText::ComPortError))
            End();
    }
    void ShowLinkState(ConnectionState state) override
    {
        if (state == ConnectionState::OnLine) {
            online = true;
            End();
        }
    }
    void ScanFinished(bool found) override
    {
        // A scan that found something is not yet a connection, so the loop keeps waiting for the
        // online state or a message.
        if (!found)
            End();
    }
    // Never from inside a frame hand-off: the loop ends from its own turn.
    void End()
    {
        // The loop is the timer's context object, so a call still pending when the loop is
        // destroyed is dropped.
        QTimer::singleShot(0, &loop, [this] { loop.quit(); });
    }

    QEventLoop& loop;
    bool online = false;
    QString message;
};

DoctorLine IdentifyCheck(const QString& port, int timeoutMs)
{
    const QString check = kIdentifyCheck;
    QString version;
    QString message;
    // Each round has its own loop, view and session, so nothing is left over from a failed try.
    // They are declared in this order because the session refers to the view and the view to the
    // loop, and destruction runs in reverse.
    for (int round = 0; round < kIdentifyRounds; ++round) {
        QEventLoop loop;
        IdentifyView view(loop);
        DeviceSession session(view);
        session.SetIdlePollEnabled(false);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Ends a round in which the session reports nothing. The default timeout of 3000 gives
        // 5000 ms a round, so about ten seconds for two silent rounds.
        guard.start(timeoutMs + 2000);
        // Starts the connection from the loop's first turn, so that its reports arrive while the
        // loop is running.
        QTimer::singleShot(0, &loop, [&session, &port] { session.ConnectClick({ port }); });
        loop.exec();
        // Copied before GoOffline, so nothing reported while closing can replace the round's
        // result.
        message = view.message;
        version = session.VersionText();
        session.GoOffline();
        if (view.online)
            return Ok(check, kIdentifiedAs + version);
        // A version without the online state means that a unit did answer but was not accepted.
        // Asking again would not change that, so just a round without a version leads to a second
        // try.
        if (!version.isEmpty())
            return Problem(check, QString("a unit answered as '%1': %2").arg(version, message),
                "this editor speaks to " + QString::fromLatin1(DeviceSession::kUnitVersion)
                    + " only");
    }
    return Problem(check, message.isEmpty() ? "no answer to the identify request" : message,
        "check that the unit is switched on, that the cable is in at both ends and that no "
        "other program talks to the unit");
}

QList<DoctorLine> SerialChecks(const QString& port, int timeoutMs)
{
    bool opened = false;
    QList<DoctorLine> lines = SerialPortChecks(port, opened);
    // The identify exchange needs the port, so it is left out when the port checks could not open
    // it.
    if (opened)
        lines << IdentifyCheck(port, timeoutMs);
    return lines;
}

QString FirstProblem(const QList<DoctorLine>& lines)
{
    for (const DoctorLine& line : lines) {
        if (!line.ok)
            return line.check + ": " + line.detail + (line.fix.isEmpty() ? "" : "; " + line.fix);
    }
    return QString();
}

} // namespace

namespace Doctor {

bool IsNetworkPort(const QString& port)
{
    return port.contains(QLatin1String("://"));
}

} // namespace Doctor

DoctorReport RunConnectionDoctor(const QStringList& wanted, int timeoutMs)
{
    DoctorReport report;
    report.portList = SystemPortLines();

    const QStringList ports = wanted.isEmpty() ? ListPorts() : wanted;
    if (ports.isEmpty())
        report.lines << Problem("serial ports", "this system offers none", NoPortsFix());

    bool serial = false;
    for (const QString& name : ports)
        serial = serial || !Doctor::IsNetworkPort(name);
    // These checks concern the system and not one port, so they run once, before the ports, and
    // also when no port was found.
    if (serial || ports.isEmpty())
        report.lines << GrabberChecks();

    QString answered;
    for (const QString& name : ports) {
        QList<DoctorLine> lines;
        if (Doctor::IsNetworkPort(name)) {
            lines = DoctorNetworkChecks(name, timeoutMs);
            // An empty list counts as reachable here, since all_of is true when there is nothing
            // to test.
            const bool reachable = std::all_of(
                lines.begin(), lines.end(), [](const DoctorLine& line) { return line.ok; });
            if (reachable)
                lines << IdentifyCheck(name, timeoutMs);
        } else {
            lines = SerialChecks(name, timeoutMs);
        }
        for (DoctorLine& line : lines) {
            // Has to run before the port name is put in front of the check below, or the
            // comparison would never match. With several units answering, the first port in the
            // list is kept.
            if (line.ok && line.check == kIdentifyCheck && answered.isEmpty())
                answered = name + " (" + line.detail.mid(QString(kIdentifiedAs).size()) + ")";
            line.check = name + ": " + line.check;
        }
        report.lines << lines;
    }

    report.unitAnswered = !answered.isEmpty();
    report.answeredOn = answered;
    if (report.unitAnswered) {
        report.verdict = "a unit answers on " + answered + ".";
    } else {
        // The search follows report order, so a missing port or a failed system check is named
        // before a problem of a single port.
        const QString problem = FirstProblem(report.lines);
        report.firstProblem = problem;
        report.verdict = "no unit answered. "
            + (problem.isEmpty()
                    ? QString("Nothing else looks wrong: check the unit and its cable.")
                    : "First problem: " + problem);
    }
    return report;
}

QString DoctorLineText(const DoctorLine& line)
{
    // Both marks are nine characters wide, so the check names line up in a fixed-width font.
    QString text = QString(line.ok ? "ok       " : "PROBLEM  ") + line.check;
    if (!line.detail.isEmpty())
        text += " - " + line.detail;
    if (!line.fix.isEmpty())
        text += "; fix: " + line.fix;
    return text;
}

QString DoctorReportText(const DoctorReport& report)
{
    QStringList text { "Serial ports of this system:" };
    if (report.portList.isEmpty())
        text << "  none";
    for (const QString& line : report.portList)
        text << "  " + line;
    text << QString() << "Checks:";
    for (const DoctorLine& line : report.lines)
        text << DoctorLineText(line);
    text << QString() << "Verdict: " + report.verdict;
    return text.join('\n') + '\n';
}

/*
 * Works out why a unit does not answer and words the findings as a report. RunConnectionDoctor
 * lists the system's ports, looks for programs that grab adapters unless only network ports are
 * wanted, then takes the ports one after another: transport checks first, the identify exchange
 * just where those let it through. Identifying runs a real DeviceSession under a private event
 * loop, which IdentifyView ends once the outcome is known. The order of the collected lines
 * matters, since without an answer the first failed one becomes the verdict.
 */
#include "session/ConnectionDoctor.h"

#include "link/PortList.h"
#include "session/DeviceSession.h"
#include "session/DoctorChecks.h"
#include "session/SessionView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

using DoctorDetail::Ok;
using DoctorDetail::Problem;

// The second round is used only when the first ends neither on line nor with a version text.
constexpr int kIdentifyRounds = 2;
// The texts show in the user's language where a translator is installed;
// the command-line tool has none and prints the English.
QString IdentifyCheckName()
{
    // RunConnectionDoctor finds the identify line by comparing with this text, so the line must be
    // made with the same function.
    return QCoreApplication::translate("ConnectionDoctor", "unit answers");
}

QString IdentifiedAs()
{
    // RunConnectionDoctor cuts this prefix off by its length to get the version back, so the
    // detail must start with exactly this text.
    return QCoreApplication::translate("ConnectionDoctor", "identified as ");
}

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
        // A port error is kept as the message but does not end the wait; a later event or the
        // guard timer does.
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
    const QString check = IdentifyCheckName();
    QString version;
    QString message;
    for (int round = 0; round < kIdentifyRounds; ++round) {
        // Each round starts from fresh objects. Destruction runs in reverse order, so the session
        // goes before the view it reports to, and the view before the loop it quits.
        QEventLoop loop;
        IdentifyView view(loop);
        DeviceSession session(view);
        session.SetIdlePollEnabled(false);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        // A last resort if the session reports nothing: with a timeout of 3000 ms the loop ends
        // after 5000 ms at the latest to be asked to quit.
        guard.start(timeoutMs + 2000);
        // Queued so that connecting starts once the loop runs; a quit called before exec would
        // have no effect.
        QTimer::singleShot(0, &loop, [&session, &port] { session.ConnectClick({ port }); });
        loop.exec();
        // Both are read before GoOffline, so they show how the attempt ended and not what closing
        // the session leaves.
        message = view.message;
        version = session.VersionText();
        session.GoOffline();
        if (view.online)
            return Ok(check, IdentifiedAs() + version);
        // Something did answer, but the session did not go on line with it. That is a finding of
        // its own, so no further round is tried.
        if (!version.isEmpty())
            return Problem(check,
                QCoreApplication::translate("ConnectionDoctor", "a unit answered as '%1': %2")
                    .arg(version, message),
                QCoreApplication::translate("ConnectionDoctor", "this editor speaks to %1 only")
                    .arg(QString::fromLatin1(DeviceSession::kUnitVersion)));
    }
    return Problem(check,
        message.isEmpty()
            ? QCoreApplication::translate("ConnectionDoctor", "no answer to the identify request")
            : message,
        QCoreApplication::translate("ConnectionDoctor",
            "check that the unit is switched on, that the cable is in at both ends and that no "
            "other program talks to the unit"));
}

QList<DoctorLine> SerialChecks(const QString& port, int timeoutMs)
{
    bool opened = false;
    QList<DoctorLine> lines = SerialPortChecks(port, opened);
    // Without a port that opens, an identify attempt could only repeat the same failure after a
    // wait.
    if (opened)
        lines << IdentifyCheck(port, timeoutMs);
    return lines;
}

QString FirstProblem(const QList<DoctorLine>& lines)
{
    for (const DoctorLine& line : lines) {
        if (!line.ok)
            return line.check + ": " + line.detail
                + (line.fix.isEmpty() ? QString() : "; " + line.fix);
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
        report.lines << Problem(QCoreApplication::translate("ConnectionDoctor", "serial ports"),
            QCoreApplication::translate("ConnectionDoctor", "this system offers none"),
            NoPortsFix());

    bool serial = false;
    for (const QString& name : ports)
        serial = serial || !Doctor::IsNetworkPort(name);
    // Also run when there are no ports at all, as the system's programs can be looked at without
    // one.
    if (serial || ports.isEmpty())
        report.lines << GrabberChecks();

    QString answered;
    for (const QString& name : ports) {
        QList<DoctorLine> lines;
        if (Doctor::IsNetworkPort(name)) {
            lines = DoctorNetworkChecks(name, timeoutMs);
            const bool reachable = std::all_of(
                lines.begin(), lines.end(), [](const DoctorLine& line) { return line.ok; });
            if (reachable)
                lines << IdentifyCheck(name, timeoutMs);
        } else {
            lines = SerialChecks(name, timeoutMs);
        }
        for (DoctorLine& line : lines) {
            // Compared before the port name is put in front of the check below; afterwards the
            // texts would no longer be equal. The first port that answers is kept, so "identified
            // as X" on /dev/ttyUSB0 gives "/dev/ttyUSB0 (X)".
            if (line.ok && line.check == IdentifyCheckName() && answered.isEmpty())
                answered = name + " (" + line.detail.mid(IdentifiedAs().size()) + ")";
            line.check = name + ": " + line.check;
        }
        report.lines << lines;
    }

    report.unitAnswered = !answered.isEmpty();
    report.answeredOn = answered;
    if (report.unitAnswered) {
        report.verdict = QCoreApplication::translate("ConnectionDoctor", "a unit answers on %1.")
                             .arg(answered);
    } else {
        // The lines about missing ports and grabbing programs were added first, so a running
        // grabber is named ahead of a problem of the port itself.
        const QString problem = FirstProblem(report.lines);
        report.firstProblem = problem;
        report.verdict = problem.isEmpty()
            ? QCoreApplication::translate("ConnectionDoctor",
                "no unit answered. Nothing else looks wrong: check the unit and its cable.")
            : QCoreApplication::translate("ConnectionDoctor", "no unit answered. First problem: %1")
                  .arg(problem);
    }
    return report;
}

QString DoctorLineText(const DoctorLine& line)
{
    // Both marks are nine characters wide in English, which lines the check names up; a
    // translation has to keep its own two equal.
    QString text = (line.ok ? QCoreApplication::translate("ConnectionDoctor", "ok       ")
                            : QCoreApplication::translate("ConnectionDoctor", "PROBLEM  "))
        + line.check;
    if (!line.detail.isEmpty())
        text += " - " + line.detail;
    if (!line.fix.isEmpty())
        text += QCoreApplication::translate("ConnectionDoctor", "; fix: ") + line.fix;
    return text;
}

QString DoctorReportText(const DoctorReport& report)
{
    QStringList text { QCoreApplication::translate(
        "ConnectionDoctor", "Serial ports of this system:") };
    if (report.portList.isEmpty())
        text << QCoreApplication::translate("ConnectionDoctor", "  none");
    for (const QString& line : report.portList)
        text << "  " + line;
    text << QString() << QCoreApplication::translate("ConnectionDoctor", "Checks:");
    for (const DoctorLine& line : report.lines)
        text << DoctorLineText(line);
    text << QString()
         << QCoreApplication::translate("ConnectionDoctor", "Verdict: ") + report.verdict;
    return text.join('\n') + '\n';
}

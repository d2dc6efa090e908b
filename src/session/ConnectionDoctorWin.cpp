// The connection doctor's checks of a COM port on Windows: it is listed, its adapter's
// driver is there, and it opens (a COM port is one program's at a time). Windows has no
// device groups and names no holder.
#include "session/DoctorChecks.h"

#include "link/LinkTransport.h"
#include "link/PortList.h"
#include "link/SystemPorts.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

using DoctorDetail::Ok;
using DoctorDetail::Problem;

// QT_TRANSLATE_NOOP only marks the text for the translation tools. The translation itself happens
// where kListFix is passed to translate(), which needs the same "ConnectionDoctor" context to find
// it.
const char* const kListFix = QT_TRANSLATE_NOOP("ConnectionDoctor",
    "plug the adapter in and check the name in Device Manager (Ports "
    "(COM & LPT)); 'tunsora-cli ports' lists the ports");

// Ignores case, so "com3" finds a port listed as "COM3". The result points into the caller's list
// and is valid only while that list lives unchanged; nullptr means not listed.
const SystemPort* Find(const QList<SystemPort>& ports, const QString& name)
{
    for (const SystemPort& port : ports) {
        if (port.path.compare(name, Qt::CaseInsensitive) == 0)
            return &port;
    }
    return nullptr;
}

} // namespace

QStringList SystemPortLines()
{
    QStringList lines;
    for (const SystemPort& port : SystemSerialPorts())
        lines << port.path + ", "
                + (port.description.isEmpty()
                        ? QCoreApplication::translate("ConnectionDoctor", "no description")
                        : port.description);
    return lines;
}

QString NoPortsFix()
{
    return QCoreApplication::translate("ConnectionDoctor",
        "plug the USB-serial adapter in and install its driver; Device Manager shows it "
        "under Ports (COM & LPT)");
}

QList<DoctorLine> GrabberChecks()
{
    return {};
}

// No failed check ends the run, so one call can report several problems. A listed, free COM3 gives
// two Ok lines, as a good name adds none; an unlisted name that is no COM name gives a problem for
// each of the first two checks and then the result of opening it.
QList<DoctorLine> SerialPortChecks(const QString& port, bool& opened)
{
    QList<DoctorLine> lines;
    opened = false;
    // Kept in a local because listed points into it until the end of the function.
    const QList<SystemPort> ports = SystemSerialPorts();
    const SystemPort* listed = Find(ports, port);
    const bool comName = QRegularExpression(
        QStringLiteral("^(\\\\\\\\\\.\\\\)?COM[0-9]+$"), QRegularExpression::CaseInsensitiveOption)
                             .match(port)
                             .hasMatch();
    if (!comName)
        lines << Problem(QCoreApplication::translate("ConnectionDoctor", "is a COM port"),
            QCoreApplication::translate("ConnectionDoctor", "%1 is not a COM port name").arg(port),
            QCoreApplication::translate(
                "ConnectionDoctor", "name the port as Windows does, e.g. COM3"));
    // A driver that is installed and running announces its ports in the system's list.
    if (listed != nullptr)
        lines << Ok(QCoreApplication::translate("ConnectionDoctor", "exists"),
            listed->description.isEmpty() ? port : port + " (" + listed->description + ")");
    else
        lines << Problem(QCoreApplication::translate("ConnectionDoctor", "exists"),
            QCoreApplication::translate("ConnectionDoctor", "%1 is not among the system's ports")
                .arg(port),
            QCoreApplication::translate("ConnectionDoctor", kListFix));
    const QString problem = SerialOpenProblem(port);
    const QString check = QCoreApplication::translate("ConnectionDoctor", "opens and is free");
    // An empty text means that the port opened. The busy case is recognised by its English
    // wording, so that phrase has to stay the same in what SerialOpenProblem returns.
    if (problem.isEmpty()) {
        opened = true;
        lines << Ok(check, port);
    } else if (problem.contains(QLatin1String("in use by another program"))) {
        lines << Problem(check, problem,
            QCoreApplication::translate("ConnectionDoctor",
                "close the program that has it (another editor, a "
                "terminal program) and try again"));
    } else {
        // An unlisted port gets the advice to plug in and look it up; a listed one is known to the
        // system, so the advice turns to its driver.
        lines << Problem(check, problem,
            listed == nullptr ? QCoreApplication::translate("ConnectionDoctor", kListFix)
                              : QCoreApplication::translate("ConnectionDoctor",
                                  "the adapter's driver does not answer; plug it in "
                                  "again or reinstall its driver"));
    }
    return lines;
}

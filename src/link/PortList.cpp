/*
 * Gathers the system's serial ports and the ones the user named into one list, orders it for
 * scanning and describes each entry. Ordering goes by the number at the end of a name, compared as
 * text, and falls back to the name itself. Descriptions come from a separate pass with a fresh
 * look at the system's ports, so a serial port that has gone since the listing just gets an empty
 * text.
 */
#include "link/PortList.h"

#include "link/NetworkPort.h"
#include "link/SystemPorts.h"

#include <QFileInfo>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace {

// The digits the name ends in, without leading zeros; empty when it has none.
QStringView TrailingNumber(const QString& name, bool& hasNumber)
{
    qsizetype start = name.size();
    while (start > 0 && name.at(start - 1).isDigit())
        --start;
    hasNumber = start < name.size();
    QStringView digits = QStringView(name).mid(start);
    // One digit is kept, so COM0 gives 0 and COM007 gives 7. The view points into name, which must
    // outlive it.
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    return digits;
}

// Compared as digit strings, so no name is too long a number.
bool ScansBefore(const QString& a, const QString& b)
{
    bool aNumbered = false;
    bool bNumbered = false;
    const QStringView aDigits = TrailingNumber(a, aNumbered);
    const QStringView bDigits = TrailingNumber(b, bNumbered);
    if (aNumbered != bNumbered)
        return aNumbered;
    // With leading zeros gone, the shorter number is the smaller: COM9 comes before COM10. Equal
    // lengths compare digit by digit, which is numeric order.
    if (aDigits.size() != bDigits.size())
        return aDigits.size() < bDigits.size();
    if (const int c = aDigits.compare(bDigits); c != 0)
        return c < 0;
    return a < b;
}

} // namespace

QStringList OrderPortNames(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), ScansBefore);
    return names;
}

QStringList ListPorts(const QStringList& named)
{
    QStringList ports;
    for (const SystemPort& port : SystemSerialPorts())
        ports.append(port.path);
    for (const QString& name : named) {
        if (!name.isEmpty())
            ports.append(SerialPortPath(name));
    }
    // Runs after the names are completed to paths, so a user's short name and the system's full
    // path for one port count as the same.
    ports.removeDuplicates();
    return OrderPortNames(ports);
}

QString PortDetailsText(const QString& description, const QString& serialNumber)
{
    QStringList parts;
    if (!description.trimmed().isEmpty())
        parts.append(description.trimmed());
    if (!serialNumber.trimmed().isEmpty())
        parts.append(QStringLiteral("S/N ") + serialNumber.trimmed());
    return parts.join(QStringLiteral(", "));
}

QStringList DescribePorts(const QStringList& paths)
{
    const QList<SystemPort> infos = SystemSerialPorts();
    QStringList details;
    for (const QString& path : paths) {
        QString text;
        if (IsNetworkPortName(path)) {
            const NetworkPort port = ParseNetworkPort(path);
            if (port.kind == NetworkPort::RawTcp)
                text = QStringLiteral("device server, raw TCP");
            else if (port.kind == NetworkPort::ComPortControl)
                text = QStringLiteral("device server, RFC 2217");
            else if (port.kind == NetworkPort::Service)
                text = QStringLiteral("venue service, room ") + port.room;
        } else {
            // A /dev/serial/by-id name is the same adapter as the node it points to.
            const QString canonical = QFileInfo(path).canonicalFilePath();
            for (const SystemPort& info : infos) {
                if (info.path == path || (!canonical.isEmpty() && info.path == canonical)) {
                    text = PortDetailsText(info.description, info.serialNumber);
                    break;
                }
            }
        }
        // Added even when empty, as for a network name that does not parse, so that details keep
        // the indexes of paths.
        details.append(text);
    }
    return details;
}

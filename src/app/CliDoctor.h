#pragma once
#include <QList>
#include <QString>
struct DoctorLine {
    bool ok = false;
    QString check;
    QString detail;
    QString fix;
};
// Name resolution, TCP connection and (for rfc2217://) the negotiation result.
QList<DoctorLine> DoctorNetworkChecks(const QString& portName, int timeoutMs);

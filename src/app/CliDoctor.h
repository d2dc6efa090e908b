#pragma once
#include "protocol/ConnectionDoctor.h" // DoctorLine

#include <QList>
#include <QString>

// Name resolution, TCP connection and (for rfc2217://) the negotiation result.
QList<DoctorLine> DoctorNetworkChecks(const QString& portName, int timeoutMs);

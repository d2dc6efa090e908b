/*
 * Gives the wording for a connection state and for the port being tried.
 */
#include "session/SessionView.h"

QString ConnectionStateText(ConnectionState state)
{
    switch (state) {
    case ConnectionState::OnLine: return QStringLiteral("OnLine");
    case ConnectionState::Wait: return QStringLiteral("Wait");
    // Shares the return below, so a value outside the enum also reads "OffLine".
    case ConnectionState::OffLine: break;
    }
    return QStringLiteral("OffLine");
}

QString ScanningText(const QString& port)
{
    return QStringLiteral("Scaning Port ") + port + QStringLiteral(" ......");
}

/*
 * Recognises port names that begin with a known network scheme and splits them into kind, host,
 * port number and room. The scheme test runs first, on the raw text before "://", so a serial name
 * never reaches the URL parser. Whatever fails after that fills the error text and hands back an
 * empty result, whose kind None is the caller's sign of failure.
 */
#include "link/NetworkPort.h"

#include <QUrl>

namespace {

NetworkPort::Kind KindOfScheme(const QString& scheme)
{
    if (scheme.compare(QLatin1String("tcp"), Qt::CaseInsensitive) == 0)
        return NetworkPort::RawTcp;
    if (scheme.compare(QLatin1String("rfc2217"), Qt::CaseInsensitive) == 0)
        return NetworkPort::ComPortControl;
    if (scheme.compare(QLatin1String("tunsora"), Qt::CaseInsensitive) == 0)
        return NetworkPort::Service;
    return NetworkPort::None;
}

NetworkPort Refuse(QString* error, const QString& why)
{
    if (error != nullptr)
        *error = why;
    return {};
}

} // namespace

bool IsNetworkPortName(const QString& name)
{
    const qsizetype colon = name.indexOf(QLatin1String("://"));
    return colon > 0 && KindOfScheme(name.left(colon)) != NetworkPort::None;
}

NetworkPort ParseNetworkPort(const QString& name, QString* error)
{
    if (!IsNetworkPortName(name))
        return Refuse(error, QStringLiteral("%1 is not a network port.").arg(name));
    const QUrl url(name.trimmed(), QUrl::StrictMode);
    const QString scheme = name.left(name.indexOf(QLatin1String("://")));
    const bool service = KindOfScheme(scheme) == NetworkPort::Service;
    const QString usage = service
        ? QStringLiteral("%1 is not a service port: write %2://HOST:PORT/ROOM.").arg(name, scheme)
        : QStringLiteral("%1 is not a network port: write %2://HOST:PORT.").arg(name, scheme);
    // Anything beyond host and port (and the room) would be ignored silently; better
    // to say so. A token never travels in the name: it would end up in logs.
    const QString path = url.path(QUrl::FullyDecoded);
    const bool pathFits = service ? path.size() > 1 && path.startsWith(u'/')
                                  : path.isEmpty() || path == QLatin1String("/");
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || !pathFits
        || url.hasQuery() || url.hasFragment())
        return Refuse(error, usage);
    // A missing port comes back as -1 and fails the range test just as 0 does: there is no default
    // port.
    const int port = url.port(-1);
    if (port < 1 || port > 65535)
        return Refuse(error, usage);
    NetworkPort parsed;
    parsed.kind = KindOfScheme(url.scheme());
    parsed.host = url.host();
    parsed.port = static_cast<quint16>(port);
    if (service)
        parsed.room = path.mid(1);
    return parsed;
}

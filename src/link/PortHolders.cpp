/*
 * Joins the name and process number of each holder into one text, empty without holders.
 */
#include "link/PortHolders.h"

#include <QStringList>

QString DescribeHolders(const QList<PortHolder>& holders)
{
    QStringList parts;
    for (const PortHolder& holder : holders)
        parts.append(QStringLiteral("%1 (PID %2)").arg(holder.name).arg(holder.pid));
    return parts.join(QStringLiteral(", "));
}

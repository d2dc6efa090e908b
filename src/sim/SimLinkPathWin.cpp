#include "sim/SimLinkPath.h"

#include <QFileInfo>

// --link goes with a pseudo-terminal only, which Windows does not have: a path is free
// or taken, never a link of ours.
LinkSpot InspectLinkPath(const QString& path)
{
    const QFileInfo spot(path);
    return spot.exists() || spot.isSymLink() ? LinkSpot::Taken : LinkSpot::Free;
}

bool RemoveStaleLink(const QString&)
{
    return false;
}

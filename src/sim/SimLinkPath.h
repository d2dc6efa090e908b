#pragma once

// What is at the place asked for the pseudo-terminal's symlink (--link). One file per
// system: SimLinkPathUnix.cpp, SimLinkPathWin.cpp.

#include <QString>

enum class LinkSpot {
    Free,
    StaleLink, // ours from an earlier run: a link to a pseudo-terminal that is gone
    LivePty, // a link to a pseudo-terminal in use, likely another simulator's
    Taken, // the user's: a file, a directory, a link to anything else
};

LinkSpot InspectLinkPath(const QString& path);
// Removes a link found as StaleLink; false when it could not be removed.
bool RemoveStaleLink(const QString& path);

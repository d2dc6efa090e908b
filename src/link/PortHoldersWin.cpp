#include "link/PortHolders.h"

// Windows opens a COM port for one program only and names no holder: the refused open
// ("in use by another program") is all there is to say.
QList<PortHolder> PortHolders(const QString&)
{
    return {};
}

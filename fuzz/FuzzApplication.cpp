/*
 * Builds one static QCoreApplication on the first call, with static argc and argv it keeps using.
 */
#include "FuzzCheck.h"

#include <QCoreApplication>

void EnsureFuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
}

#include "app/ProgramArguments.h"

#include "unit/DiskFiles.h"

#include <QByteArray>

// Straight from argv: Qt's own list turns bytes that are not UTF-8 into
// U+FFFD, and a file name with them into the name of no file.
QStringList ProgramArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(DecodeFileName(QByteArray(argv[i])));
    return args;
}

#include "app/ProgramArguments.h"

#include <windows.h>
// After windows.h.
#include <shellapi.h>

// argv holds the ANSI code page's version, which loses every character outside it (a
// Chinese file name on a Western system): the wide command line has them all.
QStringList ProgramArguments(int, char**)
{
    QStringList args;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return args;
    for (int i = 1; i < count; ++i)
        args.append(QString::fromWCharArray(wide[i]));
    ::LocalFree(wide);
    return args;
}

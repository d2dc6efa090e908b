#include "app/CliPassword.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace {

QString Strip(QString line)
{
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// Typing on the console is not echoed while the prompt waits; Ctrl-C and Ctrl-Break end
// the program at once, with the console put back and nothing sent to the unit.
class QuietConsole {
public:
    QuietConsole(HANDLE input, const char* prompt)
        : input(input)
        , console(::GetConsoleMode(input, &saved) != 0)
    {
        if (!console)
            return;
        Active = this;
        ::SetConsoleCtrlHandler(OnControl, TRUE);
        ::SetConsoleMode(
            input, (saved | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~ENABLE_ECHO_INPUT);
        std::fputs(prompt, stderr);
        std::fflush(stderr);
    }
    ~QuietConsole()
    {
        if (!console)
            return;
        Restore();
        ::SetConsoleCtrlHandler(OnControl, FALSE);
        Active = nullptr;
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

    bool IsConsole() const { return console; }

private:
    void Restore()
    {
        ::SetConsoleMode(input, saved);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }

    // Runs on a thread of the console's own; the waiting read is simply left behind.
    static BOOL WINAPI OnControl(DWORD event)
    {
        if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
            return FALSE;
        if (Active != nullptr)
            Active->Restore();
        std::fputs("tunsora-cli: interrupted\n", stderr);
        std::fflush(stderr);
        // The exit codes a shell gives SIGINT and SIGTERM on Linux.
        std::_Exit(event == CTRL_C_EVENT ? 130 : 143);
    }

    static inline QuietConsole* Active = nullptr;
    const HANDLE input;
    DWORD saved = 0;
    const bool console;
};

// A console line arrives whole; its characters are wide, so any script types in.
std::optional<QString> ReadConsoleLine(HANDLE input)
{
    QString line;
    bool any = false;
    for (;;) {
        wchar_t c = 0;
        DWORD n = 0;
        if (!::ReadConsoleW(input, &c, 1, &n, nullptr) || n != 1)
            break;
        any = true;
        if (c == L'\n')
            break;
        line.append(QChar(static_cast<char16_t>(c)));
    }
    if (!any)
        return std::nullopt;
    return Strip(line);
}

// Byte by byte from a pipe or file, so that a second password on the next line stays
// unread.
std::optional<QString> ReadPipeLine(HANDLE input)
{
    QByteArray line;
    bool any = false;
    for (;;) {
        char c = 0;
        DWORD n = 0;
        if (!::ReadFile(input, &c, 1, &n, nullptr) || n != 1)
            break;
        any = true;
        if (c == '\n')
            break;
        line.append(c);
    }
    if (!any)
        return std::nullopt;
    return Strip(QString::fromLocal8Bit(line));
}

} // namespace

std::optional<QString> ReadPasswordLine(const QString& file, const char* prompt)
{
    ProtectSecrets();
    if (!file.isEmpty()) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return std::nullopt;
        return Strip(QString::fromLocal8Bit(in.readLine()));
    }
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const QuietConsole console(input, prompt);
    return console.IsConsole() ? ReadConsoleLine(input) : ReadPipeLine(input);
}

// Windows writes no core files unasked; the error-report dialog is the nearest thing
// that could copy the process, so it is turned off.
void ProtectSecrets()
{
    ::SetErrorMode(::GetErrorMode() | SEM_NOGPFAULTERRORBOX);
}

/*
 * Reads one password line from a file or from standard input, with echo off when the input is a
 * terminal. The stdin path routes the stop signals into a pipe, quiets the terminal, then polls
 * both, so an interrupt is dealt with in ordinary code and not inside the handler. On a normal
 * return the two guards undo themselves in reverse order; an interrupted prompt ends the process
 * without destructors, so it restores the terminal by hand first.
 */
#include "app/CliPassword.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A signal handler can reach only static data. The pipe is made on first use and kept for later
// prompts; -1 means not made yet.
int PromptSignalPipe[2] = { -1, -1 };

void OnPromptSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    // write may be called from a signal handler, where stdio may not. The pipe is non-blocking, so
    // a full one cannot hang the handler.
    [[maybe_unused]] const ssize_t n = ::write(PromptSignalPipe[1], &number, 1);
}

QString Strip(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

// While the prompt waits, SIGINT, SIGTERM and SIGHUP come here instead of to the
// run's own handling, which would first say goodbye to the unit.
class PromptSignals {
public:
    PromptSignals()
    {
        if (PromptSignalPipe[0] < 0 && ::pipe2(PromptSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        struct sigaction action { };
        action.sa_handler = OnPromptSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // the wait must wake up
        installed = ::sigaction(SIGINT, &action, &oldInt) == 0
            && ::sigaction(SIGTERM, &action, &oldTerm) == 0
            && ::sigaction(SIGHUP, &action, &oldHup) == 0;
    }
    ~PromptSignals()
    {
        if (!installed)
            return;
        ::sigaction(SIGINT, &oldInt, nullptr);
        ::sigaction(SIGTERM, &oldTerm, nullptr);
        ::sigaction(SIGHUP, &oldHup, nullptr);
    }
    PromptSignals(const PromptSignals&) = delete;
    PromptSignals& operator=(const PromptSignals&) = delete;

    // With -1 the read loop polls stdin alone.
    int Fd() const { return installed ? PromptSignalPipe[0] : -1; }

private:
    struct sigaction oldInt { };
    struct sigaction oldTerm { };
    struct sigaction oldHup { };
    bool installed = false;
};

class QuietTerminal {
public:
    explicit QuietTerminal(const char* prompt)
        : terminal(::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved) == 0)
    {
        if (!terminal)
            return;
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::fputs(prompt, stderr);
        std::fflush(stderr);
    }
    ~QuietTerminal() { Restore(); }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

    void Restore()
    {
        if (!terminal)
            return;
        // Cleared first, so the destructor does nothing after an explicit call. The newline below
        // stands in for the Enter that was not echoed.
        terminal = false;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputc('\n', stderr);
    }

private:
    // Must stay declared above terminal: members are initialised in this order, and terminal's
    // initialiser fills saved through tcgetattr, which a later {} would wipe.
    termios saved {};
    bool terminal;
};

[[noreturn]] void EndInterrupted(QuietTerminal& tty, int signal)
{
    tty.Restore();
    std::fputs("tunsora-cli: interrupted\n", stderr);
    std::fflush(stderr);
    // The shell's convention for a death by signal: SIGINT (2) gives 130, SIGTERM (15) gives 143.
    std::_Exit(128 + signal);
}

std::optional<QString> ReadStdin(const char* prompt)
{
    // Declared before tty, so the signals are already caught when echo goes off and still caught
    // when it comes back.
    const PromptSignals interrupts;
    QuietTerminal tty(prompt);
    // Byte by byte, so that a second password on the next line stays unread.
    QByteArray line;
    bool any = false;
    for (;;) {
        pollfd waits[2] = { { STDIN_FILENO, POLLIN, 0 }, { interrupts.Fd(), POLLIN, 0 } };
        if (::poll(waits, interrupts.Fd() < 0 ? 1 : 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        unsigned char caught = 0;
        // Looked at before stdin, so an interrupt wins over a key that arrived in the same wait.
        if ((waits[1].revents & POLLIN) != 0 && ::read(interrupts.Fd(), &caught, 1) == 1)
            EndInterrupted(tty, caught);
        if (waits[0].revents == 0)
            continue;
        char c = 0;
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 1)
            break;
        any = true;
        if (c == '\n')
            break;
        line.append(c);
    }
    // An empty line still counts as an answer, the empty string; only input that ends before its
    // first byte gives nothing.
    if (!any)
        return std::nullopt;
    return Strip(line);
}

} // namespace

std::optional<QString> ReadPasswordLine(const QString& file, const char* prompt)
{
    ProtectSecrets();
    if (!file.isEmpty()) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return std::nullopt;
        return Strip(in.readLine());
    }
    return ReadStdin(prompt);
}

void ProtectSecrets()
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &none);
}

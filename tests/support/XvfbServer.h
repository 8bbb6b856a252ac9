#pragma once

// Starting a private Xvfb for a test. Never on :0: the toolkit falls back to
// that display when DISPLAY is empty or unset, so a plug-in or widget test
// running headless beside this one would attach to the server and die with
// it when it goes.

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xvfb
{
constexpr int firstDisplayNumber = 64;
constexpr int displayNumbersTried = 64;
// A stuck server start is a failure, not a hang of the test run.
constexpr int serverStartLimitMs = 30000;

/** Reads the display number Xvfb writes once it accepts connections. */
inline std::string readDisplayNumber (int fd)
{
    std::string number;
    pollfd readable { fd, POLLIN, 0 };
    while (poll (&readable, 1, serverStartLimitMs) > 0)
    {
        char buffer[16];
        const auto got = read (fd, buffer, sizeof (buffer));
        if (got <= 0)
            break;
        number.append (buffer, (size_t) got);
        if (number.find ('\n') != std::string::npos)
            break;
    }
    while (! number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    return number;
}

/** Starts Xvfb on that display number; the display's name (":N") once it
    accepts connections and its pid in serverProcess, or empty when it could
    not take that display (another server holds it). The server ends with
    the test even when the test dies without running destructors. */
inline std::string startServerOn (int displayNumber, const std::string& screen, pid_t& serverProcess)
{
    int pipeEnds[2];
    if (pipe (pipeEnds) != 0)
        return {};

    const std::string display = ":" + std::to_string (displayNumber);
    const std::string fd = std::to_string (pipeEnds[1]);
    // -noreset: atoms interned by the test must survive moments without clients.
    const char* arguments[] = { "Xvfb",          display.c_str(), "-displayfd", fd.c_str(), "-screen",  "0",
                                screen.c_str(), "-nolisten",     "tcp",        "-noreset", nullptr };
    const pid_t parent = getpid();
    const pid_t process = fork();
    if (process == 0)
    {
        // Only async-signal-safe calls until exec.
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit (127);
        close (pipeEnds[0]);
        // The server's start-up chatter would bury the test output.
        const int quiet = open ("/dev/null", O_WRONLY);
        if (quiet >= 0)
        {
            dup2 (quiet, STDOUT_FILENO);
            dup2 (quiet, STDERR_FILENO);
        }
        execvp ("Xvfb", const_cast<char**> (arguments));
        _exit (127);
    }
    close (pipeEnds[1]);
    if (process < 0)
    {
        close (pipeEnds[0]);
        return {};
    }

    const auto number = readDisplayNumber (pipeEnds[0]);
    close (pipeEnds[0]);
    if (number.empty())
    {
        // A failed exec or a taken display closes the pipe without a number.
        waitpid (process, nullptr, 0);
        return {};
    }
    serverProcess = process;
    return ":" + number;
}

/** Starts Xvfb on the first free display from firstDisplayNumber on (an
    offset by process id spreads parallel tests); empty when none started. */
inline std::string startServer (const std::string& screen, pid_t& serverProcess)
{
    const int offset = (int) (getpid() % displayNumbersTried);
    for (int attempt = 0; attempt < displayNumbersTried; ++attempt)
    {
        auto name = startServerOn (firstDisplayNumber + (offset + attempt) % displayNumbersTried, screen, serverProcess);
        if (! name.empty())
            return name;
    }
    return {};
}

/** Ends a server started above. */
inline void stopServer (pid_t serverProcess)
{
    if (serverProcess <= 0)
        return;
    kill (serverProcess, SIGTERM);
    waitpid (serverProcess, nullptr, 0);
}
} // namespace xvfb

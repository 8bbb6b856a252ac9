#pragma once

// Work that may hang or end the process, run in a child process under a
// watchdog: a plug-in stuck on a display that never answers, or one that
// takes the host down with its X server, fails its test with a clear message
// instead of hanging or crashing the test runner. The child names its steps
// as it goes, so a failure says where it stopped. The parent may serve
// descriptors meanwhile (a display of the test's own) and react to steps.
//
// gtest assertions work in the child: their messages print at once, and any
// failure makes the child's exit status failedStatus. Fork before the test
// process has threads or loads a plug-in: the child starts from a copy.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace childwatch
{
constexpr int failedStatus = 3;

namespace detail
{
inline int& stepPipe()
{
    static int fd = -1;
    return fd;
}
} // namespace detail

/** In the child: reports the step it is about to take. */
inline void step (const std::string& name)
{
    const std::string line = name + "\n";
    if (detail::stepPipe() >= 0)
    {
        const auto written = write (detail::stepPipe(), line.data(), line.size());
        (void) written;
    }
}

/** What became of the child. */
struct Outcome
{
    bool timedOut = false;
    bool exited = false;
    int exitStatus = -1;
    int signal = 0;
    std::vector<std::string> steps;

    bool succeeded() const { return exited && exitStatus == 0; }
    std::string lastStep() const { return steps.empty() ? "(before the first step)" : steps.back(); }

    /** For the failure message. */
    std::string describe (int deadlineSeconds) const
    {
        if (timedOut)
            return "no end within " + std::to_string (deadlineSeconds) + " s (killed); it hung at: " + lastStep();
        if (signal != 0)
            return std::string ("died of signal ") + strsignal (signal) + " at: " + lastStep();
        if (exitStatus == failedStatus)
            return "failed the checks printed above; last step: " + lastStep();
        if (exitStatus != 0)
            return "exited with status " + std::to_string (exitStatus) + " at: " + lastStep();
        return "finished; last step: " + lastStep();
    }
};

/** Descriptors the parent serves while it waits (a display of the test's own). */
struct Service
{
    std::function<std::vector<int>()> descriptors;
    std::function<void()> serve;
};

/** Runs body in a child process and waits at most deadlineSeconds for it
    to end. The child ends with std::exit, so static destructors (the
    plug-in's included) run as at a normal exit. onStep sees each step the
    parent reads, after the service has taken everything ready. */
inline Outcome runInChild (const std::function<void()>& body, int deadlineSeconds, const Service& service = {},
                           const std::function<void (const std::string&)>& onStep = {})
{
    Outcome outcome;
    int ends[2];
    // Not inherited by what the child starts (a server would hold it open).
    if (pipe2 (ends, O_CLOEXEC) != 0)
    {
        ADD_FAILURE() << "pipe: " << std::strerror (errno);
        return outcome;
    }
    std::fflush (stdout);
    std::fflush (stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        close (ends[0]);
        detail::stepPipe() = ends[1];
        body();
        std::fflush (stdout);
        std::exit (::testing::Test::HasFailure() ? failedStatus : 0);
    }
    close (ends[1]);
    if (child < 0)
    {
        close (ends[0]);
        ADD_FAILURE() << "fork: " << std::strerror (errno);
        return outcome;
    }

    fcntl (ends[0], F_SETFL, O_NONBLOCK);
    std::string pending;
    bool pipeOpen = true;
    // False when nothing more is there for now.
    const auto readSteps = [&] {
        char buffer[512];
        const auto got = read (ends[0], buffer, sizeof (buffer));
        if (got < 0 && errno == EAGAIN)
            return false;
        if (got <= 0)
        {
            pipeOpen = false;
            return false;
        }
        pending.append (buffer, (size_t) got);
        for (auto newline = pending.find ('\n'); newline != std::string::npos; newline = pending.find ('\n'))
        {
            outcome.steps.push_back (pending.substr (0, newline));
            pending.erase (0, newline + 1);
            if (onStep)
                onStep (outcome.steps.back());
        }
        return true;
    };

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (deadlineSeconds);
    int status = 0;
    for (;;)
    {
        std::vector<pollfd> watched;
        if (pipeOpen)
            watched.push_back ({ ends[0], POLLIN, 0 });
        if (service.descriptors)
            for (int fd : service.descriptors())
                watched.push_back ({ fd, POLLIN, 0 });
        poll (watched.data(), (nfds_t) watched.size(), 20);
        if (service.serve)
            service.serve();
        if (pipeOpen && ! watched.empty() && (watched[0].revents & (POLLIN | POLLHUP)) != 0)
            readSteps();

        const pid_t ended = waitpid (child, &status, WNOHANG);
        if (ended == child)
            break;
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill (child, SIGKILL);
            waitpid (child, &status, 0);
            outcome.timedOut = true;
            break;
        }
    }
    // What the child wrote just before it ended.
    if (service.serve)
        service.serve();
    while (pipeOpen && readSteps())
    {
    }
    close (ends[0]);

    if (! outcome.timedOut)
    {
        outcome.exited = WIFEXITED (status);
        outcome.exitStatus = outcome.exited ? WEXITSTATUS (status) : -1;
        outcome.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    }
    return outcome;
}
} // namespace childwatch

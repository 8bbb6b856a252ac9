#pragma once

// An Xvfb server of the test's own, for tests that need X.

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vsttest
{
/** An Xvfb server on a display number it picks itself; name is empty when
    Xvfb could not be started. */
class VirtualDisplay
{
public:
    /** screen: Xvfb's "WIDTHxHEIGHTxDEPTH" for screen 0. */
    explicit VirtualDisplay (const std::string& screen = "1280x1024x24")
    {
        int pipeEnds[2];
        if (pipe (pipeEnds) != 0)
            return;
        const std::string fd = std::to_string (pipeEnds[1]);
        const char* arguments[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr };
        if (posix_spawnp (&server, "Xvfb", nullptr, nullptr, const_cast<char**> (arguments), environ) != 0)
            server = 0;
        close (pipeEnds[1]);

        // Xvfb writes the display number when it is ready.
        char number[16] {};
        if (server != 0 && read (pipeEnds[0], number, sizeof (number) - 1) > 0)
            name = ":" + std::to_string (std::atoi (number));
        close (pipeEnds[0]);
    }

    ~VirtualDisplay()
    {
        if (server != 0)
        {
            kill (server, SIGTERM);
            waitpid (server, nullptr, 0);
        }
    }

    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;

    std::string name;

private:
    pid_t server = 0;
};

/** Points DISPLAY at a server for the plug-ins a test loads, and back. */
class DisplayEnvironment
{
public:
    explicit DisplayEnvironment (const std::string& name)
    {
        if (const char* old = std::getenv ("DISPLAY"))
        {
            previous = old;
            hadPrevious = true;
        }
        setenv ("DISPLAY", name.c_str(), 1);
    }

    ~DisplayEnvironment()
    {
        if (hadPrevious)
            setenv ("DISPLAY", previous.c_str(), 1);
        else
            unsetenv ("DISPLAY");
    }

private:
    std::string previous;
    bool hadPrevious = false;
};
} // namespace vsttest

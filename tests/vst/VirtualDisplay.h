#pragma once

// An Xvfb server of the test's own, for tests that need X.

#include "XvfbServer.h"

#include <cstdlib>
#include <string>

namespace vsttest
{
/** An Xvfb server of the test's own (never on :0); name is empty when Xvfb
    could not be started. */
class VirtualDisplay
{
public:
    /** screen: Xvfb's "WIDTHxHEIGHTxDEPTH" for screen 0. */
    explicit VirtualDisplay (const std::string& screen = "1280x1024x24") : name (xvfb::startServer (screen, server)) {}

    ~VirtualDisplay() { xvfb::stopServer (server); }

    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;

private:
    pid_t server = 0;

public:
    std::string name;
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

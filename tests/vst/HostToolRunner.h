#pragma once

// The command-line host (VSTHOST_EXECUTABLE) run as a user runs it, and what
// it prints read back. Its editor session waits for each step's effect with
// the tests' own deadline.

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <unistd.h>

namespace vsttest
{
/** The host tool's exit status as pclose gives it (WEXITSTATUS for the
    tool's own: 3 when the editor or an action changed nothing within the
    wait), and its output with errors. */
struct HostToolRun
{
    int status = -1;
    std::string output;
};

inline HostToolRun runHostTool (const std::string& arguments)
{
    HostToolRun run;
    const std::string command = "HALVENOR_WAIT_SECONDS=" + std::to_string (waitfor::deadline.count()) + " '" + VSTHOST_EXECUTABLE + "' "
                                + arguments + " 2>&1";
    FILE* pipe = popen (command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread (buffer, 1, sizeof (buffer), pipe)) > 0)
        run.output.append (buffer, count);
    run.status = pclose (pipe);
    return run;
}

/** A file in the test's temporary folder; the process id keeps parallel runs apart. */
inline std::string temporaryPath (const std::string& prefix, const std::string& name)
{
    return ::testing::TempDir() + prefix + "-" + std::to_string (::getpid()) + "-" + name;
}

/** The value the host tool's last parameter table shows for a slot. */
inline float lastValueOf (const std::string& output, int slot)
{
    std::istringstream lines (output);
    std::string line;
    float value = -1.0f;
    while (std::getline (lines, line))
        if (line.rfind (std::to_string (slot) + "\t", 0) == 0)
            value = std::stof (line.substr (line.rfind ('\t') + 1));
    return value;
}
} // namespace vsttest

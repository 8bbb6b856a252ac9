#pragma once

// Real windows for widget tests: a private Xvfb server for the test's
// lifetime, made fit for the toolkit. A bare server has no window manager,
// so the atoms one would create are missing and some of the toolkit's
// requests fail; inside a plug-in build the toolkit installs no X error
// handler, and Xlib's default one ends the process. The session interns
// those atoms and installs a handler that counts errors instead.
//
// Construct it before the toolkit's GUI starts (it sets DISPLAY, which the
// toolkit reads once when it opens its connection) and let it outlive that
// GUI. No X headers here: their macros (KeyPress, None) clash with the
// toolkit's names.

#include <string>

namespace xvfb
{
class Session
{
public:
    /** Starts Xvfb on a free display number and points DISPLAY at it. */
    Session();
    /** Stops the server and restores DISPLAY. */
    ~Session();

    Session (const Session&) = delete;
    Session& operator= (const Session&) = delete;

    /** False when Xvfb could not be started; then getProblem() says why. */
    bool isRunning() const noexcept { return connection != nullptr; }
    const std::string& getProblem() const noexcept { return problem; }
    const std::string& getDisplayName() const noexcept { return displayName; }

    /** Top-level windows the server shows now (mapped children of the
        root), after sending the toolkit's pending requests. */
    int countMappedTopLevelWindows() const;

    /** X errors dropped by the handler since the process started. */
    static int getNumIgnoredErrors() noexcept;

private:
    void* connection = nullptr; // our own Display*, held so the server keeps its state
    int serverProcess = 0;
    std::string displayName;
    std::string previousDisplay;
    bool hadPreviousDisplay = false;
    std::string problem;
};
} // namespace xvfb

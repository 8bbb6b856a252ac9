// Two instances of the product in one process, as a host runs them, their
// editors side by side in real X windows that a window manager frames and
// focuses: what one editor has open (its file dialog) stays that editor's,
// and the other editor takes its own clicks meanwhile. The toolkit keeps
// one modal state and one stacking order per process, so a dialog modal
// to the whole process would take the other editor's clicks; and a file
// name typed in one editor's dialog takes the keys again when that editor's
// window is activated after the other one had them. Needs the xvfb and
// openbox packages.

#include "WindowManager.h"

#include "HostKeyRecorder.h"
#include "OwnDialogSupport.h"
#include "ScreenPicture.h"

#include "EditorHost.h"
#include "EditorWaits.h"
#include "ModuleCopy.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace vsttest;

namespace
{
// Points of the product skin, of the preset browser under it and of the
// toolkit's dialog, which opens centred in the editor, in window coordinates.
constexpr int browseX = 470, browseY = 28;
constexpr int savePresetX = 519, browserSaveY = 497;
constexpr int knobX = 53, knobY = 116, knobSlot = 0; // "early size"
constexpr int listLeft = 72, listTop = 94, listWidth = 576, listHeight = 340;
constexpr int dialogSaveLeft = 572, dialogSaveTop = 479, dialogSaveWidth = 70, dialogSaveHeight = 26;

class ProductEditorTwoInstances : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        if (const auto why = owndialog::whyNotOpened(); ! why.empty())
            GTEST_SKIP() << why;
        windowManager = std::make_unique<xvfb::WindowManager> (server.name);
        ASSERT_TRUE (windowManager->isRunning()) << windowManager->getProblem();
        ASSERT_TRUE (module.copied) << productModulePath();

        // Both dialogs open in one folder of the shared user settings.
        recent = module.folder.getChildFile ("recent");
        ASSERT_TRUE (recent.createDirectory());
        ASSERT_TRUE (owndialog::writeRecentlyUsedFolder (module.folder, recent));

        environment = std::make_unique<DisplayEnvironment> (server.name);
        first = std::make_unique<Instance> (module.path);
        second = std::make_unique<Instance> (module.path);
        (*first)->resume();
        (*second)->resume();
        display = std::make_unique<vsthost::EditorDisplay>();
        firstWindow = std::make_unique<vsthost::EditorWindow> (**first, *display, 0, 0);
        secondWindow = std::make_unique<vsthost::EditorWindow> (**second, *display, 760, 0);
        for (auto* window : { firstWindow.get(), secondWindow.get() })
        {
            ASSERT_TRUE (window->open());
            ASSERT_TRUE (waitfor::untilDrawn (*window));
        }
        closedHeight = firstWindow->getHeight();

        // The window manager places them over each other: side by side, as a user would.
        XMoveWindow (display->get(), firstWindow->getWindowId(), 10, 40);
        XMoveWindow (display->get(), secondWindow->getWindowId(), 800, 40);
        XFlush (display->get());
        ASSERT_TRUE (idleUntil ("the windows side by side",
                                [&] { return leftOnScreen (*secondWindow) - leftOnScreen (*firstWindow) > 760; },
                                [&] { return "left edges at " + std::to_string (leftOnScreen (*firstWindow)) + " and "
                                             + std::to_string (leftOnScreen (*secondWindow)); }));
    }

    int leftOnScreen (vsthost::EditorWindow& window)
    {
        auto* x = display->get();
        int left = 0, top = 0;
        Window child = 0;
        XSync (x, False);
        XTranslateCoordinates (x, window.getWindowId(), DefaultRootWindow (x), 0, 0, &left, &top, &child);
        return left;
    }

    void TearDown() override
    {
        firstWindow.reset();
        secondWindow.reset();
        display.reset();
        first.reset();
        second.reset();
        environment.reset();
        windowManager.reset();
    }

    template <typename Condition, typename Seen>
    ::testing::AssertionResult idleUntil (const std::string& awaited, Condition&& condition, Seen&& seen)
    {
        return waitfor::untilTrue (awaited, condition, seen, waitfor::idling ({ firstWindow.get(), secondWindow.get() }));
    }

    ::testing::AssertionResult openBrowser (vsthost::EditorWindow& window)
    {
        window.click (browseX, browseY);
        auto grown = idleUntil ("the preset browser to grow the window", [&] { return window.getHeight() > closedHeight; },
                                [&] { return "height " + std::to_string (window.getHeight()) + " (the windows' heights "
                                             + std::to_string (firstWindow->getHeight()) + " and "
                                             + std::to_string (secondWindow->getHeight()) + ")"; });
        return grown ? untilSized (window) : grown;
    }

    /** The host's window as high as the host made it: the window manager
        resizes it in its own time, and until then a click below its old
        edge reaches no window of the editor. */
    ::testing::AssertionResult untilSized (vsthost::EditorWindow& window)
    {
        const auto height = [&]
        {
            XWindowAttributes attributes {};
            XGetWindowAttributes (display->get(), window.getWindowId(), &attributes);
            return attributes.height;
        };
        return idleUntil ("the window manager to give the host's window its new height", [&] { return height() == window.getHeight(); },
                          [&] { return "height " + std::to_string (height()) + ", the host's " + std::to_string (window.getHeight()); });
    }

    /** Until the host has heard the end of a gesture on slot, among the
        edits it hears from now on. The counts of every edit so far do not
        tell: a click on another knob just before makes one too, and under
        load it reaches the host while the drag is still in the queue. */
    ::testing::AssertionResult untilEndOfGesture (Instance& instance, int slot, const std::string& awaited)
    {
        std::vector<vsthost::HostEvent> heard;
        return idleUntil (awaited,
                          [&]
                          {
                              for (const auto& event : instance->takeHostEvents())
                                  heard.push_back (event);
                              return std::any_of (heard.begin(), heard.end(), [&] (const auto& event)
                                                  { return event.kind == vsthost::HostEvent::Kind::endEdit && event.index == slot; });
                          },
                          [&]
                          {
                              std::string edits;
                              for (const auto& event : heard)
                                  if (event.kind == vsthost::HostEvent::Kind::beginEdit || event.kind == vsthost::HostEvent::Kind::endEdit)
                                      edits += std::string (event.kind == vsthost::HostEvent::Kind::beginEdit ? " begin " : " end ")
                                               + std::to_string (event.index);
                              return "edits heard:" + (edits.empty() ? std::string (" none") : edits);
                          });
    }

    /** A drag up on the knob, until the host hears the knob's end of gesture:
        the editor has handled the drag by then. */
    ::testing::AssertionResult dragKnob (vsthost::EditorWindow& window, Instance& instance)
    {
        instance->takeHostEvents();
        window.drag (knobX, knobY, knobX, knobY - 60);
        return untilEndOfGesture (instance, knobSlot, "the drag's end of gesture on the knob in the host");
    }

    Window focusedWindow() { return xvfb::focusedWindow (display->get()); }

    /** Both clicks sent at once, so the server stamps them as one double
        click however late the test thread runs between them. */
    void doubleClick (vsthost::EditorWindow& window, int x, int y)
    {
        auto* xDisplay = display->get();
        int left = 0, top = 0;
        Window child = 0;
        XTranslateCoordinates (xDisplay, window.getWindowId(), DefaultRootWindow (xDisplay), x, y, &left, &top, &child);
        XTestFakeMotionEvent (xDisplay, DefaultScreen (xDisplay), left, top, CurrentTime);
        for (int click = 0; click < 2; ++click)
        {
            XTestFakeButtonEvent (xDisplay, 1, True, CurrentTime);
            XTestFakeButtonEvent (xDisplay, 1, False, CurrentTime);
        }
        XFlush (xDisplay);
    }

    /** A field of the first editor's own, a window inside its host's, with the keys. */
    ::testing::AssertionResult untilTheFirstEditorsFieldHasTheKeys()
    {
        return idleUntil ("a field of the first editor's own with the keys",
                          [&] { return xvfb::editorFieldHasTheKeys (display->get(), firstWindow->getWindowId()); },
                          [&] { return "the focus on window " + std::to_string (focusedWindow()); });
    }

    /** A click on the second editor's browse button, until the editor has
        handled it and has the keys. The keys in the editor's window are not
        enough: the window manager focuses the host's window on the press,
        and the toolkit takes the keys for the press twice, as it raises the
        editor's window and again as it gives the click to the component
        under it, each time unless it has them already. The first is seen
        before the second is made, which would take the keys back from
        whatever the test activates next. The browser shown or hidden comes
        after both. */
    ::testing::AssertionResult clickTheSecondEditorUntilItHasTheKeys()
    {
        auto* x = display->get();
        const int height = secondWindow->getHeight();
        secondWindow->click (browseX, browseY);
        return idleUntil ("the second editor's browser shown or hidden and its window with the keys",
                          [&] { return secondWindow->getHeight() != height
                                       && xvfb::hasTheKeys (x, xvfb::editorWindowIn (x, secondWindow->getWindowId())); },
                          [&] { return "height " + std::to_string (secondWindow->getHeight()) + " (before " + std::to_string (height)
                                       + "), the focus on window " + std::to_string (focusedWindow()); });
    }

    /** window is ancestor or one of its descendants. */
    bool isInside (Window window, Window ancestor) { return xvfb::isInside (display->get(), window, ancestor); }

    /** Mapped children of the root: the window manager's frames and any
        window of an editor's own on the desktop. */
    std::set<Window> mappedTopLevelWindows() { return xvfb::mappedTopLevelWindows (display->get()); }

    void pressKey (unsigned long keysym)
    {
        xvfb::pressKey (display->get(), keysym);
        firstWindow->idleFor (30);
    }

    void typeKeys (const std::string& letters)
    {
        for (const char c : letters)
            pressKey (XStringToKeysym (std::string (1, c).c_str()));
    }

    /** Types letters where the keys go, and waits until they show over the
        first editor's "file:" box on the screen: the keys reached its
        dialog's field. */
    ::testing::AssertionResult typeIntoTheFirstDialog (const std::string& letters)
    {
        // The caret, which blinks, may or may not be in the picture before:
        // it lies up to two pixels beyond the text.
        constexpr int caretColumns = 2, narrowestLetter = 3;
        const auto textEnd = [&] { return owndialog::fileBoxTextEnd (vsttest::screenOver (display->get(), *firstWindow)); };
        const int awaited = textEnd() + std::max (1, narrowestLetter * (int) letters.size() - caretColumns);
        typeKeys (letters);
        int end = 0;
        return idleUntil ("\"" + letters + "\" shown in the first editor's file box", [&] { return (end = textEnd()) >= awaited; },
                          [&] { return "the text's end at " + std::to_string (end) + ", awaited " + std::to_string (awaited); });
    }

    /** Opens the first editor's options with the button at optionsX,
        optionsY and shows the tab at tabX, tabY. */
    ::testing::AssertionResult showTheFirstEditorsTab (int optionsX, int optionsY, int tabX, int tabY)
    {
        firstWindow->click (optionsX, optionsY);
        auto grown = idleUntil ("the options to grow the window", [&] { return firstWindow->getHeight() > closedHeight; },
                                [] { return std::string ("not yet"); });
        if (! grown)
            return grown;
        if (auto sized = untilSized (*firstWindow); ! sized)
            return sized;
        firstWindow->click (tabX, tabY);
        return waitfor::untilStill (*firstWindow);
    }

    /** Opens the first editor's save dialog with the button at x, y and
        clicks its "file:" box once the dialog shows. */
    ::testing::AssertionResult clickIntoANewSaveDialog (int x, int y)
    {
        firstWindow->click (x, y);
        auto shown = idleUntil ("the save dialog to show", [&] { return owndialog::fileBoxShows (*firstWindow); },
                                [] { return std::string ("not yet"); });
        if (shown)
            firstWindow->click (owndialog::fileBoxX, owndialog::fileBoxY);
        return shown;
    }

    /** Until the first editor's dialog has written name, typed in two
        turns, into the recently used folder and closed. */
    ::testing::AssertionResult untilSavedAndClosed (const std::string& name)
    {
        auto written = idleUntil ("the map written under the name typed in both turns",
                                  [&] { return recent.getChildFile (name).existsAsFile(); },
                                  [&]
                                  {
                                      juce::StringArray names;
                                      for (const auto& file : recent.findChildFiles (juce::File::findFiles, false))
                                          names.add (file.getFileName());
                                      return "files: " + names.joinIntoString (" ").toStdString();
                                  });
        if (! written)
            return written;
        return idleUntil ("the dialog to close", [&] { return ! owndialog::fileBoxShows (*firstWindow); },
                          [] { return std::string ("still open"); });
    }

    // Wide enough for both editors side by side.
    VirtualDisplay server { "1600x1200x24" };
    std::unique_ptr<xvfb::WindowManager> windowManager;
    ModuleCopy module { "two-instances" };
    juce::File recent;
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<Instance> first, second;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> firstWindow, secondWindow;
    int closedHeight = 0;
};
} // namespace

TEST_F (ProductEditorTwoInstances, OneEditorsFileDialogTakesNoClickOfTheOtherEditor)
{
    const auto existing = recent.getChildFile ("Cathedral.hvprs");
    const juce::String oldContent = "<Preset/>";
    ASSERT_TRUE (existing.replaceWithText (oldContent));
    ASSERT_TRUE (openBrowser (*firstWindow));
    ASSERT_TRUE (openBrowser (*secondWindow));

    // The first editor's "Save current settings as preset" dialog.
    firstWindow->click (savePresetX, browserSaveY);
    ASSERT_TRUE (idleUntil ("the first editor's dialog to show", [&] { return owndialog::fileBoxShows (*firstWindow); },
                            [] { return std::string ("not yet"); }));
    // Its list is filled by a thread of its own: the baseline is the list with its file.
    ASSERT_TRUE (idleUntil ("the dialog's list to show its file", [&] { return owndialog::firstFileListed (*firstWindow); },
                            [] { return std::string ("an empty row"); }));
    // The baseline is the list and the Save button at rest; the name
    // field's caret beside them blinks, so the whole picture never rests.
    const auto comparedDifferences = [&] (const vsthost::Image& a, const vsthost::Image& b) {
        return vsthost::Image::countDifferences (a, b, listLeft, listTop, listWidth, listHeight)
             + vsthost::Image::countDifferences (a, b, dialogSaveLeft, dialogSaveTop, dialogSaveWidth, dialogSaveHeight);
    };
    auto dialogBefore = firstWindow->capture();
    ASSERT_TRUE (waitfor::until ("the dialog's list and Save button to rest (pixels changed in 300 ms)",
                                 [&] {
                                     firstWindow->idleFor (300);
                                     auto now = firstWindow->capture();
                                     const int changed = comparedDifferences (dialogBefore, now);
                                     dialogBefore = std::move (now);
                                     return changed;
                                 },
                                 [] (int changed) { return changed == 0; }, [] {}));
    const auto firstValue = (*first)->getParameter (knobSlot);
    const auto secondValue = (*second)->getParameter (knobSlot);

    // A click in the second editor where the first one's dialog has its
    // first file, then a knob drag there: both the second editor's own.
    // The click lands on its "early attenuation" knob, a gesture of its own.
    const int clickedSlot = (*second)->findParameter ("Early Attenuation");
    ASSERT_GE (clickedSlot, 0);
    (*second)->takeHostEvents();
    secondWindow->click (owndialog::firstFileX, owndialog::firstFileY);
    EXPECT_TRUE (untilEndOfGesture (*second, clickedSlot, "the click's end of gesture on the second editor's knob in its host"));
    EXPECT_TRUE (dragKnob (*secondWindow, *second));
    EXPECT_NE ((*second)->getParameter (knobSlot), secondValue) << "the second editor's knob did not turn";
    EXPECT_EQ ((*first)->getParameter (knobSlot), firstValue);

    // The first editor's dialog is as it was: no file chosen (its list and
    // its Save button unchanged; what has the keys and what is under the
    // pointer may show otherwise), nothing written.
    const auto after = firstWindow->capture();
    const int changed = comparedDifferences (dialogBefore, after);
    EXPECT_EQ (changed, 0) << "the first editor's dialog changed";
    if (changed != 0)
    {
        vsthost::writePng (::testing::TempDir() + "two-instances-before.png", dialogBefore);
        vsthost::writePng (::testing::TempDir() + "two-instances-dialog.png", after);
        vsthost::writePng (::testing::TempDir() + "two-instances-screen.png", vsttest::screenPicture (display->get()));
    }
    EXPECT_TRUE (owndialog::fileBoxShows (*firstWindow));
    EXPECT_EQ (existing.loadFileAsString(), oldContent);

    // The first editor keeps its own input: outside its dialog, nothing acts.
    (*first)->takeHostEvents();
    firstWindow->click (knobX, knobY);
    EXPECT_TRUE (dragKnob (*secondWindow, *second)) << "the second editor after a click on the first";
    EXPECT_EQ ((*first)->countHostCalls (vst2::audioMasterBeginEdit), 0) << "a knob under the first editor's dialog took a click";
}

TEST_F (ProductEditorTwoInstances, ClicksTakenInTurnByTheTwoEditorsEachActOnTheirOwn)
{
    // The preset browser shown and hidden in one editor, then in the other,
    // in turn: each click changes its own editor's height, never the other's.
    for (int round = 0; round < 6; ++round)
        for (auto* window : { firstWindow.get(), secondWindow.get() })
        {
            auto* other = window == firstWindow.get() ? secondWindow.get() : firstWindow.get();
            SCOPED_TRACE ((window == firstWindow.get() ? "first editor, round " : "second editor, round ") + std::to_string (round));
            const int height = window->getHeight(), otherHeight = other->getHeight();
            window->click (browseX, browseY);
            ASSERT_TRUE (idleUntil ("the click to show or hide the browser", [&] { return window->getHeight() != height; },
                                    [&] { return "heights " + std::to_string (window->getHeight()) + " and "
                                                 + std::to_string (other->getHeight()) + ", before "
                                                 + std::to_string (height) + " and " + std::to_string (otherHeight); }));
            EXPECT_EQ (other->getHeight(), otherHeight);
        }
}

TEST_F (ProductEditorTwoInstances, WhatOneEditorHasOpenLeavesTheOtherItsOwnInput)
{
    // Points of the product skin and of its panels, in window coordinates.
    constexpr int optionsX = 695, optionsY = 28, midiControlTabX = 130, tabY = 286;
    constexpr int nameX = 300, nameY = 26;                // the preset name display
    constexpr int presetRowX = 340, firstPresetY = 289; // the preset browser's first preset
    struct Case
    {
        const char* open;
        std::function<::testing::AssertionResult()> openIt;
        int closeX; // the button that hides the first editor's panel afterwards; 0: none shown
    };
    const Case cases[] = {
        { "the options' MIDI map table",
          [&]
          {
              firstWindow->click (optionsX, optionsY);
              if (auto grown = idleUntil ("the options to grow the window", [&] { return firstWindow->getHeight() > closedHeight; },
                                          [] { return std::string ("not yet"); });
                  ! grown)
                  return grown;
              if (auto sized = untilSized (*firstWindow); ! sized)
                  return sized;
              firstWindow->click (midiControlTabX, tabY);
              return waitfor::untilStill (*firstWindow);
          },
          optionsX },
        // The fields' carets blink: what is awaited is the field with the keys, not a still picture.
        { "the preset name's field",
          [&]
          {
              firstWindow->click (nameX, nameY);
              return untilTheFirstEditorsFieldHasTheKeys();
          },
          0 },
        { "a preset row's rename field",
          [&]
          {
              if (auto shown = openBrowser (*firstWindow); ! shown)
                  return shown;
              doubleClick (*firstWindow, presetRowX, firstPresetY);
              return untilTheFirstEditorsFieldHasTheKeys();
          },
          browseX },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.open);
        ASSERT_TRUE (c.openIt());
        const auto firstValue = (*first)->getParameter (knobSlot);
        const auto secondValue = (*second)->getParameter (knobSlot);
        const auto firstHeight = firstWindow->getHeight(), secondHeight = secondWindow->getHeight();
        (*first)->takeHostEvents();

        // The second editor's knob and its browse button are its own.
        EXPECT_TRUE (dragKnob (*secondWindow, *second));
        EXPECT_NE ((*second)->getParameter (knobSlot), secondValue);
        secondWindow->click (browseX, browseY);
        EXPECT_TRUE (idleUntil ("the second editor's browser to show or hide",
                                [&] { return secondWindow->getHeight() != secondHeight; },
                                [&] { return "height " + std::to_string (secondWindow->getHeight()); }));
        EXPECT_EQ ((*first)->getParameter (knobSlot), firstValue);
        EXPECT_EQ ((*first)->countHostCalls (vst2::audioMasterBeginEdit), 0);
        EXPECT_EQ (firstWindow->getHeight(), firstHeight);

        // Back to the start for the next case: both editors without panels.
        if (c.closeX != 0)
            firstWindow->click (c.closeX, browseY);
        if (secondWindow->getHeight() != closedHeight)
            secondWindow->click (browseX, browseY);
        ASSERT_TRUE (idleUntil ("both panels hidden",
                                [&] { return firstWindow->getHeight() == closedHeight && secondWindow->getHeight() == closedHeight; },
                                [&] { return "heights " + std::to_string (firstWindow->getHeight()) + " and "
                                             + std::to_string (secondWindow->getHeight()); }));
    }
}

TEST_F (ProductEditorTwoInstances, AFileNameTypedInOneEditorTakesTheKeysBackWhenItsWindowIsActivatedAgain)
{
    // Points of the product skin and of the options, in window coordinates.
    constexpr int optionsX = 695, optionsY = 28, midiControlTabX = 130, tabY = 286, saveMapX = 700, saveMapY = 412;
    auto* x = display->get();
    const Window firstHost = firstWindow->getWindowId();

    struct Case
    {
        const char* activation;
        std::function<void()> activate; // the first editor's host window, without a click
        const char* typed;
        const char* typedAfter;
        const char* written; // in the recently used folder
    };
    // A small window of the host's own beside the editor, as GTK gives the focus to.
    const Window focusProxy = XCreateSimpleWindow (x, firstHost, -1, -1, 1, 1, 0, 0, 0);
    XMapWindow (x, focusProxy);
    const Case cases[] = {
        { "the window manager asked to activate it",
          [&]
          {
              XEvent event {};
              event.xclient.type = ClientMessage;
              event.xclient.window = firstHost;
              event.xclient.message_type = XInternAtom (x, "_NET_ACTIVE_WINDOW", False);
              event.xclient.format = 32;
              event.xclient.data.l[0] = 2; // as a pager asks: no check against focus stealing
              event.xclient.data.l[1] = CurrentTime;
              XSendEvent (x, DefaultRootWindow (x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
          },
          "aa", "b", "aab.hvccmap" },
        { "the focus set on it, as a window manager does",
          [&] { XSetInputFocus (x, firstHost, RevertToPointerRoot, CurrentTime); }, "cc", "d", "ccd.hvccmap" },
        { "the focus set on a small window of its own inside it",
          [&] { XSetInputFocus (x, focusProxy, RevertToParent, CurrentTime); }, "ee", "f", "eef.hvccmap" },
    };

    vsttest::HostKeyRecorder hostKeys (server.name, firstHost);
    ASSERT_TRUE (hostKeys.isRecording());
    ASSERT_TRUE (showTheFirstEditorsTab (optionsX, optionsY, midiControlTabX, tabY));
    const auto windowsBefore = mappedTopLevelWindows();
    const auto fieldHasTheKeys = [&] { return xvfb::editorFieldHasTheKeys (x, firstHost); };
    const auto focusAsText = [&] { return "the focus on window " + std::to_string (focusedWindow()); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.activation);
        ASSERT_TRUE (clickIntoANewSaveDialog (saveMapX, saveMapY));
        ASSERT_TRUE (idleUntil ("the dialog's field inside the first editor's window with the keys", fieldHasTheKeys, focusAsText));
        ASSERT_TRUE (typeIntoTheFirstDialog (c.typed));

        // The other editor takes the keys with a click, then the first one's window is activated.
        ASSERT_TRUE (clickTheSecondEditorUntilItHasTheKeys());
        c.activate();
        XFlush (x);
        ASSERT_TRUE (idleUntil ("the first editor's window activated",
                                [&] { return isInside (focusedWindow(), firstHost) || fieldHasTheKeys(); }, focusAsText));
        ASSERT_TRUE (idleUntil ("the dialog's field with the keys again", fieldHasTheKeys, focusAsText));
        EXPECT_EQ (mappedTopLevelWindows(), windowsBefore) << "a window of an editor's own on the desktop";

        ASSERT_TRUE (typeIntoTheFirstDialog (c.typedAfter));
        pressKey (XK_Return);
        ASSERT_TRUE (untilSavedAndClosed (c.written));
        EXPECT_EQ (hostKeys.count (x), 0) << "keys the first host window received: " << hostKeys.names();
    }
    XDestroyWindow (x, focusProxy);
}

TEST_F (ProductEditorTwoInstances, AFileNameFieldComesBackOnlyInItsOwnDialogAndReturnSavesItHoweverItsWindowIsActivated)
{
    // Points of the product skin and of the options, in window coordinates;
    // the title bar of the window manager's frame lies just above the window.
    constexpr int optionsX = 695, optionsY = 28, midiControlTabX = 130, tabY = 286, saveMapX = 700, saveMapY = 412;
    constexpr int titleBarX = 360, titleBarY = -8;
    auto* x = display->get();
    const Window firstHost = firstWindow->getWindowId(), secondHost = secondWindow->getWindowId();
    const auto windowsBefore = mappedTopLevelWindows();

    struct Case
    {
        const char* activation;
        std::function<::testing::AssertionResult()> activate; // the first editor's host window
        const char* typed;
        const char* typedAfter;
        const char* written; // in the recently used folder
    };
    const auto key = [&] (unsigned long keysym, bool down)
    {
        XTestFakeKeyEvent (x, XKeysymToKeycode (x, keysym), down ? True : False, CurrentTime);
        XFlush (x);
        firstWindow->idleFor (30);
    };
    const Case cases[] = {
        { "a click on its title bar",
          [&]
          {
              firstWindow->click (titleBarX, titleBarY);
              return ::testing::AssertionSuccess();
          },
          "gg", "kk", "ggkk.hvccmap" },
        { "Alt+Tab, the Alt pressed over the second editor",
          [&]
          {
              key (XK_Alt_L, true);
              key (XK_Tab, true);
              key (XK_Tab, false);
              // Alt is let go once the window manager cycles: its list of windows shows.
              auto cycling = idleUntil ("the window manager's list of windows", [&] { return mappedTopLevelWindows().size() > windowsBefore.size(); },
                                        [&] { return std::to_string (mappedTopLevelWindows().size()) + " mapped top-level windows"; });
              key (XK_Alt_L, false);
              return cycling;
          },
          "hh", "jj", "hhjj.hvccmap" },
    };

    vsttest::HostKeyRecorder hostKeys (server.name, firstHost);
    ASSERT_TRUE (hostKeys.isRecording());
    ASSERT_TRUE (showTheFirstEditorsTab (optionsX, optionsY, midiControlTabX, tabY));

    // The field is a window made for the typing: the one with the keys that was not there before.
    const auto everyWindowBefore = xvfb::windowsInside (x, DefaultRootWindow (x));
    const auto field = [&]
    {
        XSync (x, False);
        const auto focus = focusedWindow();
        XWindowAttributes attributes {};
        return focus != None && focus != PointerRoot && everyWindowBefore.count (focus) == 0
                       && XGetWindowAttributes (x, focus, &attributes) != 0 && attributes.map_state == IsViewable
                   ? focus
                   : Window (0);
    };
    const auto focusAsText = [&] { return "the focus on window " + std::to_string (focusedWindow()); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.activation);
        ASSERT_TRUE (clickIntoANewSaveDialog (saveMapX, saveMapY));
        ASSERT_TRUE (idleUntil ("the dialog's field with the keys", [&] { return field() != 0; }, focusAsText));
        ASSERT_TRUE (typeIntoTheFirstDialog (c.typed));

        // A click in the second editor, then the first editor's window activated.
        ASSERT_TRUE (clickTheSecondEditorUntilItHasTheKeys());
        ASSERT_TRUE (c.activate());
        ASSERT_TRUE (idleUntil ("the dialog's field with the keys again", [&] { return field() != 0; }, focusAsText));

        // Over the first editor's file box, inside its window, and nowhere near the second one.
        const auto fieldArea = xvfb::screenArea (x, field());
        const auto firstArea = xvfb::screenArea (x, firstHost), secondArea = xvfb::screenArea (x, secondHost);
        EXPECT_TRUE (fieldArea.contains (firstArea.left + owndialog::fileBoxX, firstArea.top + owndialog::fileBoxY))
            << "the field at " << fieldArea.describe() << ", the first editor's window at " << firstArea.describe();
        EXPECT_TRUE (firstArea.contains (fieldArea.left, fieldArea.top) && firstArea.contains (fieldArea.right, fieldArea.bottom))
            << "the field at " << fieldArea.describe() << ", the first editor's window at " << firstArea.describe();
        EXPECT_FALSE (fieldArea.overlaps (secondArea))
            << "the field at " << fieldArea.describe() << ", the second editor's window at " << secondArea.describe();
        EXPECT_EQ (mappedTopLevelWindows(), windowsBefore) << "a window of an editor's own on the desktop";

        // Return saves the name shown, typed in both turns.
        ASSERT_TRUE (typeIntoTheFirstDialog (c.typedAfter));
        pressKey (XK_Return);
        ASSERT_TRUE (untilSavedAndClosed (c.written));
        EXPECT_EQ (hostKeys.count (x), 0) << "keys the first host window received: " << hostKeys.names();
    }
}

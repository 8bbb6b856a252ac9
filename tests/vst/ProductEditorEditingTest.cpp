// The product's editor through the built module in a real X window on a
// private Xvfb server, where a musician renames presets and drags them: a
// program change during a rename, shortcut keys in the name, the host
// closing its window during a rename, what a drag leaves on screen, and the
// toolkit's own file dialog where the desktop has none.

#include "WindowManager.h"

#include "EditorHost.h"
#include "EditorWaits.h"
#include "ModuleCopy.h"
#include "VirtualDisplay.h"
#include "ScreenPicture.h"
#include "SavedPresets.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace vsttest;

namespace
{
// Points of the product skin (resources/skin/skin.xml) and of the preset
// browser docked under it, in window coordinates.
constexpr int nameX = 266, nameY = 20, nameWidth = 153, nameHeight = 13; // "PresetNameDisplay"
constexpr int nameCellsX = nameX + 3, nameCellsY = nameY + 2, glyphWidth = 7, glyphHeight = 9;
constexpr int browseX = 470, browseY = 28;
constexpr int presetRowX = 340, firstPresetY = 289, rowHeight = 20; // the preset column's rows
constexpr int knobsX = 53, knobsY = 116;
constexpr int loadPresetX = 469, loadPresetY = 497;
const juce::String firstName = "Cristal Cave [d/w]", fourthName = "Concert hall [d/w]";

/** Points HOME at folder, and back. */
struct HomeFolder
{
    explicit HomeFolder (const juce::File& folder)
    {
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~HomeFolder()
    {
        if (previous.empty())
            unsetenv ("HOME");
        else
            setenv ("HOME", previous.c_str(), 1);
    }

    std::string previous;
};

class ProductEditorEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE (module.copied) << productModulePath();
        environment = std::make_unique<DisplayEnvironment> (server.name);
        // The preset dialogs start in the home folder at first.
        home = std::make_unique<HomeFolder> (module.folder);
        instance = std::make_unique<Instance> (module.path);
        (*instance)->resume();
        display = std::make_unique<vsthost::EditorDisplay>();
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        ASSERT_EQ (presetNames()[0], firstName);
        ASSERT_EQ (presetNames()[3], fourthName);
    }

    void TearDown() override
    {
        window.reset();
        display.reset();
        instance.reset();
        home.reset();
        environment.reset();
    }

    /** Idles the window until the condition holds, within the shared deadline. */
    template <typename Condition, typename Seen>
    ::testing::AssertionResult idleUntil (const std::string& awaited, Condition&& condition, Seen&& seen)
    {
        return waitfor::untilTrue (awaited, condition, seen, waitfor::idling (*window));
    }

    /** Idles the window until read() equals expected. */
    template <typename Read, typename Expected>
    ::testing::AssertionResult idleUntilEqual (const std::string& awaited, Read&& read, const Expected& expected)
    {
        return waitfor::untilEqual (awaited, read, expected, waitfor::idling (*window));
    }

    /** The bank's preset names, from the saved state. */
    juce::StringArray presetNames() { return savedPresetNames (**instance); }

    /** A program change in one rendered block, as the host plays. */
    void sendProgramChange (int program)
    {
        vsthost::MidiEvent event;
        event.bytes[0] = 0xC0;
        event.bytes[1] = (std::uint8_t) program;
        vsthost::render (**instance, {}, 512, 512, { event });
    }

    /** A key through XTest, with Control held when asked. */
    void pressKey (unsigned long keysym, bool control = false)
    {
        auto* x = display->get();
        const auto controlKey = XKeysymToKeycode (x, XK_Control_L);
        if (control)
            XTestFakeKeyEvent (x, controlKey, True, CurrentTime);
        const auto key = XKeysymToKeycode (x, keysym);
        XTestFakeKeyEvent (x, key, True, CurrentTime);
        XTestFakeKeyEvent (x, key, False, CurrentTime);
        if (control)
            XTestFakeKeyEvent (x, controlKey, False, CurrentTime);
        XFlush (x);
        window->idleFor (60);
    }

    /** Top-level windows on the server, the host's own included: the
        mapped ones, or all of them. */
    int topLevelWindows (bool mappedOnly)
    {
        auto* x = display->get();
        XSync (x, False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        int counted = 0;
        if (XQueryTree (x, DefaultRootWindow (x), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes;
                if (! mappedOnly || (XGetWindowAttributes (x, children[i], &attributes) != 0 && attributes.map_state == IsViewable))
                    ++counted;
            }
            if (children != nullptr)
                XFree (children);
        }
        return counted;
    }

    int mappedTopLevelWindows() { return topLevelWindows (true); }

    /** What the screen shows over the window, the name display's own
        window inside it included while it is lifted out for an edit. */
    vsthost::Image screenPicture() { return vsttest::screenOver (display->get(), *window); }

    /** The first cells of the name display: the same in and out of an edit
        while the caret is further right. */
    static vsthost::Image firstNameCells (const vsthost::Image& picture, int cells = 5)
    {
        vsthost::Image part;
        part.width = cells * glyphWidth;
        part.height = glyphHeight;
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x)
                for (auto channel : picture.pixel (nameCellsX + x, nameCellsY + y))
                    part.rgb.push_back (channel);
        return part;
    }

    /** Pixels within the rectangle that differ by more than a shade: the
        toolkit's partial repaints of smoothed edges may differ from a whole
        repaint by a few levels, a left picture by far more. */
    static int clearlyDifferingPixels (const vsthost::Image& a, const vsthost::Image& b, int x, int y, int width,
                                       int height)
    {
        constexpr int shade = 24;
        int count = 0;
        for (int row = y; row < std::min ({ y + height, a.height, b.height }); ++row)
            for (int column = x; column < std::min ({ x + width, a.width, b.width }); ++column)
            {
                const auto p = a.pixel (column, row), q = b.pixel (column, row);
                for (size_t channel = 0; channel < 3; ++channel)
                    if (std::abs ((int) p[channel] - (int) q[channel]) > shade)
                    {
                        ++count;
                        break;
                    }
            }
        return count;
    }

    /** The pixels of one cell of the name display. */
    static vsthost::Image nameCell (const vsthost::Image& picture, int cell)
    {
        vsthost::Image part;
        part.width = glyphWidth;
        part.height = glyphHeight;
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x)
                for (auto channel : picture.pixel (nameCellsX + cell * glyphWidth + x, nameCellsY + y))
                    part.rgb.push_back (channel);
        return part;
    }

    /** Colours within a cell: one for a blank, with the caret on it or not,
        more for a character. */
    static int coloursIn (const vsthost::Image& cell)
    {
        std::set<std::array<std::uint8_t, 3>> colours;
        for (int y = 0; y < cell.height; ++y)
            for (int x = 0; x < cell.width; ++x)
                colours.insert (cell.pixel (x, y));
        return (int) colours.size();
    }

    /** Until a character shows in the cell after the name: the key typed
        last has reached the edit (the toolkit takes keys in its own time). */
    ::testing::AssertionResult untilTypedAfter (const juce::String& name)
    {
        const int cell = name.length();
        return idleUntil (
            "the typed character to show in cell " + std::to_string (cell) + " of the name",
            [&] { return coloursIn (nameCell (screenPicture(), cell)) > 1; },
            [&] { return std::to_string (coloursIn (nameCell (screenPicture(), cell))) + " colour(s) there"; });
    }

    /** Presses on a preset row and drags it down to row 7 until the drag
        shows around there (its image and drop mark: the press's own change
        of selection leaves rows 6 to 8 as they were), then on to the point,
        the button held: up or down the preset column first, as hovering
        over a group would open it. */
    void dragShownOnTheWay (int fromY, int toX, int toY)
    {
        constexpr int wayY = firstPresetY + 7 * rowHeight, bandTop = wayY - 3 * rowHeight / 2, bandHeight = 3 * rowHeight;
        const auto before = screenPicture();
        window->press (presetRowX, fromY);
        for (int step = 1; step <= 6; ++step)
            window->moveTo (presetRowX, fromY + (wayY - fromY) * step / 6);
        EXPECT_TRUE (idleUntil (
            "the drag to show over rows 6 to 8",
            [&] { return vsthost::Image::countDifferences (screenPicture(), before, 0, bandTop, before.width, bandHeight) > 0; },
            [] { return std::string ("the rows as before"); }));
        for (int step = 1; step <= 6; ++step)
            window->moveTo (presetRowX, wayY + (toY - wayY) * step / 6);
        for (int step = 1; step <= 6; ++step)
            window->moveTo (presetRowX + (toX - presetRowX) * step / 6, toY);
    }

    /** The bank's preset names joined, for waits and messages. */
    std::string joinedPresetNames() { return presetNames().joinIntoString ("|").toStdString(); }

    /** Starts a rename with a click on the name and waits for the caret,
        in a window of the display's own inside the host's window. */
    void startRename()
    {
        const int windowsBefore = mappedTopLevelWindows();
        auto* x = display->get();
        const auto before = screenPicture();
        window->click (nameX + 40, nameY + 6);
        const auto changed = [&] {
            return vsthost::Image::countDifferences (screenPicture(), before, nameX, nameY, nameWidth, nameHeight);
        };
        ASSERT_TRUE (idleUntil ("the caret to show in the name", [&] { return changed() > 0; },
                                [&] { return std::to_string (changed()) + " changed pixels"; }));
        EXPECT_TRUE (idleUntil ("the name lifted into a window of its own inside the host's, with the keys",
                                [&] { return xvfb::editorFieldHasTheKeys (x, window->getWindowId()); },
                                [&] { return "the focus on window " + std::to_string (xvfb::focusedWindow (x)); }));
        EXPECT_EQ (mappedTopLevelWindows(), windowsBefore) << "a window of the name's own on the desktop";
    }

    /** Presses Return and waits for the edit to end: the name's own window goes. */
    void endRename (int windowsOutsideAnEdit)
    {
        auto* x = display->get();
        pressKey (XK_Return);
        EXPECT_TRUE (idleUntil ("the edit to end (the name's own window gone)",
                                [&] { return ! xvfb::editorFieldHasTheKeys (x, window->getWindowId()); },
                                [&] { return "the focus on window " + std::to_string (xvfb::focusedWindow (x)); }));
        EXPECT_EQ (mappedTopLevelWindows(), windowsOutsideAnEdit);
    }

    VirtualDisplay server;
    ModuleCopy module { "editor-editing" };
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<HomeFolder> home;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
};
} // namespace

TEST_F (ProductEditorEditing, DraggedPresetRowsLeaveNothingOnScreenWhetherDroppedOrRefused)
{
    // Xvfb has no compositor: what the drag image covered is drawn again
    // only if the editor repaints it.
    constexpr int draggedY = firstPresetY + 2 * rowHeight;
    const int closedHeight = window->getHeight();
    const auto firstCells = firstNameCells (window->capture());
    window->click (browseX, browseY);
    ASSERT_TRUE (idleUntil ("the preset browser to grow the window", [&] { return window->getHeight() > closedHeight; },
                            [&] { return "height " + std::to_string (window->getHeight()); }));
    window->click (presetRowX, draggedY);
    ASSERT_TRUE (idleUntil ("the clicked preset's name to show", [&] { return firstNameCells (window->capture()).rgb != firstCells.rgb; },
                            [] { return std::string ("the first preset's name"); }));
    ASSERT_TRUE (waitfor::untilStill (*window));
    const auto before = window->capture();

    // The drag shows its image in the browser, and puts no window of its
    // own on the desktop, hidden or not.
    const auto dragTo = [&] (int toX, int toY)
    {
        const int windowsBefore = topLevelWindows (false);
        dragShownOnTheWay (draggedY, toX, toY);
        window->release();
        EXPECT_TRUE (idleUntilEqual ("the windows on the desktop (top-level windows, mapped or not)",
                                     [&] { return topLevelWindows (false); }, windowsBefore));
    };
    const auto traces = [&] (const vsthost::Image& picture, const vsthost::Image& reference)
    { return clearlyDifferingPixels (picture, reference, 0, 0, reference.width, reference.height); };

    // Refused: released over the knobs, the image flies back to the row,
    // and the window shows what it showed before.
    dragTo (knobsX, knobsY);
    vsthost::Image refused;
    EXPECT_TRUE (idleUntilEqual ("the window to show what it showed before the refused drop (clearly differing pixels)",
                                 [&] { return traces (refused = window->capture(), before); }, 0))
        << "the refused drop left traces";

    // Accepted: dropped between the first two rows, the preset moves there.
    dragTo (presetRowX, firstPresetY + rowHeight - 1);
    ASSERT_TRUE (idleUntilEqual ("the dropped preset to be the second", [&] { return presetNames()[1].toStdString(); },
                                 std::string ("Piano Hall [d/w]")))
        << "the drop was taken";
    // The window drawn afresh is the reference; the picture before it must
    // have come to rest after the drag's last repaint, which follows the
    // image's last animation frame.
    ASSERT_TRUE (waitfor::untilStill (*window, 1000));
    const auto dropped = window->capture();

    // The same editor drawn afresh: closed and opened again.
    window->close();
    ASSERT_TRUE (window->open());
    ASSERT_TRUE (waitfor::untilDrawn (*window));
    const auto fresh = window->capture();
    ASSERT_EQ (fresh.height, dropped.height) << "the browser is still shown";
    EXPECT_EQ (traces (dropped, fresh), 0) << "the accepted drop left traces";
    if (HasFailure())
    {
        vsthost::writePng (::testing::TempDir() + "drag-before.png", before);
        vsthost::writePng (::testing::TempDir() + "drag-refused.png", refused);
        vsthost::writePng (::testing::TempDir() + "drag-dropped.png", dropped);
        vsthost::writePng (::testing::TempDir() + "drag-fresh.png", fresh);
    }
}

// A user may start a new drag as soon as the last one is released: here the
// release of a refused drag, the press and the first moves of the next reach
// the editor together, before it has handled any of them.
TEST_F (ProductEditorEditing, ADragStartedRightAfterARefusedDropIsTaken)
{
    constexpr int firstRow = 2, secondRow = 8;
    constexpr int firstY = firstPresetY + firstRow * rowHeight, secondY = firstPresetY + secondRow * rowHeight;
    constexpr int betweenFirstTwoY = firstPresetY + rowHeight - 1;
    const auto firstRows = [] (const juce::StringArray& names) { return names.joinIntoString ("|", 0, secondRow + 1).toStdString(); };

    const int closedHeight = window->getHeight();
    window->click (browseX, browseY);
    ASSERT_TRUE (idleUntil ("the preset browser to grow the window", [&] { return window->getHeight() > closedHeight; },
                            [&] { return "height " + std::to_string (window->getHeight()); }));
    const int windowsOutsideADrag = mappedTopLevelWindows();
    auto expected = presetNames();
    ASSERT_GT (expected.size(), secondRow);
    expected.move (secondRow, 1);

    ASSERT_TRUE (waitfor::untilStill (*window));
    dragShownOnTheWay (firstY, knobsX, knobsY);

    // Released over the knobs, pressed on the other row and moved on, all at once.
    auto* x = display->get();
    int rowOnScreenX = 0, rowOnScreenY = 0;
    Window child = 0;
    XTranslateCoordinates (x, window->getWindowId(), DefaultRootWindow (x), presetRowX, secondY, &rowOnScreenX, &rowOnScreenY, &child);
    XTestFakeButtonEvent (x, 1, False, CurrentTime);
    XTestFakeMotionEvent (x, DefaultScreen (x), rowOnScreenX, rowOnScreenY, CurrentTime);
    XTestFakeButtonEvent (x, 1, True, CurrentTime);
    for (int step = 1; step <= 3; ++step)
        XTestFakeMotionEvent (x, DefaultScreen (x), rowOnScreenX, rowOnScreenY - 4 * step, CurrentTime);
    XFlush (x);

    for (int step = 1; step <= 12; ++step)
        window->moveTo (presetRowX, secondY - 12 + (betweenFirstTwoY - secondY + 12) * step / 12);
    window->release();
    EXPECT_TRUE (idleUntilEqual ("the second drag's drop to be taken (the first preset names)",
                                 [&] { return firstRows (presetNames()); }, firstRows (expected)));
    EXPECT_TRUE (idleUntilEqual ("the drag's windows to go (mapped top-level windows)", [&] { return mappedTopLevelWindows(); },
                                 windowsOutsideADrag));
}

TEST_F (ProductEditorEditing, AProgramChangeDuringARenameNeverRenamesAnotherPreset)
{
    const auto names = presetNames();
    const int windowsOutsideAnEdit = mappedTopLevelWindows();
    const auto firstCells = firstNameCells (screenPicture());
    const auto nameDiffers = [&] (const vsthost::Image& cells)
    { return std::to_string (vsthost::Image::countDifferences (firstNameCells (screenPicture()), cells, 0, 0, cells.width, cells.height)) + " pixels of the name's first cells differ"; };
    sendProgramChange (3);
    ASSERT_TRUE (idleUntil ("the fourth preset's name", [&] { return firstNameCells (screenPicture()).rgb != firstCells.rgb; },
                            [] { return std::string ("the first preset's name"); }));
    const auto fourthCells = firstNameCells (screenPicture());
    sendProgramChange (0);
    ASSERT_TRUE (idleUntil ("the first preset's name again", [&] { return firstNameCells (screenPicture()).rgb == firstCells.rgb; },
                            [&] { return nameDiffers (firstCells); }));

    // The new preset's name replaces the one being edited, typing and all.
    startRename();
    window->type ("z");
    ASSERT_TRUE (untilTypedAfter (firstName)) << "typed before the program change";
    sendProgramChange (3);
    EXPECT_TRUE (idleUntil ("the fourth preset's name to show in the edit",
                            [&] { return firstNameCells (screenPicture()).rgb == fourthCells.rgb; },
                            [&] { return nameDiffers (fourthCells); }));
    const int afterName = fourthName.length();
    EXPECT_TRUE (idleUntilEqual ("the typing to go with the old name (colours in the cell after the name)",
                                 [&] { return coloursIn (nameCell (screenPicture(), afterName)); }, 1));
    endRename (windowsOutsideAnEdit);
    ASSERT_TRUE (waitfor::untilStill (*window));
    EXPECT_EQ (joinedPresetNames(), names.joinIntoString ("|").toStdString());

    // What is typed now renames the preset whose name shows.
    startRename();
    window->type ("y");
    ASSERT_TRUE (untilTypedAfter (fourthName));
    endRename (windowsOutsideAnEdit);
    auto renamed = names;
    renamed.set (3, fourthName + "y");
    EXPECT_TRUE (idleUntilEqual ("the preset names", [&] { return joinedPresetNames(); },
                                 renamed.joinIntoString ("|").toStdString()));
}

// A rename moves no parameter: the host is told once that what it saves
// changed, or it would quit without saving the name. An editor left alone
// and the host restoring its own saved state tell it nothing.
TEST_F (ProductEditorEditing, ARenameTellsTheHostOnceAndItsOwnRestoreTellsItNothing)
{
    const auto told = [&] { return (*instance)->countHostCalls (vst2::audioMasterUpdateDisplay); };
    const auto saved = (*instance)->getChunk (false);
    const auto shownBefore = firstNameCells (screenPicture());
    EXPECT_EQ (told(), 0) << "told by an editor opened and left alone";

    const int windowsOutsideAnEdit = mappedTopLevelWindows();
    startRename();
    window->type ("x");
    endRename (windowsOutsideAnEdit);
    EXPECT_TRUE (idleUntilEqual ("the host told that the saved state changed (times)", told, 1));
    EXPECT_NE (blobText ((*instance)->getChunk (false)).find ((firstName + "x").toStdString()), std::string::npos);

    ASSERT_EQ ((*instance)->setChunk (false, saved), 1);
    EXPECT_TRUE (idleUntil ("the restored name to show", [&] { return firstNameCells (screenPicture()).rgb == shownBefore.rgb; },
                            [] { return std::string ("the renamed one"); }));
    EXPECT_EQ (told(), 1) << "the host's own restore was told as a change";
}

TEST_F (ProductEditorEditing, ControlKeysInsertNothingIntoTheName)
{
    const int windowsOutsideAnEdit = mappedTopLevelWindows();
    startRename();
    pressKey (XK_a, true);
    window->type ("x");
    pressKey (XK_e, true);
    endRename (windowsOutsideAnEdit);
    EXPECT_TRUE (idleUntilEqual ("the first preset's name", [&] { return presetNames()[0].toStdString(); },
                                 (firstName + "x").toStdString()));
    EXPECT_EQ (blobText ((*instance)->getChunk (false)).find ("&#65533;"), std::string::npos);
}

TEST_F (ProductEditorEditing, ClosingTheWindowDuringARenameEndsItAndTheReopenedEditorShowsTheName)
{
    const int windowsBefore = mappedTopLevelWindows();
    const auto firstCells = firstNameCells (screenPicture());
    startRename();
    window->type ("x");
    ASSERT_TRUE (untilTypedAfter (firstName)) << "typed before the window closes";

    window->close();
    EXPECT_TRUE (idleUntilEqual ("no window left on the desktop (mapped top-level windows)",
                                 [&] { return mappedTopLevelWindows(); }, windowsBefore));
    EXPECT_TRUE (idleUntilEqual ("the name committed as when the focus goes", [&] { return presetNames()[0].toStdString(); },
                                 (firstName + "x").toStdString()));

    ASSERT_TRUE (window->open());
    EXPECT_TRUE (idleUntil (
        "the name to show in the reopened editor", [&] { return firstNameCells (screenPicture()).rgb == firstCells.rgb; },
        [&] { return std::to_string (vsthost::Image::countDifferences (firstNameCells (screenPicture()), firstCells, 0, 0,
                                                                        firstCells.width, firstCells.height))
                     + " pixels of the name's first cells differ"; }));
    ASSERT_TRUE (waitfor::untilStill (*window));
    EXPECT_EQ (mappedTopLevelWindows(), windowsBefore) << "no edit started by itself";
    if (HasFailure())
        vsthost::writePng (::testing::TempDir() + "reopened-during-rename.png", screenPicture());
}

TEST_F (ProductEditorEditing, WithoutADesktopDialogTheToolkitsOwnOneListsTheFolder)
{
    if (juce::File ("/usr/bin/zenity").existsAsFile() || juce::File ("/usr/bin/kdialog").existsAsFile())
        GTEST_SKIP() << "the desktop's own dialog would open";
    module.folder.getChildFile ("Cathedral.hvprs").replaceWithText ("<Preset/>");

    const int closedHeight = window->getHeight();
    window->click (browseX, browseY);
    ASSERT_TRUE (idleUntil ("the preset browser to grow the window", [&] { return window->getHeight() > closedHeight; },
                            [&] { return "height " + std::to_string (window->getHeight()); }));
    window->click (loadPresetX, loadPresetY);

    // The dialog's list is the tallest white band (the path and file boxes
    // are white too, but one line high); its first row, the preset, shows
    // an icon and a name in dark pixels.
    const auto firstRowInk = [&]
    {
        const auto picture = window->capture();
        const std::array<std::uint8_t, 3> white { 255, 255, 255 };
        int bestTop = 0, bestHeight = 0, runTop = 0;
        for (int y = 0; y <= picture.height; ++y)
        {
            int whites = 0;
            for (int x = 0; y < picture.height && x < picture.width; ++x)
                whites += picture.pixel (x, y) == white ? 1 : 0;
            if (whites > picture.width / 2)
                continue;
            if (y - runTop > bestHeight)
            {
                bestTop = runTop;
                bestHeight = y - runTop;
            }
            runTop = y + 1;
        }
        // Its width: the longest white run across its last row, below any file.
        int left = 0, right = -1;
        for (int x = 0, runLeft = 0; bestHeight > 0 && x <= picture.width; ++x)
        {
            if (x < picture.width && picture.pixel (x, bestTop + bestHeight - 1) == white)
                continue;
            if (x - 1 - runLeft > right - left)
            {
                left = runLeft;
                right = x - 1;
            }
            runLeft = x + 1;
        }
        int ink = 0;
        for (int y = bestTop; y < bestTop + std::min (bestHeight, 20); ++y)
            for (int x = left; x <= right; ++x)
                ink += picture.pixel (x, y)[0] < 128 ? 1 : 0;
        return bestHeight > 100 ? ink : 0;
    };
    EXPECT_TRUE (idleUntil ("the preset's row to be drawn (dark pixels in the list's first row)",
                            [&] { return firstRowInk() > 50; }, [&] { return std::to_string (firstRowInk()) + " dark pixels"; }));
    if (HasFailure())
        vsthost::writePng (::testing::TempDir() + "file-dialog.png", window->capture());
}

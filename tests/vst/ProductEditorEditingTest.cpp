// The product's editor through the built module in a real X window on a
// private Xvfb server, where a musician renames presets and drags them: a
// program change during a rename, shortcut keys in the name, the host
// closing its window during a rename, what a drag leaves on screen, and the
// toolkit's own file dialog where the desktop has none.

#include "EditorHost.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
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

/** A private copy of the module: the plug-in keeps its user settings next to itself. */
struct ModuleCopy
{
    ModuleCopy()
    {
        folder = juce::File (::testing::TempDir()).getChildFile ("halvenor-editor-editing-" + juce::String (::getpid()));
        folder.createDirectory();
        const juce::File source (productModulePath());
        path = folder.getChildFile (source.getFileName()).getFullPathName().toStdString();
        copied = source.copyFileTo (juce::File (path));
    }

    ~ModuleCopy() { folder.deleteRecursively(); }

    juce::File folder;
    std::string path;
    bool copied = false;
};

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
        ASSERT_TRUE (window->waitForStillPicture());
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

    /** Idles until the condition holds; false after 10 s. */
    bool idleUntil (const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            window->idleFor (20);
        }
        return true;
    }

    /** The bank's preset names, from the saved state. */
    juce::StringArray presetNames()
    {
        juce::StringArray names;
        const auto state = juce::parseXML (juce::String (blobText ((*instance)->getChunk (false))));
        auto* presets = state != nullptr ? state->getChildByName ("PresetsState") : nullptr;
        if (auto* bank = presets != nullptr ? presets->getChildByName ("PresetBank") : nullptr)
            for (auto* group : bank->getChildIterator())
                for (auto* preset : group->getChildWithTagNameIterator ("Preset"))
                    names.add (preset->getStringAttribute ("name"));
        return names;
    }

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

    /** Mapped top-level windows on the server, the host's own included. */
    int mappedTopLevelWindows()
    {
        auto* x = display->get();
        XSync (x, False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        int mapped = 0;
        if (XQueryTree (x, DefaultRootWindow (x), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes;
                if (XGetWindowAttributes (x, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                    ++mapped;
            }
            if (children != nullptr)
                XFree (children);
        }
        return mapped;
    }

    /** What the screen shows over the window, the name display's own
        window included while it is lifted out for an edit (the window's
        own picture has nothing defined where another window covers it). */
    vsthost::Image screenPicture()
    {
        auto* x = display->get();
        XSync (x, False);
        int left = 0, top = 0;
        Window child = 0;
        XTranslateCoordinates (x, window->getWindowId(), DefaultRootWindow (x), 0, 0, &left, &top, &child);
        vsthost::Image image;
        XImage* picture = XGetImage (x, DefaultRootWindow (x), left, top, (unsigned) window->getWidth(),
                                     (unsigned) window->getHeight(), AllPlanes, ZPixmap);
        if (picture == nullptr)
            return image;
        image.width = window->getWidth();
        image.height = window->getHeight();
        const auto channel = [] (unsigned long pixel, unsigned long mask)
        {
            int shift = 0;
            while (mask != 0 && ((mask >> shift) & 1) == 0)
                ++shift;
            return (std::uint8_t) (mask == 0 ? 0 : ((pixel & mask) >> shift) * 255 / (mask >> shift));
        };
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column)
            {
                const auto pixel = XGetPixel (picture, column, row);
                image.rgb.push_back (channel (pixel, picture->red_mask));
                image.rgb.push_back (channel (pixel, picture->green_mask));
                image.rgb.push_back (channel (pixel, picture->blue_mask));
            }
        XDestroyImage (picture);
        return image;
    }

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

    /** Starts a rename with a click on the name and waits for the caret,
        in a window of the display's own. */
    void startRename()
    {
        const int windowsBefore = mappedTopLevelWindows();
        const auto before = screenPicture();
        window->click (nameX + 40, nameY + 6);
        ASSERT_TRUE (idleUntil ([&] {
            return vsthost::Image::countDifferences (screenPicture(), before, nameX, nameY, nameWidth, nameHeight) > 0;
        })) << "the caret shows";
        EXPECT_EQ (mappedTopLevelWindows(), windowsBefore + 1) << "the name lifted into a window of its own";
    }

    VirtualDisplay server;
    ModuleCopy module;
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<HomeFolder> home;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
};
} // namespace

TEST_F (ProductEditorEditing, DraggedPresetRowsLeaveNothingOnScreenWhetherDroppedOrRefused)
{
    // Xvfb has no compositor: what the drag image's window covered is drawn
    // again only if the editor repaints it.
    constexpr int draggedY = firstPresetY + 2 * rowHeight;
    window->click (browseX, browseY);
    window->click (presetRowX, draggedY);
    ASSERT_TRUE (window->waitForStillPicture());
    const auto before = window->capture();

    // Refused: released over the knobs, the image flies back to the row,
    // and nothing else changes.
    window->drag (presetRowX, draggedY, knobsX, knobsY);
    ASSERT_TRUE (window->waitForStillPicture());
    const auto refused = window->capture();
    EXPECT_EQ (clearlyDifferingPixels (refused, before, 0, 0, before.width, before.height), 0)
        << "the refused drop left traces";

    // Accepted: dropped between the first two rows, the preset moves there.
    window->drag (presetRowX, draggedY, presetRowX, firstPresetY + rowHeight - 1);
    ASSERT_TRUE (window->waitForStillPicture());
    const auto dropped = window->capture();
    ASSERT_EQ (presetNames()[1], "Piano Hall [d/w]") << "the drop was taken";

    // The same editor drawn afresh: closed and opened again.
    window->close();
    ASSERT_TRUE (window->open());
    ASSERT_TRUE (window->waitForStillPicture());
    const auto fresh = window->capture();
    ASSERT_EQ (fresh.height, dropped.height) << "the browser is still shown";
    EXPECT_EQ (clearlyDifferingPixels (dropped, fresh, 0, 0, fresh.width, fresh.height), 0)
        << "the accepted drop left traces";
    if (HasFailure())
    {
        vsthost::writePng (::testing::TempDir() + "drag-refused.png", refused);
        vsthost::writePng (::testing::TempDir() + "drag-dropped.png", dropped);
    }
}

TEST_F (ProductEditorEditing, AProgramChangeDuringARenameNeverRenamesAnotherPreset)
{
    const auto names = presetNames();
    const auto firstCells = firstNameCells (screenPicture());
    sendProgramChange (3);
    ASSERT_TRUE (idleUntil ([&] { return firstNameCells (screenPicture()).rgb != firstCells.rgb; }));
    const auto fourthCells = firstNameCells (screenPicture());
    sendProgramChange (0);
    ASSERT_TRUE (idleUntil ([&] { return firstNameCells (screenPicture()).rgb == firstCells.rgb; }));

    // The new preset's name replaces the one being edited, typing and all.
    startRename();
    window->type ("z");
    sendProgramChange (3);
    EXPECT_TRUE (idleUntil ([&] { return firstNameCells (screenPicture()).rgb == fourthCells.rgb; }))
        << "the fourth preset's name shows in the edit";
    pressKey (XK_Return);
    ASSERT_TRUE (window->waitForStillPicture()) << "the edit ended";
    EXPECT_EQ (presetNames().joinIntoString ("|"), names.joinIntoString ("|"));

    // What is typed now renames the preset whose name shows.
    startRename();
    window->type ("y");
    pressKey (XK_Return);
    ASSERT_TRUE (window->waitForStillPicture());
    auto renamed = names;
    renamed.set (3, fourthName + "y");
    EXPECT_EQ (presetNames().joinIntoString ("|"), renamed.joinIntoString ("|"));
}

TEST_F (ProductEditorEditing, ControlKeysInsertNothingIntoTheName)
{
    startRename();
    pressKey (XK_a, true);
    window->type ("x");
    pressKey (XK_e, true);
    pressKey (XK_Return);
    ASSERT_TRUE (window->waitForStillPicture());
    EXPECT_EQ (presetNames()[0], firstName + "x");
    EXPECT_EQ (blobText ((*instance)->getChunk (false)).find ("&#65533;"), std::string::npos);
}

TEST_F (ProductEditorEditing, ClosingTheWindowDuringARenameEndsItAndTheReopenedEditorShowsTheName)
{
    const int windowsBefore = mappedTopLevelWindows();
    const auto firstCells = firstNameCells (screenPicture());
    startRename();
    window->type ("x");

    window->close();
    EXPECT_TRUE (idleUntil ([&] { return mappedTopLevelWindows() == windowsBefore; })) << "no window left on the desktop";
    EXPECT_EQ (presetNames()[0], firstName + "x") << "committed as when the focus goes";

    ASSERT_TRUE (window->open());
    ASSERT_TRUE (window->waitForStillPicture());
    EXPECT_EQ (firstNameCells (screenPicture()).rgb, firstCells.rgb) << "the name shows in the reopened editor";
    EXPECT_EQ (mappedTopLevelWindows(), windowsBefore);
}

TEST_F (ProductEditorEditing, WithoutADesktopDialogTheToolkitsOwnOneListsTheFolder)
{
    if (juce::File ("/usr/bin/zenity").existsAsFile() || juce::File ("/usr/bin/kdialog").existsAsFile())
        GTEST_SKIP() << "the desktop's own dialog would open";
    module.folder.getChildFile ("Cathedral.hvprs").replaceWithText ("<Preset/>");

    window->click (browseX, browseY);
    ASSERT_TRUE (window->waitForStillPicture());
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
    EXPECT_TRUE (idleUntil ([&] { return firstRowInk() > 50; })) << "the preset's row is drawn";
    if (HasFailure())
        vsthost::writePng (::testing::TempDir() + "file-dialog.png", window->capture());
}

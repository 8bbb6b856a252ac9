// The product's editor through the built module in a real X window that a
// window manager frames and focuses, as on a desktop, with the toolkit's own
// file dialog (what opens without zenity or kdialog): a new file name typed
// in Save preset, Save bank and Save MIDI map, the question before a file is
// overwritten, the folder the MIDI map dialog opens in and leaves for the
// next dialog, the keys as a dialog opens, after a Return that enters a
// folder, after an Escape and after the New Folder box, which opens inside
// the editor's window, and a MIDI map loaded by its name without extension.
// Needs the xvfb and openbox packages.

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

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vsttest;

namespace
{
// Points of the product skin, of the panels under it and of the toolkit's
// dialog, which opens centred in the editor, in window coordinates.
constexpr int browseX = 470, browseY = 28, optionsX = 695, optionsY = 28;
constexpr int savePresetX = 519, saveBankX = 686, browserSaveY = 497;
constexpr int loadPresetX = 469;
constexpr int midiControlTabX = 130, tabY = 286, loadMapX = 700, loadMapY = 386, saveMapX = 700, saveMapY = 412;
constexpr int dialogLeft = 60, dialogTop = 16, dialogWidth = 600, dialogHeight = 500;
constexpr int dialogSaveX = 607, dialogSaveY = 491, newFolderX = 120;
constexpr int dialogCancelX = 523;
constexpr int folderListX = 584, folderListY = 75; // the arrow of the dialog's folder box
// The question's "Overwrite" button: left of its centre, above its bottom edge.
constexpr int overwriteFromCentreX = -42, overwriteAboveBottom = 23;
// The New Folder box's buttons and the OK button of the message that the
// folder could not be made, both centred over the dialog.
constexpr int folderCreateX = 318, folderCancelX = 420, folderButtonsY = 334, messageOkX = 360, messageOkY = 311;

/** A rectangle on the screen. */
struct Area
{
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty while right < left

    bool isEmpty() const noexcept { return right < left || bottom < top; }
    bool contains (int x, int y) const noexcept { return x >= left && x <= right && y >= top && y <= bottom; }
    int width() const noexcept { return right - left + 1; }
    int height() const noexcept { return bottom - top + 1; }
    int centreX() const noexcept { return (left + right) / 2; }
    void add (int x, int y)
    {
        if (isEmpty())
        {
            *this = { x, y, x, y };
            return;
        }
        left = std::min (left, x);
        right = std::max (right, x);
        top = std::min (top, y);
        bottom = std::max (bottom, y);
    }
    std::string toString() const
    {
        return isEmpty() ? std::string ("nothing")
                         : std::to_string (left) + "," + std::to_string (top) + " to " + std::to_string (right) + ","
                               + std::to_string (bottom);
    }
};

/** Points an environment variable at a value, and back. */
struct ScopedEnvironment
{
    ScopedEnvironment (const char* variableName, const std::string& value) : name (variableName)
    {
        if (const char* old = std::getenv (name))
            previous = old;
        setenv (name, value.c_str(), 1);
    }

    ~ScopedEnvironment()
    {
        if (previous.empty())
            unsetenv (name);
        else
            setenv (name, previous.c_str(), 1);
    }

    const char* name;
    std::string previous;
};

/** The process's working directory (where the toolkit's dialog opens
    without a start), and back. */
struct WorkingDirectory
{
    explicit WorkingDirectory (const juce::File& folder) : previous (juce::File::getCurrentWorkingDirectory())
    {
        folder.setAsCurrentWorkingDirectory();
    }

    ~WorkingDirectory() { previous.setAsCurrentWorkingDirectory(); }

    juce::File previous;
};

class ProductEditorFileDialogs : public ::testing::Test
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

        // The dialogs' folder from the user settings, apart from the home
        // folder and the working directory.
        home = module.folder.getChildFile ("home");
        recent = module.folder.getChildFile ("recent");
        working = module.folder.getChildFile ("working");
        for (const auto& folder : { home, recent, working })
            ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (owndialog::writeRecentlyUsedFolder (module.folder, recent));

        environment = std::make_unique<DisplayEnvironment> (server.name);
        homeVariable = std::make_unique<ScopedEnvironment> ("HOME", home.getFullPathName().toStdString());
        workingDirectory = std::make_unique<WorkingDirectory> (working);
        instance = std::make_unique<Instance> (module.path);
        (*instance)->resume();
        display = std::make_unique<vsthost::EditorDisplay>();
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        closedHeight = window->getHeight();
    }

    void TearDown() override
    {
        window.reset();
        display.reset();
        instance.reset();
        workingDirectory.reset();
        homeVariable.reset();
        environment.reset();
        windowManager.reset();
    }

    template <typename Condition, typename Seen>
    ::testing::AssertionResult idleUntil (const std::string& awaited, Condition&& condition, Seen&& seen)
    {
        return waitfor::untilTrue (awaited, condition, seen, waitfor::idling (*window));
    }

    /** The MIDI map the saved state holds, as one line of XML; "no map" without one. */
    std::string loadedMap()
    {
        const auto state = juce::parseXML (juce::String (blobText ((*instance)->getChunk (false))));
        const auto* map = state != nullptr ? state->getChildByName ("MidiControlMap") : nullptr;
        return map != nullptr ? map->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString()
                              : std::string ("no map");
    }

    /** Mapped children of the root: the window manager's frames and any
        window of the editor's own on the desktop. */
    std::set<Window> mappedTopLevelWindows() { return xvfb::mappedTopLevelWindows (display->get()); }

    /** window is ancestor or one of its descendants. */
    bool isInside (Window window, Window ancestor) { return xvfb::isInside (display->get(), window, ancestor); }

    Window focusedWindow() { return xvfb::focusedWindow (display->get()); }

    /** The host window's top-left corner on the screen. */
    std::pair<int, int> windowOnScreen()
    {
        auto* x = display->get();
        int left = 0, top = 0;
        Window child = 0;
        XSync (x, False);
        XTranslateCoordinates (x, window->getWindowId(), DefaultRootWindow (x), 0, 0, &left, &top, &child);
        return { left, top };
    }

    /** The window manager's frame around the host window, on the screen. */
    Area frameOnScreen()
    {
        auto* x = display->get();
        Window frame = window->getWindowId();
        for (;;)
        {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (x, frame, &root, &parent, &children, &count) == 0)
                break;
            if (children != nullptr)
                XFree (children);
            if (parent == root)
                break;
            frame = parent;
        }
        XWindowAttributes attributes;
        XGetWindowAttributes (x, frame, &attributes);
        return { attributes.x, attributes.y, attributes.x + attributes.width + 2 * attributes.border_width - 1,
                 attributes.y + attributes.height + 2 * attributes.border_width - 1 };
    }

    vsthost::Image screenPicture() { return vsttest::screenPicture (display->get()); }

    /** Clicks a button that shows a panel under the skin, and waits for it. */
    ::testing::AssertionResult openPanel (int x, int y)
    {
        window->click (x, y);
        const auto grown = idleUntil ("the panel to grow the window", [&] { return window->getHeight() > closedHeight; },
                                      [&] { return "height " + std::to_string (window->getHeight()); });
        if (! grown)
            return grown;
        // The panel's buttons lie below the window's old edge.
        if (auto managed = xvfb::untilManaged (*window, display->get()); ! managed)
            return managed;
        return waitfor::untilStill (*window);
    }

    /** Shows the panel (when panelX is not 0) and its tab (when tabX is not
        0) of a dialog's button, clicks it and waits for the dialog. */
    ::testing::AssertionResult openDialog (int panelX, int panelY, int tabX, int tabY, int buttonX, int buttonY)
    {
        if (panelX != 0)
            if (auto shown = openPanel (panelX, panelY); ! shown)
                return shown;
        if (tabX != 0)
        {
            window->click (tabX, tabY);
            if (auto still = waitfor::untilStill (*window); ! still)
                return still;
        }
        window->click (buttonX, buttonY);
        return untilDialogShows (true);
    }

    bool fileBoxShows (bool fromTheMiddle = false) { return owndialog::fileBoxShows (*window, fromTheMiddle); }

    /** Once the dialog's list shows its first file, clicks it, and waits
        until its name is in the file box and the picture rests. */
    ::testing::AssertionResult chooseFirstFile()
    {
        if (auto listed = idleUntil ("the dialog's list to show a file", [&] { return owndialog::firstFileListed (*window); },
                                     [] { return std::string ("an empty first row"); });
            ! listed)
            return listed;
        window->click (owndialog::firstFileX, owndialog::firstFileY);
        if (auto named = idleUntil ("the file's name in the file box", [&] { return ! fileBoxShows(); },
                                    [] { return std::string ("an empty file box"); });
            ! named)
            return named;
        return waitfor::untilStill (*window);
    }

    ::testing::AssertionResult untilDialogShows (bool shows)
    {
        return idleUntil (shows ? "the dialog's file box to show" : "the dialog to close",
                          [&] { return fileBoxShows() == shows; }, [] { return std::string ("not yet"); });
    }

    void pressKey (unsigned long keysym)
    {
        xvfb::pressKey (display->get(), keysym);
        window->idleFor (30);
    }

    /** A window of the editor's own inside its window, the dialog's name
        field, has the keys. */
    bool fieldHasTheKeys() { return xvfb::editorFieldHasTheKeys (display->get(), window->getWindowId()); }

    /** Clicks the "file:" box, waits until the dialog's field inside the
        editor's window has the keys (a new one, or the one that had them),
        and types the name (lower-case letters, digits, "/", " "). */
    void typeFileName (const std::string& name)
    {
        window->click (owndialog::fileBoxX, owndialog::fileBoxY);
        EXPECT_TRUE (idleUntil ("the dialog's field inside the editor's window to take the keys", [&] { return fieldHasTheKeys(); },
                                [&] { return "the focus on window " + std::to_string (focusedWindow()); }));
        typeKeys (name);
    }

    /** Types text wherever the keys go now. */
    void typeKeys (const std::string& text)
    {
        for (const char c : text)
            pressKey (c == '/' ? XK_slash : c == ' ' ? XK_space : XStringToKeysym (std::string (1, c).c_str()));
    }

    /** Where the window of the editor's own that has the keys lies, in the
        host window's coordinates; nothing when none has them. */
    Area focusedField()
    {
        if (! fieldHasTheKeys())
            return {};
        const auto field = xvfb::screenArea (display->get(), focusedWindow());
        const auto [left, top] = windowOnScreen();
        return { field.left - left, field.top - top, field.right - left, field.bottom - top };
    }

    /** The dialog's name field, over its "file:" box, has the keys. */
    bool nameFieldHasTheKeys() { return focusedField().contains (owndialog::fileBoxX, owndialog::fileBoxY); }

    /** The New Folder box's field has the keys: across the middle of the
        dialog, inside it, clear of its "file:" box. */
    bool folderFieldHasTheKeys()
    {
        const auto field = focusedField();
        const Area dialog { dialogLeft, dialogTop, dialogLeft + dialogWidth - 1, dialogTop + dialogHeight - 1 };
        return ! field.isEmpty() && dialog.contains (field.left, field.top) && dialog.contains (field.right, field.bottom)
               && std::abs (field.centreX() - dialog.centreX()) < 20 && field.bottom < owndialog::fileBoxY - 20;
    }

    std::string focusAsText()
    {
        const auto focus = focusedWindow();
        return "the focus on window " + std::to_string (focus)
               + (focus == window->getWindowId() ? " (the host's)" : isInside (focus, window->getWindowId()) ? " (inside the host's)" : "")
               + ", a field of the editor's at "
               + focusedField().toString() + ", " + std::to_string (mappedTopLevelWindows().size())
               + " mapped top-level windows";
    }

    /** Types a name in the "New Folder" box, which has the keys as soon as
        it shows: no click on its field first. */
    void typeFolderName (const std::string& name)
    {
        for (const char c : name)
            pressKey (XStringToKeysym (std::string (1, c).c_str()));
    }

    /** Clicks the dialog's "New Folder" and waits until the box's field, a
        window inside the editor's, has the keys, with no window of ours on
        the desktop beside those there before. */
    ::testing::AssertionResult openNewFolderBox (const std::set<Window>& windowsBefore)
    {
        window->click (newFolderX, dialogSaveY);
        return idleUntil ("the New Folder box inside the dialog, its field with the keys, nothing of ours on the desktop",
                          [&] { return folderFieldHasTheKeys() && mappedTopLevelWindows() == windowsBefore; },
                          [&] { return focusAsText(); });
    }

    ::testing::AssertionResult untilFileExists (const juce::File& file)
    {
        return idleUntil ("a file at " + file.getFullPathName().toStdString(), [&] { return file.existsAsFile(); },
                          [&] { return "files: " + filesUnder (module.folder); });
    }

    static std::string foldersIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& inner : folder.findChildFiles (juce::File::findDirectories, false))
            names.add (inner.getFileName());
        names.sort (false);
        return names.joinIntoString (" ").toStdString();
    }

    static std::string filesUnder (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
            names.add (file.getRelativePathFrom (folder));
        names.sort (false);
        return names.joinIntoString (" ").toStdString();
    }

    VirtualDisplay server;
    std::unique_ptr<xvfb::WindowManager> windowManager;
    ModuleCopy module { "file-dialogs" };
    juce::File home, recent, working;
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<ScopedEnvironment> homeVariable;
    std::unique_ptr<WorkingDirectory> workingDirectory;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
    int closedHeight = 0;
};

struct SaveCase
{
    const char* dialog;
    int panelX, panelY; // the button that shows the dialog's panel, when it is not shown yet
    int tabX, tabY;     // a tab of the panel, when the button is on one
    int buttonX, buttonY;
    const char* typed;
    const char* written; // in the recently used folder
};
} // namespace

TEST_F (ProductEditorFileDialogs, ANewNameTypedInTheSaveDialogsIsWhereTheFileIsWritten)
{
    const SaveCase cases[] = {
        { "Save preset", browseX, browseY, 0, 0, savePresetX, browserSaveY, "mine", "mine.hvprs" },
        { "Save bank", 0, 0, 0, 0, saveBankX, browserSaveY, "allmine", "allmine.hvprsb" },
        { "Save MIDI map", optionsX, optionsY, midiControlTabX, tabY, saveMapX, saveMapY, "learned", "learned.hvccmap" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dialog);
        ASSERT_TRUE (openDialog (c.panelX, c.panelY, c.tabX, c.tabY, c.buttonX, c.buttonY));

        typeFileName (c.typed);
        pressKey (XK_Return);
        EXPECT_TRUE (untilFileExists (recent.getChildFile (c.written)));
        EXPECT_GT (recent.getChildFile (c.written).getSize(), 0);
        ASSERT_TRUE (untilDialogShows (false));
    }
}

TEST_F (ProductEditorFileDialogs, ANameInAFolderThatDoesNotExistIsToldInsideTheDialogWhichStaysOpen)
{
    const SaveCase cases[] = {
        { "Save preset", browseX, browseY, 0, 0, savePresetX, browserSaveY, "nofolder/Slash", nullptr },
        { "Save bank", 0, 0, 0, 0, saveBankX, browserSaveY, "nofolder/Slash", nullptr },
        { "Save MIDI map", optionsX, optionsY, midiControlTabX, tabY, saveMapX, saveMapY, "nofolder/Slash", nullptr },
    };
    const auto filesBefore = filesUnder (module.folder);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dialog);
        ASSERT_TRUE (openDialog (c.panelX, c.panelY, c.tabX, c.tabY, c.buttonX, c.buttonY));

        // Return moves the dialog into the folder that is not there, with the name left.
        typeFileName (c.typed);
        pressKey (XK_Return);
        ASSERT_TRUE (waitfor::untilStill (*window));
        const auto before = window->capture();
        window->click (dialogSaveX, dialogSaveY);

        // The message over the dialog, which stays; nothing written.
        const auto centre = [&] (const vsthost::Image& picture)
        {
            return vsthost::Image::countDifferences (picture, before, dialogLeft, dialogTop + dialogHeight / 3, dialogWidth,
                                                     dialogHeight / 3);
        };
        EXPECT_TRUE (idleUntil ("the message over the dialog", [&] { return centre (window->capture()) > 1000; },
                                [&] { return std::to_string (centre (window->capture())) + " changed pixels"; }));
        EXPECT_TRUE (fileBoxShows (true)) << "the dialog closed";
        EXPECT_EQ (filesUnder (module.folder), filesBefore);

        // Its OK button, at the middle of its bottom, leaves the dialog open.
        // (Above the file box, which may show where the keys went.)
        Area message;
        const auto shown = window->capture();
        for (int y = dialogTop + 40; y < owndialog::fileBoxY - 20; ++y)
            for (int x = dialogLeft; x < dialogLeft + dialogWidth; ++x)
                if (shown.pixel (x, y) != before.pixel (x, y))
                    message.add (x, y);
        ASSERT_FALSE (message.isEmpty());
        window->click (message.centreX(), message.bottom - overwriteAboveBottom);
        EXPECT_TRUE (idleUntil ("the message gone", [&] { return centre (window->capture()) < 50; },
                                [&] { return std::to_string (centre (window->capture())) + " changed pixels"; }));
        EXPECT_TRUE (fileBoxShows (true));

        window->click (dialogCancelX, dialogSaveY);
        ASSERT_TRUE (untilDialogShows (false));
        EXPECT_EQ (filesUnder (module.folder), filesBefore);
    }
}

TEST_F (ProductEditorFileDialogs, TheOverwriteQuestionOpensOverTheDialogWhereverTheHostMovedItsWindow)
{
    const auto existing = recent.getChildFile ("Cathedral.hvprs");
    const juce::String oldContent = "<Preset/>";
    existing.replaceWithText (oldContent);
    ASSERT_TRUE (openPanel (browseX, browseY));
    // The panel's buttons lie below the window's old edge.
    ASSERT_TRUE (xvfb::untilManaged (*window, display->get()));
    window->click (savePresetX, browserSaveY);
    ASSERT_TRUE (untilDialogShows (true));
    ASSERT_TRUE (chooseFirstFile());

    // The host moves its window after the editor last saw the pointer: the
    // question must not be placed from where the window was.
    const auto frame = frameOnScreen();
    XTestFakeMotionEvent (display->get(), DefaultScreen (display->get()), frame.right + 5, frame.bottom + 5,
                          CurrentTime);
    window->idleFor (30);
    const auto from = windowOnScreen();
    XMoveWindow (display->get(), window->getWindowId(), 40, 30);
    XFlush (display->get());
    ASSERT_TRUE (idleUntil ("the host's window to move", [&] { return windowOnScreen() != from; },
                            [&] { return "the window at " + std::to_string (windowOnScreen().first) + ", "
                                         + std::to_string (windowOnScreen().second); }));
    ASSERT_TRUE (waitfor::untilStill (*window));
    const auto moved = frameOnScreen();
    const auto [left, top] = windowOnScreen();
    const auto before = screenPicture();

    // Return in the dialog asks about the selected file.
    pressKey (XK_Return);
    const Area dialog { left + dialogLeft, top + dialogTop, left + dialogLeft + dialogWidth - 1,
                        top + dialogTop + dialogHeight - 1 };
    Area changed;
    int changedOutside = 0;
    const auto look = [&]
    {
        const auto after = screenPicture();
        changed = {};
        changedOutside = 0;
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x)
                if (after.pixel (x, y) != before.pixel (x, y))
                {
                    if (! moved.contains (x, y))
                        ++changedOutside;
                    else if (dialog.contains (x, y))
                        changed.add (x, y);
                }
        return after;
    };
    const auto questionShows = [&]
    {
        look();
        return changed.width() > dialogWidth / 3 && changed.height() > 60
               && std::abs (changed.centreX() - dialog.centreX()) < 4;
    };
    EXPECT_TRUE (idleUntil ("the question centred over the dialog", questionShows,
                            [&] { return "changes over the dialog at " + changed.toString(); }));
    EXPECT_EQ (changedOutside, 0) << "something opened beside the editor's window";
    if (HasFailure())
        vsthost::writePng (::testing::TempDir() + "overwrite-question.png", look());
    ASSERT_FALSE (changed.isEmpty());

    // Its "Overwrite" button answers, then the dialog.
    XTestFakeMotionEvent (display->get(), DefaultScreen (display->get()), changed.centreX() + overwriteFromCentreX,
                          changed.bottom - overwriteAboveBottom, CurrentTime);
    window->idleFor (30);
    XTestFakeButtonEvent (display->get(), 1, True, CurrentTime);
    XTestFakeButtonEvent (display->get(), 1, False, CurrentTime);
    XFlush (display->get());
    EXPECT_TRUE (idleUntil ("the preset written over the file", [&] { return existing.loadFileAsString() != oldContent; },
                            [&] { return existing.loadFileAsString().toStdString(); }));
    EXPECT_TRUE (untilDialogShows (false));
}

TEST_F (ProductEditorFileDialogs, TheNewFolderBoxCreatesTheFolderItIsGivenInTheShownFolder)
{
    const auto windowsBefore = mappedTopLevelWindows();
    ASSERT_TRUE (openPanel (browseX, browseY));
    window->click (savePresetX, browserSaveY);
    ASSERT_TRUE (untilDialogShows (true));
    ASSERT_TRUE (openNewFolderBox (windowsBefore));
    typeFolderName ("made");
    pressKey (XK_Return);
    EXPECT_TRUE (idleUntil ("a folder made in the shown one", [&] { return recent.getChildFile ("made").isDirectory(); },
                            [&] { return "files: " + filesUnder (module.folder); }));
    EXPECT_TRUE (idleUntil ("the box gone, the dialog's name field with the keys",
                            [&] { return nameFieldHasTheKeys() && mappedTopLevelWindows() == windowsBefore; },
                            [&] { return focusAsText(); }));
    EXPECT_TRUE (fileBoxShows (true)) << "the dialog closed with the box";
}

TEST_F (ProductEditorFileDialogs, TheNewFolderBoxIsInsideTheEditorsWindowAndKeepsItsNameWhileAnotherWindowHasTheKeys)
{
    // The title bar of the window manager's frame lies just above the window.
    constexpr int titleBarX = 360, titleBarY = -8;
    auto* x = display->get();
    const auto windowsBefore = mappedTopLevelWindows();
    vsttest::HostKeyRecorder hostKeys (server.name, window->getWindowId());
    ASSERT_TRUE (hostKeys.isRecording());
    ASSERT_TRUE (openPanel (browseX, browseY));
    window->click (savePresetX, browserSaveY);
    ASSERT_TRUE (untilDialogShows (true));
    ASSERT_TRUE (openNewFolderBox (windowsBefore));
    typeFolderName ("nf9");

    // Another program's window, beside the host's, takes the keys; then the
    // host's window gets them back by its title bar.
    const auto frame = frameOnScreen();
    const Window other = XCreateSimpleWindow (x, DefaultRootWindow (x), frame.right + 20, frame.top, 160, 120, 0, 0,
                                              WhitePixel (x, DefaultScreen (x)));
    XSizeHints placed {};
    placed.flags = USPosition;
    placed.x = frame.right + 20;
    placed.y = frame.top;
    XSetWMNormalHints (x, other, &placed);
    XMapWindow (x, other);
    XFlush (x);
    ASSERT_TRUE (idleUntil ("the other window shown", [&] { return mappedTopLevelWindows().size() > windowsBefore.size(); },
                            [&] { return focusAsText(); }));
    const auto otherArea = xvfb::screenArea (x, other);
    XTestFakeMotionEvent (x, DefaultScreen (x), (otherArea.left + otherArea.right) / 2, (otherArea.top + otherArea.bottom) / 2,
                          CurrentTime);
    window->idleFor (30);
    XTestFakeButtonEvent (x, 1, True, CurrentTime);
    XTestFakeButtonEvent (x, 1, False, CurrentTime);
    XFlush (x);
    ASSERT_TRUE (idleUntil ("the other window with the keys", [&] { return xvfb::hasTheKeys (x, other); },
                            [&] { return focusAsText(); }));
    window->click (titleBarX, titleBarY);
    EXPECT_TRUE (idleUntil ("the box's field with the keys again", [&] { return folderFieldHasTheKeys(); },
                            [&] { return focusAsText(); }));
    XDestroyWindow (x, other);

    // The host moves its window: the box goes with it.
    const auto from = windowOnScreen();
    XMoveWindow (x, window->getWindowId(), 40, 30);
    XFlush (x);
    ASSERT_TRUE (idleUntil ("the host's window moved, the box's field in it with the keys",
                            [&] { return windowOnScreen() != from && folderFieldHasTheKeys(); }, [&] { return focusAsText(); }));
    EXPECT_EQ (mappedTopLevelWindows(), windowsBefore) << "a window of the editor's own on the desktop";

    // What was typed is kept, not replaced by the next key.
    typeFolderName ("x");
    pressKey (XK_Return);
    EXPECT_TRUE (idleUntil ("the folder made with the whole name", [&] { return recent.getChildFile ("nf9x").isDirectory(); },
                            [&] { return "folders: " + foldersIn (recent); }));
    EXPECT_EQ (hostKeys.count (x), 0) << "keys the host's window received: " << hostKeys.names();
}

TEST_F (ProductEditorFileDialogs, HoweverTheNewFolderBoxClosesTheNameFieldHasTheKeysAgain)
{
    ASSERT_TRUE (recent.getChildFile ("taken").replaceWithText ("not a folder"));
    const auto windowsBefore = mappedTopLevelWindows();
    struct Case
    {
        const char* closing;
        const char* typedInTheBox;
        std::function<void (const vsthost::Image& before)> close; // before: the picture before the box opened
        const char* made; // the folder made, if any
        const char* typedAfter;
    };
    const Case cases[] = {
        { "Escape", "esc", [&] (const vsthost::Image&) { pressKey (XK_Escape); }, nullptr, "aa" },
        { "Return", "madea", [&] (const vsthost::Image&) { pressKey (XK_Return); }, "madea", "bb" },
        { "the Create Folder button", "madeb", [&] (const vsthost::Image&) { window->click (folderCreateX, folderButtonsY); },
          "madeb", "cc" },
        { "the Cancel button", "cancelled", [&] (const vsthost::Image&) { window->click (folderCancelX, folderButtonsY); },
          nullptr, "dd" },
        { "the folder not made, its message dismissed", "taken",
          [&] (const vsthost::Image& before)
          {
              pressKey (XK_Return);
              const auto changesAtTheCentre = [&]
              {
                  return vsthost::Image::countDifferences (window->capture(), before, dialogLeft, dialogTop + dialogHeight / 3,
                                                           dialogWidth, dialogHeight / 3);
              };
              // The box gone and the message over the dialog.
              ASSERT_TRUE (idleUntil (
                  "the message over the dialog", [&] { return ! fieldHasTheKeys() && changesAtTheCentre() > 1000; },
                  [&] { return std::to_string (changesAtTheCentre()) + " changed pixels, " + focusAsText(); }));
              ASSERT_TRUE (waitfor::untilStill (*window));
              window->click (messageOkX, messageOkY);
          },
          nullptr, "ee" },
    };
    vsttest::HostKeyRecorder hostKeys (server.name, window->getWindowId());
    ASSERT_TRUE (hostKeys.isRecording());
    ASSERT_TRUE (openPanel (browseX, browseY));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.closing);
        window->click (savePresetX, browserSaveY);
        ASSERT_TRUE (untilDialogShows (true));
        ASSERT_TRUE (waitfor::untilStill (*window));
        const auto before = window->capture();
        ASSERT_TRUE (openNewFolderBox (windowsBefore));
        typeFolderName (c.typedInTheBox);
        ASSERT_TRUE (waitfor::untilStill (*window));
        c.close (before);
        if (HasFatalFailure())
            return;
        if (c.made != nullptr)
            EXPECT_TRUE (idleUntil ("the folder made", [&] { return recent.getChildFile (c.made).isDirectory(); },
                                    [&] { return "folders: " + foldersIn (recent); }));

        // No click: the name typed now is saved by Return.
        EXPECT_TRUE (idleUntil ("the dialog's name field with the keys", [&] { return nameFieldHasTheKeys(); },
                                [&] { return focusAsText(); }));
        typeKeys (c.typedAfter);
        pressKey (XK_Return);
        EXPECT_TRUE (untilFileExists (recent.getChildFile (juce::String (c.typedAfter) + ".hvprs")));
        ASSERT_TRUE (untilDialogShows (false));
        EXPECT_EQ (hostKeys.count (display->get()), 0) << "keys the host's window received: " << hostKeys.names();
    }
    for (const auto* dropped : { "esc", "cancelled" })
        EXPECT_FALSE (recent.getChildFile (dropped).exists()) << dropped;
}

TEST_F (ProductEditorFileDialogs, TheHostClosingTheEditorDuringABoxOfTheSaveDialogLeavesNothingOnTheDesktop)
{
    recent.getChildFile ("Cathedral.hvprs").replaceWithText ("<Preset/>");
    recent.getChildFile ("taken").replaceWithText ("not a folder");
    const auto windowsBefore = mappedTopLevelWindows();
    const auto changesAtTheCentre = [&] (const vsthost::Image& before)
    {
        return vsthost::Image::countDifferences (window->capture(), before, dialogLeft, dialogTop + dialogHeight / 3,
                                                 dialogWidth, dialogHeight / 3);
    };
    const auto untilShownInside = [&] (const char* awaited, const vsthost::Image& before)
    {
        // Inside the dialog: no window of its own on the desktop.
        return idleUntil (awaited,
                          [&] { return changesAtTheCentre (before) > 1000 && mappedTopLevelWindows() == windowsBefore; },
                          [&]
                          {
                              return std::to_string (changesAtTheCentre (before)) + " changed pixels, "
                                     + std::to_string (mappedTopLevelWindows().size()) + " mapped top-level windows";
                          });
    };
    struct Case
    {
        const char* box;
        std::function<::testing::AssertionResult()> open;
    };
    const Case cases[] = {
        { "the overwrite question",
          [&]
          {
              if (auto chosen = chooseFirstFile(); ! chosen)
                  return chosen;
              const auto before = window->capture();
              window->click (dialogSaveX, dialogSaveY);
              return untilShownInside ("the question over the dialog", before);
          } },
        { "the New Folder box", [&] { return openNewFolderBox (windowsBefore); } },
        { "the list of folders above the shown one",
          [&]
          {
              window->click (folderListX, folderListY);
              return idleUntil ("the list on the desktop", [&] { return mappedTopLevelWindows().size() > windowsBefore.size(); },
                                [&] { return std::to_string (mappedTopLevelWindows().size()) + " mapped top-level windows"; });
          } },
        { "the message that the folder could not be made",
          [&]
          {
              const auto before = window->capture();
              if (auto opened = openNewFolderBox (windowsBefore); ! opened)
                  return opened;
              typeFolderName ("taken");
              pressKey (XK_Return);
              return untilShownInside ("the message over the dialog", before);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.box);
        if (window->getHeight() == closedHeight)
            ASSERT_TRUE (openPanel (browseX, browseY));
        window->click (savePresetX, browserSaveY);
        ASSERT_TRUE (untilDialogShows (true));
        ASSERT_TRUE (c.open());

        // The last editor window closing closes the plug-in's display connection.
        window->close();
        EXPECT_TRUE (idleUntil ("only the host's window on the desktop", [&] { return mappedTopLevelWindows() == windowsBefore; },
                                [&] { return std::to_string (mappedTopLevelWindows().size()) + " mapped top-level windows"; }));
        window->idleFor (200);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        closedHeight = std::min (closedHeight, window->getHeight());
    }
}

TEST_F (ProductEditorFileDialogs, TheMidiMapDialogOpensInTheRecentlyUsedFolderAndLeavesItsFolderThere)
{
    ASSERT_TRUE (recent.getChildFile ("maps").createDirectory());
    ASSERT_TRUE (openPanel (optionsX, optionsY));
    window->click (midiControlTabX, tabY);
    ASSERT_TRUE (waitfor::untilStill (*window));
    window->click (saveMapX, saveMapY);
    ASSERT_TRUE (untilDialogShows (true));

    // A folder of the one the dialog shows, then a name in it.
    typeFileName ("maps/");
    pressKey (XK_Return);
    ASSERT_TRUE (waitfor::untilStill (*window));
    typeFileName ("learned");
    pressKey (XK_Return);
    EXPECT_TRUE (untilFileExists (recent.getChildFile ("maps/learned.hvccmap")));
    ASSERT_TRUE (untilDialogShows (false));

    // The preset dialog opens where the map went.
    window->click (browseX, browseY);
    ASSERT_TRUE (waitfor::untilStill (*window));
    window->click (savePresetX, browserSaveY);
    ASSERT_TRUE (untilDialogShows (true));
    typeFileName ("kept");
    pressKey (XK_Return);
    EXPECT_TRUE (untilFileExists (recent.getChildFile ("maps/kept.hvprs")));
    EXPECT_TRUE (untilDialogShows (false));
}

TEST_F (ProductEditorFileDialogs, AReturnThatEntersAFolderLeavesTheKeysInTheFileBox)
{
    // Each save leaves its folder for the next dialog.
    ASSERT_TRUE (recent.getChildFile ("dd").getChildFile ("ee").getChildFile ("ff").createDirectory());
    struct Case
    {
        const char* entered;
        int panelX, panelY, tabX, tabY, buttonX, buttonY;
        const char* typed;
        const char* typedAfterReturn; // with no click in between
        const char* written;          // in the recently used folder
    };
    const Case cases[] = {
        { "a folder with a name in it", browseX, browseY, 0, 0, savePresetX, browserSaveY, "dd/inner", "x", "dd/innerx.hvprs" },
        { "a folder's path", 0, 0, 0, 0, saveBankX, browserSaveY, "ee/", "named", "dd/ee/named.hvprsb" },
        { "a folder's name", optionsX, optionsY, midiControlTabX, tabY, saveMapX, saveMapY, "ff", "y",
          "dd/ee/ff/ffy.hvccmap" },
    };
    const auto windowsBefore = mappedTopLevelWindows();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entered);
        ASSERT_TRUE (openDialog (c.panelX, c.panelY, c.tabX, c.tabY, c.buttonX, c.buttonY));

        typeFileName (c.typed);
        pressKey (XK_Return);
        typeKeys (c.typedAfterReturn);
        pressKey (XK_Return);
        EXPECT_TRUE (untilFileExists (recent.getChildFile (c.written)));
        ASSERT_TRUE (untilDialogShows (false));
        EXPECT_TRUE (idleUntil ("only the host's window on the desktop", [&] { return mappedTopLevelWindows() == windowsBefore; },
                                [&] { return std::to_string (mappedTopLevelWindows().size()) + " mapped top-level windows"; }));
    }
}

TEST_F (ProductEditorFileDialogs, TheMidiMapDialogLoadsAMapNamedWithoutItsExtension)
{
    recent.getChildFile ("my map.hvccmap")
        .replaceWithText ("<MidiControlMap name=\"Halvenor\"><assign CC=\"7\" param=\"Output Volume\"/></MidiControlMap>");
    ASSERT_EQ (loadedMap().find ("Output Volume"), std::string::npos) << loadedMap();
    ASSERT_TRUE (openDialog (optionsX, optionsY, midiControlTabX, tabY, loadMapX, loadMapY));

    typeFileName ("my map");
    pressKey (XK_Return);
    EXPECT_TRUE (idleUntil ("the map's assignment in the plug-in's state",
                            [&] { return loadedMap().find ("\"Output Volume\"") != std::string::npos; }, [&] { return loadedMap(); }));
    EXPECT_TRUE (untilDialogShows (false));
}

TEST_F (ProductEditorFileDialogs, EscapeInTheFileBoxDropsTheTypedNameAndKeepsTheKeysInTheDialog)
{
    // The open dialog takes "three" for this preset, and closes.
    ASSERT_TRUE (recent.getChildFile ("three.hvprs").replaceWithText ("<Preset/>"));
    struct Case
    {
        const char* dialog;
        int panelX, panelY, buttonX, buttonY;
        const char* typedLater; // once the keys typed after the Escape are erased
        const char* written;    // in the recently used folder; none for the open dialog
    };
    const Case cases[] = {
        { "Save preset", browseX, browseY, savePresetX, browserSaveY, "one", "one.hvprs" },
        { "Save bank", 0, 0, saveBankX, browserSaveY, "two", "two.hvprsb" },
        { "Load preset", 0, 0, loadPresetX, browserSaveY, "three", nullptr },
    };
    // The file box as the screen shows it, the dialog's field over it
    // included: a white run across it (from its middle: a short name in it).
    const auto fileBoxOnScreen = [&] (bool fromTheMiddle)
    {
        const auto shown = vsttest::screenOver (display->get(), *window);
        for (int x = fromTheMiddle ? owndialog::fileBoxX : owndialog::fileBoxLeft; x <= owndialog::fileBoxRight; x += 4)
            if (shown.pixel (x, owndialog::fileBoxY) != std::array<std::uint8_t, 3> { 255, 255, 255 })
                return false;
        return true;
    };
    const auto windowsBefore = mappedTopLevelWindows();
    vsttest::HostKeyRecorder hostKeys (server.name, window->getWindowId());
    ASSERT_TRUE (hostKeys.isRecording());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dialog);
        ASSERT_TRUE (openDialog (c.panelX, c.panelY, 0, 0, c.buttonX, c.buttonY));

        typeFileName ("dropped");
        pressKey (XK_Escape);
        ASSERT_TRUE (idleUntil ("the typed name gone from the file box", [&] { return fileBoxOnScreen (false); },
                                [] { return std::string ("a name in it"); }));
        // The pointer off the host's window: the keys go to the window with the
        // focus, not to the editor's under the pointer (as in a GTK host, whose
        // focus is on a window of its own beside the editor).
        const auto frame = frameOnScreen();
        XTestFakeMotionEvent (display->get(), DefaultScreen (display->get()), frame.right + 5, frame.bottom + 5,
                              CurrentTime);
        pressKey (XK_space);
        pressKey (XK_x);
        EXPECT_EQ (hostKeys.count (display->get()), 0) << "keys the host's window received: " << hostKeys.names();

        // The dialog is open with the keys in its field, which holds what came after the Escape.
        ASSERT_TRUE (fileBoxOnScreen (true)) << "the dialog closed";
        ASSERT_TRUE (fieldHasTheKeys()) << "the focus on window " << focusedWindow() << ", not on the dialog's field";
        EXPECT_EQ (mappedTopLevelWindows(), windowsBefore) << "a window of the editor's own on the desktop";
        pressKey (XK_BackSpace);
        pressKey (XK_BackSpace);
        typeKeys (c.typedLater);
        pressKey (XK_Return);
        if (c.written != nullptr)
            EXPECT_TRUE (untilFileExists (recent.getChildFile (c.written)));
        ASSERT_TRUE (untilDialogShows (false));
        EXPECT_EQ (hostKeys.count (display->get()), 0) << "keys the host's window received: " << hostKeys.names();
    }
}

TEST_F (ProductEditorFileDialogs, ADialogsNameFieldHasTheKeysAsSoonAsTheDialogOpens)
{
    recent.getChildFile ("ab map.hvccmap")
        .replaceWithText ("<MidiControlMap name=\"Halvenor\"><assign CC=\"7\" param=\"Output Volume\"/></MidiControlMap>");
    ASSERT_EQ (loadedMap().find ("Output Volume"), std::string::npos) << loadedMap();
    struct Case
    {
        const char* dialog;
        int panelX, panelY, tabX, tabY, buttonX, buttonY;
        const char* typed;
        const char* written; // the typed name with the extension, in the recently used folder; none for a load
    };
    const Case cases[] = {
        { "Save preset", browseX, browseY, 0, 0, savePresetX, browserSaveY, "ab c", "ab c.hvprs" },
        { "Save bank", 0, 0, 0, 0, saveBankX, browserSaveY, "ab c", "ab c.hvprsb" },
        { "Save MIDI map", optionsX, optionsY, midiControlTabX, tabY, saveMapX, saveMapY, "ab c", "ab c.hvccmap" },
        { "Load MIDI map", 0, 0, 0, 0, loadMapX, loadMapY, "ab map", nullptr },
    };
    vsttest::HostKeyRecorder hostKeys (server.name, window->getWindowId());
    ASSERT_TRUE (hostKeys.isRecording());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dialog);
        ASSERT_TRUE (openDialog (c.panelX, c.panelY, c.tabX, c.tabY, c.buttonX, c.buttonY));

        // No click on the "file:" box: its field takes the keys as the dialog opens.
        ASSERT_TRUE (idleUntil ("the dialog's field with the keys", [&] { return fieldHasTheKeys(); },
                                [&] { return "the focus on window " + std::to_string (focusedWindow()); }));
        // Escape drops the name and leaves the dialog open with the keys in its field.
        typeKeys ("zz");
        pressKey (XK_Escape);
        typeKeys (c.typed);
        pressKey (XK_Return);
        if (c.written != nullptr)
            EXPECT_TRUE (untilFileExists (recent.getChildFile (c.written)));
        else
            EXPECT_TRUE (idleUntil ("the map's assignment in the plug-in's state",
                                    [&] { return loadedMap().find ("\"Output Volume\"") != std::string::npos; }, [&] { return loadedMap(); }));
        ASSERT_TRUE (untilDialogShows (false));
        EXPECT_EQ (hostKeys.count (display->get()), 0) << "keys the host's window received: " << hostKeys.names();
    }
    EXPECT_FALSE (recent.getChildFile ("zz.hvprs").exists() || recent.getChildFile ("zzab c.hvprs").exists()) << filesUnder (recent);
}

TEST_F (ProductEditorFileDialogs, AltF4AsksTheHostToCloseItsWindowAlsoWhileADialogWaitsForAName)
{
    struct Case
    {
        const char* waiting;
        std::function<::testing::AssertionResult()> open; // what waits when Alt+F4 comes
    };
    std::set<Window> everyWindowBefore;
    const auto windowsBefore = mappedTopLevelWindows();
    // The reopened editor shows the panel it showed when it was closed.
    const auto openPresetDialog = [&] (int buttonX)
    {
        const bool panelShown = window->getHeight() > closedHeight;
        return openDialog (panelShown ? 0 : browseX, browseY, 0, 0, buttonX, browserSaveY);
    };
    const Case cases[] = {
        { "nothing",
          [&] { return idleUntil ("the host's window with the keys", [&] { return xvfb::hasTheKeys (display->get(), window->getWindowId()); },
                                  [&] { return "the focus on window " + std::to_string (focusedWindow()); }); } },
        { "the Save preset dialog, its name field with the keys",
          [&]
          {
              // Wherever the field's window is: any window made for it.
              everyWindowBefore = xvfb::windowsInside (display->get(), DefaultRootWindow (display->get()));
              if (auto shown = openPresetDialog (savePresetX); ! shown)
                  return shown;
              window->click (owndialog::fileBoxX, owndialog::fileBoxY);
              const auto fieldHasTheKeys = [&]
              {
                  XSync (display->get(), False);
                  const auto focus = focusedWindow();
                  return focus != None && focus != PointerRoot && everyWindowBefore.count (focus) == 0;
              };
              if (auto field = idleUntil ("the dialog's field with the keys", fieldHasTheKeys,
                                          [&] { return "the focus on window " + std::to_string (focusedWindow()); });
                  ! field)
                  return field;
              typeKeys ("named");
              return ::testing::AssertionSuccess();
          } },
        { "the Load preset dialog",
          [&] { return openPresetDialog (loadPresetX); } },
        { "the New Folder box, its field with the keys",
          [&]
          {
              if (auto shown = openPresetDialog (savePresetX); ! shown)
                  return shown;
              if (auto opened = openNewFolderBox (windowsBefore); ! opened)
                  return opened;
              typeFolderName ("nf");
              return ::testing::AssertionSuccess();
          } },
    };
    auto* x = display->get();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.waiting);
        ASSERT_TRUE (c.open());
        window->takeCloseRequest();

        // The window manager's binding, as a user presses it.
        xvfb::pressAltF4 (x);
        EXPECT_TRUE (idleUntil ("the window manager asking the host to close its window", [&] { return window->takeCloseRequest(); },
                                [&] { return "no request, the focus on window " + std::to_string (focusedWindow()); }));

        // The host closes it: the editor goes, with its dialog, and leaves nothing behind.
        window->close();
        EXPECT_TRUE (idleUntil ("only the host's window on the desktop", [&] { return mappedTopLevelWindows() == windowsBefore; },
                                [&] { return std::to_string (mappedTopLevelWindows().size()) + " mapped top-level windows"; }));
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        closedHeight = std::min (closedHeight, window->getHeight());
    }
    EXPECT_FALSE (recent.getChildFile ("named.hvprs").exists()) << filesUnder (recent);
    EXPECT_FALSE (recent.getChildFile ("nf").exists()) << foldersIn (recent);
}

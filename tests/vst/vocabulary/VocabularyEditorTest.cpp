// The vocabulary test skin in the product's editor, loaded through the built
// HalvenorVocabulary module as a host loads it: through vsthost --editor, and
// two instances side by side in the host library's X windows, where a drag
// across one editor's drag group switches that instance's toggles only; the
// modulation-matrix editor's rows scroll, and its destination menu lists the
// host parameters and stays inside the editor. Runs its own Xvfb server.

#include "EditorHost.h"
#include "EditorWaits.h"
#include "HostToolRunner.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdio>
#include <cstdlib>

using namespace vsttest;

namespace
{
// The status bar is a line of text; this bounds it from above.
constexpr int maxStatusBarHeight = 40;
// Room for two editors side by side.
constexpr const char* wideScreen = "1600x1024x24";
constexpr int windowGap = 40;

std::string vocabularyModulePath() { return HALVENOR_VOCABULARY_SO; }

std::string fixtureFile (const juce::String& name) { return (juce::String (HALVENOR_VOCABULARY_DIR) + "/" + name).toStdString(); }

/** A root control of the skin: its place and frame size, from its element
    and strip, and its linked parameter's name. */
struct SkinControl
{
    int left = 0, top = 0, width = 0, height = 0;
    std::string parameter;
    int slot = -1;

    int centreX() const { return left + width / 2; }
    int centreY() const { return top + height / 2; }
};

SkinControl readControl (const juce::XmlElement& element)
{
    SkinControl control;
    if (auto* pos = element.getChildByName ("pos"))
    {
        control.left = pos->getIntAttribute ("left");
        control.top = pos->getIntAttribute ("top");
    }
    if (auto* gfx = element.getChildByName ("gfx"))
    {
        const auto strip = vsthost::readPng (fixtureFile (gfx->getStringAttribute ("resource")));
        control.width = strip.width;
        control.height = strip.height / std::max (1, gfx->getIntAttribute ("framesNum", 1));
    }
    if (auto* links = element.getChildByName ("links"))
        if (auto* link = links->getChildByName ("link"))
            control.parameter = link->getStringAttribute ("param").toStdString();
    return control;
}

/** A rectangle in the editor's coordinates. */
struct Box
{
    int x = 0, y = 0, width = 0, height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    int centreY() const { return y + height / 2; }
};

/** What the tests need of the fixture's skin.xml, read from it so that a
    regenerated fixture keeps them right: the background's size, a knob,
    the toggles of the first drag group in skin order, and where the
    modulation-matrix editor lies in the editor. */
struct SkinGeometry
{
    std::string backgroundFile;
    int width = 0, height = 0;
    SkinControl knob;
    std::vector<SkinControl> dragGroup;
    Box modulator;

    SkinGeometry()
    {
        const auto skin = juce::parseXML (juce::File (fixtureFile ("skin.xml")));
        if (skin == nullptr)
            return;
        backgroundFile = fixtureFile (skin->getStringAttribute ("background"));
        const auto background = vsthost::readPng (backgroundFile);
        width = background.width;
        height = background.height;

        juce::String groupName;
        for (auto* element : skin->getChildIterator())
        {
            if (element->hasTagName ("Knob") && knob.width == 0)
                knob = readControl (*element);
            if (element->hasTagName ("ToggleButton") && element->hasAttribute ("dragGroup"))
            {
                if (groupName.isEmpty())
                    groupName = element->getStringAttribute ("dragGroup");
                if (element->getStringAttribute ("dragGroup") == groupName)
                    dragGroup.push_back (readControl (*element));
            }
            if (element->hasTagName ("Panel"))
                findModulator (*element, 0, 0);
        }
    }

    /** Panels place their controls at their own position plus their offset. */
    void findModulator (const juce::XmlElement& panel, int originX, int originY)
    {
        const auto* pos = panel.getChildByName ("pos");
        const auto* controls = panel.getChildByName ("controls");
        if (pos == nullptr || controls == nullptr)
            return;
        const int innerX = originX + pos->getIntAttribute ("left") + controls->getIntAttribute ("ofsX");
        const int innerY = originY + pos->getIntAttribute ("top") + controls->getIntAttribute ("ofsY");
        for (auto* child : controls->getChildIterator())
        {
            if (child->hasTagName ("Panel"))
                findModulator (*child, innerX, innerY);
            const auto* childPos = child->getChildByName ("pos");
            const auto* size = child->getChildByName ("size");
            if (child->hasTagName ("ParameterModulator") && childPos != nullptr && size != nullptr)
                modulator = { innerX + childPos->getIntAttribute ("left"), innerY + childPos->getIntAttribute ("top"),
                              size->getIntAttribute ("width"), size->getIntAttribute ("height") };
        }
    }

    /** The host slots of the group's parameters, by name. */
    void findSlots (vsthost::Plugin& plugin)
    {
        for (auto& toggle : dragGroup)
            for (int slot = 0; slot < plugin.getNumParameters(); ++slot)
                if (plugin.getParameterName (slot) == toggle.parameter)
                    toggle.slot = slot;
    }

    int groupRight() const { return dragGroup.back().left + dragGroup.back().width; }
};

std::string temporaryPath (const std::string& name)
{
    return vsttest::temporaryPath ("vocabulary-editor", name);
}

/** Every toggle of the group off, as vsthost options. */
std::string groupOff (const SkinGeometry& skin)
{
    std::string options;
    for (const auto& toggle : skin.dragGroup)
        options += " --set " + std::to_string (toggle.slot) + "=0";
    return options;
}

std::string point (int x, int y) { return std::to_string (x) + "," + std::to_string (y); }

/** The group's parameter values of an instance, in skin order. */
std::vector<float> groupValues (vsthost::Plugin& plugin, const SkinGeometry& skin)
{
    std::vector<float> values;
    for (const auto& toggle : skin.dragGroup)
        values.push_back (plugin.getParameter (toggle.slot));
    return values;
}

/** How many of the group's toggles look different from before. */
int changedToggles (const vsthost::Image& before, const vsthost::Image& after, const SkinGeometry& skin)
{
    int changed = 0;
    for (const auto& toggle : skin.dragGroup)
        changed += vsthost::Image::countDifferences (before, after, toggle.left, toggle.top, toggle.width, toggle.height) > 0 ? 1 : 0;
    return changed;
}

class VocabularyEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        environment = std::make_unique<DisplayEnvironment> (server.name);

        ASSERT_GT (skin.width, 0) << "the fixture's skin and background";
        ASSERT_GT (skin.knob.width, 0) << "a knob in the fixture's skin";
        ASSERT_GE (skin.dragGroup.size(), 3u) << "a drag group in the fixture's skin";
        Instance instance (vocabularyModulePath());
        skin.findSlots (*instance);
        for (const auto& toggle : skin.dragGroup)
            ASSERT_GE (toggle.slot, 0) << "no host slot for '" << toggle.parameter << "'";
    }

    void TearDown() override { environment.reset(); }

    VirtualDisplay server { wideScreen };
    std::unique_ptr<DisplayEnvironment> environment;
    SkinGeometry skin;
};
} // namespace

TEST_F (VocabularyEditor, OpensAtTheSkinsSizeAndShowsTheSkin)
{
    const auto shot = temporaryPath ("skin.png");
    const auto run = runHostTool ("--editor --editor-shot '" + shot + "' '" + vocabularyModulePath() + "'");
    ASSERT_EQ (run.status, 0) << run.output;

    // The skin's width; its height plus the status bar below it.
    int width = 0, height = 0;
    const auto at = run.output.find ("editor: ");
    ASSERT_NE (at, std::string::npos) << run.output;
    ASSERT_EQ (std::sscanf (run.output.c_str() + at, "editor: %d x %d", &width, &height), 2) << run.output;
    EXPECT_EQ (width, skin.width);
    EXPECT_GT (height, skin.height);
    EXPECT_LE (height, skin.height + maxStatusBarHeight);

    const auto picture = vsthost::readPng (shot);
    ASSERT_EQ (picture.width, width);
    ASSERT_EQ (picture.height, height);

    // Most of the skin area is the fixture's background exactly (the grey
    // fallback would match nowhere); the controls cover the rest.
    const auto background = vsthost::readPng (skin.backgroundFile);
    int backgroundPixels = 0;
    for (int y = 0; y < skin.height; ++y)
        for (int x = 0; x < skin.width; ++x)
            backgroundPixels += picture.pixel (x, y) == background.pixel (x, y) ? 1 : 0;
    EXPECT_GT (backgroundPixels, skin.width * skin.height / 2);

    // A knob's strip lies over the background.
    const auto& knob = skin.knob;
    int knobPixels = 0;
    for (int y = knob.top; y < knob.top + knob.height; ++y)
        for (int x = knob.left; x < knob.left + knob.width; ++x)
            knobPixels += picture.pixel (x, y) != background.pixel (x, y) ? 1 : 0;
    EXPECT_GT (knobPixels, knob.width * knob.height / 4);
    std::remove (shot.c_str());
}

TEST_F (VocabularyEditor, ADragAcrossTheDragGroupWritesEveryToggleParameter)
{
    // The click switches the first toggle on and gives the group its state;
    // the drag then takes the others along.
    const auto& first = skin.dragGroup.front();
    const auto& last = skin.dragGroup.back();
    const auto run = runHostTool (groupOff (skin) + " --editor --click " + point (first.centreX(), first.centreY())
                                  + " --drag " + point (first.centreX(), first.centreY()) + ":"
                                  + point (last.centreX(), last.centreY()) + " --params-after '" + vocabularyModulePath() + "'");
    ASSERT_EQ (run.status, 0) << run.output;
    for (const auto& toggle : skin.dragGroup)
        EXPECT_FLOAT_EQ (lastValueOf (run.output, toggle.slot), 1.0f) << toggle.parameter << "\n" << run.output;
}

TEST_F (VocabularyEditor, TwoInstancesSideBySideADragSwitchesOnlyItsOwnEditorsToggles)
{
    Instance dragged (vocabularyModulePath()), other (vocabularyModulePath());
    for (const auto& toggle : skin.dragGroup)
    {
        dragged->setParameter (toggle.slot, 0.0f);
        other->setParameter (toggle.slot, 0.0f);
    }

    vsthost::EditorDisplay display;
    vsthost::EditorWindow draggedWindow (*dragged, display, 0, 0);
    vsthost::EditorWindow otherWindow (*other, display, skin.width + windowGap, 0);
    ASSERT_TRUE (draggedWindow.open());
    ASSERT_TRUE (otherWindow.open());
    EXPECT_EQ (draggedWindow.getWidth(), skin.width);
    EXPECT_EQ (otherWindow.getWidth(), skin.width);
    ASSERT_TRUE (waitfor::untilDrawn (draggedWindow));
    ASSERT_TRUE (waitfor::untilDrawn (otherWindow));
    const auto draggedBefore = draggedWindow.capture();
    const auto otherBefore = otherWindow.capture();

    const auto& first = skin.dragGroup.front();
    const auto& last = skin.dragGroup.back();
    draggedWindow.click (first.centreX(), first.centreY());
    draggedWindow.drag (first.centreX(), first.centreY(), last.centreX(), last.centreY());
    const auto bothWindows = waitfor::idling ({ &draggedWindow, &otherWindow });
    EXPECT_TRUE (waitfor::untilEqual ("the dragged instance's group parameters", [&] { return groupValues (*dragged, skin); },
                                      std::vector<float> (skin.dragGroup.size(), 1.0f), bothWindows));
    EXPECT_TRUE (waitfor::untilEqual ("the dragged editor's toggles to show on (toggles changed)",
                                      [&] { return changedToggles (draggedBefore, draggedWindow.capture(), skin); },
                                      (int) skin.dragGroup.size(), bothWindows));
    // Whatever the drag would wrongly do to the other editor has had its time.
    EXPECT_TRUE (waitfor::untilStill (otherWindow));

    for (const auto& toggle : skin.dragGroup)
    {
        EXPECT_FLOAT_EQ (dragged->getParameter (toggle.slot), 1.0f) << toggle.parameter;
        EXPECT_FLOAT_EQ (other->getParameter (toggle.slot), 0.0f) << toggle.parameter;
    }

    // Every toggle of the dragged editor now shows on; the other editor's
    // toggles look as they did.
    const auto draggedAfter = draggedWindow.capture();
    for (const auto& toggle : skin.dragGroup)
        EXPECT_GT (vsthost::Image::countDifferences (draggedBefore, draggedAfter, toggle.left, toggle.top, toggle.width,
                                                     toggle.height),
                   0)
            << toggle.parameter;
    EXPECT_EQ (vsthost::Image::countDifferences (otherBefore, otherWindow.capture(), first.left, first.top,
                                                 skin.groupRight() - first.left, first.height),
               0);

    draggedWindow.close();
    otherWindow.close();
}

namespace
{
// The modulation-matrix editor as it lays itself out: a column of 21-pixel
// buttons ("Add Row" first), then, 4 pixels right of it, the row table.
// Each row is 20 high at a pitch of 21: a 150-pixel source selector, a
// 2-pixel gap, the destination selector, a gap and the amount slider.
constexpr int modulatorButton = 21;
constexpr int tableLeft = modulatorButton + 4;
constexpr int rowHeight = 20;
constexpr int rowPitch = 21;
constexpr int selectorWidth = 150;
constexpr int menuRowHeight = 16;
constexpr int menuMargin = 8;
constexpr int scrollBarStrip = 8; // the table's right edge, where its scroll bar shows
const std::array<std::uint8_t, 3> selectedRowColour { 0xAD, 0xD8, 0xE6 };
const std::array<std::uint8_t, 3> menuColour { 0xE3, 0xE3, 0xE3 };

struct ModulatorInWindow
{
    ModulatorInWindow (const SkinGeometry& skin, const std::string& module) : area (skin.modulator), instance (module) {}

    ::testing::AssertionResult open()
    {
        if (! window.open())
            return ::testing::AssertionFailure() << "the editor did not open";
        return waitfor::untilDrawn (window);
    }

    /** Idles the window until what it shows passes the test, within the
        shared deadline; seen describes a picture that did not. */
    template <typename Shows, typename Seen>
    ::testing::AssertionResult untilShows (const std::string& awaited, Shows&& shows, Seen&& seen)
    {
        vsthost::Image last;
        return waitfor::untilTrue (
            awaited, [&] { return shows (last = window.capture()); }, [&] { return seen (last); }, waitfor::idling (window));
    }

    /** Each row shows in its band of the table, or makes the scroll bar show
        or its thumb shrink. */
    ::testing::AssertionResult addRows (int count)
    {
        const int barLeft = tableRight() - scrollBarStrip;
        for (int i = 0; i < count; ++i)
        {
            const auto before = window.capture();
            window.click (area.x + modulatorButton / 2, area.y + modulatorButton / 2);
            const int bandTop = area.y + i * rowPitch, bandHeight = std::min (rowHeight, area.bottom() - bandTop);
            const auto changes = [&] (const vsthost::Image& picture)
            {
                const int inBand = bandHeight > 0 ? vsthost::Image::countDifferences (picture, before, tableX(), bandTop, barLeft - tableX(), bandHeight) : 0;
                return std::make_pair (inBand, vsthost::Image::countDifferences (picture, before, barLeft, area.y, scrollBarStrip, area.height));
            };
            if (auto added = untilShows (
                    "row " + std::to_string (i + 1) + " to show, or the scroll bar to change (changed pixels in its band, in the bar)",
                    [&] (const vsthost::Image& picture) { const auto [band, bar] = changes (picture); return band > 0 || bar > 0; },
                    [&] (const vsthost::Image& picture) { return ::testing::PrintToString (changes (picture)); });
                ! added)
                return added;
        }
        return ::testing::AssertionSuccess();
    }

    /** Clicks the row whose band starts at rowTop, in the gap between its
        selectors, and waits until it shows selected: light blue over its
        whole height there, and nowhere else. */
    ::testing::AssertionResult selectRowAt (int rowTop)
    {
        window.click (gapX(), rowTop + rowHeight / 2);
        std::vector<int> expected;
        for (int y = rowTop; y < rowTop + rowHeight; ++y)
            expected.push_back (y);
        return untilShows (
            "the row from y " + std::to_string (rowTop) + " to show selected (light blue picture rows in the gap)",
            [&] (const vsthost::Image& picture) { return rowsOfColour (picture, gapX(), selectedRowColour) == expected; },
            [&] (const vsthost::Image& picture) { return ::testing::PrintToString (rowsOfColour (picture, gapX(), selectedRowColour)); });
    }

    int tableX() const { return area.x + tableLeft; }
    int tableRight() const { return area.right(); }
    /** The 2-pixel gap between a row's selectors: a click there only selects the row. */
    int gapX() const { return tableX() + selectorWidth; }

    /** Picture rows (y) within the table where the column shows the colour. */
    std::vector<int> rowsOfColour (const vsthost::Image& picture, int x, std::array<std::uint8_t, 3> colour) const
    {
        std::vector<int> ys;
        for (int y = area.y; y < area.bottom(); ++y)
            if (picture.pixel (x, y) == colour)
                ys.push_back (y);
        return ys;
    }

    Box area;
    Instance instance;
    vsthost::EditorDisplay display;
    vsthost::EditorWindow window { *instance, display, 0, 0 };
};
} // namespace

TEST_F (VocabularyEditor, ModulatorRowsBeyondTheTablesHeightScrollIntoView)
{
    ASSERT_FALSE (skin.modulator.isEmpty()) << "a ParameterModulator in the fixture's skin";
    ModulatorInWindow modulator (skin, vocabularyModulePath());
    ASSERT_TRUE (modulator.open());

    // Ten rows are taller than the table: the last ones lie below its edge.
    constexpr int numRows = 10;
    const int contentHeight = rowPitch * (numRows - 1) + rowHeight;
    ASSERT_GT (contentHeight, skin.modulator.height);
    ASSERT_LT (rowPitch * (numRows - 2), skin.modulator.height) << "the fixture's modulator fits eight rows";
    ASSERT_TRUE (modulator.addRows (numRows));

    // The scroll bar along the table's right edge: its thumb to the top,
    // where the first row lies whole at the table's top edge, and to the
    // bottom, where the last row ends whole on its bottom edge.
    const int barX = modulator.tableRight() - 3;
    const int middle = skin.modulator.centreY();
    modulator.window.drag (barX, middle, barX, skin.modulator.y - 40);
    EXPECT_TRUE (modulator.selectRowAt (skin.modulator.y)) << "scrolled to the top";
    modulator.window.drag (barX, middle, barX, skin.modulator.bottom() + 40);
    EXPECT_TRUE (modulator.selectRowAt (skin.modulator.bottom() - rowHeight)) << "scrolled to the bottom";
    modulator.window.close();
}

TEST_F (VocabularyEditor, ModulatorDestinationMenuListsTheHostParametersInsideTheEditor)
{
    ASSERT_FALSE (skin.modulator.isEmpty()) << "a ParameterModulator in the fixture's skin";
    ModulatorInWindow modulator (skin, vocabularyModulePath());
    const int hostParameters = modulator.instance->getNumParameters();
    ASSERT_GT (hostParameters, 0);
    ASSERT_TRUE (modulator.open());
    ASSERT_TRUE (modulator.addRows (1));
    const auto before = modulator.window.capture();

    // The destination selector of the first row; its menu opens below it
    // unless that would run off the editor.
    const int destinationX = modulator.gapX() + 2;
    const int rowY = skin.modulator.y;
    const int faceX = destinationX + 3; // a column just inside the menu's left edge
    // The menu's face in that column, from its top to its bottom.
    const auto menuFace = [&] (const vsthost::Image& picture)
    {
        int top = -1, bottom = -1;
        for (int y = 0; y < picture.height; ++y)
            if (picture.pixel (faceX, y) == menuColour && before.pixel (faceX, y) != menuColour)
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
        return std::make_pair (top, bottom);
    };
    // One 16-pixel row per host parameter (the outline and the rounded
    // corners take a few pixels of the column: less than half a row), and
    // all of it inside the editor.
    const int menuHeight = menuRowHeight * hostParameters + menuMargin;
    const auto wholeMenu = [&] (const vsthost::Image& picture)
    {
        const auto [top, bottom] = menuFace (picture);
        return top >= 0 && std::abs (bottom - top + 1 - menuHeight) <= menuRowHeight / 2 - 1;
    };
    const auto describeFace = [&] (const vsthost::Image& picture)
    { return "the menu's face from y " + ::testing::PrintToString (menuFace (picture)); };

    modulator.window.click (destinationX + selectorWidth / 2, rowY + rowHeight / 2);
    ASSERT_TRUE (modulator.untilShows ("the destination menu below the selector, " + std::to_string (menuHeight) + " high", wholeMenu,
                                       describeFace));
    const auto open = modulator.window.capture();
    const auto [top, bottom] = menuFace (open);
    EXPECT_NEAR (bottom - top + 1, menuHeight, menuRowHeight / 2 - 1);
    EXPECT_LT (bottom, modulator.window.getHeight() - 1);

    // The last item is there to choose: the menu closes and the selector
    // shows its name.
    modulator.window.click (faceX + 10, bottom - menuMargin / 2 - menuRowHeight / 2 + 3);
    const auto nameShown = [&] (const vsthost::Image& picture)
    { return vsthost::Image::countDifferences (before, picture, destinationX, rowY, selectorWidth, rowHeight); };
    EXPECT_TRUE (modulator.untilShows (
        "the menu to close and the chosen destination's name to show (more than 20 changed pixels in the selector)",
        [&] (const vsthost::Image& picture) { return picture.pixel (faceX, top + 10) != menuColour && nameShown (picture) > 20; },
        [&] (const vsthost::Image& picture)
        {
            return std::string (picture.pixel (faceX, top + 10) == menuColour ? "the menu open" : "the menu closed") + ", "
                 + std::to_string (nameShown (picture)) + " changed pixels in the selector";
        }));
    modulator.window.close();
}

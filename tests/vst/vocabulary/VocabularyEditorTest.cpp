// The vocabulary test skin in the product's editor, loaded through the built
// HalvenorVocabulary module as a host loads it: through vsthost --editor, and
// two instances side by side in the host library's X windows, where a drag
// across one editor's drag group switches that instance's toggles only.
// Runs its own Xvfb server.

#include "EditorHost.h"
#include "EditorWaits.h"
#include "HostToolRunner.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdio>
#include <functional>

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

/** What the tests need of the fixture's skin.xml, read from it so that a
    regenerated fixture keeps them right: the background's size, a knob,
    and the toggles of the first drag group in skin order. */
struct SkinGeometry
{
    std::string backgroundFile;
    int width = 0, height = 0;
    SkinControl knob;
    std::vector<SkinControl> dragGroup;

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

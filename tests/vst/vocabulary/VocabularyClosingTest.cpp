// The vocabulary test skin's instrument controls in the product's editor,
// through the built HalvenorVocabulary module in a host library X window on
// an Xvfb server of the test's own, while the host closes the editor with
// the mouse button down: a pitch bender held off centre springs back, and a
// key of the keyboard held down is let go.

#include "EditorHost.h"
#include "EditorWaits.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <string>

using namespace vsttest;

namespace
{
// Room beside the editor for the pointer to go.
constexpr const char* wideScreen = "1600x1024x24";

std::string fixtureFile (const juce::String& name) { return (juce::String (HALVENOR_VOCABULARY_DIR) + "/" + name).toStdString(); }

struct Box
{
    int x = 0, y = 0, width = 0, height = 0;

    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

/** Where the fixture's skin.xml places the instrument panel's pitch bender
    and keyboard in the editor, and the keyboard's range, read from it so
    that a regenerated fixture keeps them right. */
struct InstrumentGeometry
{
    Box bender, keyboard;
    int firstKey = 0, lastKey = -1;

    InstrumentGeometry()
    {
        const auto skin = juce::parseXML (juce::File (fixtureFile ("skin.xml")));
        if (skin == nullptr)
            return;
        for (auto* panel : skin->getChildWithTagNameIterator ("Panel"))
        {
            const auto* pos = panel->getChildByName ("pos");
            const auto* controls = panel->getChildByName ("controls");
            if (pos == nullptr || controls == nullptr)
                continue;
            const int originX = pos->getIntAttribute ("left") + controls->getIntAttribute ("ofsX");
            const int originY = pos->getIntAttribute ("top") + controls->getIntAttribute ("ofsY");
            if (auto* element = controls->getChildByName ("PitchBender"))
            {
                bender = placed (*element, originX, originY);
                if (auto* gfx = element->getChildByName ("gfx"))
                {
                    const auto strip = vsthost::readPng (fixtureFile (gfx->getStringAttribute ("resource")));
                    bender.width = strip.width;
                    bender.height = strip.height / std::max (1, gfx->getIntAttribute ("framesNum", 1));
                }
            }
            if (auto* element = controls->getChildByName ("MusicKeyboard"))
            {
                keyboard = placed (*element, originX, originY);
                if (auto* size = element->getChildByName ("size"))
                {
                    keyboard.width = size->getIntAttribute ("width");
                    keyboard.height = size->getIntAttribute ("height");
                }
                firstKey = element->getIntAttribute ("firstKey");
                lastKey = element->getIntAttribute ("lastKey");
            }
        }
    }

    static Box placed (const juce::XmlElement& element, int originX, int originY)
    {
        Box box;
        if (auto* pos = element.getChildByName ("pos"))
            box = { originX + pos->getIntAttribute ("left"), originY + pos->getIntAttribute ("top"), 0, 0 };
        return box;
    }

    /** A point on the white key C of the note's octave, below the black
        keys: the keyboard lays C at the note's share of its width. */
    std::pair<int, int> pointOnC (int octaveOfC) const
    {
        const float semitone = (float) keyboard.width / (float) (lastKey - firstKey + 1);
        return { keyboard.x + (int) std::lround ((float) (octaveOfC - firstKey) * semitone + semitone / 2),
                 keyboard.y + keyboard.height * 7 / 8 };
    }
};

int differingPixels (const vsthost::Image& a, const vsthost::Image& b, const Box& box)
{
    return vsthost::Image::countDifferences (a, b, box.x, box.y, box.width, box.height);
}

class VocabularyClosing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_GT (geometry.bender.width, 0) << "a PitchBender with a strip in the fixture's skin";
        ASSERT_GT (geometry.keyboard.width, 0) << "a MusicKeyboard with a size in the fixture's skin";
        ASSERT_GE (geometry.lastKey - geometry.firstKey, 12) << "two Cs on the fixture's keyboard";
        ASSERT_EQ (geometry.firstKey % 12, 0) << "the fixture's keyboard starts at a C";
        environment = std::make_unique<DisplayEnvironment> (server.name);
        instance = std::make_unique<Instance> (HALVENOR_VOCABULARY_SO);
        display = std::make_unique<vsthost::EditorDisplay>();
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
    }

    void TearDown() override
    {
        window.reset();
        display.reset();
        instance.reset();
        environment.reset();
    }

    /** Until the box of the window's picture differs from before by more (or, not more) than none. */
    ::testing::AssertionResult untilBox (const std::string& awaited, const vsthost::Image& before, const Box& box, bool differing)
    {
        return waitfor::until (awaited + (differing ? " (pixels differing from before: some)" : " (pixels differing from before: none)"),
                               [&] { return differingPixels (window->capture(), before, box); },
                               [differing] (int count) { return (count > 0) == differing; }, waitfor::idling (*window));
    }

    /** The host closes the editor with the button down; the button goes up
        beside the empty window, the editor opens again with the pointer
        there, away from it. */
    void closeHeldAndReopenAway()
    {
        window->close();
        window->moveTo (window->getWidth() + 60, window->getHeight() / 2);
        window->release();
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
    }

    VirtualDisplay server { wideScreen };
    InstrumentGeometry geometry;
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
};
} // namespace

TEST_F (VocabularyClosing, APitchBenderHeldWhileTheEditorClosesSpringsBackAndIgnoresTheMouse)
{
    const auto& bender = geometry.bender;
    const auto atRest = window->capture();
    window->press (bender.centreX(), bender.centreY());
    for (int step = 1; step <= 6; ++step)
        window->moveTo (bender.centreX(), bender.centreY() - 10 * step);
    ASSERT_TRUE (untilBox ("the bender to turn off centre", atRest, bender, true));

    closeHeldAndReopenAway();
    EXPECT_TRUE (untilBox ("the bender back at the centre", atRest, bender, false));

    // The pointer crosses the editor over the bender, and then holds a key:
    // once the key shows pressed, every move before it has been handled.
    const auto [keyX, keyY] = geometry.pointOnC (geometry.firstKey);
    for (int step = 0; step <= 8; ++step)
        window->moveTo (bender.x - 10 + (bender.width + 20) * step / 8, bender.centreY() + 20 - 5 * step);
    window->press (keyX, keyY);
    EXPECT_TRUE (untilBox ("the key under the pointer to show pressed", atRest, geometry.keyboard, true));
    EXPECT_EQ (differingPixels (window->capture(), atRest, bender), 0) << "the moves turned the bender";
    window->release();
    EXPECT_TRUE (untilBox ("the keyboard at rest", atRest, geometry.keyboard, false));
    if (HasFailure())
        vsthost::writePng (::testing::TempDir() + "bender-after-close.png", window->capture());
}

TEST_F (VocabularyClosing, AKeyHeldWhileTheEditorClosesIsLetGo)
{
    const auto atRest = window->capture();
    const auto [firstX, firstY] = geometry.pointOnC (geometry.firstKey);
    const auto [heldX, heldY] = geometry.pointOnC (geometry.firstKey + 12);

    // One key clicked, then another pressed and held.
    window->click (firstX, firstY);
    window->press (heldX, heldY);
    ASSERT_TRUE (untilBox ("the held key to show pressed", atRest, geometry.keyboard, true));

    closeHeldAndReopenAway();
    EXPECT_TRUE (untilBox ("every key up before the pointer comes back", atRest, geometry.keyboard, false));
    if (HasFailure())
        vsthost::writePng (::testing::TempDir() + "keyboard-after-close.png", window->capture());
}

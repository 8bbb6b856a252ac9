// The framework's greys: each channel is 255 x level cut to a whole number,
// and every control drawn without its strip paints those greys.

#include "ControlTestSupport.h"

#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXKnob.h"
#include "GFXMultiStateButton.h"
#include "GFXPanel.h"
#include "GFXRocker.h"
#include "GFXToggleButton.h"
#include "GreyLevel.h"

#include <functional>

// The levels are chosen so that level x 255 often has a fractional part, which shows truncation
// and not rounding: 0.1 gives 25.5, shown as 0x19 (25), and 0.5 gives 127.5, shown as 0x7F (127).
// Rounding would give 26 and 128. Alpha stays 0xFF in every case.
TEST (GreyLevel, EachChannelIsTheLevelTimes255CutToAWholeNumber)
{
    struct Case
    {
        float level;
        juce::uint32 argb;
    };
    // The last two cases fall outside 0 to 1 and are expected to clamp, so -0.5 gives black and
    // 1.5 gives white.
    const Case cases[] = {
        { 0.0f, 0xFF000000 }, { 0.1f, 0xFF191919 }, { 0.3f, 0xFF4C4C4C }, { 0.4f, 0xFF666666 },
        { 0.5f, 0xFF7F7F7F }, { 0.7f, 0xFFB2B2B2 }, { 0.75f, 0xFFBFBFBF }, { 0.8f, 0xFFCCCCCC },
        { 0.9f, 0xFFE5E5E5 }, { 1.0f, 0xFFFFFFFF },
        // Outside the range: black and white.
        { -0.5f, 0xFF000000 }, { 1.5f, 0xFFFFFFFF },
    };
    for (const auto& c : cases)
    {
        // Both the packed integer form and the juce::Colour form must give the same ARGB value for
        // each level.
        EXPECT_EQ (greyLevelArgb (c.level), c.argb) << c.level;
        EXPECT_EQ (greyLevel (c.level).getARGB(), c.argb) << c.level;
    }
}

using FallbackGreyTest = ControlTest;

TEST_F (FallbackGreyTest, ControlsWithoutStripPaintTheTruncatedGreys)
{
    // Presses at (10, 2), near the top, so on a vertical rocker 40 pixels high the upper half is
    // the part held down.
    const auto pressed = [] (juce::Component& c)
    {
        const juce::Point<float> at { 10.0f, 2.0f };
        c.mouseDown (widgets::makeMouseEvent (c, at, juce::ModifierKeys::leftButtonModifier, at));
    };
    // The dynamic_cast to a reference throws std::bad_cast if the component is not a juce::Button,
    // so this action is used only with the button-like skins.
    const auto buttonDown = [] (juce::Component& c) { dynamic_cast<juce::Button&> (c).setState (juce::Button::buttonDown); };
    const auto nothing = [] (juce::Component&) {};

    struct Case
    {
        const char* skin;
        std::function<void (juce::Component&)> action;
        juce::Point<int> sample;
        juce::uint32 argb;
    };
    // The expected colours are the greys of levels 0.5 (0x7F), 0.7 (0xB2), 0.9 (0xE5) and 0.4
    // (0x66), which a held button shows.
    const Case cases[] = {
        // A vertical rocker 20 x 40 with its upper half held: 0.5 held, 0.7 at rest, 0.9 between.
        { "<Rocker><size width='20' height='40'/></Rocker>", pressed, { 10, 5 }, 0xFF7F7F7F },
        { "<Rocker><size width='20' height='40'/></Rocker>", pressed, { 10, 30 }, 0xFFB2B2B2 },
        { "<Rocker><size width='20' height='40'/></Rocker>", pressed, { 10, 19 }, 0xFFE5E5E5 },
        // The 16-pixel squares of animation and multi-state button sit at (7, 2).
        { "<Animation><size width='30' height='20'/></Animation>", nothing, { 8, 3 }, 0xFFE5E5E5 },
        { "<MultiStateButton><size width='30' height='20'/></MultiStateButton>", nothing, { 8, 3 }, 0xFFE5E5E5 },
        { "<MultiStateButton><size width='30' height='20'/></MultiStateButton>", buttonDown, { 8, 3 }, 0xFF666666 },
        { "<Panel><size width='6' height='4'/></Panel>", nothing, { 3, 1 }, 0xFFE5E5E5 },
        { "<Knob><size width='120' height='90'/></Knob>", nothing, { 0, 0 }, 0xFFB2B2B2 },
        { "<ToggleButton><size width='50' height='80'/></ToggleButton>", nothing, { 0, 0 }, 0xFFB2B2B2 },
        { "<Button><size width='20' height='20'/></Button>", nothing, { 10, 10 }, 0xFFE5E5E5 },
        { "<Button><size width='20' height='20'/></Button>", buttonDown, { 10, 10 }, 0xFF666666 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.skin);
        const auto element = xml (c.skin);
        // The unique_ptr owns the control as a GUIController, while the raw pointer views the same
        // object as a juce::Component and does not own it.
        std::unique_ptr<GUIController> control;
        juce::Component* component = nullptr;
        // The lambda takes the concrete type, so the new object converts to both bases;
        // control.reset destroys the previous case's control first.
        const auto make = [&] (auto* made)
        {
            control.reset (made);
            component = made;
        };
        const auto tag = element->getTagName();
        if (tag == "Rocker")
            make (new GFXRocker ("Rocker"));
        else if (tag == "Animation")
            make (new GFXAnimation ("Meter"));
        else if (tag == "MultiStateButton")
            make (new GFXMultiStateButton ("MultiState"));
        else if (tag == "Panel")
            make (new GFXPanel ("Panel"));
        else if (tag == "Knob")
            make (new GFXKnob ("Knob"));
        else if (tag == "ToggleButton")
            make (new GFXToggleButton ("Toggle"));
        else
            make (new GFXButton ({}));
        control->loadFromXml (*element, parameters, events, nullptr);
        component->setVisible (true);
        // The action runs after the skin is loaded, so the size read from the skin does not
        // replace the state it sets.
        c.action (*component);

        const auto image = widgets::paintToImage (*component);
        // The sampled pixel is printed on failure, because several cases share one skin.
        EXPECT_EQ (image.getPixelAt (c.sample.x, c.sample.y).getARGB(), c.argb) << c.sample.toString();
    }
}

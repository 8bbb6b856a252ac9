// The framework's buttons in a real window on a private Xvfb server, the
// mouse and the keys handed to the window as the window system does: a
// click presses a button once and leaves it without the keyboard focus,
// which none of them draws, so Return after it presses nothing. Needs the
// xvfb package.

#include "WidgetHarness.h"
#include "XvfbWindowTest.h"

#include "CheckBox.h"
#include "DefaultLookAndFeel.h"
#include "GFXButton.h"
#include "GFXMultiStateButton.h"
#include "GFXToggleButton.h"
#include "RadioButtons.h"
#include "TextButtonEx.h"

#include <functional>
#include <memory>

namespace
{
struct ClickCounter : public juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

/** A button of the framework, maybe inside the widget that owns it. */
struct ButtonCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component>()> make;
    std::function<juce::Button& (juce::Component&)> buttonOf;
};

template <typename Type>
juce::Button& itself (juce::Component& component)
{
    return dynamic_cast<Type&> (component);
}

const ButtonCase buttonCases[] = {
    { "skin push button", [] { return std::make_unique<GFXButton> ("Next"); }, itself<GFXButton> },
    { "text button", [] { return std::make_unique<TextButtonEx> ("Load", 0); }, itself<TextButtonEx> },
    { "toggle button", [] { return std::make_unique<GFXToggleButton> ("Bypass"); }, itself<GFXToggleButton> },
    { "multi-state button", [] { return std::make_unique<GFXMultiStateButton> ("MidiLearnButton"); },
      itself<GFXMultiStateButton> },
    { "image button", [] { return DefaultLookAndFeel().createImageButton ("Up", DefaultLookAndFeel::upButtonKind, 0); },
      itself<juce::ImageButton> },
    { "check box", [] { return std::make_unique<CheckBox>(); },
      [] (juce::Component& c) -> juce::Button& { return dynamic_cast<CheckBox&> (c).getButton(); } },
    { "radio button", [] { return std::make_unique<RadioButtons> ("Quality", juce::StringArray { "low", "high" }); },
      [] (juce::Component& c) -> juce::Button& { return *dynamic_cast<RadioButtons&> (c).getButton (1); } },
};

class ButtonKeysWindowTest : public XvfbWindowTest
{
protected:
    void TearDown() override
    {
        window.reset();
        if (gui != nullptr)
            widgets::pumpMessages();
        XvfbWindowTest::TearDown();
    }

    /** A window on the desktop under the framework's look and feel, holding component. */
    void show (juce::Component& component)
    {
        window = std::make_unique<juce::Component> ("Editor");
        window->setLookAndFeel (&lookAndFeel);
        window->setBounds (200, 150, 320, 160);
        window->setOpaque (true);
        window->addAndMakeVisible (component);
        if (component.getWidth() == 0 || component.getHeight() == 0)
            component.setSize (60, 40);
        component.setTopLeftPosition (20, 20);
        window->addToDesktop (0);
        window->setVisible (true);
        widgets::pumpMessages();
    }

    /** A left click at the button's centre, handed to the window's peer. */
    void click (juce::Button& button)
    {
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = window->getLocalPoint (&button, button.getLocalBounds().getCentre()).toFloat();
        const auto send = [&] (juce::ModifierKeys mods)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
            widgets::pumpMessages();
        };
        send (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (juce::ModifierKeys());
    }

    /** A key handed to the window's peer, as the window system delivers it. */
    void press (int keyCode)
    {
        window->getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        widgets::pumpMessages();
    }

    DefaultLookAndFeel lookAndFeel;
    std::unique_ptr<juce::Component> window;
};
} // namespace

TEST_F (ButtonKeysWindowTest, ReturnAfterAClickPressesNoButton)
{
    for (const auto& buttonCase : buttonCases)
    {
        SCOPED_TRACE (buttonCase.name);
        auto component = buttonCase.make();
        auto& button = buttonCase.buttonOf (*component);
        ClickCounter counter;
        button.addListener (&counter);
        show (*component);

        click (button);
        EXPECT_EQ (counter.clicks, 1) << "the click presses the button";
        EXPECT_FALSE (button.hasKeyboardFocus (false)) << "the button shows no focus";
        press (juce::KeyPress::returnKey);
        press (juce::KeyPress::spaceKey);
        EXPECT_EQ (counter.clicks, 1) << "a key pressed the button";

        button.removeListener (&counter);
        window.reset();
        widgets::pumpMessages();
    }
}

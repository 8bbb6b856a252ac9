// The preset browser window in a real window on a private Xvfb server, the
// mouse, the keys and the window's focus handed to the window as the window
// system does: Return after clicks on one of the browser's buttons and then
// on a preset row presses no button, also when a window manager took the
// window's focus in between and gave it back. Needs the xvfb package.

#include "PresetBrowserTestSupport.h"
#include "XvfbSession.h"

namespace
{
/** Started before the toolkit's GUI, which reads DISPLAY once. */
struct PrivateServer
{
    xvfb::Session server;
};

class PresetBrowserKeysWindowTest : public PrivateServer,
                                    public PresetBrowserFixture
{
protected:
    void SetUp() override
    {
        if (! server.isRunning())
            GTEST_SKIP() << server.getProblem();
        open();
        host = std::make_unique<juce::Component> ("Editor");
        host->setBounds (100, 100, windowWidth, windowHeight);
        host->setOpaque (true);
        host->addAndMakeVisible (*window);
        host->addToDesktop (0);
        host->setVisible (true);
        widgets::pumpMessages();
    }

    void TearDown() override
    {
        window.reset();
        host.reset();
        widgets::pumpMessages();
    }

    /** A left click at point (in the component's coordinates), handed to the window's peer. */
    void click (juce::Component& component, juce::Point<int> point)
    {
        auto* peer = host->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = host->getLocalPoint (&component, point).toFloat();
        for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
            widgets::pumpMessages();
        }
    }

    void clickCentre (juce::Component& component) { click (component, component.getLocalBounds().getCentre()); }

    /** A key handed to the window's peer, as the window system delivers it. */
    void press (int keyCode)
    {
        host->getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        widgets::pumpMessages();
        announceCurrentPreset();
    }

    std::unique_ptr<juce::Component> host;
};
} // namespace

TEST_F (PresetBrowserKeysWindowTest, ReturnAfterClicksOnAButtonAndAPresetRowPressesNoButton)
{
    constexpr int clickedRow = 6;
    struct ButtonCase
    {
        const char* name;
        juce::Button& button;
    };
    const ButtonCase buttonCases[] = {
        { "previous", window->getPreviousButton() },
        { "next", window->getNextButton() },
        { "close", window->getCloseButton() },
    };

    for (const auto& buttonCase : buttonCases)
    {
        SCOPED_TRACE (buttonCase.name);
        clickCentre (buttonCase.button);
        window->setVisible (true); // the close button hides it
        announceCurrentPreset();
        // A window manager takes the focus after a click and gives it back,
        // and the toolkit gives it to what had it before.
        host->getPeer()->handleFocusLoss();
        click (presets(), inRow (presets(), clickedRow, 10));
        host->getPeer()->handleFocusGain();
        ASSERT_EQ (product->getCurrentPreset(), clickedRow);
        const auto bank = BankSnapshot (*product);

        press (juce::KeyPress::returnKey);
        EXPECT_EQ (product->getCurrentPreset(), clickedRow);
        EXPECT_EQ (selectedRow (presets()), clickedRow);
        EXPECT_TRUE (window->isVisible()) << "the close button was pressed";
        EXPECT_EQ (BankSnapshot (*product), bank) << "the bank changed";
    }
}

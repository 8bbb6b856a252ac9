// The bitmap-font display editing inside a real window on a private Xvfb
// server: the edit lifts the display into a window of its own inside the
// editor's window at the same place, keys reach it there, and when the edit
// ends it is back in its window with no window of its own left behind.
// Needs the xvfb package.

#include "WidgetHarness.h"
#include "XvfbWindowTest.h"

#include "EventsMap.h"
#include "GFXDisplay.h"
#include "ParameterManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int glyphWidth = 7;
constexpr int fontHeight = 9;
constexpr int glyphs = 96; // codes 32 ... 127

/** Every cell a solid colour; the picture does not matter here, the cell
    geometry does. */
juce::Image makeFont()
{
    juce::Image font (juce::Image::ARGB, glyphWidth, 2 * glyphs * fontHeight, true);
    for (int cell = 0; cell < 2 * glyphs; ++cell)
        font.clear ({ 0, cell * fontHeight, glyphWidth, fontHeight },
                    juce::Colour::fromRGB ((juce::uint8) (cell % glyphs * 2), cell >= glyphs ? 200 : 60, 30));
    return font;
}

juce::KeyPress typed (char character)
{
    return juce::KeyPress ((int) character, juce::ModifierKeys(), (juce::juce_wchar) character);
}

juce::KeyPress key (int keyCode)
{
    return juce::KeyPress (keyCode, juce::ModifierKeys(), 0);
}

struct RecordingDisplayListener : public GFXDisplayListener
{
    void displayTextChanged (GFXDisplay* display) override { texts.add (display->getText()); }
    juce::StringArray texts;
};

/** A focusable stand-in for the editor's other controls. */
struct FocusTarget : public juce::Component
{
    FocusTarget() { setWantsKeyboardFocus (true); }
};

class DisplayWindowTest : public XvfbWindowTest
{
protected:
    void SetUp() override
    {
        XvfbWindowTest::SetUp();
        if (IsSkipped())
            return;
        makeWindow();
    }

    /** The editor window on the desktop, the display in it. */
    void makeWindow()
    {
        window = std::make_unique<juce::Component> ("Editor");
        window->setBounds (200, 150, 320, 120);
        window->setOpaque (true);
        display = std::make_unique<GFXDisplay> ("Name");
        display->setFontImage (makeFont());
        const auto element = juce::parseXML ("<Display name='Hall' backgroundColour='ff102030'><gfx fontHeight='9'/>"
                                             "<size width='140' height='15'/><pos left='20' top='30'/></Display>");
        display->loadFromXml (*element, parameters, events, nullptr);
        display->addDisplayListener (&listener);
        window->addAndMakeVisible (*display);
        window->addToDesktop (0);
        window->setVisible (true);
        widgets::pumpMessages();
    }

    void TearDown() override
    {
        display.reset();
        window.reset();
        if (gui != nullptr)
            widgets::pumpMessages();
        XvfbWindowTest::TearDown();
    }

    int desktopComponents() const { return juce::Desktop::getInstance().getNumComponents(); }

    /** Keys as the window system delivers them: to the peer holding the display. */
    void press (std::initializer_list<juce::KeyPress> keys)
    {
        for (const auto& k : keys)
        {
            auto* peer = display->getPeer();
            ASSERT_NE (peer, nullptr) << "the display is in no window";
            EXPECT_TRUE (peer->handleKeyPress (k)) << k.getTextDescription();
            widgets::pumpMessages();
        }
    }

    /** Starts an edit through the focus, as a click would, and checks the
        lift: a window of its own, placed inside the editor's, none on the desktop. */
    void startEditing()
    {
        const auto inWindow = window->getLocalArea (display.get(), display->getLocalBounds());
        display->grabKeyboardFocus();
        widgets::pumpMessages();

        ASSERT_TRUE (display->isEditing());
        EXPECT_TRUE (display->isOnDesktop());
        EXPECT_EQ (display->getParentComponent(), nullptr);
        EXPECT_NE (display->getPeer(), window->getPeer());
        EXPECT_EQ (display->getBounds(), inWindow);
        EXPECT_TRUE (display->hasKeyboardFocus (false));
        EXPECT_EQ (desktopComponents(), desktopBaseline + 2);
        EXPECT_EQ (server.countMappedTopLevelWindows(), windowsBaseline + 1);
    }

    /** Back in the window where it was, no desktop window of its own. */
    void expectBackInWindow()
    {
        EXPECT_FALSE (display->isEditing());
        EXPECT_EQ (display->getParentComponent(), window.get());
        EXPECT_EQ (display->getBounds(), juce::Rectangle<int> (20, 30, 140, 15));
        EXPECT_FALSE (display->isOnDesktop());
        EXPECT_EQ (display->getPeer(), window->getPeer());
        EXPECT_EQ (desktopComponents(), desktopBaseline + 1);
        EXPECT_EQ (server.countMappedTopLevelWindows(), windowsBaseline + 1);
    }

    ParameterManager parameters;
    EventsMap events;
    RecordingDisplayListener listener;
    std::unique_ptr<juce::Component> window;
    std::unique_ptr<GFXDisplay> display;
};
} // namespace

TEST_F (DisplayWindowTest, TheWindowIsOnTheServer)
{
    EXPECT_EQ (desktopComponents(), desktopBaseline + 1);
    EXPECT_EQ (server.countMappedTopLevelWindows(), windowsBaseline + 1);
    EXPECT_EQ (display->getPeer(), window->getPeer());
    EXPECT_FALSE (display->isEditing());
}

TEST_F (DisplayWindowTest, AnEditSurvivesTheLiftAndReturnEndsItInTheWindow)
{
    startEditing();
    EXPECT_EQ (display->getCaretPosition(), 4);

    press ({ typed (' '), typed ('2') });
    EXPECT_TRUE (display->isEditing());
    EXPECT_TRUE (display->isOnDesktop());
    EXPECT_EQ (display->getText(), "Hall 2");
    EXPECT_EQ (display->getCaretPosition(), 6);
    EXPECT_TRUE (listener.texts.isEmpty()) << "reported before the edit ended";

    press ({ key (juce::KeyPress::returnKey) });
    expectBackInWindow();
    EXPECT_EQ (listener.texts, juce::StringArray ("Hall 2"));

    // Focus events still arriving from the server must not start a new edit.
    widgets::pumpMessages();
    EXPECT_FALSE (display->isEditing());
    EXPECT_EQ (desktopComponents(), desktopBaseline + 1);
    EXPECT_EQ (listener.texts.size(), 1);
}

TEST_F (DisplayWindowTest, EscapeRestoresTheTextAndReturnsUnreported)
{
    startEditing();
    press ({ key (juce::KeyPress::backspaceKey), key (juce::KeyPress::backspaceKey), typed ('x') });
    EXPECT_EQ (display->getText(), "Hax");

    press ({ key (juce::KeyPress::escapeKey) });
    expectBackInWindow();
    EXPECT_EQ (display->getText(), "Hall");
    EXPECT_TRUE (listener.texts.isEmpty());
}

TEST_F (DisplayWindowTest, FocusMovingToAnotherControlEndsTheEdit)
{
    FocusTarget other;
    other.setBounds (200, 30, 60, 20);
    window->addAndMakeVisible (other);

    startEditing();
    press ({ typed ('!') });

    other.grabKeyboardFocus();
    widgets::pumpMessages();
    expectBackInWindow();
    EXPECT_TRUE (other.hasKeyboardFocus (false));
    EXPECT_EQ (listener.texts, juce::StringArray ("Hall!"));

    // A second edit lifts and returns the same way.
    startEditing();
    press ({ key (juce::KeyPress::returnKey) });
    expectBackInWindow();
    EXPECT_EQ (listener.texts.size(), 1) << "an unchanged edit is not reported";

    window->removeChildComponent (&other);
}

TEST_F (DisplayWindowTest, AWindowClosedDuringTheEditEndsItAndLeavesNoDesktopWindow)
{
    // The edit ends as a focus loss would, and the display's own window goes.
    enum class Closing
    {
        hidden,
        deleted
    };
    for (const auto closing : { Closing::hidden, Closing::deleted })
    {
        SCOPED_TRACE ((int) closing);
        if (window == nullptr)
            makeWindow();
        listener.texts.clear();
        startEditing();
        press ({ typed ('s') });

        if (closing == Closing::hidden)
            window->setVisible (false);
        else
            window.reset();
        widgets::pumpMessages();

        EXPECT_FALSE (display->isEditing());
        EXPECT_FALSE (display->isOnDesktop());
        EXPECT_EQ (display->getParentComponent(), window.get()) << "back where it was, while that exists";
        EXPECT_EQ (listener.texts, juce::StringArray ("Halls"));
        EXPECT_EQ (desktopComponents(), desktopBaseline + (closing == Closing::hidden ? 1 : 0));
        EXPECT_EQ (server.countMappedTopLevelWindows(), windowsBaseline);

        display.reset();
        window.reset();
        widgets::pumpMessages();
    }
}

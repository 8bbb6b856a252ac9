// Panels and the control factory: which tags make which control at the root
// and inside panels, tags added by another library, offsets and nesting,
// unknown tags, listeners handed on, the transparent flag and painting.

#include "ColourStrip.h"
#include "ControlTestSupport.h"

#include "ControlFactory.h"
#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXDisplay.h"
#include "GFXDisplayFloat.h"
#include "GFXKnob.h"
#include "GFXMultiStateButton.h"
#include "GFXPanel.h"
#include "GFXRocker.h"
#include "GFXSwitch.h"
#include "GFXToggleButton.h"
#include "GreyLevel.h"
#include "NumericDisplay.h"

namespace
{
/** Stands in for an instrument control that only panels accept; remembers
    what it was given and tells when it dies. */
struct StubInstrument : public GUIController,
                        public juce::Component
{
    // It names the component like any other control, so componentOf(...).getName() works on it.
    explicit StubInstrument (const juce::String& name) : juce::Component (name) {}
    // The destructor raises the flag only when a test has pointed deleted at one.
    ~StubInstrument() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }

    // After the base class reads the element, this records the editor it was handed and sets fixed
    // bounds 1, 2, 3, 4. The panel's offset is therefore visible as a shift from those numbers:
    // with ofsX = 1, ofsY = 2 the bounds become 2, 4.
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editorGiven) override
    {
        GUIController::loadFromXml (element, parameters, events, editorGiven);
        editor = editorGiven;
        setBounds (1, 2, 3, 4);
    }

    // The editor passed to loadFromXml; null until an element is read.
    juce::Component* editor = nullptr;
    bool* deleted = nullptr;
};

/** Remembers which control raised each event. */
struct EventSources : public GUIController::Listener
{
    // Each event is appended in arrival order with the controller that raised it and the event id.
    void handleEvent (GUIController* control, int eventId) override { sources.add ({ control, eventId }); }
    juce::Array<std::pair<GUIController*, int>> sources;
};

// The cast assumes the controller is also a Component, as every control these tests make is.
juce::Component& componentOf (GUIController* control)
{
    return *dynamic_cast<juce::Component*> (control);
}
} // namespace

class PanelTest : public ControlTest
{
protected:
    // MusicKeyboard is registered as panel-only, so the fixture's factory accepts it inside panels
    // but never at the root.
    PanelTest() { factory.add<StubInstrument> ("MusicKeyboard", ControlFactory::Placement::panelOnly); }

    // The panel reads through panelFactory, or through the fixture's factory when none is given.
    // It is added to the editor only after loading, so controls are placed before the editor sees
    // them.
    std::unique_ptr<GFXPanel> readPanel (const juce::String& skin, juce::Component* editor = nullptr,
                                         const ControlFactory* panelFactory = nullptr)
    {
        auto panel = std::make_unique<GFXPanel> ("Panel", panelFactory != nullptr ? panelFactory : &factory);
        panel->loadFromXml (*xml (skin.toRawUTF8()), parameters, events, editor);
        if (editor != nullptr)
            editor->addAndMakeVisible (*panel);
        return panel;
    }

    ControlFactory factory;
};

TEST_F (PanelTest, FactoryMakesEachTagOfTheControlsLibraryAnywhere)
{
    using Check = bool (*) (GUIController*);
    struct Case
    {
        const char* tag;
        Check isExpectedKind;
    };
    // The Display check also rejects a GFXDisplayFloat, so the two tags cannot both yield the
    // float kind. The last tag shows that tag matching ignores letter case.
    const Case cases[] = {
        { "Knob", [] (GUIController* c) { return dynamic_cast<GFXKnob*> (c) != nullptr; } },
        { "Switch", [] (GUIController* c) { return dynamic_cast<GFXSwitch*> (c) != nullptr; } },
        { "Animation", [] (GUIController* c) { return dynamic_cast<GFXAnimation*> (c) != nullptr; } },
        { "Button", [] (GUIController* c) { return dynamic_cast<GFXButton*> (c) != nullptr; } },
        { "ToggleButton", [] (GUIController* c) { return dynamic_cast<GFXToggleButton*> (c) != nullptr; } },
        { "MultiStateButton", [] (GUIController* c) { return dynamic_cast<GFXMultiStateButton*> (c) != nullptr; } },
        { "Display", [] (GUIController* c) { return dynamic_cast<GFXDisplay*> (c) != nullptr && dynamic_cast<GFXDisplayFloat*> (c) == nullptr; } },
        { "DisplayFloat", [] (GUIController* c) { return dynamic_cast<GFXDisplayFloat*> (c) != nullptr; } },
        { "Rocker", [] (GUIController* c) { return dynamic_cast<GFXRocker*> (c) != nullptr; } },
        { "Panel", [] (GUIController* c) { return dynamic_cast<GFXPanel*> (c) != nullptr; } },
        { "NumericDisplay", [] (GUIController* c) { return dynamic_cast<NumericDisplay*> (c) != nullptr; } },
        { "nUmErIcDiSpLaY", [] (GUIController* c) { return dynamic_cast<NumericDisplay*> (c) != nullptr; } },
    };
    // A default-constructed factory holds only the controls library's own tags, so any match here
    // comes from the library and not from the fixture's registration.
    const ControlFactory libraryOnly;
    for (const auto& c : cases)
    {
        for (auto site : { ControlFactory::Site::root, ControlFactory::Site::panel })
        {
            SCOPED_TRACE (testing::Message() << c.tag << (site == ControlFactory::Site::root ? " at the root" : " in a panel"));
            EXPECT_TRUE (libraryOnly.accepts (c.tag, site));
            // create returns the owning component and a controller pointer into the same object,
            // named as asked.
            auto made = libraryOnly.create (c.tag, "Made", site);
            ASSERT_NE (made.component, nullptr);
            EXPECT_TRUE (c.isExpectedKind (made.controller));
            // One object: the component part is the control.
            EXPECT_EQ (dynamic_cast<juce::Component*> (made.controller), made.component.get());
            EXPECT_EQ (made.component->getName(), "Made");
        }
    }
}

TEST_F (PanelTest, FactoryKeepsPanelOnlyTagsOutOfTheRootAndSkipsUnknownOnes)
{
    struct Case
    {
        const char* tag;
        bool atRoot;
        bool inPanel;
    };
    // MusicKeyboard is accepted in a panel in any letter case. PitchBender is never registered
    // here, so it is rejected like an unknown or empty tag.
    const Case cases[] = {
        { "MusicKeyboard", false, true },
        { "musickeyboard", false, true },
        { "PitchBender", false, false },
        { "Unknown", false, false },
        { "", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tag);
        EXPECT_EQ (factory.accepts (c.tag, ControlFactory::Site::root), c.atRoot);
        EXPECT_EQ (factory.accepts (c.tag, ControlFactory::Site::panel), c.inPanel);
        // Creating at the root yields nothing even for panel-only tags, since create honours the
        // site as accepts does.
        const auto made = factory.create (c.tag, "Made", ControlFactory::Site::root);
        EXPECT_EQ (made.component, nullptr);
        EXPECT_EQ (made.controller, nullptr);
    }

    // A later registration of a tag replaces the earlier one.
    factory.add<GFXKnob> ("musicKEYBOARD", ControlFactory::Placement::rootAndPanel);
    auto made = factory.create ("MusicKeyboard", "Made", ControlFactory::Site::root);
    EXPECT_NE (dynamic_cast<GFXKnob*> (made.controller), nullptr);
}

TEST_F (PanelTest, ControlsSitAtTheirPositionPlusTheOffset)
{
    juce::Component editor;
    editor.setSize (400, 300);
    // The knob's position 20, 30 plus the offset 5, 10 gives 25, 40 inside the panel. Adding the
    // panel's 100, 50 places it at 125, 90 in the editor.
    auto panel = readPanel ("<Panel><size width='200' height='100'/><pos left='100' top='50'/>"
                            "<controls ofsX='5' ofsY='10'><Knob name='Inside'><size width='40' height='30'/>"
                            "<pos left='20' top='30'/></Knob></controls></Panel>",
                            &editor);
    ASSERT_EQ (panel->getNumControllers(), 1);
    auto& knob = componentOf (panel->getController (0));
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (100, 50, 200, 100));
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (25, 40, 40, 30));
    EXPECT_EQ (editor.getLocalPoint (&knob, juce::Point<int>()), juce::Point<int> (125, 90));
    EXPECT_EQ (knob.getName(), "Inside");
    EXPECT_TRUE (knob.isVisible());
}

TEST_F (PanelTest, NestedPanelsOffsetTheirOwnChildrenOnly)
{
    juce::Component editor;
    // The inner panel sits at 10, 10 plus the outer offset 5, 10, which gives 15, 20. The button's
    // 3, 4 plus the inner offset 1, 2 gives 4, 6.
    auto outer = readPanel ("<Panel><size width='300' height='200'/><controls ofsX='5' ofsY='10'>"
                            "<Panel name='Inner'><size width='100' height='80'/><pos left='10' top='10'/>"
                            "<controls ofsX='1' ofsY='2'><Button name='Deep'><size width='8' height='8'/><pos left='3' top='4'/></Button>"
                            "<MusicKeyboard name='Keys'/></controls></Panel></controls></Panel>",
                            &editor);
    ASSERT_EQ (outer->getNumControllers(), 1);
    auto* inner = dynamic_cast<GFXPanel*> (outer->getController (0));
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (inner->getBounds(), juce::Rectangle<int> (15, 20, 100, 80));

    // The inner panel reads through the same factory, so panel-only tags work there too.
    ASSERT_EQ (inner->getNumControllers(), 2);
    EXPECT_EQ (componentOf (inner->getController (0)).getBounds(), juce::Rectangle<int> (4, 6, 8, 8));
    auto* keys = dynamic_cast<StubInstrument*> (inner->getController (1));
    ASSERT_NE (keys, nullptr);
    // The instrument set 1, 2 for itself and the inner offset 1, 2 was added afterwards, giving 2,
    // 4. The offset is therefore applied after the control has read its own element.
    EXPECT_EQ (keys->getBounds(), juce::Rectangle<int> (2, 4, 3, 4));
    // Every control gets the editor that built the root.
    EXPECT_EQ (keys->editor, &editor);
}

TEST_F (PanelTest, UnknownTagsAreSkippedAndLaterOnesStillRead)
{
    struct Case
    {
        const char* name;
        const ControlFactory* panelFactory;
        const char* expectedNames;
    };
    const ControlFactory libraryOnly;
    // The XML mixes a comment, a text node, odd letter case and two tags no factory here knows, so
    // only A, B and, where registered, K survive.
    const Case cases[] = {
        { "with the instrument stand-in", &factory, "A,K,B" },
        // A panel given no factory reads the controls library's tags only.
        { "library tags only", nullptr, "A,B" },
        { "explicit library factory", &libraryOnly, "A,B" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A null factory pointer is allowed and behaves like the library-only factory, as the
        // second and third cases show.
        auto panel = std::make_unique<GFXPanel> ("Panel", c.panelFactory);
        panel->loadFromXml (*xml ("<Panel><controls><!-- note -->text<kNoB name='A'/><Unknown name='U'/>"
                                  "<MusicKeyboard name='K'/><PitchBender name='P'/><switch name='B'/></controls></Panel>"),
                            parameters, events, nullptr);
        juce::StringArray names;
        for (int i = 0; i < panel->getNumControllers(); ++i)
            names.add (componentOf (panel->getController (i)).getName());
        EXPECT_EQ (names.joinIntoString (","), c.expectedNames);
        // Later elements lie over earlier ones.
        for (int i = 0; i < panel->getNumControllers(); ++i)
            EXPECT_EQ (panel->getIndexOfChildComponent (&componentOf (panel->getController (i))), i);
    }
}

TEST_F (PanelTest, PanelWithoutSizeIsEmptyButBuildsItsChildren)
{
    // With no size element the bounds stay empty, yet the child is still built and linked to the
    // Early Size parameter.
    auto panel = readPanel ("<Panel><controls><Knob name='A'><links><link as='connectedTo' param='Early Size'/></links>"
                            "</Knob></controls></Panel>");
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int>());
    ASSERT_EQ (panel->getNumControllers(), 1);
    EXPECT_EQ (panel->getController (0)->getLinkedParameter(), &parameter ("Early Size"));
    // An index past the end (7 with one control) returns null rather than failing.
    EXPECT_EQ (panel->getController (7), nullptr);
}

TEST_F (PanelTest, ListenerReachesControlsMadeBeforeItWasAdded)
{
    EventSources sources;
    RecordingListener early;
    auto panel = std::make_unique<GFXPanel> ("Panel", &factory);
    panel->addListener (&early);
    panel->loadFromXml (*xml ("<Panel><controls><Button name='Go'><size width='10' height='10'/>"
                              "<actions><action type='onClick' event='Options'/></actions></Button></controls></Panel>"),
                        parameters, events, nullptr);
    auto* button = panel->getController (0);
    ASSERT_NE (button, nullptr);
    // Added before the element was read: the panel only.
    EXPECT_EQ (panel->getNumListeners(), 1);
    EXPECT_EQ (button->getNumListeners(), 0);

    panel->addListener (&sources);
    EXPECT_EQ (panel->getNumListeners(), 2);
    EXPECT_EQ (button->getNumListeners(), 1);
    // The click at 5, 5 lands inside the 10 x 10 button. Its onClick action is recorded with event
    // id 1000 and with the button as the source.
    widgets::click (componentOf (button), { 5.0f, 5.0f });
    ASSERT_EQ (sources.sources.size(), 1);
    EXPECT_EQ (sources.sources[0].first, button);
    EXPECT_EQ (sources.sources[0].second, 1000);
    // The early listener, attached to the panel only, hears nothing from the button's click.
    EXPECT_TRUE (early.calls.isEmpty());
}

TEST_F (PanelTest, TransparentFlagAndPainting)
{
    struct Case
    {
        const char* gfx;
        bool withStrip;
        bool transparent;
        int expectedFrame; // -1: nothing drawn, -2: the grey fill
    };
    // Transparent reads as true for yes, True and "  1" with leading spaces, and as false for no,
    // 0 or a missing attribute. An opaque panel without a strip fills grey. A transparent one
    // draws nothing even with a strip attached, and an opaque one with a strip shows frame 0.
    const Case cases[] = {
        { "", false, false, -2 },
        { "<gfx/>", false, false, -2 },
        { "<gfx transparent='yes'/>", false, true, -1 },
        { "<gfx transparent='  1'/>", false, true, -1 },
        { "<gfx transparent='True'/>", true, true, -1 },
        { "<gfx transparent='no'/>", true, false, 0 },
        { "<gfx transparent='0'/>", false, false, -2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gfx);
        auto panel = readPanel (juce::String ("<Panel>") + c.gfx + "<size width='6' height='4'/></Panel>");
        EXPECT_EQ (panel->isTransparent(), c.transparent);
        if (c.withStrip)
            colourStrip::attach (*panel, *panel, 3);
        // The panel takes the frame size so the sample point, half the frame width across and one
        // row down, falls inside the drawn frame.
        panel->setSize (colourStrip::frameWidth, colourStrip::frameHeight);
        const auto pixel = widgets::paintToImage (*panel).getPixelAt (colourStrip::frameWidth / 2, 1);
        if (c.expectedFrame == -1)
            EXPECT_EQ (pixel.getAlpha(), 0);
        else if (c.expectedFrame == -2)
            EXPECT_EQ (pixel.getARGB(), greyLevelArgb (0.9f));
        else
            EXPECT_EQ (colourStrip::shownFrame (*panel), c.expectedFrame);
    }
}

TEST_F (PanelTest, PassesClicksThroughAndFollowsVisibilityParameters)
{
    auto panel = readPanel ("<Panel/>");
    // Both flags start at the opposite of the expected answer, so the assertions show the call
    // wrote each one.
    bool interceptsSelf = true, interceptsChildren = false;
    panel->getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_TRUE (interceptsChildren);

    auto& flag = parameter ("Switch");
    for (bool on : { true, false })
    {
        SCOPED_TRACE (on);
        flag.setBoolValue (on, false);
        // setVisibleFromParameter shows the panel while the flag is on, and setHiddenFromParameter
        // hides it while on, so the two must disagree in every round.
        panel->setVisibleFromParameter (&flag);
        EXPECT_EQ (panel->isVisible(), on);
        panel->setHiddenFromParameter (&flag);
        EXPECT_EQ (panel->isVisible(), ! on);
    }
}

TEST_F (PanelTest, DeletingThePanelDeletesItsControls)
{
    bool deleted = false;
    auto panel = readPanel ("<Panel><controls><MusicKeyboard name='Keys'/></controls></Panel>");
    auto* keys = dynamic_cast<StubInstrument*> (panel->getController (0));
    ASSERT_NE (keys, nullptr);
    // The flag is hooked up after loading because the instrument is made inside loadFromXml.
    keys->deleted = &deleted;
    // Resetting the panel destroys the controls it made, which sets the flag.
    panel.reset();
    EXPECT_TRUE (deleted);
}

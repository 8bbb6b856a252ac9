// The vocabulary test skin read through the control factory against the
// real product: it places every element kind, each element makes its
// control with its strip, nested panels offset their controls, links and
// actions resolve, radio and drag groups form; and the generator reproduces
// the committed fixture.

#include "Halvenor.h"

#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXDisplayFloat.h"
#include "GFXKnob.h"
#include "GFXMultiStateButton.h"
#include "GFXPanel.h"
#include "GFXRocker.h"
#include "GFXSwitch.h"
#include "GFXToggleButton.h"
#include "InstrumentControls.h"
#include "ModWheel.h"
#include "MusicKeyboard.h"
#include "NoteDisplay.h"
#include "NumericDisplay.h"
#include "ParameterModulator.h"
#include "PatternNumberDisplay.h"
#include "PitchBender.h"
#include "VocabularyFixture.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace
{
/** Every element below the root, depth first, with its panel depth. */
void forEachElement (const juce::XmlElement& parent, int depth,
                     const std::function<void (const juce::XmlElement&, int)>& visit)
{
    // The depth grows only through a "controls" child, so it counts the panels an element sits in.
    // Other children, such as links or gfx, are never visited.
    for (auto* element : parent.getChildIterator())
    {
        visit (*element, depth);
        // The element is visited before its panel contents, which makes the walk depth first.
        if (auto* controls = element->getChildByName ("controls"))
            forEachElement (*controls, depth + 1, visit);
    }
}

juce::Component* findNamed (juce::Component& parent, const juce::String& name)
{
    // Each child is checked before its descendants and the first match wins, so the lookups rely
    // on control names being unique.
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findNamed (*child, name))
            return found;
    }
    return nullptr;
}

struct EventLog : public GUIController::Listener
{
    // Ids are kept in arrival order, so a test can compare the whole sequence.
    void handleEvent (GUIController*, int eventId) override { events.add (eventId); }
    juce::Array<int> events;
};

class VocabularySkinTest : public ::testing::Test
{
protected:
    VocabularySkinTest()
    {
        // The temp file's path is used as a directory for the product's files and removed in the
        // destructor.
        folder = juce::File::createTempFile ("halvenor-vocabulary");
        folder.createDirectory();
        product.reset (Halvenor::createProcessor());
        product->setUp (folder);
        product->initialise();
        skin = vocabulary::readSkin();
        // Instrument controls are registered before the load so their tags can be made. If the
        // skin is missing the load is skipped, and the tests assert the skin themselves.
        registerInstrumentControls (factory);
        if (skin != nullptr)
            editor.load (*skin, factory, product->getParameterManager(), product->getEventsMap());
    }

    ~VocabularySkinTest() override
    {
        // The editor's controls were given the product's parameter manager and events map, so they
        // are cleared before the product is destroyed.
        editor.clear();
        product.reset();
        folder.deleteRecursively();
    }

    template <typename ControlType>
    ControlType* control (const juce::String& name)
    {
        // Null if no component has the name or if it has another type.
        return dynamic_cast<ControlType*> (findNamed (editor, name));
    }

    int eventId (const char* name) { return product->getEventsMap().getId (name); }

    // Declared first, so the GUI system is started before the other members and shut down after
    // them.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder;
    std::unique_ptr<Halvenor> product;
    vocabulary::FixtureResources resources;
    std::unique_ptr<juce::XmlElement> skin;
    ControlFactory factory;
    vocabulary::SkinComponent editor;
};
} // namespace

TEST_F (VocabularySkinTest, PlacesEveryElementKindGroupsNestedPanelsAndTheInstrumentRoom)
{
    ASSERT_NE (skin, nullptr);
    std::set<juce::String> tags;
    int radioMembers = 0, dragMembers = 0, deepestPanel = 0;
    // Panel depth is depth + 1: a panel at the root counts 1 and one inside two panels counts 3.
    forEachElement (*skin, 0, [&] (const juce::XmlElement& element, int depth) {
        tags.insert (element.getTagName());
        // A missing radioGroupId reads as 0, so only group 1's members are counted.
        radioMembers += element.getIntAttribute ("radioGroupId") == 1 ? 1 : 0;
        dragMembers += element.getStringAttribute ("dragGroup") == "Pads" ? 1 : 0;
        if (element.hasTagName ("Panel"))
            deepestPanel = juce::jmax (deepestPanel, depth + 1);
    });
    const std::set<juce::String> kinds { "Knob",          "Switch",    "Animation",        "Button",
                                         "ToggleButton",  "MultiStateButton", "Display", "DisplayFloat",
                                         "Rocker",        "Panel",     "NumericDisplay",
                                         "PatternNumberDisplay", "PitchBender", "ModWheel", "NoteDisplay",
                                         "MusicKeyboard", "ParameterModulator" };
    EXPECT_EQ (tags, kinds);
    EXPECT_EQ (radioMembers, 3);
    EXPECT_EQ (dragMembers, 4);
    EXPECT_EQ (deepestPanel, 3);

    auto* room = skin->getChildByAttribute ("name", "InstrumentRoom");
    ASSERT_NE (room, nullptr);
    ASSERT_NE (room->getChildByName ("controls"), nullptr);
    // Every instrument control sits inside this panel's controls.
    EXPECT_EQ (room->getChildByName ("controls")->getNumChildElements(), 6); // every instrument control
}

TEST_F (VocabularySkinTest, EveryElementMakesItsControlWithItsStrip)
{
    ASSERT_NE (skin, nullptr);
    // Any tag the factory could not make is listed in the failure message.
    EXPECT_TRUE (editor.skippedTags.isEmpty()) << editor.skippedTags.joinIntoString (", ");
    // Only root elements are the editor's controllers; panel contents belong to their panels.
    EXPECT_EQ (editor.getNumControllers(), skin->getNumChildElements());
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (760, 700)); // the background's size

    const std::map<juce::String, std::function<bool (juce::Component*)>> isKind {
        { "Knob", [] (juce::Component* c) { return dynamic_cast<GFXKnob*> (c) != nullptr; } },
        { "Switch", [] (juce::Component* c) { return dynamic_cast<GFXSwitch*> (c) != nullptr; } },
        { "Animation", [] (juce::Component* c) { return dynamic_cast<GFXAnimation*> (c) != nullptr; } },
        { "Button", [] (juce::Component* c) { return dynamic_cast<GFXButton*> (c) != nullptr; } },
        { "ToggleButton", [] (juce::Component* c) { return dynamic_cast<GFXToggleButton*> (c) != nullptr; } },
        { "MultiStateButton", [] (juce::Component* c) { return dynamic_cast<GFXMultiStateButton*> (c) != nullptr; } },
        { "Display", [] (juce::Component* c) { return dynamic_cast<GFXDisplay*> (c) != nullptr; } },
        { "DisplayFloat", [] (juce::Component* c) { return dynamic_cast<GFXDisplayFloat*> (c) != nullptr; } },
        { "Rocker", [] (juce::Component* c) { return dynamic_cast<GFXRocker*> (c) != nullptr; } },
        { "Panel", [] (juce::Component* c) { return dynamic_cast<GFXPanel*> (c) != nullptr; } },
        { "NumericDisplay", [] (juce::Component* c) { return dynamic_cast<NumericDisplay*> (c) != nullptr; } },
        { "PatternNumberDisplay", [] (juce::Component* c) { return dynamic_cast<PatternNumberDisplay*> (c) != nullptr; } },
        { "PitchBender", [] (juce::Component* c) { return dynamic_cast<PitchBender*> (c) != nullptr; } },
        { "ModWheel", [] (juce::Component* c) { return dynamic_cast<ModWheel*> (c) != nullptr; } },
        { "NoteDisplay", [] (juce::Component* c) { return dynamic_cast<NoteDisplay*> (c) != nullptr; } },
        { "MusicKeyboard", [] (juce::Component* c) { return dynamic_cast<MusicKeyboard*> (c) != nullptr; } },
        { "ParameterModulator", [] (juce::Component* c) { return dynamic_cast<ParameterModulator*> (c) != nullptr; } },
    };
    int elements = 0;
    forEachElement (*skin, 0, [&] (const juce::XmlElement& element, int) {
        ++elements;
        const auto name = element.getStringAttribute ("name");
        auto* made = findNamed (editor, name);
        ASSERT_NE (made, nullptr) << name;
        EXPECT_TRUE (isKind.at (element.getTagName()) (made)) << name;
        EXPECT_TRUE (made->isVisible()) << name;
        EXPECT_FALSE (made->getBounds().isEmpty()) << name;

        // Film-strip controls hold their strip: frames stacked to its height.
        auto* gfx = element.getChildByName ("gfx");
        // Only controls whose gfx names a resource must hold a strip.
        if (auto* strip = dynamic_cast<BaseGFXController*> (made);
            strip != nullptr && gfx != nullptr && gfx->hasAttribute ("resource"))
        {
            ASSERT_TRUE (strip->hasStrip()) << name;
            EXPECT_EQ (strip->getFramesNum(), gfx->getIntAttribute ("framesNum")) << name;
            // For example, a strip of 61 frames of height 48 is 2928 pixels high.
            EXPECT_EQ (strip->getStrip().getHeight(), strip->getFramesNum() * strip->getFrameHeight()) << name;
            EXPECT_EQ (made->getWidth(), strip->getFrameWidth()) << name;
            EXPECT_EQ (made->getHeight(), strip->getFrameHeight()) << name;
        }
    });
    // 20 root elements plus 12 inside panels.
    EXPECT_EQ (elements, 20 + 12); // root elements, then those inside panels

    auto* name = control<GFXDisplay> ("VocabularyName");
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->getGlyphWidth(), 7);
    EXPECT_EQ (name->getGlyphCount(), 96);
    EXPECT_EQ (name->getNumCells(), 22);

    auto* numeric = control<NumericDisplay> ("VocabularyNumeric");
    ASSERT_NE (numeric, nullptr);
    EXPECT_EQ (numeric->getNumDigitCells(), 4);
    // The sign cell exists because the linked range has a negative minimum.
    EXPECT_NE (numeric->getSignCell(), nullptr); // a negative minimum
    EXPECT_EQ (numeric->getBounds(), juce::Rectangle<int> (355, 350, 70, 22));

    auto* innermost = control<GFXPanel> ("VocabularyInnermostPanel");
    ASSERT_NE (innermost, nullptr);
    EXPECT_TRUE (innermost->isTransparent());
    EXPECT_FALSE (innermost->hasStrip());
}

TEST_F (VocabularySkinTest, NestedPanelsPlaceControlsRelativeToThemselvesPlusTheirOffset)
{
    struct Case
    {
        const char* name;
        const char* parent;
        juce::Rectangle<int> bounds; // in the parent
    };
    const Case cases[] = {
        { "VocabularyPanel", "", { 22, 328, 276, 100 } },
        // Offset (4, 12) on every control of the outer panel, nested panel included.
        { "VocabularyPanelKnob", "VocabularyPanel", { 6 + 4, 16 + 12, 48, 48 } },
        { "VocabularyInnerPanel", "VocabularyPanel", { 72 + 4, 2 + 12, 184, 76 } },
        // Offset (6, 14) inside the inner one.
        { "VocabularyInnerKnob", "VocabularyInnerPanel", { 2 + 6, 2 + 14, 48, 48 } },
        { "VocabularyInnerToggle", "VocabularyInnerPanel", { 56 + 6, 14 + 14, 48, 24 } },
        { "VocabularyInnermostPanel", "VocabularyInnerPanel", { 110 + 6, 6 + 14, 48, 28 } },
        // No offset in the transparent one.
        { "VocabularyPanelButton", "VocabularyInnermostPanel", { 0, 0, 48, 28 } },
    };
    for (const auto& c : cases)
    {
        auto* made = findNamed (editor, c.name);
        ASSERT_NE (made, nullptr) << c.name;
        auto* parent = juce::String (c.parent).isEmpty() ? &editor : findNamed (editor, c.parent);
        EXPECT_EQ (made->getParentComponent(), parent) << c.name;
        EXPECT_EQ (made->getBounds(), c.bounds) << c.name;
    }
    // The deepest button, in the editor: every panel's position and offset added up.
    auto* button = findNamed (editor, "VocabularyPanelButton");
    ASSERT_NE (button, nullptr);
    // x = 22 + 76 + 116 = 214 and y = 328 + 14 + 20 = 362: the positions of the outer panel, the
    // inner panel and the innermost panel, each with any offset already added.
    EXPECT_EQ (editor.getLocalArea (button, button->getLocalBounds()).getTopLeft(),
               juce::Point<int> (22 + 76 + 116, 328 + 14 + 20));

    auto* outer = control<GFXPanel> ("VocabularyPanel");
    auto* inner = control<GFXPanel> ("VocabularyInnerPanel");
    ASSERT_TRUE (outer != nullptr && inner != nullptr);
    // Each panel counts only its direct controls, nested panels included. The outer panel has 2,
    // and the inner panel has 3.
    EXPECT_EQ (outer->getNumControllers(), 2);
    EXPECT_EQ (inner->getNumControllers(), 3);
    EXPECT_EQ (control<GFXPanel> ("InstrumentRoom")->getNumControllers(), 6);
}

TEST_F (VocabularySkinTest, LinksResolveToTheProductsParameters)
{
    ASSERT_NE (skin, nullptr);
    int links = 0;
    forEachElement (*skin, 0, [&] (const juce::XmlElement& element, int) {
        const auto name = element.getStringAttribute ("name");
        auto* made = dynamic_cast<GUIController*> (findNamed (editor, name));
        ASSERT_NE (made, nullptr) << name;
        // Only the first link of an element is checked against its linked parameter.
        auto* link = element.getChildByName ("links") != nullptr
                         ? element.getChildByName ("links")->getChildByName ("link")
                         : nullptr;
        if (link == nullptr)
        {
            EXPECT_EQ (made->getLinkedParameter(), nullptr) << name;
            return;
        }
        ++links;
        ASSERT_NE (made->getLinkedParameter(), nullptr) << name;
        EXPECT_EQ (made->getLinkedParameter()->getName(), link->getStringAttribute ("param")) << name;
    });
    EXPECT_EQ (links, 16);
}

TEST_F (VocabularySkinTest, ActionsRaiseTheProductsEvents)
{
    EventLog log;
    // Only root controllers get the listener; the panel button's count of 1 shows it reached that
    // button through its panels.
    for (int i = 0; i < editor.getNumControllers(); ++i)
        editor.getController (i)->addListener (&log); // panels pass it on

    auto* options = control<GFXButton> ("VocabularyButton");
    ASSERT_NE (options, nullptr);
    EXPECT_EQ (options->getClickEventId(), eventId ("Options"));
    EXPECT_EQ (options->getCtrlClickEventId(), eventId ("About"));
    auto* browse = control<GFXButton> ("VocabularyPanelButton");
    ASSERT_NE (browse, nullptr);
    EXPECT_EQ (browse->getClickEventId(), eventId ("Browse presets"));
    EXPECT_EQ (browse->getCtrlClickEventId(), eventId ("Store current preset"));
    EXPECT_EQ (browse->getNumListeners(), 1);

    auto* rocker = control<GFXRocker> ("VocabularyRocker");
    ASSERT_NE (rocker, nullptr);
    // Presses at a quarter and three quarters of the height hit the upper and lower halves. Plain
    // presses raise next then previous preset; with ctrl they raise paste then copy, in that
    // order.
    const auto press = [rocker] (float y, juce::ModifierKeys modifiers) {
        widgets::click (*rocker, { rocker->getWidth() * 0.5f, y }, modifiers);
    };
    press (rocker->getHeight() * 0.25f, {});
    press (rocker->getHeight() * 0.75f, {});
    press (rocker->getHeight() * 0.25f, juce::ModifierKeys::ctrlModifier);
    press (rocker->getHeight() * 0.75f, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (log.events, juce::Array<int> ({ eventId ("Select next preset"), eventId ("Select previous preset"),
                                               eventId ("Paste copied preset"), eventId ("Copy current preset") }));
}

TEST_F (VocabularySkinTest, RadioGroupTurnsSiblingsOffAndPadsShareOneDragGroup)
{
    auto* a = control<GFXToggleButton> ("VocabularyRadioA");
    auto* b = control<GFXToggleButton> ("VocabularyRadioB");
    auto* c = control<GFXToggleButton> ("VocabularyRadioC");
    ASSERT_TRUE (a != nullptr && b != nullptr && c != nullptr);
    for (auto* toggle : { a, b, c })
        EXPECT_EQ (toggle->getRadioGroup(), 1);
    // triggerClick is delivered through the message queue in JUCE, so messages are pumped before
    // each check.
    a->triggerClick();
    widgets::pumpMessages();
    EXPECT_TRUE (a->getToggleState());
    b->triggerClick();
    widgets::pumpMessages();
    EXPECT_TRUE (b->getToggleState());
    EXPECT_FALSE (a->getToggleState());
    EXPECT_FALSE (c->getToggleState());

    for (int pad = 1; pad <= 4; ++pad)
    {
        auto* toggle = control<GFXToggleButton> ("VocabularyPad" + juce::String (pad));
        ASSERT_NE (toggle, nullptr) << pad;
        EXPECT_TRUE (toggle->isInDragGroup()) << pad;
        EXPECT_EQ (toggle->getDragGroupName(), "Pads") << pad;
        // Pads share the drag group but belong to no radio group.
        EXPECT_EQ (toggle->getRadioGroup(), 0) << pad;
    }
}

TEST_F (VocabularySkinTest, FixtureNamesAnswerOnlyWhatTheModuleLacks)
{
    // The module's own skin wins over the fixture's skin.xml.
    EXPECT_TRUE (getResourceString ("skin.xml").contains ("OutputVolumeKnob"));
    juce::Image strip;
    EXPECT_TRUE (getResourceImage ("VocabularyKnob.png", strip));
    EXPECT_EQ (strip.getHeight(), 48 * 61);
    // Names match regardless of case.
    EXPECT_TRUE (getResourceImage ("vocabularyknob.PNG", strip)); // any case, as the module's

    // With no fallback table the fixture's image is gone. The table is then pointed back at this
    // fixture's resources.
    setFallbackResourceTable (nullptr);
    EXPECT_FALSE (getResourceImage ("VocabularyKnob.png", strip));
    setFallbackResourceTable (&resources.getTable());
}

#ifdef HALVENOR_ARTGEN
// Compiled only when HALVENOR_ARTGEN names the generator to run.
TEST_F (VocabularySkinTest, GeneratorReproducesTheCommittedFixture)
{
    const auto output = folder.getChildFile ("generated");
    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (juce::StringArray { HALVENOR_ARTGEN, "--test-skin", output.getFullPathName() }));
    // The test waits up to 60 seconds for the generator to finish.
    generator.waitForProcessToFinish (60000);
    ASSERT_EQ (generator.getExitCode(), 0u);

    auto written = output.findChildFiles (juce::File::findFiles, false);
    // Each generated file must match the committed file of the same name, byte for byte.
    EXPECT_EQ (written.size(), 27);
    for (const auto& file : written)
    {
        juce::MemoryBlock generated, committed;
        file.loadFileAsData (generated);
        ASSERT_TRUE (vocabulary::fixtureFolder().getChildFile (file.getFileName()).loadFileAsData (committed))
            << file.getFileName();
        EXPECT_TRUE (generated == committed) << file.getFileName() << " differs: regenerate the fixture";
    }
}
#endif

// The editor's control factory seen through its skins: panels at the root
// read the instrument tags through the editor's factory, their controls
// report to the editor, and the "MidiLearnButton" shows MIDI learn.

#include "EditorTestSupport.h"

#include "GFXButton.h"
#include "GFXKnob.h"
#include "GFXMultiStateButton.h"
#include "GFXPanel.h"
#include "ModWheel.h"
#include "MusicKeyboard.h"
#include "NoteDisplay.h"
#include "PatternNumberDisplay.h"
#include "PitchBender.h"

#include <thread>

namespace
{
// True when the component is of the given control type; a null component gives false, since
// dynamic_cast of null yields null.
template <typename Control>
bool is (juce::Component* component) { return dynamic_cast<Control*> (component) != nullptr; }

// A two-state MultiStateButton with the exact learn name, whose click sends the "Toggle Midi
// Learn" event.
constexpr const char* learnButtonSkin =
    "<PluginEditor><MultiStateButton name='MidiLearnButton' states='2'><size width='20' height='20'/>"
    "<actions><action type='onClick' event='Toggle Midi Learn'/></actions></MultiStateButton></PluginEditor>";
} // namespace

TEST_F (EditorTest, PanelsAtTheRootMakeTheInstrumentControlsThroughTheEditorsFactory)
{
    // An outer panel holding the instrument tags, an unknown Slider and a nested panel, so both
    // the factory's tag handling and nesting are exercised.
    editor->buildFromSkin (*xml ("<PluginEditor><Panel name='outer'><size width='300' height='200'/>"
                                 "<controls><musickeyboard name='keyboard'/><PitchBender name='bender'/>"
                                 "<ModWheel name='wheel'/><NoteDisplay name='notes'/>"
                                 "<PatternNumberDisplay name='pattern'/><Slider name='unknown'/>"
                                 "<Panel name='inner'><controls><Knob name='deep'/><ModWheel name='deepWheel'/>"
                                 "</controls></Panel></controls></Panel></PluginEditor>"));

    // The search by name reaches controls inside the nested panel too, so "deep" and "deepWheel"
    // are expected to be found.
    const struct { const char* name; bool (*isKind) (juce::Component*); } expected[] = {
        { "keyboard", is<MusicKeyboard> }, { "bender", is<PitchBender> },   { "wheel", is<ModWheel> },
        { "notes", is<NoteDisplay> },      { "pattern", is<PatternNumberDisplay> }, { "inner", is<GFXPanel> },
        { "deep", is<GFXKnob> },           { "deepWheel", is<ModWheel> },
    };
    for (const auto& e : expected)
        EXPECT_TRUE (e.isKind (BasePluginEditor::findChildByName (editor.get(), e.name))) << e.name;
    // The Slider tag is not one the factory makes, so nothing by that name exists.
    EXPECT_EQ (BasePluginEditor::findChildByName (editor.get(), "unknown"), nullptr);

    // Only the panel is a root control; what it made belongs to it.
    ASSERT_EQ (editor->getNumControllers(), 1);
    auto* outer = dynamic_cast<GFXPanel*> (editor->getController (0));
    ASSERT_NE (outer, nullptr);
    // Six: keyboard, bender, wheel, notes, pattern and the inner panel; the unknown tag made
    // nothing, and the deep controls belong to the inner panel.
    EXPECT_EQ (outer->getNumControllers(), 6);
}

TEST_F (EditorTest, ControlsInsidePanelsReportToTheEditor)
{
    // Sets the display text of parameter 19, so the bar's text after the drag is known.
    plugin.displayTexts[19] = "3.0dB";
    editor->buildFromSkin (*xml ("<PluginEditor><Panel name='p'><size width='200' height='100'/><pos left='10' top='20'/>"
                                 "<controls ofsX='5' ofsY='6'>"
                                 "<Knob name='inside'><size width='40' height='40'/><pos left='1' top='2'/>"
                                 "<links><link as='connectedTo' param='Output Volume'/></links></Knob>"
                                 "<Button name='options'><size width='20' height='20'/><pos left='60' top='2'/>"
                                 "<actions><action type='onClick' event='Options'/></actions></Button>"
                                 "</controls></Panel></PluginEditor>"));

    auto* knob = dynamic_cast<GFXKnob*> (BasePluginEditor::findChildByName (editor.get(), "inside"));
    ASSERT_NE (knob, nullptr);
    // The knob's pos (1,2) plus the controls offset (5,6) gives (6,8); the panel's own position
    // (10,20) does not enter, since the bounds are relative to the parent.
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (6, 8, 40, 40));
    // The one listener is the editor, even though the knob sits inside a panel.
    EXPECT_EQ (knob->GUIController::getNumListeners(), 1);

    // A drag on the knob writes its parameter; the editor shows it.
    ASSERT_EQ (knob->getLinkedParameter(), &parameter (19));
    // An upward drag within the knob, from y 30 to y 10.
    widgets::dragThrough (*knob, { { 20.0f, 30.0f }, { 20.0f, 10.0f } });
    EXPECT_EQ (bar().getText(), parameter (19).getName() + ": 3.0dB");

    auto* button = BasePluginEditor::findChildByName (editor.get(), "options");
    ASSERT_NE (button, nullptr);
    widgets::click (*button, { 5.0f, 5.0f });
    // The button's Options event reached the editor, which opened its options window.
    EXPECT_TRUE (editor->getOptionsWindow()->isVisible());
}

TEST_F (EditorTest, MidiLearnButtonIsFoundOnlyAsAMultiStateButton)
{
    // Only a MultiStateButton with exactly this name counts, whether at the root or inside a
    // panel; a plain Button or a lower-case name does not.
    const struct { const char* skin; bool found; } cases[] = {
        { learnButtonSkin, true },
        { "<PluginEditor><Panel name='p'><controls><MultiStateButton name='MidiLearnButton'/></controls></Panel>"
          "</PluginEditor>", true },
        { "<PluginEditor><Button name='MidiLearnButton'/></PluginEditor>", false },
        { "<PluginEditor><MultiStateButton name='midilearnbutton'/></PluginEditor>", false },
        { "<PluginEditor/>", false },
    };
    for (const auto& c : cases)
    {
        // A fresh editor for each case, so no earlier skin's button carries over.
        BasePluginEditor own (&plugin, "no-skin.xml");
        own.buildFromSkin (*xml (c.skin));
        EXPECT_EQ (own.getMidiLearnButton() != nullptr, c.found) << c.skin;
        if (c.found)
            EXPECT_EQ (own.getMidiLearnButton()->getName(), "MidiLearnButton");
    }
}

TEST_F (EditorTest, MidiLearnButtonFollowsLearnModeWithoutWritingOrRaising)
{
    editor->buildFromSkin (*xml (learnButtonSkin));
    auto* button = editor->getMidiLearnButton();
    ASSERT_NE (button, nullptr);
    // The button starts in state 0, with learn off.
    EXPECT_EQ (button->getState(), 0);

    // Each route that switches learn mode: the button, the event, the map.
    const struct { const char* route; bool learning; } steps[] = {
        { "click", true }, { "click", false }, { "event", true }, { "map", false }, { "map", true }, { "event", false },
    };
    // Steps alternate routes so that each route switches learn both on and off, and the button
    // must follow each one.
    for (const auto& step : steps)
    {
        const juce::String route (step.route);
        if (route == "click")
            widgets::click (*button, { 5.0f, 5.0f });
        else if (route == "event")
            editor->handleEvent (nullptr, 1010);
        else
            map().setLearnMode (step.learning);

        EXPECT_EQ (map().isLearnMode(), step.learning) << step.route;
        EXPECT_EQ (button->getState(), step.learning ? 1 : 0) << step.route;
        // The bar holds the learn prompt exactly while learning.
        EXPECT_EQ (bar().getText().isNotEmpty(), step.learning) << step.route;
    }
    // The learn event is the editor's own; the processor heard nothing.
    EXPECT_TRUE (plugin.handledEvents.isEmpty());
}

TEST_F (EditorTest, MidiLearnButtonFollowsAChangeFromAnotherThreadOnTheMessageThread)
{
    editor->buildFromSkin (*xml (learnButtonSkin));
    auto* button = editor->getMidiLearnButton();
    ASSERT_NE (button, nullptr);

    // Switching learn on another thread must not touch the button until queued messages are
    // handled.
    std::thread ([this] { map().setLearnMode (true); }).join();
    EXPECT_EQ (button->getState(), 0) << "changed off the message thread";
    widgets::pumpMessages();
    EXPECT_EQ (button->getState(), 1);

    // Switching off follows the same path: the button's state changes only after the messages are
    // pumped.
    std::thread ([this] { map().setLearnMode (false); }).join();
    widgets::pumpMessages();
    EXPECT_EQ (button->getState(), 0);
}

// The instrument tags in the control factory: which classes they make and
// where, and a panel reading every instrument control through the factory.

#include "ControlTestSupport.h"

#include "ControlFactory.h"
#include "GFXPanel.h"
#include "InstrumentControls.h"
#include "ModWheel.h"
#include "MusicKeyboardKey.h"
#include "NoteDisplay.h"
#include "ParameterModulator.h"
#include "PatternNumberDisplay.h"
#include "PitchBender.h"

namespace
{
// Creates a control through the factory and returns true only when its controller is a
// ControlType, its component exists and that component carries the name passed in ("Made"), so one
// check covers the class, the component and the naming.
template <typename ControlType>
bool makes (const ControlFactory& factory, const char* tag, ControlFactory::Site site)
{
    auto control = factory.create (tag, "Made", site);
    return dynamic_cast<ControlType*> (control.controller) != nullptr && control.component != nullptr
        && control.component->getName() == "Made";
}
} // namespace

using InstrumentControlsTest = ControlTest;

// Before registerInstrumentControls the factory rejects the instrument tags; afterwards each tag
// builds its class at the panel site, and only PatternNumberDisplay is also allowed at the root.
TEST_F (InstrumentControlsTest, TagsAndTheirSites)
{
    using Site = ControlFactory::Site;
    ControlFactory factory;
    EXPECT_FALSE (factory.accepts ("MusicKeyboard", Site::panel));
    registerInstrumentControls (factory);

    EXPECT_TRUE (makes<PitchBender> (factory, "PitchBender", Site::panel));
    // The lowercase "modwheel" still yields a ModWheel, so the factory is expected to match this
    // tag without regard to case.
    EXPECT_TRUE (makes<ModWheel> (factory, "modwheel", Site::panel));
    EXPECT_TRUE (makes<NoteDisplay> (factory, "NoteDisplay", Site::panel));
    EXPECT_TRUE (makes<MusicKeyboard> (factory, "MusicKeyboard", Site::panel));
    EXPECT_TRUE (makes<ParameterModulator> (factory, "ParameterModulator", Site::panel));
    EXPECT_TRUE (makes<PatternNumberDisplay> (factory, "PatternNumberDisplay", Site::panel));
    EXPECT_TRUE (makes<PatternNumberDisplay> (factory, "PatternNumberDisplay", Site::root));

    for (const char* panelOnly : { "PitchBender", "ModWheel", "NoteDisplay", "MusicKeyboard", "ParameterModulator" })
        EXPECT_FALSE (factory.accepts (panelOnly, Site::root)) << panelOnly;
    // Knob is accepted at the root without the instrument registration, so tags outside this set
    // are left as they were.
    EXPECT_TRUE (factory.accepts ("Knob", Site::root));
}

TEST_F (InstrumentControlsTest, APanelBuildsEveryInstrumentControl)
{
    ControlFactory factory;
    registerInstrumentControls (factory);
    GFXPanel panel ("Instruments", &factory);
    // The modulator's destinations: what a modulation can drive.
    parameter ("Early Size").setAutomatable (true);
    parameter ("Switch").setAutomatable (true);
    // The controls element's ofsX and ofsY shift every position, e.g. the note display's pos (100,
    // 10) lands at (102, 13) and the keyboard's (0, 100) at (2, 103).
    panel.loadFromXml (*xml ("<Panel><size width='400' height='200'/><controls ofsX='2' ofsY='3'>"
                             "<PitchBender name='Bend'><pos left='10' top='10'/></PitchBender>"
                             "<ModWheel name='Wheel'/>"
                             "<NoteDisplay name='Note'><pos left='100' top='10'/></NoteDisplay>"
                             "<PatternNumberDisplay name='Pattern'><gfx/></PatternNumberDisplay>"
                             "<MusicKeyboard name='Keys' firstKey='48' lastKey='71'><pos left='0' top='100'/>"
                             "<size width='336' height='60'/></MusicKeyboard>"
                             "<ParameterModulator name='Matrix'><pos left='0' top='170'/><size width='390' height='30'/>"
                             "</ParameterModulator>"
                             "</controls></Panel>"),
                       parameters, events, nullptr);

    // Controllers are numbered in document order, so index 3 is the pattern display and index 5
    // the modulator.
    ASSERT_EQ (panel.getNumControllers(), 6);
    EXPECT_NE (dynamic_cast<PitchBender*> (panel.getController (0)), nullptr);
    EXPECT_NE (dynamic_cast<ModWheel*> (panel.getController (1)), nullptr);
    auto* note = dynamic_cast<NoteDisplay*> (panel.getController (2));
    ASSERT_NE (note, nullptr);
    // With no size element the note display takes its default of three 10 by 16 cells, 30 by 16.
    EXPECT_EQ (note->getBounds(), juce::Rectangle<int> (102, 13, 30, 16));
    auto* keys = dynamic_cast<MusicKeyboard*> (panel.getController (4));
    ASSERT_NE (keys, nullptr);
    // firstKey 48 to lastKey 71 spreads 24 keys over the size element's 336 pixels.
    EXPECT_EQ (keys->getBounds(), juce::Rectangle<int> (2, 103, 336, 60));
    EXPECT_EQ (keys->getKey (49)->getX(), 14); // 24 keys of 14 pixels

    auto* modulator = dynamic_cast<ParameterModulator*> (panel.getController (5));
    ASSERT_NE (modulator, nullptr);
    EXPECT_EQ (modulator->getBounds(), juce::Rectangle<int> (2, 173, 390, 30));
    // Only the two parameters marked automatable above become destinations; "Switch" is the second
    // item.
    ASSERT_EQ (modulator->getDestinationItems().size(), 2);
    EXPECT_EQ (modulator->getDestinationItems()[1].text, "Switch");

    RecordingListener listener;
    panel.addListener (&listener);
    // A listener added to the panel reaches the pattern display too, which then holds exactly one.
    EXPECT_EQ (panel.getController (3)->getNumListeners(), 1);
}

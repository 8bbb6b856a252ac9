/*
 * Registers each instrument control class with a control factory under its skin tag, together with
 * where in the skin that tag may appear.
 */
#include "InstrumentControls.h"

#include "ControlFactory.h"
#include "ModWheel.h"
#include "MusicKeyboard.h"
#include "NoteDisplay.h"
#include "ParameterModulator.h"
#include "PatternNumberDisplay.h"
#include "PitchBender.h"

void registerInstrumentControls (ControlFactory& factory)
{
    using Placement = ControlFactory::Placement;
    factory.add<PitchBender> ("PitchBender", Placement::panelOnly);
    factory.add<ModWheel> ("ModWheel", Placement::panelOnly);
    factory.add<NoteDisplay> ("NoteDisplay", Placement::panelOnly);
    factory.add<MusicKeyboard> ("MusicKeyboard", Placement::panelOnly);
    factory.add<ParameterModulator> ("ParameterModulator", Placement::panelOnly);
    // Only the pattern number display may also sit at the skin's root; every other tag here works
    // inside panels only.
    factory.add<PatternNumberDisplay> ("PatternNumberDisplay", Placement::rootAndPanel);
}

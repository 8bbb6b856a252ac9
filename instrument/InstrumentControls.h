#pragma once

class ControlFactory;

/** Adds the instrument controls' tags to a control factory: "PitchBender",
    "ModWheel", "NoteDisplay", "MusicKeyboard" and "ParameterModulator" inside
    panels only, "PatternNumberDisplay" at the root and in panels. The editor
    calls it on the factory it owns before reading the skin. Message thread. */
void registerInstrumentControls (ControlFactory& factory);

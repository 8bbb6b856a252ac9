#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The colour set on the component or its look and feel, else the widget's
    built-in default (the toolkit's own colours are not taken). */
inline juce::Colour specifiedColourOr (const juce::Component& component, int colourId, juce::Colour fallback)
{
    if (component.isColourSpecified (colourId) || component.getLookAndFeel().isColourSpecified (colourId))
        return component.findColour (colourId, false);
    return fallback;
}

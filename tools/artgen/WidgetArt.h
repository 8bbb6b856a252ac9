#pragma once

#include <juce_graphics/juce_graphics.h>

// The drawings of the framework widgets' artwork, each into a graphics
// context whose origin is the image's top left.
namespace WidgetArt
{
void checkBox (juce::Graphics& g, bool ticked);
void radioButton (juce::Graphics& g, bool selected);

/** A square image button of the given side with the kind's symbol. */
void imageButton (juce::Graphics& g, int kind, int side, bool pressed);

/** A whole text button width x height, which the slices cut apart; its
    middle varies only from top to bottom so that it can be stretched. The
    gloss is baked into the caps and laid over the middle by the overlay. */
void textButton (juce::Graphics& g, int width, int height, bool pressed, bool withGloss);
void textButtonGloss (juce::Graphics& g, int width, int height);

void windowIcon (juce::Graphics& g, int side);
/** Side 1 top, 2 bottom, 3 left, 4 right: a shadow fading away from the edge. */
void windowEdge (juce::Graphics& g, int width, int height, int side);

void presetGroupIcon (juce::Graphics& g, bool light);
void presetIcon (juce::Graphics& g, bool light);

/** Modulation-matrix button 0 add, 1 delete, 2 up, 3 down, 4 settings. */
void modulatorButton (juce::Graphics& g, int symbol, int side, bool pressed);

/** The pitch scaler's grid: a line per 7-pixel note, heavier per octave. */
void pitchScalerGrid (juce::Graphics& g, int width, int height);
} // namespace WidgetArt

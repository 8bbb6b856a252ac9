#pragma once

// Film strips whose frames are distinct solid colours, so a painted
// control tells which frame it shows.

#include "BaseGFXController.h"
#include "WidgetHarness.h"

namespace colourStrip
{
constexpr int frameWidth = 6;
constexpr int frameHeight = 4;

inline juce::Colour colourOfFrame (int frameIndex)
{
    // Four steps apart, so 64 frames stay distinct under rounding.
    constexpr int step = 4;
    return juce::Colour::fromRGB ((juce::uint8) (frameIndex * step), (juce::uint8) (255 - frameIndex * step), 100);
}

inline juce::Image make (int numFrames)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * numFrames, true);
    for (int frame = 0; frame < numFrames; ++frame)
        strip.clear ({ 0, frame * frameHeight, frameWidth, frameHeight }, colourOfFrame (frame));
    return strip;
}

/** Gives the control a strip of imageFrames frames declared as declaredFrames
    and the component the frame size. */
inline void attach (BaseGFXController& control, juce::Component& component, int imageFrames, int declaredFrames)
{
    control.setImage (make (imageFrames), declaredFrames);
    component.setSize (control.getFrameWidth(), control.getFrameHeight());
}

inline void attach (BaseGFXController& control, juce::Component& component, int numFrames)
{
    attach (control, component, numFrames, numFrames);
}

/** The frame the component shows, from a pixel of its painted image; -1
    when the pixel matches no frame of up to 64. */
inline int shownFrame (juce::Component& component)
{
    constexpr int maximumFrames = 64;
    const auto pixel = widgets::paintToImage (component).getPixelAt (frameWidth / 2, 1);
    for (int frame = 0; frame < maximumFrames; ++frame)
        if (widgets::coloursClose (pixel, colourOfFrame (frame), 1))
            return frame;
    return -1;
}
} // namespace colourStrip

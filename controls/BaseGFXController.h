#pragma once

#include "GUIController.h"

#include <juce_graphics/juce_graphics.h>

/** A control drawn from a film strip: one image whose frames, all the same
    size, are stacked vertically. Reads the skin's "gfx", "size" and "pos". */
class BaseGFXController : public GUIController
{
public:
    BaseGFXController() = default;

    /** Called after frameWidth or frameHeight changed. */
    virtual void frameSizeChanged() {}
    /** Called after positionX or positionY changed. */
    virtual void positionChanged() {}

    /** Links and actions, then the strip, the size only when no strip
        loaded, then the position. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    /** Shares the image as the strip, with that many frames. */
    void setImage (const juce::Image& image, int numFrames);

    void loadGfx (const juce::XmlElement& element);
    void loadSize (const juce::XmlElement& element);
    void loadPosition (const juce::XmlElement& element);

    const juce::Image& getStrip() const noexcept { return strip; }
    bool hasStrip() const noexcept { return strip.isValid(); }
    int getFramesNum() const noexcept { return framesNum; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }
    int getPositionX() const noexcept { return positionX; }
    int getPositionY() const noexcept { return positionY; }

    /** Frame index clamped to the strip; a strip declared with fewer than
        one frame is drawn as one. */
    int clampFrame (int frameIndex) const noexcept;

    /** Draws frame frameIndex (clamped) at (0, 0), unscaled; nothing
        without a strip. */
    void drawFrame (juce::Graphics& g, int frameIndex) const;

protected:
    /** Frames actually drawable: at least 1. */
    int getUsableFrames() const noexcept { return juce::jmax (1, framesNum); }

    /** Applies the geometry the way most controls do at the end of their
        reading: move to the skin position keeping the size, then take the
        frame size there, then repaint. */
    void placeComponent (juce::Component& component) const;

    /** The hook-driven way: size the component to the frame at its current
        position, or move it keeping its size. */
    void applyFrameSize (juce::Component& component) const;
    void applyPosition (juce::Component& component) const;

private:
    void setFrameSize (int width, int height);

    juce::Image strip;
    int framesNum = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    int positionX = 0;
    int positionY = 0;
};

/*
 * Reads a film-strip control's geometry from skin XML. loadFromXml runs the base link and action
 * reading, then the strip, then the "size" child only when no valid strip was loaded, then the
 * position. Frame size and position go through setters that call the frameSizeChanged and
 * positionChanged hooks only when a value actually changes. Drawing clamps the frame index, so
 * out-of-range indexes show the first or last frame.
 */
#include "BaseGFXController.h"

#include "Resources.h"
#include "SkinXml.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Integer division: a 400 px image with 4 frames gives 100, with 0 frames 400, and 401 px with 4
// frames also gives 100.
int frameHeightFor (const juce::Image& image, int framesNum)
{
    // A skin may declare 0 or fewer frames: the whole image is then one frame.
    return image.getHeight() / juce::jmax (1, framesNum);
}
} // namespace

void BaseGFXController::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                                     juce::Component* editor)
{
    GUIController::loadFromXml (element, parameters, events, editor);
    loadGfx (element);
    // A loaded strip's frame size takes precedence over an explicit "size".
    if (! hasStrip())
        loadSize (element);
    loadPosition (element);
}

void BaseGFXController::setImage (const juce::Image& image, int numFrames)
{
    strip = image;
    framesNum = numFrames;
    setFrameSize (strip.getWidth(), frameHeightFor (strip, framesNum));
}

void BaseGFXController::loadGfx (const juce::XmlElement& element)
{
    // framesNum is reset even when no "gfx" child or no valid image follows; in those cases the
    // strip and frame size keep whatever they held before.
    framesNum = 1;
    const auto* gfx = findSkinChild (element, "gfx");
    if (gfx == nullptr)
        return;

    framesNum = hasAttributeIgnoringCase (*gfx, "framesNum") ? getLeadingInteger (getAttributeIgnoringCase (*gfx, "framesNum")) : 1;

    juce::Image image;
    getResourceImage (getAttributeIgnoringCase (*gfx, "resource"), image);
    if (! image.isValid())
        return;

    strip = image;
    setFrameSize (strip.getWidth(), frameHeightFor (strip, framesNum));
}

void BaseGFXController::loadSize (const juce::XmlElement& element)
{
    const auto* size = findSkinChild (element, "size");
    if (size == nullptr)
        return;
    setFrameSize (getLeadingInteger (getAttributeIgnoringCase (*size, "width")),
                  getLeadingInteger (getAttributeIgnoringCase (*size, "height")));
}

void BaseGFXController::loadPosition (const juce::XmlElement& element)
{
    const auto* pos = findSkinChild (element, "pos");
    if (pos == nullptr)
        return;
    const int left = getLeadingInteger (getAttributeIgnoringCase (*pos, "left"));
    const int top = getLeadingInteger (getAttributeIgnoringCase (*pos, "top"));
    // No hook call when the position is unchanged.
    if (left == positionX && top == positionY)
        return;
    positionX = left;
    positionY = top;
    positionChanged();
}

void BaseGFXController::setFrameSize (int width, int height)
{
    if (width == frameWidth && height == frameHeight)
        return;
    frameWidth = width;
    frameHeight = height;
    frameSizeChanged();
}

int BaseGFXController::clampFrame (int frameIndex) const noexcept
{
    // With 4 frames, index 7 becomes 3 and -2 becomes 0; with framesNum 0 every index becomes 0.
    return juce::jlimit (0, getUsableFrames() - 1, frameIndex);
}

void BaseGFXController::drawFrame (juce::Graphics& g, int frameIndex) const
{
    if (! hasStrip() || frameWidth <= 0 || frameHeight <= 0)
        return;
    // Frame 2 of 100 px frames is read from y = 200 of the strip.
    const int sourceY = clampFrame (frameIndex) * frameHeight;
    g.drawImage (strip, 0, 0, frameWidth, frameHeight, 0, sourceY, frameWidth, frameHeight);
}

void BaseGFXController::placeComponent (juce::Component& component) const
{
    // The move comes before the resize, and the repaint comes last.
    component.setTopLeftPosition (positionX, positionY);
    component.setSize (frameWidth, frameHeight);
    component.repaint();
}

void BaseGFXController::applyFrameSize (juce::Component& component) const
{
    component.setSize (frameWidth, frameHeight);
}

void BaseGFXController::applyPosition (juce::Component& component) const
{
    component.setTopLeftPosition (positionX, positionY);
}

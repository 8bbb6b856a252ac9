/*
 * One key of the keyboard: a child component that takes no mouse clicks, drawn either with the
 * look and feel's keyboard colours or from a vertical film strip. A strip's frame index encodes
 * the pressed states of neighbouring keys as bits, the upper neighbours first from the farthest,
 * then the lower ones from the nearest, and the key's own press adds half the frame count.
 */
#include "MusicKeyboardKey.h"

#include "DefaultLookAndFeel.h"
#include "MidiNoteNames.h"

#include <limits>

namespace
{
constexpr float blackKeyCornerSize = 1.5f;
constexpr float blackKeyOutlineThickness = 1.0f;
// Counts beyond the whole keyboard change no frame that a strip could hold.
constexpr int maximumNeighbourhood = MusicKeyboard::numKeys;
} // namespace

MusicKeyboard::Key::Key (MusicKeyboard& owner, int noteNumber)
    : juce::Component ("Key No. " + juce::String (noteNumber)),
      keyboard (owner),
      note (noteNumber)
{
    setInterceptsMouseClicks (false, false);
}

bool MusicKeyboard::Key::isBlack() const noexcept
{
    return isBlackKey (note);
}

void MusicKeyboard::Key::setPressed (bool shouldBePressed)
{
    if (pressed == shouldBePressed)
        return;
    pressed = shouldBePressed;
    repaint();
}

void MusicKeyboard::Key::setNeighbourhood (int keysBelow, int keysAbove)
{
    left = juce::jlimit (0, maximumNeighbourhood, keysBelow);
    right = juce::jlimit (0, maximumNeighbourhood, keysAbove);
    repaint();
}

void MusicKeyboard::Key::setStrip (const juce::Image& image, int numFrames)
{
    strip = image;
    framesNum = numFrames;
    // The second half of the strip holds the pressed frames: with 8 frames a pressed key adds 4.
    pressedFrameOffset = numFrames / 2;
    repaint();
}

void MusicKeyboard::Key::setFrameSize (int width, int height)
{
    frameWidth = width;
    frameHeight = height;
    setSize (width, height);
}

int MusicKeyboard::Key::getCurrentFrame() const
{
    // Saturates instead of overflowing: such a frame lies beyond every strip.
    constexpr juce::int64 saturated = std::numeric_limits<int>::max();
    juce::int64 frame = 0;
    const auto addBit = [this, &frame] (int neighbour) {
        const auto* key = keyboard.getKey (neighbour);
        frame = juce::jmin (saturated, frame * 2 + (key != nullptr && key->isPressed() ? 1 : 0));
    };
    // For note 60 with one neighbour each side, 61 pressed and 59 not: 0 * 2 + 1 = 1, then 1 * 2 +
    // 0 = 2; pressed with 8 frames gives 6. Neighbours outside 0..127 count as released.
    for (int neighbour = note + right; neighbour > note; --neighbour)
        addBit (neighbour);
    for (int neighbour = note - 1; neighbour >= note - left; --neighbour)
        addBit (neighbour);
    if (pressed)
        frame = juce::jmin (saturated, frame + pressedFrameOffset);
    return (int) frame;
}

void MusicKeyboard::Key::paint (juce::Graphics& g)
{
    if (! hasStrip())
    {
        paintWithoutStrip (g);
        return;
    }
    // A strip key with no frame size set draws nothing.
    if (frameWidth <= 0 || frameHeight <= 0)
        return;
    const juce::int64 sourceY = (juce::int64) getCurrentFrame() * frameHeight;
    // A frame that would run past the strip's bottom draws nothing rather than a partial image.
    if (sourceY < 0 || sourceY + frameHeight > strip.getHeight())
        return;
    g.drawImage (strip, 0, 0, frameWidth, frameHeight, 0, (int) sourceY, frameWidth, frameHeight);
}

void MusicKeyboard::Key::paintWithoutStrip (juce::Graphics& g)
{
    // The keyboard's background colour doubles as the outline, so keys are told apart by gaps of
    // that colour.
    const auto outline = keyboard.findColour (DefaultLookAndFeel::keyboardBackgroundColourId);
    if (isBlack())
    {
        g.setColour (keyboard.findColour (pressed ? DefaultLookAndFeel::keyboardBlackKeyPressedColourId
                                                  : DefaultLookAndFeel::keyboardBlackKeyColourId));
        // Black keys get rounded corners and an outline; white keys are plain rectangles with a
        // one-pixel border.
        DefaultLookAndFeel::fillRoundedRectangle (g, 0, 0, getWidth(), getHeight(), blackKeyCornerSize);
        g.setColour (outline);
        DefaultLookAndFeel::drawRoundedRectangle (g, 0, 0, getWidth(), getHeight(), blackKeyCornerSize,
                                                  blackKeyOutlineThickness);
        return;
    }
    g.setColour (keyboard.findColour (pressed ? DefaultLookAndFeel::keyboardWhiteKeyPressedColourId
                                              : DefaultLookAndFeel::keyboardWhiteKeyColourId));
    g.fillRect (getLocalBounds());
    g.setColour (outline);
    g.drawRect (getLocalBounds(), 1);
}

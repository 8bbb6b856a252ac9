#pragma once

#include "MusicKeyboard.h"

/** One key of the music keyboard, named "Key No. n". It takes no mouse
    input itself: the keyboard handles all of it. Drawn in the keyboard's
    colours, or from a film strip whose frame holds the pressed states of
    the `left` keys below and the `right` keys above it (bits, most
    significant first: note + right down to note + 1, then note - 1 down to
    note - left), plus pressedFrameOffset while the key itself is down. A
    frame that lies outside the strip draws nothing. Message thread only. */
class MusicKeyboard::Key : public juce::Component
{
public:
    Key (MusicKeyboard& owner, int noteNumber);

    int getNote() const noexcept { return note; }
    bool isBlack() const noexcept;

    bool isPressed() const noexcept { return pressed; }
    void setPressed (bool shouldBePressed);

    /** How many keys below and above the key its strip frames cover;
        negative counts read as 0. */
    void setNeighbourhood (int keysBelow, int keysAbove);
    int getLeft() const noexcept { return left; }
    int getRight() const noexcept { return right; }

    /** The key's strip; the pressed frames follow the first framesNum / 2. */
    void setStrip (const juce::Image& image, int numFrames);
    bool hasStrip() const noexcept { return strip.isValid(); }
    int getFramesNum() const noexcept { return framesNum; }
    int getPressedFrameOffset() const noexcept { return pressedFrameOffset; }

    void setFrameSize (int width, int height);
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    /** The strip frame for the present pressed states. */
    int getCurrentFrame() const;

    void paint (juce::Graphics& g) override;

private:
    void paintWithoutStrip (juce::Graphics& g);

    MusicKeyboard& keyboard;
    bool pressed = false;
    const int note;
    juce::Image strip;
    int framesNum = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int left = 0;
    int right = 0;
    int pressedFrameOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Key)
};

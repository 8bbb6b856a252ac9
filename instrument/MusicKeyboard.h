#pragma once

#include "GUIController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An on-screen piano of 128 keys (MIDI notes 0 to 127), of which the range
    firstKey..lastKey is shown. Keys are drawn by the framework in the
    keyboard colours of the look and feel, or per key from the skin's film
    strips, with a frame chosen by the pressed states of the key and its
    neighbours. The mouse presses one key at a time and can slide across
    keys, each release reported before the next press; every press is
    released, wherever the button goes up. Not linked to a parameter.
    Message thread only.

    Listeners are added with addListener (MusicKeyboard::Listener*), which
    ignores null and present ones, and removed with removeListener; they are
    borrowed. A range that is not 0 <= firstKey <= lastKey <= 127 is limited
    to 0..127 key by key and, when the first key still lies above the last,
    ignored. */
class MusicKeyboard : public GUIController,
                      public juce::Component
{
public:
    class Key;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void musicKeyPressed (int note) = 0;
        virtual void musicKeyReleased (int note) = 0;
    };

    static constexpr int numKeys = 128;
    static constexpr int lowestNote = 0;
    static constexpr int highestNote = numKeys - 1;

    explicit MusicKeyboard (const juce::String& name);
    ~MusicKeyboard() override;

    // Controller listeners and key listeners are kept apart.
    using GUIController::addListener;
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Links and actions, then, for a "MusicKeyboard" element, the position,
        mouse flag, range, the keys' skins, and last the size. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    /** The shown range (see the class comment for values out of range);
        lays the keys out when it changed. */
    void setKeyRange (int newFirstKey, int newLastKey);
    int getFirstKey() const noexcept { return firstKey; }
    int getLastKey() const noexcept { return lastKey; }

    /** A change releases the key the mouse holds. */
    void setMouseEnabled (bool shouldBeEnabled);
    bool isMouseEnabled() const noexcept { return mouseEnabled; }

    /** Places every framework-drawn key of the range and shows exactly the
        keys of the range. */
    void layoutKeys();

    /** Null for a note outside 0..127. */
    Key* getKey (int note) const noexcept;
    /** The topmost visible key containing the point, or null. */
    Key* findKeyAt (int x, int y) const;
    Key* getPressedKey() const noexcept { return pressedKey; }

    /** Repaints every key with a strip whose neighbourhood holds the note. */
    void repaintKeysNear (int note);

    /** Tell every listener, last added first. */
    void sendKeyPressed (int note);
    void sendKeyReleased (int note);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void pressKey (Key& key);
    void releaseKey (Key& key);
    /** Releases the key the mouse holds, if any, and forgets it. */
    void releaseHeldKey();
    void readKeySkins (const juce::XmlElement& keysElement);

    template <typename Callback>
    void callKeyListeners (Callback&& callback);

    juce::Array<Listener*> keyListeners;
    juce::OwnedArray<Key> keys;
    Key* pressedKey = nullptr;
    int firstKey = lowestNote;
    int lastKey = highestNote;
    bool mouseEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicKeyboard)
};

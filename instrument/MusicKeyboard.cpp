/*
 * Builds a 128-key on-screen piano whose keys are child components: the constructor creates them
 * all, layoutKeys places the framework-drawn keys of the shown range and hides the rest, and keys
 * with film strips keep the bounds the skin gives them. Keys take no mouse clicks, so the keyboard
 * finds the key under the pointer itself and tracks one held key in pressedKey. Every press and
 * release goes to the key listeners and repaints the strip keys whose frames depend on that note.
 * loadFromXml sets the range and the key skins before the final setSize, which lays the keys out
 * again.
 */
#include "MusicKeyboard.h"

#include "DefaultLookAndFeel.h"
#include "ListenerWalk.h"
#include "MusicKeyboardKey.h"
#include "Resources.h"
#include "SkinXml.h"
#include "SkinXml.h"
#include "XmlAttributes.h"

#include <array>
#include <cmath>

namespace
{
constexpr int semitonesPerOctave = 12;
constexpr int keyTop = -2; // keys start above the top edge: their upper outline lies outside
// Added to every key's height to make up for keyTop, so with a height of 100 white keys end at the
// bottom edge (top -2, height 102) and black keys at 64 (top -2, height 2 + 64).
constexpr int keyOverhang = 2;
constexpr float blackKeyHeightFactor = 0.642f;

/** Width factor and leftward shift (in semitone widths) of each white key. */
struct WhiteKeyShape
{
    float widthFactor, shift;
};
// Indexed by note modulo 12; the entries for black keys stay zero and are never read, as
// layoutKeys places black keys before it looks here.
constexpr std::array<WhiteKeyShape, semitonesPerOctave> whiteKeyShapes { {
    { 1.6666f, 0.0f }, {}, { 1.6666f, 0.3333f }, {}, { 1.6666f, 0.6666f }, { 1.75f, 0.0f }, {},
    { 1.75f, 0.25f }, {}, { 1.9f, 0.51f }, {}, { 1.75f, 0.75f } } };

/** Half away from zero, unlike the toolkit's roundToInt. */
int roundHalfAway (float x)
{
    return (int) std::lround (x);
}
} // namespace

MusicKeyboard::MusicKeyboard (const juce::String& name) : juce::Component (name)
{
    for (int note = lowestNote; note <= highestNote; ++note)
    {
        // Keys are added in note order from 0, so the index into keys equals the note, which
        // getKey relies on.
        auto* key = keys.add (new Key (*this, note));
        // Every black key lies above every white key.
        addChildComponent (key, key->isBlack() ? -1 : 0);
    }
    // Keys are added hidden; this layout makes those of the range visible.
    layoutKeys();
}

MusicKeyboard::~MusicKeyboard()
{
    pressedKey = nullptr;
    // Children are removed before the owned keys are deleted, so the component never lists a
    // destroyed child.
    removeAllChildren();
    keys.clear();
}

void MusicKeyboard::addListener (Listener* listener)
{
    if (listener != nullptr)
        keyListeners.addIfNotAlreadyThere (listener);
}

void MusicKeyboard::removeListener (Listener* listener)
{
    keyListeners.removeFirstMatchingValue (listener);
}

template <typename Callback>
void MusicKeyboard::callKeyListeners (Callback&& callback)
{
    // Last added first; a listener may remove itself or others meanwhile.
    callLastToFirst (keyListeners, callback);
}

void MusicKeyboard::sendKeyPressed (int note)
{
    callKeyListeners ([note] (Listener& listener) { listener.musicKeyPressed (note); });
}

void MusicKeyboard::sendKeyReleased (int note)
{
    callKeyListeners ([note] (Listener& listener) { listener.musicKeyReleased (note); });
}

MusicKeyboard::Key* MusicKeyboard::getKey (int note) const noexcept
{
    // OwnedArray indexing gives null outside 0..127, which readKeySkins uses to stop.
    return keys[note];
}

void MusicKeyboard::setKeyRange (int newFirstKey, int newLastKey)
{
    const int first = juce::jlimit (lowestNote, highestNote, newFirstKey);
    const int last = juce::jlimit (lowestNote, highestNote, newLastKey);
    // For example (-5, 200) becomes 0..127, while (100, 50) is ignored and the old range stays.
    if (first > last || (first == firstKey && last == lastKey))
        return;
    firstKey = first;
    lastKey = last;
    layoutKeys();
}

void MusicKeyboard::setMouseEnabled (bool shouldBeEnabled)
{
    if (mouseEnabled == shouldBeEnabled)
        return;
    // The press would otherwise sound on with no release: the mouse's
    // release is ignored while disabled, or finds no held key once enabled.
    releaseHeldKey();
    mouseEnabled = shouldBeEnabled;
}

void MusicKeyboard::layoutKeys()
{
    const int height = getHeight();
    // Black and white keys alike get an equal slice of the width: 240 pixels over notes 0..23 give
    // 10 per semitone.
    const float semitoneWidth = (float) getWidth() / (float) (lastKey - firstKey + 1);
    const int blackKeyHeight = keyOverhang + (int) (blackKeyHeightFactor * (float) height);

    float x = 0.0f;
    for (int note = firstKey; note <= lastKey; ++note, x += semitoneWidth)
    {
        auto& key = *keys.getUnchecked (note);
        if (key.hasStrip()) // the skin places those
            continue;
        if (key.isBlack())
        {
            // A black key covers its own slice, truncated, plus one pixel.
            key.setBounds (roundHalfAway (x), keyTop, (int) semitoneWidth + 1, blackKeyHeight);
            continue;
        }
        const auto shape = whiteKeyShapes[(size_t) (note % semitonesPerOctave)];
        // With 10-pixel slices, E (note 4, at x = 40) starts at round (40 - 6.666) = 33 and is
        // round (16.666) + 1 = 18 wide, reaching under its black neighbours.
        key.setBounds (roundHalfAway (x - shape.shift * semitoneWidth), keyTop,
                       roundHalfAway (shape.widthFactor * semitoneWidth) + 1, height + keyOverhang);
    }

    // Every key, strip keys included, is shown exactly when its note lies in the range.
    for (auto* key : keys)
        key->setVisible (key->getNote() >= firstKey && key->getNote() <= lastKey);
}

MusicKeyboard::Key* MusicKeyboard::findKeyAt (int x, int y) const
{
    // Walks from the frontmost child back; black keys were added in front, so a black key wins
    // over the white key beneath it.
    for (int index = getNumChildComponents(); --index >= 0;)
    {
        auto* key = dynamic_cast<Key*> (getChildComponent (index));
        if (key != nullptr && key->isVisible() && key->getBounds().contains (x, y))
            return key;
    }
    return nullptr;
}

void MusicKeyboard::repaintKeysNear (int note)
{
    for (auto* key : keys)
        if (key->hasStrip() && key->getNote() - key->getLeft() <= note && note <= key->getNote() + key->getRight())
            key->repaint();
}

void MusicKeyboard::pressKey (Key& key)
{
    key.setPressed (true);
    // The held key is recorded before listeners hear of the press, so a listener asking
    // getPressedKey already sees it.
    pressedKey = &key;
    sendKeyPressed (key.getNote());
    // Strip frames depend on neighbours' states, so nearby strip keys repaint after every change.
    repaintKeysNear (key.getNote());
}

void MusicKeyboard::releaseKey (Key& key)
{
    // A key that is not down sends no release, so no release is ever reported twice.
    if (! key.isPressed())
        return;
    key.setPressed (false);
    sendKeyReleased (key.getNote());
    repaintKeysNear (key.getNote());
}

void MusicKeyboard::releaseHeldKey()
{
    auto* key = pressedKey;
    // Forgotten before the release is reported, so a call back into the keyboard from a listener
    // finds no held key to release again.
    pressedKey = nullptr;
    if (key != nullptr)
        releaseKey (*key);
}

void MusicKeyboard::mouseDown (const juce::MouseEvent& event)
{
    if (! mouseEnabled)
        return;
    auto* key = findKeyAt (event.x, event.y);
    // A second button going down while one holds a key: one key at a time.
    if (key != pressedKey)
        releaseHeldKey();
    // A key already down is not pressed again, so no second press is reported.
    if (key != nullptr && ! key->isPressed())
        pressKey (*key);
}

void MusicKeyboard::mouseDrag (const juce::MouseEvent& event)
{
    // A press that began on no key never sounds: sliding onto a key with no held key does nothing.
    if (! mouseEnabled || pressedKey == nullptr)
        return;
    auto* key = findKeyAt (event.x, event.y);
    if (key == pressedKey)
        return;
    // The old key is released before the next one sounds.
    auto* oldKey = pressedKey;
    releaseKey (*oldKey);
    pressedKey = nullptr;
    // Sliding off every key leaves nothing held, and later drags do nothing until the next
    // mouseDown.
    if (key != nullptr && key != oldKey && ! key->isPressed())
        pressKey (*key);
}

void MusicKeyboard::mouseUp (const juce::MouseEvent&)
{
    // The held key, not the one under the button: the mouse may have left
    // it with no drag reported in between.
    if (mouseEnabled)
        releaseHeldKey();
}

void MusicKeyboard::paint (juce::Graphics& g)
{
    // Framework-drawn keys use this same colour for their outlines.
    g.fillAll (findColour (DefaultLookAndFeel::keyboardBackgroundColourId));
}

void MusicKeyboard::resized()
{
    layoutKeys();
}

void MusicKeyboard::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                                 juce::Component* editor)
{
    GUIController::loadFromXml (element, parameters, events, editor);
    // Elements of any other tag keep only what the base class reads.
    if (! hasSkinTag (element, "MusicKeyboard"))
        return;

    // Without a size child the keyboard ends up 0 by 0, since the setSize below always runs.
    int width = 0, height = 0;
    if (auto* size = findSkinChild (element, "size"))
    {
        width = readInteger (*size, "width");
        height = readInteger (*size, "height");
    }
    if (auto* pos = findSkinChild (element, "pos"))
        setTopLeftPosition (readInteger (*pos, "left"), readInteger (*pos, "top"));

    // A missing flag enables the mouse rather than keeping the current setting.
    if (hasAttributeIgnoringCase (element, "mouseEnabled"))
        setMouseEnabled (readsAsTrue (getAttributeIgnoringCase (element, "mouseEnabled")));
    else
        setMouseEnabled (true);

    // The range changes only when both ends are given.
    if (hasAttributeIgnoringCase (element, "firstKey") && hasAttributeIgnoringCase (element, "lastKey"))
        setKeyRange (readInteger (element, "firstKey"), readInteger (element, "lastKey"));

    // Read after the range, because key elements are numbered from firstKey.
    if (auto* keysElement = findSkinChild (element, "Keys"))
        readKeySkins (*keysElement);

    // The resize lays the keys out again.
    setSize (width, height);
    repaint();
}

void MusicKeyboard::readKeySkins (const juce::XmlElement& keysElement)
{
    // Each "Key" element takes the next note from firstKey; elements of other tags use up no note.
    int note = firstKey;
    for (auto* keyElement : keysElement.getChildIterator())
    {
        if (! hasSkinTag (*keyElement, "Key"))
            continue;
        auto* key = getKey (note++);
        if (key == nullptr) // elements beyond note 127
            break;

        key->setNeighbourhood (readInteger (*keyElement, "left"), readInteger (*keyElement, "right"));

        if (auto* gfx = findSkinChild (*keyElement, "gfx"))
        {
            juce::Image image;
            getResourceImage (getAttributeIgnoringCase (*gfx, "resource"), image);
            // An image that fails to load leaves the key framework-drawn.
            if (image.isValid())
                key->setStrip (image, readInteger (*gfx, "framesNum"));
        }
        if (auto* size = findSkinChild (*keyElement, "size"))
            key->setFrameSize (readInteger (*size, "width"), readInteger (*size, "height"));
        // Skin positions are in the keyboard's own coordinates.
        if (auto* pos = findSkinChild (*keyElement, "pos"))
            key->setTopLeftPosition (readInteger (*pos, "left") - getX(), readInteger (*pos, "top") - getY());
    }
}

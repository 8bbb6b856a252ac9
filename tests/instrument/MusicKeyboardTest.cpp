// The music keyboard: key positions and widths over one octave, black keys
// above white ones, sliding across keys (each release before the next
// press), every press released however the mouse ends it, listeners, the range and mouse flag, skinned keys with their
// neighbour frames, reading the element, and the colours it paints in.

#include "ColourStrip.h"
#include "ControlTestSupport.h"

#include "MusicKeyboard.h"
#include "MusicKeyboardKey.h"

#include <functional>

namespace
{
// With showOctave's twelve keys from 60 to 71, this width gives 10 pixels per semitone.
constexpr int octaveWidth = 120;
constexpr int keyboardHeight = 50;
// Black keys are 34 high from y = -2, so they end at 32; y = 10 hits a black key where one lies,
// while y = 45 hits only white keys, which reach 50.
constexpr float blackRowY = 10.0f;
constexpr float whiteRowY = 45.0f;

// Logs "press N" and "release N", each after the optional prefix, so the order of callbacks can be
// compared as one string.
struct KeyRecorder : public MusicKeyboard::Listener
{
    explicit KeyRecorder (juce::String prefixToUse = {}) : prefix (std::move (prefixToUse)) {}
    void musicKeyPressed (int note) override { calls.add (prefix + "press " + juce::String (note)); }
    void musicKeyReleased (int note) override { calls.add (prefix + "release " + juce::String (note)); }
    juce::String prefix;
    juce::StringArray calls;
};

// Range first, then size, so the layout at the new size already covers C4 to B4.
void showOctave (MusicKeyboard& keyboard)
{
    keyboard.setKeyRange (60, 71);
    keyboard.setSize (octaveWidth, keyboardHeight);
}
} // namespace

using MusicKeyboardTest = ControlTest;

TEST_F (MusicKeyboardTest, KeyPositionsAndWidthsOverOneOctave)
{
    MusicKeyboard keyboard ("Keys");
    showOctave (keyboard);

    struct Case
    {
        int note;
        int x;
        int width;
    };
    // w = 10: black keys at round(x), trunc(w) + 1 wide; white keys shifted and widened per semitone.
    const Case cases[] = { { 60, 0, 18 },   { 61, 10, 11 }, { 62, 17, 18 },  { 63, 30, 11 },
                           { 64, 33, 18 },  { 65, 50, 19 }, { 66, 60, 11 },  { 67, 68, 19 },
                           { 68, 80, 11 },  { 69, 85, 20 }, { 70, 100, 11 }, { 71, 103, 19 } };
    // Black keys are 2 + (int) (0.642 * 50) = 2 + 32 = 34 pixels high; white keys are the keyboard
    // height plus 2, 52, as all keys start at y = -2.
    const int blackHeight = 2 + (int) (0.642f * keyboardHeight);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        const auto* key = keyboard.getKey (c.note);
        const int height = key->isBlack() ? blackHeight : keyboardHeight + 2;
        EXPECT_EQ (key->getBounds(), juce::Rectangle<int> (c.x, -2, c.width, height));
        EXPECT_TRUE (key->isVisible());
    }
    // Keys outside the range still exist but are hidden; only notes 0 to 127 exist, so note 128
    // gives null.
    EXPECT_FALSE (keyboard.getKey (59)->isVisible());
    EXPECT_FALSE (keyboard.getKey (72)->isVisible());
    EXPECT_EQ (keyboard.getKey (60)->getName(), "Key No. 60");
    EXPECT_EQ (keyboard.getKey (128), nullptr);
}

TEST_F (MusicKeyboardTest, BlackKeysLieOnTop)
{
    MusicKeyboard keyboard ("Keys");
    showOctave (keyboard);
    // x = 12 lies in C (0..17), C sharp (10..20) and nowhere else.
    EXPECT_EQ (keyboard.findKeyAt (12, (int) blackRowY)->getNote(), 61);
    EXPECT_EQ (keyboard.findKeyAt (12, (int) whiteRowY)->getNote(), 60);
    // x = 200 lies past the 120-pixel keyboard, so no key is found.
    EXPECT_EQ (keyboard.findKeyAt (200, 10), nullptr);

    KeyRecorder recorder;
    keyboard.addListener (&recorder);
    // A click on the black row at x = 12 presses and releases only C sharp, never the white C
    // underneath.
    widgets::click (keyboard, { 12.0f, blackRowY });
    EXPECT_EQ (recorder.calls.joinIntoString (", "), "press 61, release 61");
}

TEST_F (MusicKeyboardTest, SlidingReleasesEachKeyBeforeTheNextPress)
{
    MusicKeyboard keyboard ("Keys");
    showOctave (keyboard);
    KeyRecorder recorder;
    keyboard.addListener (&recorder);

    const float y = blackRowY;
    // At y = 10, x = 15 hits C sharp (10..20), x = 25 hits D, since D sharp begins at 30, x = 35
    // hits D sharp (30..40) and x = 45 hits E.
    const juce::Point<float> c4 { 5.0f, y }, cSharp { 15.0f, y }, d { 25.0f, y }, dSharp { 35.0f, y }, e { 45.0f, y };
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    keyboard.mouseDown (widgets::makeMouseEvent (keyboard, c4, down, c4));
    EXPECT_EQ (keyboard.getPressedKey(), keyboard.getKey (60));
    EXPECT_TRUE (keyboard.getKey (60)->isPressed());
    // The second drag to the same C sharp must add no events: a press happens only when the key
    // under the mouse changes.
    for (const auto& point : { cSharp, cSharp, d, dSharp, e })
        keyboard.mouseDrag (widgets::makeMouseEvent (keyboard, point, down, c4, 1, true));
    // Moving on to E has released D sharp before pressing E.
    EXPECT_FALSE (keyboard.getKey (63)->isPressed());
    EXPECT_TRUE (keyboard.getKey (64)->isPressed());
    // The button going up releases E, the last key held, leaving no pressed key.
    keyboard.mouseUp (widgets::makeMouseEvent (keyboard, e, {}, c4, 1, true));

    EXPECT_EQ (recorder.calls.joinIntoString (", "),
               "press 60, release 60, press 61, release 61, press 62, release 62, press 63, release 63, "
               "press 64, release 64");
    EXPECT_EQ (keyboard.getPressedKey(), nullptr);
    for (int note = 60; note <= 64; ++note)
        EXPECT_FALSE (keyboard.getKey (note)->isPressed()) << note;
}

TEST_F (MusicKeyboardTest, DraggingOffTheKeysReleasesAndPlaysNoMore)
{
    MusicKeyboard keyboard ("Keys");
    showOctave (keyboard);
    KeyRecorder recorder;
    keyboard.addListener (&recorder);
    // The drag leaves the keys at y = 80, below the 50-pixel keyboard, which releases C; coming
    // back onto D in the same gesture plays nothing.
    widgets::dragThrough (keyboard, { { 5.0f, whiteRowY }, { 5.0f, 80.0f }, { 25.0f, whiteRowY } });
    EXPECT_EQ (recorder.calls.joinIntoString (", "), "press 60, release 60");

    // A press between or outside the keys does nothing.
    recorder.calls.clear();
    // x = 130 lies past the keys, so the press finds none and the later drag onto C presses
    // nothing either.
    widgets::dragThrough (keyboard, { { 130.0f, whiteRowY }, { 5.0f, whiteRowY } });
    EXPECT_TRUE (recorder.calls.isEmpty());
}

TEST_F (MusicKeyboardTest, EveryPressGetsItsRelease)
{
    const juce::Point<float> c4 { 5.0f, whiteRowY }, e4 { 45.0f, whiteRowY };
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    struct Case
    {
        const char* ending;
        std::function<void (MusicKeyboard&)> endPress;
        const char* calls;
    };
    const Case cases[] = {
        // The button goes up over another key, no drag reported in between.
        { "released over another key",
          [&] (MusicKeyboard& k) { k.mouseUp (widgets::makeMouseEvent (k, e4, {}, c4, 1, true)); }, "press 60, release 60" },
        { "released off the keys",
          [&] (MusicKeyboard& k) { k.mouseUp (widgets::makeMouseEvent (k, { 5.0f, 90.0f }, {}, c4, 1, true)); },
          "press 60, release 60" },
        // The mouse flag changes while the key is held; the later release is no second one.
        { "mouse disabled during the press",
          [&] (MusicKeyboard& k) {
              k.setMouseEnabled (false);
              k.mouseUp (widgets::makeMouseEvent (k, c4, {}, c4));
              k.setMouseEnabled (true);
          },
          "press 60, release 60" },
        // Another button goes down elsewhere: one key at a time.
        { "second press elsewhere",
          [&] (MusicKeyboard& k) {
              // The held C is released before E is pressed, so never more than one key is down.
              k.mouseDown (widgets::makeMouseEvent (k, e4, down, e4));
              k.mouseUp (widgets::makeMouseEvent (k, e4, {}, e4));
          },
          "press 60, release 60, press 64, release 64" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ending);
        // Each ending gets a fresh keyboard and recorder, so one case's leftover state can't pass
        // or fail another.
        MusicKeyboard keyboard ("Keys");
        showOctave (keyboard);
        KeyRecorder recorder;
        keyboard.addListener (&recorder);
        keyboard.mouseDown (widgets::makeMouseEvent (keyboard, c4, down, c4));
        c.endPress (keyboard);
        EXPECT_EQ (recorder.calls.joinIntoString (", "), c.calls);
        // However the press ended, no pressed key remains and no key in the octave is drawn as
        // pressed.
        EXPECT_EQ (keyboard.getPressedKey(), nullptr);
        for (int note = 60; note <= 71; ++note)
            EXPECT_FALSE (keyboard.getKey (note)->isPressed()) << note;
    }
}

TEST_F (MusicKeyboardTest, ListenersAreKeptOnceAndToldLastAddedFirst)
{
    MusicKeyboard keyboard ("Keys");
    showOctave (keyboard);
    KeyRecorder first ("first "), second ("second ");
    juce::StringArray both;
    keyboard.addListener (&first);
    keyboard.addListener (&second);
    // Adding first again must not make it a second entry: it still gets exactly one press and one
    // release per click.
    keyboard.addListener (&first);
    // A null listener is added too; the clicks below must still run and reach the real listeners.
    keyboard.addListener ((MusicKeyboard::Listener*) nullptr);

    // Both instances log into one shared array, so their order shows which listener is told first.
    struct Shared : public MusicKeyboard::Listener
    {
        Shared (juce::StringArray& logToFill, juce::String nameToUse) : log (logToFill), name (std::move (nameToUse)) {}
        void musicKeyPressed (int) override { log.add (name); }
        void musicKeyReleased (int) override {}
        juce::StringArray& log;
        juce::String name;
    } a (both, "a"), b (both, "b");
    keyboard.addListener (&a);
    keyboard.addListener (&b);

    widgets::click (keyboard, { 5.0f, whiteRowY });
    EXPECT_EQ (first.calls.joinIntoString (", "), "first press 60, first release 60");
    EXPECT_EQ (second.calls.size(), 2);
    EXPECT_EQ (both.joinIntoString (" "), "b a");

    // After removal first gets no more calls, while second goes on from two to four.
    keyboard.removeListener (&first);
    widgets::click (keyboard, { 5.0f, whiteRowY });
    EXPECT_EQ (first.calls.size(), 2);
    EXPECT_EQ (second.calls.size(), 4);
}

TEST_F (MusicKeyboardTest, MouseFlagAndRangeLimits)
{
    MusicKeyboard keyboard ("Keys");
    showOctave (keyboard);
    KeyRecorder recorder;
    keyboard.addListener (&recorder);

    // With the mouse flag off, a click presses nothing and no listener hears of it.
    keyboard.setMouseEnabled (false);
    widgets::click (keyboard, { 5.0f, whiteRowY });
    EXPECT_TRUE (recorder.calls.isEmpty());

    keyboard.setMouseEnabled (true);

    struct Case
    {
        int first, last, shownFirst, shownLast;
    };
    // A reversed range (70, 60) leaves the octave from showOctave as it was, -5 to 200 is clamped
    // to 0 to 127, 130 to 140 collapses to 127 alone, and 64 to 64 is a single key.
    const Case cases[] = { { 70, 60, 60, 71 }, { -5, 200, 0, 127 }, { 130, 140, 127, 127 }, { 64, 64, 64, 64 } };
    for (const auto& c : cases)
    {
        keyboard.setKeyRange (c.first, c.last);
        EXPECT_EQ (keyboard.getFirstKey(), c.shownFirst) << c.first << " " << c.last;
        EXPECT_EQ (keyboard.getLastKey(), c.shownLast) << c.first << " " << c.last;
    }
    // One key fills the whole width.
    EXPECT_EQ (keyboard.getKey (64)->getX(), -80);
    // The test expects the single key 64 at x = -80 and 201 pixels wide.
    EXPECT_EQ (keyboard.getKey (64)->getWidth(), 201);
}

TEST_F (MusicKeyboardTest, SkinnedKeysShowTheirNeighboursInTheirFrame)
{
    MusicKeyboard keyboard ("Keys");
    showOctave (keyboard);
    // D (62) has C sharp (61) below it and D sharp (63) above it, one neighbour each way as set
    // next.
    auto& key = *keyboard.getKey (62);
    key.setStrip (colourStrip::make (8), 8);
    key.setNeighbourhood (1, 1);
    key.setFrameSize (colourStrip::frameWidth, colourStrip::frameHeight);
    // The strip has 8 frames; one neighbour below and one above give 2 bits, 4 frames, so pressed
    // frames begin at offset 4.
    EXPECT_EQ (key.getPressedFrameOffset(), 4);

    struct Case
    {
        bool below, self, above;
        int frame;
    };
    // Bits, most significant first: the key above, then the key below; +4 while pressed.
    const Case cases[] = { { false, false, false, 0 }, { true, false, false, 1 }, { false, false, true, 2 },
                           { true, false, true, 3 },    { false, true, false, 4 }, { true, true, true, 7 } };
    for (const auto& c : cases)
    {
        keyboard.getKey (61)->setPressed (c.below);
        key.setPressed (c.self);
        keyboard.getKey (63)->setPressed (c.above);
        EXPECT_EQ (key.getCurrentFrame(), c.frame) << c.below << c.self << c.above;
        // The frame painted matches the frame computed, case by case.
        EXPECT_EQ (colourStrip::shownFrame (key), c.frame);
    }

    // The layout leaves a skinned key where the skin put it.
    key.setTopLeftPosition (3, 4);
    // Resizing the keyboard runs the layout again, yet the skinned key keeps its set position.
    keyboard.setSize (240, keyboardHeight);
    EXPECT_EQ (key.getPosition(), juce::Point<int> (3, 4));

    // Frames beyond the strip draw nothing; huge neighbourhoods saturate instead of overflowing.
    key.setNeighbourhood (1000, 1000);
    // The count below is held at 128 rather than 1000.
    EXPECT_EQ (key.getLeft(), 128);
    keyboard.getKey (0)->setPressed (true);
    // Key 0 lies far below D inside that neighbourhood, so the frame index goes past the 8 frames
    // of the strip and the painted pixel is transparent.
    EXPECT_GT (key.getCurrentFrame(), 8);
    EXPECT_EQ (widgets::paintToImage (key).getPixelAt (2, 1).getAlpha(), 0);
}

TEST_F (MusicKeyboardTest, ReadsItsElement)
{
    juce::Component parent;
    MusicKeyboard keyboard ("Keys");
    parent.addAndMakeVisible (keyboard);
    // The Key elements are taken in order from firstKey: the first sets up note 48 with a skin,
    // the second note 49 without one.
    keyboard.loadFromXml (*xml ("<MusicKeyboard firstKey='48' lastKey='59' mouseEnabled='no'>"
                                "<pos left='10' top='20'/><size width='240' height='60'/>"
                                "<Keys><Key left='1' right='2'><gfx resource='OptionsButton.png' framesNum='3'/>"
                                "<size width='22' height='14'/><pos left='15' top='22'/></Key>"
                                "<Key left='1'/></Keys></MusicKeyboard>"),
                          parameters, events, nullptr);
    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (10, 20, 240, 60));
    EXPECT_EQ (keyboard.getFirstKey(), 48);
    EXPECT_EQ (keyboard.getLastKey(), 59);
    EXPECT_FALSE (keyboard.isMouseEnabled());

    const auto& first = *keyboard.getKey (48);
    EXPECT_TRUE (first.hasStrip());
    // The skin's framesNum of 3 leaves a pressed-frame offset of 1 for this key.
    EXPECT_EQ (first.getPressedFrameOffset(), 1);
    EXPECT_EQ (first.getRight(), 2);
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (5, 2, 22, 14)); // skin position minus the keyboard's
    const auto& second = *keyboard.getKey (49);
    EXPECT_FALSE (second.hasStrip());
    EXPECT_EQ (second.getLeft(), 1);
    EXPECT_EQ (second.getX(), 20); // laid out: semitone width 20

    // Only firstKey: the range stays; no size element: zero size.
    MusicKeyboard other ("Other");
    // A firstKey without a lastKey doesn't change the range, which stays at 0 to 127.
    other.loadFromXml (*xml ("<MusicKeyboard firstKey='40'/>"), parameters, events, nullptr);
    EXPECT_EQ (other.getFirstKey(), 0);
    EXPECT_EQ (other.getLastKey(), 127);
    EXPECT_EQ (other.getBounds(), juce::Rectangle<int>());
    EXPECT_TRUE (other.isMouseEnabled());

    // Key elements past note 127 are skipped.
    MusicKeyboard top ("Top");
    // Three Key elements starting at 126 would reach note 128; the third is skipped.
    top.loadFromXml (*xml ("<MusicKeyboard firstKey='126' lastKey='127'><Keys><Key right='1'/><Key right='2'/>"
                           "<Key right='3'/></Keys></MusicKeyboard>"),
                     parameters, events, nullptr);
    EXPECT_EQ (top.getKey (126)->getRight(), 1);
    EXPECT_EQ (top.getKey (127)->getRight(), 2);
    parent.removeChildComponent (&keyboard);
}

TEST_F (MusicKeyboardTest, PaintsInTheKeyboardColours)
{
    MusicKeyboard keyboard ("Keys");
    showOctave (keyboard);
    const auto background = juce::Colour (0xff102030), white = juce::Colour (0xffe0e0d0), black = juce::Colour (0xff202020),
               whitePressed = juce::Colour (0xff80c0ff), blackPressed = juce::Colour (0xffff8000);
    // The five colour IDs set the background, white, black, pressed white and pressed black
    // colours painted below.
    keyboard.setColour (0x0F002100, background);
    keyboard.setColour (0x0F002101, white);
    keyboard.setColour (0x0F002102, black);
    keyboard.setColour (0x0F002103, whitePressed);
    keyboard.setColour (0x0F002104, blackPressed);
    keyboard.setVisible (true);

    auto image = widgets::paintToImage (keyboard);
    // (5, 40) is on C below the black keys, (15, 15) on C sharp, and (17, 40) on the boundary
    // where C ends and D begins.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (5, 40), white));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (15, 15), black));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (17, 40), background)); // the outline between C and D

    // Pressing C and C sharp switches the same two sample points to the pressed colours.
    keyboard.getKey (60)->setPressed (true);
    keyboard.getKey (61)->setPressed (true);
    image = widgets::paintToImage (keyboard);
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (5, 40), whitePressed));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (15, 15), blackPressed));
}

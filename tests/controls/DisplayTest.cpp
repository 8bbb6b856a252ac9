// The bitmap-font displays: glyph cells, fitting and scrolling, editing by
// keys and focus, host updates during an edit, the float display's number
// and blinking. Fonts are generated: every glyph cell a distinct solid
// colour, so a painted cell tells which glyph (and which form) it shows.

#include "ControlTestSupport.h"

#include "GFXDisplay.h"
#include "GFXDisplayFloat.h"

namespace
{
// Pixel width of one glyph cell in every generated font; the cell readers below step by this width
// and by the font height, so they only fit displays built from these defaults.
constexpr int productGlyphWidth = 7;
constexpr int productFontHeight = 9;
// A generated font holds this many glyphs twice, plain forms first and caret forms after them.
constexpr int productGlyphs = 96; // codes 32 ... 127

/** Red carries the glyph index, green whether the cell is the caret form. */
juce::Colour colourOfGlyph (int glyph, bool caretForm)
{
    // Doubling keeps glyph indices distinct in red and inside a byte: 95 maps to 190. cellIn
    // halves red to get the index back, so glyph 33 ('A') paints red 66 and reads back as 66 / 2 =
    // 33. Green 200 against 60 lies clearly on either side of the 128 threshold cellIn uses.
    constexpr int step = 2;
    return juce::Colour::fromRGB ((juce::uint8) (glyph * step), caretForm ? 200 : 60, 30);
}

// What one painted cell shows, decoded from its colour. Equality and the stream operator below let
// gtest compare cells and name them in failure messages.
struct Cell
{
    int glyph;
    bool caretForm;
    bool operator== (const Cell& other) const { return glyph == other.glyph && caretForm == other.caretForm; }
};

std::ostream& operator<< (std::ostream& out, const Cell& cell)
{
    return out << "glyph " << cell.glyph << (cell.caretForm ? " (caret)" : "");
}

// Builds a one-glyph-wide column of 2 * glyphs solid cells, each fontHeight tall. Cell k and cell
// k + glyphs share their red, so a glyph and its caret form differ only in green. For 96 glyphs at
// height 9 the image is 2 * 96 * 9 = 1728 pixels tall, the first height in the metrics test.
juce::Image makeFont (int glyphs, int glyphWidth = productGlyphWidth, int fontHeight = productFontHeight)
{
    juce::Image font (juce::Image::ARGB, glyphWidth, 2 * glyphs * fontHeight, true);
    // cell % glyphs is the glyph index in both halves, and cell >= glyphs marks the second, caret
    // half.
    for (int cell = 0; cell < 2 * glyphs; ++cell)
        font.clear ({ 0, cell * fontHeight, glyphWidth, fontHeight }, colourOfGlyph (cell % glyphs, cell >= glyphs));
    return font;
}

// Same value as the backgroundColour written into the FontDisplay skin, so margin pixels compare
// equal to it exactly.
const juce::Colour background = juce::Colour (0xff102030);

/** A display of that size reading a generated font through its skin element. */
template <typename Display = GFXDisplay>
struct FontDisplay
{
    // The font image is set first, then the skin is loaded. extraSkin is placed inside the Display
    // element, and the tests use it to add links to parameters.
    FontDisplay (ParameterManager& parameters, EventsMap& events, int width, int height, const juce::String& firstASCII = " ",
                 int glyphs = productGlyphs, const juce::String& extraSkin = {})
    {
        display.setFontImage (makeFont (glyphs));
        const auto skin = "<Display name='Shown' backgroundColour='ff102030'><gfx fontHeight='9' firstASCII='"
                        + firstASCII + "'/><size width='" + juce::String (width) + "' height='" + juce::String (height)
                        + "'/>" + extraSkin + "</Display>";
        // The parsed element is dereferenced without a check, so every skin built here must be
        // well-formed XML.
        auto element = juce::parseXML (skin);
        display.loadFromXml (*element, parameters, events, nullptr);
    }

    /** The glyph painted in a cell, read from its centre. */
    Cell cell (int index)
    {
        // Paints the whole display for one cell; cellsAsText paints once and reads every cell from
        // that single image.
        const auto image = widgets::paintToImage (display);
        return cellIn (image, index);
    }

    Cell cellIn (const juce::Image& image, int index) const
    {
        const int cells = display.getNumCells();
        // Cells are centred in the display. For width 153 with 21 cells, left = (153 - 147) / 2 =
        // 3, and for height 13, top = (13 - 9) / 2 = 2. These are the x = 3, y = 2 origins the
        // preset-name test checks.
        const int left = (display.getWidth() - cells * productGlyphWidth) / 2;
        const int top = (display.getHeight() - productFontHeight) / 2;
        // Samples the middle pixel of the cell, x = left + index * 7 + 3 and y = top + 4, away
        // from any cell edge.
        const auto colour =
            image.getPixelAt (left + index * productGlyphWidth + productGlyphWidth / 2, top + productFontHeight / 2);
        // Halving red undoes the step in colourOfGlyph; green above 128 means the caret form.
        return { colour.getRed() / 2, colour.getGreen() > 128 };
    }

    /** Every cell, as the characters of codes 32 ... 127 they show. */
    juce::String cellsAsText()
    {
        const auto image = widgets::paintToImage (display);
        juce::String shown;
        for (int index = 0; index < display.getNumCells(); ++index)
            shown += juce::String::charToString ((juce::juce_wchar) (' ' + cellIn (image, index).glyph));
        return shown;
    }

    // The name matches the skin's name attribute.
    Display display { "Shown" };
};

juce::KeyPress typed (char character)
{
    // The key code and the text character are both the character itself, with no modifiers, as a
    // plain keystroke would arrive.
    return juce::KeyPress ((int) character, juce::ModifierKeys(), (juce::juce_wchar) character);
}

juce::KeyPress key (int keyCode, juce::ModifierKeys modifiers = {})
{
    // No text character (0), for navigation and editing keys that must not insert anything.
    return juce::KeyPress (keyCode, modifiers, 0);
}

void press (GFXDisplay& display, std::initializer_list<juce::KeyPress> keys)
{
    // The display must report every key as handled; a key it refuses fails the test and is named
    // in the message.
    for (const auto& k : keys)
        EXPECT_TRUE (display.keyPressed (k)) << k.getTextDescription();
}

/** Records the text of each display it hears about, in order, tagged. */
struct RecordingDisplayListener : public GFXDisplayListener
{
    // The log is held by reference so several listeners write into one array in the order they are
    // called; it must outlive the listener.
    RecordingDisplayListener (juce::StringArray& logToUse, juce::String tagToUse)
        : log (logToUse), tag (std::move (tagToUse))
    {
    }
    // Logged as "tag:text", using the text after the change.
    void displayTextChanged (GFXDisplay* display) override { log.add (tag + ":" + display->getText()); }
    void displayEditStarted (GFXDisplay* display) override
    {
        // Edit starts are logged only when the flag is set, as "tag edits " followed by the text
        // the edit began from.
        if (logEditStarts)
            log.add (tag + " edits " + display->getTextBeforeEditing());
    }

    juce::StringArray& log;
    juce::String tag;
    bool logEditStarts = false;
};

// Thirty characters, more than the 21 cells of a 153-pixel display, so both the truncated view and
// scrolling can be seen.
const juce::String thirtyCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
} // namespace

using DisplayTest = ControlTest;

TEST_F (DisplayTest, GlyphCellsFollowTheCodeItsLowByteAndTheFontRange)
{
    struct Case
    {
        const char* firstASCII;
        int glyphs;
        int code;
        int glyph;
    };
    // The cases show codes reduced to their low byte (321 is 256 + 65 and draws 'A'; 383 is 256 +
    // 127). Codes below the first glyph draw glyph 0, ASCII codes past the last glyph draw the
    // last one ('a' in an 'A'..'Z' font, ':' in a digit font), and 200 and 233 draw glyph 0.
    const Case cases[] = {
        { " ", 96, 'A', 33 },   { " ", 96, ' ', 0 },   { " ", 96, '~', 94 },   { " ", 96, 127, 95 },
        { " ", 96, 31, 0 },     { " ", 96, 233, 0 },   { " ", 96, 200, 0 },    { " ", 96, 321, 33 },
        { " ", 96, 383, 95 },   { "A", 26, 'A', 0 },   { "A", 26, 'Z', 25 },   { "A", 26, 'a', 25 },
        { "A", 26, ' ', 0 },    { "0", 10, '5', 5 },   { "0", 10, ':', 9 },    { "0", 10, '/', 0 },
    };
    for (const auto& c : cases)
    {
        // One glyph wide and one font tall, so the display has exactly one cell, read as cell 0.
        FontDisplay<> font (parameters, events, productGlyphWidth, productFontHeight, c.firstASCII, c.glyphs);
        // The last code is always first + glyphs - 1 for whichever font range the case loads.
        EXPECT_EQ (font.display.getLastASCII(), font.display.getFirstASCII() + c.glyphs - 1);
        font.display.setText (juce::String::charToString ((juce::juce_wchar) c.code));
        EXPECT_EQ (font.cell (0), (Cell { c.glyph, false })) << "first '" << c.firstASCII << "', code " << c.code;
    }
}

TEST_F (DisplayTest, GlyphMetricsComeFromTheImageAndTheSkin)
{
    struct Case
    {
        int imageHeight;
        const char* skinGfx;
        int glyphCount, firstASCII, lastASCII;
    };
    // Glyph count is the image height divided by twice the font height, rounded down: 1730 / 18
    // still gives 96, and 1728 / 24 gives 72 for height 12. Height 0 falls back to a single glyph,
    // an empty firstASCII starts at code 0, and upper-case tag and attribute names are accepted.
    const Case cases[] = {
        { 1728, "<gfx fontHeight='9' firstASCII=' '/>", 96, 32, 127 }, // the product's Fonts.png
        { 1730, "<gfx fontHeight='9'/>", 96, 32, 127 },                // no firstASCII: a space
        { 1728, "<gfx fontHeight='9' firstASCII=''/>", 96, 0, 95 },
        { 1728, "<gfx fontHeight='9' firstASCII='A'/>", 96, 65, 160 },
        { 1728, "<gfx fontHeight='0' firstASCII=' '/>", 1, 32, 32 },
        { 1728, "<GFX FONTHEIGHT='12' FIRSTASCII='!'/>", 72, 33, 104 },
    };
    for (const auto& c : cases)
    {
        GFXDisplay display ("d");
        // A blank image is enough, because only its size enters the metrics.
        display.setFontImage (juce::Image (juce::Image::ARGB, productGlyphWidth, c.imageHeight, true));
        display.loadFromXml (*xml ((juce::String ("<Display>") + c.skinGfx + "</Display>").toRawUTF8()), parameters,
                             events, nullptr);
        EXPECT_EQ (display.getGlyphWidth(), productGlyphWidth) << c.skinGfx;
        EXPECT_EQ (display.getGlyphCount(), c.glyphCount) << c.skinGfx;
        EXPECT_EQ (display.getFirstASCII(), c.firstASCII) << c.skinGfx;
        EXPECT_EQ (display.getLastASCII(), c.lastASCII) << c.skinGfx;
    }
}

TEST_F (DisplayTest, PresetNameDisplayFitsTwentyOneCellsAndShowsTheStartOfALongName)
{
    // 153 pixels hold 21 cells of 7 pixels (147), leaving 3 pixels on each side; height 13 leaves
    // 2 pixels above and below the 9-pixel row.
    FontDisplay<> font (parameters, events, 153, 13);
    font.display.setText (thirtyCharacters);
    ASSERT_EQ (font.display.getNumCells(), 21);

    const auto image = widgets::paintToImage (font.display);
    // Without an edit there is no scrolling, so only the first 21 characters show.
    EXPECT_EQ (font.cellsAsText(), thirtyCharacters.substring (0, 21));
    // Cells start at x = 3 and y = 2; the margins keep the background.
    EXPECT_EQ (image.getPixelAt (3, 2), colourOfGlyph ('A' - ' ', false));
    // Cell 20 starts at 3 + 7 * 20 = 143, so x = 149 and y = 10 are its last column and last row,
    // still glyph 'U'.
    EXPECT_EQ (image.getPixelAt (3 + 7 * 20 + 6, 10), colourOfGlyph ('U' - ' ', false));
    // One pixel beyond the cells on each side: left of cell 0, right of cell 20, above and below
    // the glyph row.
    for (const auto& margin : { juce::Point<int> (2, 6), juce::Point<int> (150, 6), juce::Point<int> (10, 1),
                                juce::Point<int> (10, 11) })
        EXPECT_EQ (image.getPixelAt (margin.x, margin.y), background) << margin.toString();
}

TEST_F (DisplayTest, EditingScrollsToKeepTheCaretCellAndItsNeighboursVisible)
{
    FontDisplay<> font (parameters, events, 153, 13);
    font.display.setText (thirtyCharacters);
    font.display.focusGained (juce::Component::focusChangedByMouseClick);
    // Gaining focus starts an edit with the caret after the last character, and scrolls so the
    // caret sits in the last cell: 30 - 20 = 10.
    EXPECT_EQ (font.display.getCaretPosition(), 30);
    EXPECT_EQ (font.display.getScrollOffset(), 10);

    press (font.display, { key (juce::KeyPress::endKey) }); // shows the caret
    // Twenty characters from offset 10, then the empty cell after the text where the caret is
    // drawn.
    EXPECT_EQ (font.cellsAsText(), thirtyCharacters.substring (10) + " ");
    EXPECT_EQ (font.cell (20), (Cell { 0, true }));

    press (font.display, { key (juce::KeyPress::homeKey) });
    EXPECT_EQ (font.display.getScrollOffset(), 0);
    EXPECT_EQ (font.cellsAsText(), thirtyCharacters.substring (0, 21));
    // At Home the scroll returns to 0 and the caret is drawn in the caret form of 'A' in cell 0.
    EXPECT_EQ (font.cell (0), (Cell { 'A' - ' ', true }));
}

// Scrolling keeps one character on each side of the caret visible where one exists. With five
// cells, caret 6 scrolls to 5 so 'F' stays left of it, and caret 5 reached from Home scrolls to 2
// so cells 2..6 keep 'G' right of it. At the end no character follows, so caret 10 scrolls to 6.
// Shift+Home followed by Right lands on 1, so the selection does not decide where Right moves.
TEST_F (DisplayTest, CaretAndScrollOffsetAfterKeys)
{
    const auto left = key (juce::KeyPress::leftKey), right = key (juce::KeyPress::rightKey);
    const auto home = key (juce::KeyPress::homeKey), end = key (juce::KeyPress::endKey);
    struct Case
    {
        std::initializer_list<juce::KeyPress> keys;
        int caret, scroll;
    };
    // Five cells over "ABCDEFGHIJ"; editing starts with the caret at 10.
    const Case cases[] = {
        { {}, 10, 6 },
        { { left }, 9, 6 },
        { { left, left, left, left }, 6, 5 },
        { { left, left, left, left, left }, 5, 4 },
        { { home }, 0, 0 },
        { { home, left }, 0, 0 },
        { { home, right, right, right, right, right }, 5, 2 },
        { { home, end }, 10, 6 },
        { { right }, 10, 6 },
        { { key (juce::KeyPress::backspaceKey) }, 9, 6 },
        { { home, key (juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier), right }, 1, 0 },
    };
    for (const auto& c : cases)
    {
        // 35 pixels give exactly five cells with no margin.
        FontDisplay<> font (parameters, events, 5 * productGlyphWidth, productFontHeight);
        font.display.setText ("ABCDEFGHIJ");
        font.display.focusGained (juce::Component::focusChangedByMouseClick);
        press (font.display, c.keys);
        // The pointer difference gives the case's index for the failure message.
        EXPECT_EQ (font.display.getCaretPosition(), c.caret) << "case " << (&c - cases);
        EXPECT_EQ (font.display.getScrollOffset(), c.scroll) << "case " << (&c - cases);
    }
}

TEST_F (DisplayTest, KeysEditTheTextAtTheCaret)
{
    const auto left = key (juce::KeyPress::leftKey), home = key (juce::KeyPress::homeKey);
    const auto backspace = key (juce::KeyPress::backspaceKey), forwardDelete = key (juce::KeyPress::deleteKey);
    struct Case
    {
        std::initializer_list<juce::KeyPress> keys;
        const char* text;
        int caret;
    };
    // Printable characters insert at the caret and move it on; Backspace removes the character
    // before the caret and Delete the one after it, and each does nothing at its own end of the
    // text. F1 and Ctrl+Backspace are handled without changing anything. Shift still inserts,
    // while Ctrl, Alt or Command insert nothing.
    const Case cases[] = {
        { { typed ('X') }, "PresetX", 7 },
        { { typed ('~'), typed (' ') }, "Preset~ ", 8 },
        { { backspace }, "Prese", 5 },
        { { left, left, backspace }, "Preet", 3 },
        { { home, backspace }, "Preset", 0 },
        { { home, forwardDelete }, "reset", 0 },
        { { forwardDelete }, "Preset", 6 },
        { { home, typed ('1') }, "1Preset", 1 },
        { { key (juce::KeyPress::F1Key) }, "Preset", 6 },
        { { key (juce::KeyPress::backspaceKey, juce::ModifierKeys::ctrlModifier) }, "Preset", 6 },
        { { juce::KeyPress ((int) 'A', juce::ModifierKeys::shiftModifier, 'A') }, "PresetA", 7 },
        // Shortcuts insert nothing, whatever character the toolkit made of them.
        { { juce::KeyPress ((int) 'A', juce::ModifierKeys::ctrlModifier, 0xfffd) }, "Preset", 6 },
        { { juce::KeyPress ((int) 'a', juce::ModifierKeys::ctrlModifier, 'a') }, "Preset", 6 },
        { { juce::KeyPress ((int) 'A', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 'A') }, "Preset", 6 },
        { { juce::KeyPress ((int) 'x', juce::ModifierKeys::altModifier, 'x') }, "Preset", 6 },
        { { juce::KeyPress ((int) 'x', juce::ModifierKeys::commandModifier, 'x') }, "Preset", 6 },
    };
    for (const auto& c : cases)
    {
        FontDisplay<> font (parameters, events, 153, 13);
        font.display.setText ("Preset");
        font.display.focusGained (juce::Component::focusChangedByMouseClick);
        press (font.display, c.keys);
        EXPECT_EQ (font.display.getText(), c.text) << "case " << (&c - cases);
        EXPECT_EQ (font.display.getCaretPosition(), c.caret) << "case " << (&c - cases);
        // No key in these cases ends the edit.
        EXPECT_TRUE (font.display.isEditing());
    }
}

TEST_F (DisplayTest, AnEditIsReportedOnceAndOnlyWhenTheTextChanged)
{
    enum class Ending
    {
        returnKey,
        escapeKey,
        focusLoss
    };
    struct Case
    {
        bool typeSomething;
        Ending ending;
        const char* heard; // empty: nothing
        const char* finalText;
    };
    // Return and focus loss keep the typed text and report it once; Escape restores the text from
    // the edit's start and reports nothing; an edit that changed nothing reports nothing however
    // it ends.
    const Case cases[] = {
        { true, Ending::returnKey, "d:PresetX", "PresetX" }, { false, Ending::returnKey, "", "Preset" },
        { true, Ending::escapeKey, "", "Preset" },           { false, Ending::escapeKey, "", "Preset" },
        { true, Ending::focusLoss, "d:PresetX", "PresetX" }, { false, Ending::focusLoss, "", "Preset" },
    };
    for (const auto& c : cases)
    {
        FontDisplay<> font (parameters, events, 153, 13);
        juce::StringArray heard;
        RecordingDisplayListener listener (heard, "d");
        font.display.addDisplayListener (&listener);
        font.display.setText ("Preset");

        font.display.focusGained (juce::Component::focusChangedByMouseClick);
        if (c.typeSomething)
            press (font.display, { typed ('X') });
        if (c.ending == Ending::returnKey)
            press (font.display, { key (juce::KeyPress::returnKey) });
        else if (c.ending == Ending::escapeKey)
            press (font.display, { key (juce::KeyPress::escapeKey) });
        // The toolkit's own focus loss follows the keys that end an edit.
        font.display.focusLost (juce::Component::focusChangedDirectly);
        // A second focus loss, after the edit has already ended, must not report again or change
        // the text.
        font.display.focusLost (juce::Component::focusChangedByMouseClick);

        const auto caseName = "case " + juce::String (&c - cases);
        EXPECT_EQ (heard.joinIntoString ("|"), c.heard) << caseName;
        EXPECT_EQ (font.display.getText(), c.finalText) << caseName;
        EXPECT_FALSE (font.display.isEditing()) << caseName;
        // Once the edit is over the caret and the scroll are both back at 0.
        EXPECT_EQ (font.display.getCaretPosition(), 0) << caseName;
        EXPECT_EQ (font.display.getScrollOffset(), 0) << caseName;
    }
}

TEST_F (DisplayTest, DisplayListenersHearFromTheLastAddedToTheFirst)
{
    FontDisplay<> font (parameters, events, 153, 13);
    juce::StringArray heard;
    RecordingDisplayListener first (heard, "first"), second (heard, "second");
    font.display.addDisplayListener (&first);
    font.display.addDisplayListener (&second);
    font.display.setText ("Preset");

    font.display.focusGained (juce::Component::focusChangedByMouseClick);
    press (font.display, { key (juce::KeyPress::backspaceKey), key (juce::KeyPress::returnKey) });
    // Two listeners hear the committed text in reverse order of adding, each once.
    EXPECT_EQ (heard, juce::StringArray ({ "second:Prese", "first:Prese" }));
}

TEST_F (DisplayTest, AParameterUpdateDuringAnEditReplacesTheEditedTextAndTheEditStartsOver)
{
    // What the user typed belonged to the old text (another preset's name):
    // it must not end up on the new one.
    auto* name = new StringParameter (3, "Current Preset Name", "Preset");
    // The display links to this parameter by name through the extra skin below.
    parameters.addParameter (name);
    struct Case
    {
        std::initializer_list<juce::KeyPress> before, after;
        const char* heard;
        const char* finalText;
    };
    const auto returnKey = key (juce::KeyPress::returnKey), escapeKey = key (juce::KeyPress::escapeKey);
    // Return straight after the restart reports nothing, because the text equals the new start;
    // the keys typed before the update never reach the final text, and Escape after the restart
    // falls back to "Other".
    const Case cases[] = {
        { { typed ('X') }, { returnKey }, "d edits Preset|d edits Other", "Other" },
        { { typed ('X') }, { typed ('Y'), returnKey }, "d edits Preset|d edits Other|d:OtherY", "OtherY" },
        { { typed ('X') }, { typed ('Y'), escapeKey }, "d edits Preset|d edits Other", "Other" },
        { {}, { key (juce::KeyPress::backspaceKey), returnKey }, "d edits Preset|d edits Other|d:Othe", "Othe" },
    };
    for (const auto& c : cases)
    {
        const auto caseName = "case " + juce::String (&c - cases);
        // Each case starts from the same name, since the previous case left it at "Other" or an
        // edited text.
        name->setText ("Preset", true);
        FontDisplay<> font (parameters, events, 153, 13, " ", productGlyphs,
                            "<links><link as='connectedTo' param='Current Preset Name'/></links>");
        juce::StringArray heard;
        RecordingDisplayListener listener (heard, "d");
        listener.logEditStarts = true;
        font.display.addDisplayListener (&listener);
        // Queued messages are delivered, then the display is brought up to date directly, so it
        // starts from "Preset" before the edit.
        widgets::pumpMessages();
        font.display.updateFromParameter (name);
        ASSERT_EQ (font.display.getText(), "Preset");

        font.display.focusGained (juce::Component::focusChangedByMouseClick);
        press (font.display, c.before);
        // The change is made while the edit is open, and queued messages are delivered before the
        // checks. The display stays in an edit, now starting from "Other" with the caret at its
        // end (5), and the listener hears a second edit start.
        name->setText ("Other", true);
        widgets::pumpMessages();
        EXPECT_TRUE (font.display.isEditing()) << caseName;
        EXPECT_EQ (font.display.getText(), "Other") << caseName;
        EXPECT_EQ (font.display.getTextBeforeEditing(), "Other") << caseName;
        EXPECT_EQ (font.display.getCaretPosition(), 5) << caseName << ": the caret at the end of the new text";
        press (font.display, c.after);
        font.display.focusLost (juce::Component::focusChangedDirectly);

        EXPECT_EQ (heard.joinIntoString ("|"), c.heard) << caseName;
        EXPECT_EQ (font.display.getText(), c.finalText) << caseName;
    }
}

TEST_F (DisplayTest, FloatDisplayPrintsTheValueAndPushesADanglingPointOut)
{
    parameters.addParameter (new FloatParameter (3, "Decay Time", 0.0f, 10000.0f, 0.0f));
    auto& decayTime = parameter ("Decay Time");
    struct Case
    {
        int width;
        float value;
        const char* text;
        const char* cells;
    };
    // Width 28 holds four cells. When the last visible cell would hold a point with no digit after
    // it, the text gets a leading space: "123." becomes " 123", "12." in three cells becomes "
    // 12", and "1." in two becomes " 1". "1234.5" ends its four cells on a digit and is left
    // alone, as is "1000" in one cell. 123.456001 is the nearest float to 123.456 printed in full.
    const Case cases[] = {
        { 28, 2.5f, "2.5", "2.5 " },
        { 28, 10.25f, "10.25", "10.2" },
        { 28, 123.456f, " 123.456001", " 123" },
        { 28, 999.5f, " 999.5", " 999" },
        { 28, 123.0f, "123", "123 " },
        { 28, 1234.5f, "1234.5", "1234" },
        { 28, 0.0f, "0", "0   " },
        { 28, 12.5f, "12.5", "12.5" },
        { 21, 12.5f, " 12.5", " 12" },
        { 14, 1.5f, " 1.5", " 1" },
        { 7, 1000.0f, "1000", "1" },
        { 5, 123.456f, "123.456001", "" }, // no cell: nothing to push out
    };
    for (const auto& c : cases)
    {
        FontDisplay<GFXDisplayFloat> font (parameters, events, c.width, productFontHeight, " ", productGlyphs,
                                           "<links><link as='connectedTo' param='Decay Time'/></links>");
        // The value is set without notifying, and the display is then updated explicitly from the
        // parameter.
        decayTime.setValue (c.value, false);
        font.display.updateFromParameter (&decayTime);
        EXPECT_EQ (font.display.getText(), c.text) << c.value << " in " << c.width;
        EXPECT_EQ (font.cellsAsText(), c.cells) << c.value << " in " << c.width;
    }
}

TEST_F (DisplayTest, FloatDisplayWithoutCellWidthDrawsOnlyItsBackground)
{
    parameters.addParameter (new FloatParameter (3, "Decay Time", 0.0f, 1000.0f, 123.456f));
    GFXDisplayFloat display ("d");
    // A font image without width gives cells of width 0.
    display.setFontImage (juce::Image (juce::Image::ARGB, 0, 2 * productFontHeight, true));
    display.loadFromXml (*xml ("<DisplayFloat backgroundColour='ff102030'><gfx fontHeight='9'/>"
                               "<size width='28' height='9'/></DisplayFloat>"),
                         parameters, events, nullptr);
    ASSERT_EQ (display.getGlyphWidth(), 0);
    // With no cell, the number is not pushed and stays "123.456001".
    EXPECT_EQ (display.getNumCells(), 0);

    display.updateFromParameter (&parameter ("Decay Time"));
    EXPECT_EQ (display.getText(), "123.456001");
    display.focusGained (juce::Component::focusChangedByMouseClick);
    // Keys are still handled without cells, and Home keeps the scroll at 0.
    press (display, { typed ('1'), key (juce::KeyPress::homeKey) });
    EXPECT_EQ (display.getScrollOffset(), 0);
    const auto image = widgets::paintToImage (display);
    // Every pixel along the middle row is background: nothing is drawn in cells that do not exist.
    for (int x = 0; x < display.getWidth(); ++x)
        EXPECT_EQ (image.getPixelAt (x, 4), background) << x;
}

TEST_F (DisplayTest, FloatDisplayWithoutFontCountsEightPixelCells)
{
    parameters.addParameter (new FloatParameter (3, "Decay Time", 0.0f, 1000.0f, 123.456f));
    GFXDisplayFloat display ("d");
    // Without a font image, cells are counted as 8 pixels wide: 32 / 8 = 4 cells, so "123." would
    // end on a point and the text gets its leading space.
    display.setSize (32, 13);
    display.updateFromParameter (&parameter ("Decay Time"));
    EXPECT_EQ (display.getText(), " 123.456001");
}

TEST_F (DisplayTest, BlinkingShowsNoTextInTheOffPhase)
{
    FontDisplay<> font (parameters, events, 4 * productGlyphWidth, productFontHeight);
    font.display.setText ("Hall");
    font.display.startBlinking();

    // After one toggle the display is in its off phase: it shows empty text and blank cells while
    // keeping its text.
    font.display.toggleBlinkState();
    ASSERT_TRUE (font.display.isInBlinkOffPhase());
    EXPECT_EQ (font.display.getShownText(), "");
    EXPECT_EQ (font.cellsAsText(), "    ");
    EXPECT_EQ (font.display.getText(), "Hall");

    font.display.toggleBlinkState();
    EXPECT_EQ (font.cellsAsText(), "Hall");

    // Stopping while in the off phase still brings the text back.
    font.display.toggleBlinkState();
    font.display.stopBlinking();
    EXPECT_EQ (font.cellsAsText(), "Hall");
}

TEST_F (DisplayTest, TheCaretBlinksOnlyWhileEditing)
{
    FontDisplay<> font (parameters, events, 4 * productGlyphWidth, productFontHeight);
    font.display.setText ("ab");

    // Before an edit the timer draws no caret; cell 2 is the one after "ab", where the caret would
    // go.
    font.display.timerCallback();
    EXPECT_EQ (font.cell (2), (Cell { 0, false })) << "no caret before an edit";

    font.display.focusGained (juce::Component::focusChangedByMouseClick);
    // Gaining focus does not draw the caret at once; each timer tick then flips it on and off.
    EXPECT_EQ (font.cell (2), (Cell { 0, false }));
    font.display.timerCallback();
    EXPECT_EQ (font.cell (2), (Cell { 0, true }));
    font.display.timerCallback();
    EXPECT_EQ (font.cell (2), (Cell { 0, false }));
    press (font.display, { typed ('c') });
    // Typing draws the caret straight away at its new place, cell 3, whatever phase the blink was
    // in.
    EXPECT_EQ (font.cell (3), (Cell { 0, true })) << "a key shows the caret at once";
    EXPECT_EQ (font.cell (2), (Cell { 'c' - ' ', false }));
}

TEST_F (DisplayTest, WithoutAUsableFontOnlyPlainTextOrTheBackgroundIsDrawn)
{
    // Counts pixels darker than brightness 0.3, as black text on white would give.
    const auto darkPixels = [] (const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y).getBrightness() < 0.3f ? 1 : 0;
        return count;
    };

    GFXDisplay plain ("d");
    // Without a font image the display writes its name as plain text in black.
    plain.loadFromXml (*xml ("<Display name='MMMM' backgroundColour='ffffffff'><size width='60' height='16'/></Display>"),
                       parameters, events, nullptr);
    EXPECT_GT (darkPixels (widgets::paintToImage (plain)), 0) << "plain text in black";

    struct Case
    {
        int imageHeight;
        const char* gfx;
    };
    // A height of 0, a missing height, or an image shorter than 2 * 9 = 18 pixels leave the font
    // unusable.
    const Case cases[] = {
        { 1728, "<gfx fontHeight='0'/>" },
        { 1728, "<gfx/>" },
        { 17, "<gfx fontHeight='9'/>" }, // too short for a glyph and its caret form
    };
    for (const auto& c : cases)
    {
        GFXDisplay display ("d");
        // The one-glyph font is stretched to the case's height, so only its size varies between
        // cases.
        display.setFontImage (makeFont (1).rescaled (productGlyphWidth, c.imageHeight));
        display.loadFromXml (*xml ((juce::String ("<Display name='MMMM' backgroundColour='ffffffff'>") + c.gfx
                                    + "<size width='28' height='13'/></Display>")
                                       .toRawUTF8()),
                             parameters, events, nullptr);
        EXPECT_EQ (darkPixels (widgets::paintToImage (display)), 0) << c.gfx;
        const auto image = widgets::paintToImage (display);
        // (14, 6) is the middle of the 28 x 13 display, where a glyph or text would show.
        EXPECT_EQ (image.getPixelAt (14, 6), juce::Colours::white) << c.gfx;
    }
}

TEST_F (DisplayTest, ASeeThroughBackgroundLetsTheParentShowAndAnOpaqueOneCovers)
{
    struct Parent : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
    };
    struct Case
    {
        const char* backgroundColour;
        bool opaque;
        juce::Colour margin;
    };
    // A transparent background shows the parent's red; half-opaque white over red blends to about
    // ff7f7f, so the check allows a small difference; an opaque green covers the parent and makes
    // the display opaque.
    const Case cases[] = {
        { "0", false, juce::Colours::red },
        { "80ffffff", false, juce::Colour (0xffff7f7f) },
        { "ff00ff00", true, juce::Colour (0xff00ff00) },
    };
    for (const auto& c : cases)
    {
        Parent parent;
        parent.setSize (40, 20);
        FontDisplay<> font (parameters, events, 30, 13);
        // A second skin load on the same display sets its name, background and position; the
        // checks below rely on it keeping the 30 x 13 size from the first load.
        font.display.loadFromXml (*xml ((juce::String ("<Display name='ab' backgroundColour='") + c.backgroundColour
                                         + "'><pos left='5' top='3'/></Display>")
                                            .toRawUTF8()),
                                  parameters, events, nullptr);
        parent.addAndMakeVisible (font.display);
        EXPECT_EQ (font.display.isOpaque(), c.opaque) << c.backgroundColour;

        // Four cells from x = 1: x = 0 is margin, showing the background.
        const auto image = widgets::paintToImage (parent);
        // Parent coordinates are the display's position (5, 3) plus the pixel inside it; y = 3 + 6
        // is the middle row of the 13-pixel display.
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (5 + 0, 3 + 6), c.margin))
            << c.backgroundColour << ": " << image.getPixelAt (5, 9).toString();
        // Four cells of 7 in width 30 start at x = 1, and the glyph row at y = 2, so (1 + 3, 2 +
        // 4) is the middle of cell 0, drawn as 'a'.
        EXPECT_EQ (image.getPixelAt (5 + 1 + 3, 3 + 2 + 4), colourOfGlyph ('a' - ' ', false)) << c.backgroundColour;
    }
}

TEST_F (DisplayTest, SkinAttributesSetTextColoursEnablementAndBounds)
{
    struct Case
    {
        const char* attributes;
        bool enabled;
    };
    // Only the exact value "yes" disables the display ("Yes" does not), while the attribute name
    // itself matches in any case.
    const Case cases[] = {
        { "readonly='yes'", false }, { "readonly='Yes'", true }, { "readonly='no'", true }, { "", true },
        { "READONLY='yes'", false },
    };
    for (const auto& c : cases)
    {
        GFXDisplay display ("d");
        display.loadFromXml (*xml ((juce::String ("<Display name='DecayTimeDisplay' ") + c.attributes
                                    + " caretColour='#80112233' backgroundColour='FF445566'>"
                                      "<size width='28' height='9'/><pos left='10' top='20'/></Display>")
                                       .toRawUTF8()),
                             parameters, events, nullptr);
        EXPECT_EQ (display.isEnabled(), c.enabled) << c.attributes;
        // With nothing linked, the display shows the skin's name attribute as its text.
        EXPECT_EQ (display.getText(), "DecayTimeDisplay");
        // The caret colour is read with a leading '#' and its alpha kept; the background colour is
        // read from upper-case hex.
        EXPECT_EQ (display.findColour (juce::CaretComponent::caretColourId), juce::Colour (0x80112233));
        EXPECT_EQ (display.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff445566));
        EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (10, 20, 28, 9));
    }
}

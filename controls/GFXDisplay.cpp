#include "GFXDisplay.h"

#include "ListenerWalk.h"
#include "Resources.h"
#include "SkinXml.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

namespace
{
/** The low 8 bits of a code read as a signed byte (128 ... 255 turn negative). */
int signedLowByte (int code) noexcept
{
    return static_cast<juce::int8> (code & 0xff);
}
} // namespace

GFXDisplay::GFXDisplay (const juce::String& name) : juce::Component (name)
{
    updateOpacity();
    setWantsKeyboardFocus (true);
    // The caret timer runs only while editing, from focusGained on.
}

GFXDisplay::~GFXDisplay()
{
    stopTimer();
}

void GFXDisplay::setText (const juce::String& newText)
{
    text = newText;
    shownText = newText;
    repaint();
}

void GFXDisplay::setFontImage (const juce::String& resourceName)
{
    juce::Image image;
    if (getResourceImage (resourceName, image))
        setFontImage (image);
}

void GFXDisplay::setFontImage (const juce::Image& image)
{
    if (! image.isValid())
        return;
    fontImage = image;
    computeGlyphMetrics();
}

void GFXDisplay::computeGlyphMetrics()
{
    if (fontImage.isValid())
    {
        glyphWidth = fontImage.getWidth();
        if (fontHeight >= 1)
        {
            // Divided in two steps: doubling a huge skin height would overflow.
            glyphCount = fontImage.getHeight() / fontHeight / 2;
            lastASCII = firstASCII + glyphCount - 1;
        }
        else
        {
            lastASCII = firstASCII;
            glyphCount = 1;
        }
    }
    repaint();
}

void GFXDisplay::addDisplayListener (GFXDisplayListener* listener)
{
    if (listener != nullptr)
        displayListeners.add (listener);
}

void GFXDisplay::updateFromParameter (Parameter* parameter)
{
    showParameterText (parameter->getText());
}

void GFXDisplay::showParameterText (const juce::String& newText)
{
    // Even during an edit: the edited text must stay the name of what the
    // parameter shows (a preset changed meanwhile), so the edit starts over.
    setText (newText);
    if (editing)
        beginEditOfText();
}

void GFXDisplay::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                              juce::Component* editor)
{
    GUIController::loadFromXml (element, parameters, events, editor);
    setText (getAttributeIgnoringCase (element, "name"));

    const auto hexColour = [&element] (const char* attribute)
    { return juce::Colour (static_cast<juce::uint32> (getAttributeIgnoringCase (element, attribute).getHexValue32())); };
    setColour (juce::CaretComponent::caretColourId, hexColour ("caretColour"));
    setColour (juce::TextEditor::backgroundColourId, hexColour ("backgroundColour"));
    setEnabled (getAttributeIgnoringCase (element, "readonly") != "yes");

    for (const auto* child : element.getChildIterator())
    {
        if (hasSkinTag (*child, "gfx"))
        {
            setFontImage (getAttributeIgnoringCase (*child, "resource"));
            fontHeight = getLeadingInteger (getAttributeIgnoringCase (*child, "fontHeight"));
            firstASCII = hasAttributeIgnoringCase (*child, "firstASCII")
                             ? static_cast<int> (getAttributeIgnoringCase (*child, "firstASCII")[0])
                             : defaultFirstASCII;
        }
        else if (hasSkinTag (*child, "pos"))
        {
            setTopLeftPosition (getLeadingInteger (getAttributeIgnoringCase (*child, "left")),
                                getLeadingInteger (getAttributeIgnoringCase (*child, "top")));
        }
        else if (hasSkinTag (*child, "size"))
        {
            setSize (getLeadingInteger (getAttributeIgnoringCase (*child, "width")),
                     getLeadingInteger (getAttributeIgnoringCase (*child, "height")));
        }
    }

    if (fontImage.isValid())
        computeGlyphMetrics();
    repaint();
}

void GFXDisplay::blink()
{
    shownText = isInBlinkOffPhase() ? juce::String() : text;
    repaint();
}

int GFXDisplay::getNumCells() const noexcept
{
    return glyphWidth > 0 ? getWidth() / glyphWidth : 0;
}

juce::Rectangle<int> GFXDisplay::getCellBounds (int cell) const noexcept
{
    const int left = (getWidth() - getNumCells() * glyphWidth) / 2;
    const int top = (getHeight() - fontHeight) / 2;
    return { left + cell * glyphWidth, top, glyphWidth, fontHeight };
}

int GFXDisplay::glyphRowFor (juce::juce_wchar character) const noexcept
{
    int code = signedLowByte (static_cast<int> (character));
    const int lowest = signedLowByte (firstASCII);
    const int highest = signedLowByte (lastASCII);
    if (code < lowest)
        code = lowest;
    else if (code > highest)
        code = highest;
    // A range reaching past 127 would otherwise point outside the glyph set.
    return juce::jlimit (0, glyphCount - 1, code - firstASCII);
}

void GFXDisplay::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::TextEditor::backgroundColourId));

    if (! fontImage.isValid())
    {
        g.setColour (juce::Colours::black);
        g.drawText (shownText, getLocalBounds(), juce::Justification::centredLeft, true);
        return;
    }
    if (fontHeight <= 0 || glyphCount < 1)
        return;

    const int caretIndex = editing && caretVisible ? caretPosition : -1;
    const int textLength = shownText.length();
    for (int cell = 0; cell < getNumCells(); ++cell)
    {
        const int index = scrollOffset + cell;
        const auto character = juce::isPositiveAndBelow (index, textLength) ? shownText[index] : ' ';
        int sourceY = glyphRowFor (character) * fontHeight;
        if (index == caretIndex)
            sourceY += glyphCount * fontHeight;
        const auto target = getCellBounds (cell);
        g.drawImage (fontImage, target.getX(), target.getY(), glyphWidth, fontHeight, 0, sourceY, glyphWidth,
                     fontHeight);
    }
}

void GFXDisplay::colourChanged()
{
    updateOpacity();
    repaint();
}

void GFXDisplay::lookAndFeelChanged()
{
    updateOpacity();
}

void GFXDisplay::updateOpacity()
{
    // A see-through background must let the parent paint beneath the display,
    // or the pixels under it are never drawn.
    setOpaque (findColour (juce::TextEditor::backgroundColourId).isOpaque());
}

void GFXDisplay::timerCallback()
{
    // Editing is the state in which the display holds the keyboard focus.
    if (! editing)
        return;
    caretVisible = ! caretVisible;
    repaint (getCellBounds (caretPosition - scrollOffset));
}

void GFXDisplay::updateScrollOffset()
{
    const int cells = getNumCells();
    const int caret = caretPosition;
    const int beforeCaret = caret >= 1 ? caret - 1 : caret;

    // Keep the caret cell visible, with one character before it and, inside
    // the text, one cell after it where there is room.
    if (scrollOffset + cells - 1 < caret + 1)
        scrollOffset = caret + 1 - cells + (caret < shownText.length() ? 1 : 0);
    if (scrollOffset >= caret)
        scrollOffset = beforeCaret;
}

void GFXDisplay::notifyDisplayListeners (void (GFXDisplayListener::*callback) (GFXDisplay*))
{
    // Last added first; a listener may remove others while being called.
    callLastToFirst (displayListeners, [this, callback] (GFXDisplayListener& l) { (l.*callback) (this); });
}

/*
 * Keeps one note number and draws it as three cells (letter, accidental and octave), each from its
 * film strip or as text. The value arrives through updateFromParameter or a vertical drag. A drag
 * writes each change to the linked parameter between the gesture begin in mouseDown and the end in
 * mouseUp. getLitFrame and getLitText turn the value into each cell's content, and isLit decides
 * whether the cells show it at all.
 */
#include "NoteDisplay.h"

#include "SkinXml.h"
#include "MidiNoteNames.h"
#include "Resources.h"
#include "SkinXml.h"
#include "XmlAttributes.h"

namespace
{
constexpr int semitonesPerOctave = 12;
constexpr float textHeight = 13.0f;
constexpr float minimumHorizontalScale = 0.7f;
constexpr const char* dashText = "-";
// Indexed by Cell, so the order must stay letter, accidental, octave for loadFromXml to pair each
// cell with its strip.
constexpr const char* stripNames[NoteDisplay::numCells] = { "notes", "tones", "octaves" };

// Frames of the lit cells.
constexpr int letterDashFrame = 8;
constexpr int sharpFrame = 1;
constexpr int naturalFrame = 2; // also the accidental's dash
constexpr int octaveDashFrame = 12;
constexpr int darkFrame = 0;
} // namespace

NoteDisplay::NoteDisplay (const juce::String& name) : juce::Component (name)
{
    for (auto& cell : cells)
        cell = { 0, 0, cellWidth, cellHeight };
}

void NoteDisplay::updateFromParameter (Parameter* parameter)
{
    // A null parameter leaves the value as it is. The limit keeps the octave frame within its
    // strip: note 127 gives 127 / 12 + 1 = frame 11.
    if (parameter != nullptr)
        setShownValue (juce::jlimit (lowestNote, highestNote, parameter->getIntValue()));
}

void NoteDisplay::setShownValue (int newValue)
{
    if (newValue == value)
        return;
    value = newValue;
    repaint();
}

juce::Rectangle<int> NoteDisplay::getCellBounds (int cell) const noexcept
{
    return juce::isPositiveAndBelow (cell, (int) numCells) ? cells[cell] : juce::Rectangle<int>();
}

void NoteDisplay::setDashes (bool shouldShowDashes)
{
    if (dashes == shouldShowDashes)
        return;
    dashes = shouldShowDashes;
    repaint();
}

bool NoteDisplay::isLit() const noexcept
{
    return isEnabled() && ! isInBlinkOffPhase();
}

int NoteDisplay::getLitFrame (int cell) const
{
    switch (cell)
    {
        // Letter frames are the white-key index plus one. Dashes switch all three cells to their
        // dash frames together.
        case letterCell: return dashes ? letterDashFrame : getWhiteKeyIndex (value) + 1;
        case accidentalCell: return dashes || isWhiteKey (value) ? naturalFrame : sharpFrame;
        // For note 60: 60 / 12 + 1 = frame 6.
        case octaveCell: return dashes ? octaveDashFrame : value / semitonesPerOctave + 1;
        default: return darkFrame;
    }
}

juce::String NoteDisplay::getLitText (int cell) const
{
    if (dashes)
        return dashText;
    switch (cell)
    {
        case letterCell: return getNoteLetter (value);
        case accidentalCell: return isWhiteKey (value) ? dashText : "#";
        // Plain decimal: notes 120 to 127 read "10", not the note names' "X".
        case octaveCell: return juce::String (value / semitonesPerOctave);
        default: return {};
    }
}

void NoteDisplay::blink()
{
    // Only a repaint: paint asks isLit again, which reads the blink phase.
    repaint();
}

void NoteDisplay::mouseDown (const juce::MouseEvent&)
{
    if (! mouseEnabled)
        return;
    if (auto* parameter = getLinkedParameter())
    {
        parameter->beginChangeGesture();
        sendGestureBegin();
    }
    // Steps in mouseDrag count from this value, not from the value at each move.
    dragStartValue = value;
    dragging = true;
}

void NoteDisplay::mouseDrag (const juce::MouseEvent& event)
{
    if (! mouseEnabled || ! dragging)
        return;
    // Whole steps only: the division truncates toward zero, so 19 pixels change nothing.
    const int steps = event.getDistanceFromDragStartY() / pixelsPerStep;
    // Upward drags give negative distances. Starting at 60, a drag 45 pixels up gives -45 / 20 =
    // -2 steps, and 60 + 2 = 62.
    const int newValue = juce::jlimit (lowestNote, highestNote, (int) (-steps * dragStep + dragStartValue));
    if (newValue == value)
        return;
    value = newValue;
    if (auto* parameter = getLinkedParameter())
    {
        parameter->setIntValue (newValue, true);
        sendValueChanged();
    }
    repaint();
}

void NoteDisplay::mouseUp (const juce::MouseEvent&)
{
    if (! mouseEnabled)
        return;
    if (auto* parameter = getLinkedParameter())
    {
        parameter->endChangeGesture();
        sendGestureEnd();
    }
    dragging = false;
}

void NoteDisplay::paint (juce::Graphics& g)
{
    const bool lit = isLit();
    for (int cell = 0; cell < numCells; ++cell)
        paintCell (g, cell, lit);
}

void NoteDisplay::paintCell (juce::Graphics& g, int cell, bool lit) const
{
    const auto& area = cells[cell];
    const auto& strip = strips[cell];
    if (strip.isValid())
    {
        const int frame = lit ? getLitFrame (cell) : darkFrame;
        // Frames are stacked downwards, each as high as the cell: octave frame 6 of a 16-pixel
        // cell starts at y 96.
        g.drawImage (strip, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0,
                     frame * area.getHeight(), area.getWidth(), area.getHeight());
        return;
    }
    g.setColour (juce::Colours::white);
    g.fillRect (area);
    if (! lit)
        return;
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font ("Tahoma", textHeight, juce::Font::plain));
    // One line, squeezed horizontally down to 70 % before it is shortened.
    g.drawFittedText (getLitText (cell), area, juce::Justification::centred, 1, minimumHorizontalScale);
}

void NoteDisplay::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                               juce::Component* editor)
{
    GUIController::loadFromXml (element, parameters, events, editor);
    // Any other element keeps the present cells and size.
    if (! hasSkinTag (element, "NoteDisplay"))
        return;

    if (auto* size = findSkinChild (element, "size"))
    {
        // The size element describes the whole display, and its width is shared by the three
        // cells, so 50 gives 16 each after integer division.
        cellWidth = readInteger (*size, "width") / numCells;
        cellHeight = readInteger (*size, "height");
    }
    // Reset before the strips, so a cell without a strip falls back to the size just read.
    for (auto& cell : cells)
        cell = { 0, 0, cellWidth, cellHeight };

    const auto* gfx = findSkinChild (element, "gfx");
    for (int cell = 0; cell < numCells; ++cell)
    {
        if (gfx == nullptr)
            break;
        const auto* stripElement = findSkinChild (*gfx, stripNames[cell]);
        if (stripElement == nullptr)
            continue;
        juce::Image image;
        getResourceImage (getAttributeIgnoringCase (*stripElement, "resource"), image);
        if (! image.isValid())
            continue;
        strips[cell] = image;
        // A cell with a strip takes the strip's width and one frame's height: a 144-pixel notes
        // strip of 9 frames gives 16.
        cells[cell].setSize (image.getWidth(), image.getHeight() / cellFrames[cell]);
    }
    // Set after the loop, because strips may change the widths of the cells to the left.
    cells[accidentalCell].setX (cells[letterCell].getWidth());
    cells[octaveCell].setX (cells[letterCell].getWidth() + cells[accidentalCell].getWidth());

    if (auto* pos = findSkinChild (element, "pos"))
        setTopLeftPosition (readInteger (*pos, "left"), readInteger (*pos, "top"));

    // Side by side: the widths add up, and the tallest cell gives the height,
    // so that the display takes no mouse below what it draws.
    int width = 0, height = 0;
    for (const auto& cell : cells)
    {
        width += cell.getWidth();
        height = juce::jmax (height, cell.getHeight());
    }
    setSize (width, height);
    repaint();
}

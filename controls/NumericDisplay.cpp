/*
 * Shows a value as a row of digit cells, with a sign cell in front when the range dips below zero,
 * built from a skin element. loadFromXml reads the numbers, builds the cells left to right, sizes
 * itself around them and shows the minimum. setValue clamps each value and refreshCells splits it
 * into one digit per cell. A press picks the place to change from where it lands, and each drag
 * move sets the value from the press-time value plus whole steps of that place, inside a change
 * gesture.
 */
#include "NumericDisplay.h"

#include "Resources.h"
#include "SkinXml.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

#include <cmath>

namespace
{
// The skin language's own spelling.
constexpr const char* continuousMode = "continous";
// Continuous dragging moves the second place.
constexpr int continuousDigitIndex = 1;
// How far a logarithm may sit from a whole number and still count as one.
constexpr double wholeLogTolerance = 1.0e-9;

// A null gfx element gives an invalid image, and cells with an invalid image draw their content as
// text.
juce::Image loadStrip (const juce::XmlElement* gfx)
{
    juce::Image image;
    if (gfx != nullptr)
        getResourceImage (getAttributeIgnoringCase (*gfx, "resource"), image);
    return image;
}
} // namespace

NumericDisplay::NumericDisplay (const juce::String& name) : juce::Component (name) {}

NumericDisplay::~NumericDisplay()
{
    removeCells();
}

void NumericDisplay::setValue (double newValue, bool notify)
{
    // If the minimum is above the maximum, the result is the minimum.
    const double limited = juce::jmax (minValue, juce::jmin (maxValue, newValue));
    if (limited != value)
    {
        value = limited;
        // Only a real change is written, and only with notify, so the call from
        // updateFromParameter never writes back to the parameter.
        if (auto* parameter = getLinkedParameter(); parameter != nullptr && notify)
        {
            parameter->setValue ((float) value, true);
            sendValueChanged();
        }
    }
    // Runs even without a change: new cells start blank, and loadFromXml relies on this to show a
    // minimum that the value already equals.
    refreshCells();
}

void NumericDisplay::updateFromParameter (Parameter* parameter)
{
    if (parameter != nullptr)
        setValue (parameter->getValue(), false);
}

void NumericDisplay::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                                  juce::Component* editor)
{
    GUIController::loadFromXml (element, parameters, events, editor);
    if (! hasSkinTag (element, "NumericDisplay"))
        return;

    // Clears an earlier load's cells, so a reload does not add a second row.
    removeCells();
    readNumbers (element);
    if (minValue < 0.0)
        createSign (element);
    createDigits (element);

    if (const auto* pos = findSkinChild (element, "pos"))
        setTopLeftPosition (getLeadingInteger (getAttributeIgnoringCase (*pos, "left")),
                            getLeadingInteger (getAttributeIgnoringCase (*pos, "top")));

    // Cells sit side by side from x = 0. Strip cells take their strip's frame size rather than
    // cellWidth.
    int width = 0;
    int height = 0;
    for (auto* cell : getChildren())
    {
        width += cell->getWidth();
        height = juce::jmax (height, cell->getHeight());
    }
    setSize (width, height);
    setValue (minValue, false);
}

void NumericDisplay::readNumbers (const juce::XmlElement& element)
{
    digitsNum = hasAttributeIgnoringCase (element, "digitsNum")
                    ? getLeadingInteger (getAttributeIgnoringCase (element, "digitsNum"))
                    : 1;

    firstDigitOrder = getLeadingNumber (getAttributeIgnoringCase (element, "firstDigitOrder"));
    // A first digit order that is not a positive power of ten falls back to 10^(digitsNum - 1).
    // Worked example: digitsNum 4 and firstDigitOrder 10 give exponent 1, scale 100 (two
    // fractional places), topWeight 1000 and alwaysShownFrom 3.
    double order = firstDigitOrder > 0.0 ? std::log10 (firstDigitOrder) : 0.0;
    if (firstDigitOrder <= 0.0 || std::abs (order - std::round (order)) > wholeLogTolerance)
    {
        order = digitsNum - 1;
        firstDigitOrder = std::pow (10.0, order);
    }
    const int exponent = (int) std::round (order);
    scale = std::pow (10.0, digitsNum - exponent - 1);
    topWeight = std::pow (10.0, digitsNum - 1);
    alwaysShownFrom = juce::jmax (0, digitsNum - exponent);

    minValue = getLeadingNumber (getAttributeIgnoringCase (element, "minValue"));
    maxValue = getLeadingNumber (getAttributeIgnoringCase (element, "maxValue"));
    continuous = getAttributeIgnoringCase (element, "control") == continuousMode;

    if (const auto* size = findSkinChild (element, "size"))
    {
        // No cells at all would divide by zero: the width then goes to one.
        const int cells = juce::jmax (1, digitsNum + (minValue < 0.0 ? 1 : 0));
        cellWidth = getLeadingInteger (getAttributeIgnoringCase (*size, "width")) / cells;
        cellHeight = getLeadingInteger (getAttributeIgnoringCase (*size, "height"));
    }
}

void NumericDisplay::createSign (const juce::XmlElement& element)
{
    const auto* signElement = findSkinChild (element, "sign");
    signStrip = loadStrip (signElement != nullptr ? findSkinChild (*signElement, "gfx") : nullptr);
    sign = std::make_unique<NumericDisplaySign> (cellWidth, cellHeight, signStrip);
    sign->setTopLeftPosition (0, 0);
    addAndMakeVisible (*sign);
}

void NumericDisplay::createDigits (const juce::XmlElement& element)
{
    const auto* digitsElement = findSkinChild (element, "digits");
    if (digitsElement == nullptr)
    {
        for (int i = 0; i < digitsNum; ++i)
            addDigit ({});
        return;
    }

    if (digitsElement->getNumChildElements() == 0)
    {
        // One strip for every digit; without it there are no cells.
        if (hasAttributeIgnoringCase (*digitsElement, "resource"))
        {
            const auto shared = loadStrip (digitsElement);
            for (int i = 0; i < digitsNum; ++i)
                addDigit (shared);
        }
        return;
    }

    // Each gfx child gives the next place its own strip. Fewer children than digitsNum leave the
    // lower places without cells.
    for (auto* gfx : digitsElement->getChildIterator())
        if (gfx->getTagName().equalsIgnoreCase ("gfx") && digits.size() < digitsNum)
            addDigit (loadStrip (gfx));
}

void NumericDisplay::addDigit (const juce::Image& strip)
{
    // Left to right after the sign cell.
    const int x = ! digits.isEmpty() ? digits.getLast()->getRight() : (sign != nullptr ? sign->getWidth() : 0);
    // Places of 1 and above are integer digits.
    const int exponent = (int) std::round (std::log10 (firstDigitOrder));
    // With exponent 1, indices 0 and 1 are integer places and index 2 onward are fractional.
    const bool integerDigit = exponent - digits.size() >= 0;
    auto* cell = digits.add (new NumericDisplayDigit (cellWidth, cellHeight, integerDigit, strip));
    cell->setTopLeftPosition (x, 0);
    addAndMakeVisible (cell);
}

void NumericDisplay::refreshCells()
{
    // With the numbers above, 12.34 becomes 1234, and the weights 1000, 100, 10, 1 give the digits
    // 1, 2, 3, 4. A value of 0.5 becomes 50, so cell 0 stays blank and cell 1 shows 0.
    double remaining = std::floor (std::abs (value) * scale + 0.5);
    double weight = topWeight;
    bool started = false;
    for (int i = 0; i < digits.size(); ++i)
    {
        const int digit = (int) (remaining / weight);
        // Leading zeros stay blank until the first nonzero digit or the cell at digitsNum -
        // alwaysShownFrom, whichever comes first.
        if (digit != 0 || i == digitsNum - alwaysShownFrom)
            started = true;
        digits.getUnchecked (i)->setDigit (digit, ! started);
        remaining -= digit * weight;
        weight *= 0.1;
    }
    if (sign != nullptr)
        sign->setNegative (value < 0.0);
}

int NumericDisplay::digitIndexAt (int x) const noexcept
{
    if (continuous)
        return continuousDigitIndex;
    // Over the digit cells only: a sign cell in front takes no share.
    const int digitsLeft = sign != nullptr ? sign->getWidth() : 0;
    const int digitsWidth = getWidth() - digitsLeft;
    if (digitsWidth <= 0 || digitsNum <= 0)
        return 0;
    // Worked example: a 10-pixel sign in a 50-pixel component leaves 40 pixels for 4 digits. Then
    // x = 25 gives 15 / 40 * 4 = 1.5, which is index 1.
    const int index = (int) ((double) (x - digitsLeft) / (double) digitsWidth * digitsNum);
    return juce::jlimit (0, digitsNum - 1, index);
}

void NumericDisplay::mouseDown (const juce::MouseEvent& event)
{
    if (auto* parameter = getLinkedParameter())
    {
        // The gesture opens before any drag writes the parameter, and mouseUp closes it.
        parameter->beginChangeGesture();
        sendGestureBegin();
    }
    dragStartValue = value;
    dragging = true;

    const int index = digitIndexAt (event.x);
    // Each index steps by a tenth of the previous one. With firstDigitOrder 10, index 2 steps by
    // 0.1 every (5 - 2) * 5 = 15 pixels.
    dragStep = firstDigitOrder / std::pow (10.0, index);
    // From the sixth digit on the rule would give 0 or fewer pixels.
    pixelsPerStep = juce::jmax (minimumPixelsPerStep, (stepPlaces - index) * pixelsPerStepUnit);
}

void NumericDisplay::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging)
        return;
    // Integer division truncates toward zero, so a step counts only once a full pixelsPerStep has
    // been covered. Dragging up gives negative steps and so a larger value. Steps are measured
    // from the press, so rounding never builds up.
    const int steps = (event.y - event.getMouseDownY()) / pixelsPerStep;
    setValue (dragStartValue - steps * dragStep, true);
}

void NumericDisplay::mouseUp (const juce::MouseEvent&)
{
    if (auto* parameter = getLinkedParameter())
    {
        parameter->endChangeGesture();
        sendGestureEnd();
    }
    dragging = false;
}

void NumericDisplay::enablementChanged()
{
    // Cells draw a separate look when disabled, so they are redrawn along with this component.
    repaint();
}

void NumericDisplay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void NumericDisplay::removeCells()
{
    // Children are detached before the owned cells are deleted.
    removeAllChildren();
    digits.clear();
    sign.reset();
    signStrip = {};
}

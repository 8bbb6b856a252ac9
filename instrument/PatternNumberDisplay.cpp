/*
 * Turns the linked parameter's integer into frame numbers for four digit components. setValue and
 * setMode clamp the value to the current mode's range, and updateDigits computes one frame per
 * digit from the value and mode and hands each frame to its digit. loadFromXml reads the ranges
 * and slots per bank, places the display, builds the digits from the gfx child's strips and
 * redraws. Until a gfx child has been read there are no digits, and updates draw nothing.
 */
#include "PatternNumberDisplay.h"

#include "SkinXml.h"
#include "MidiNoteNames.h"
#include "PatternNumberDisplayDigit.h"
#include "Resources.h"
#include "SkinXml.h"
#include "XmlAttributes.h"

#include <array>

namespace
{
constexpr int semitonesPerOctave = 12;
constexpr int figuresPerPlace = 10;
constexpr int firstFigureFrame = 1;
constexpr int prefixFrame = 11;
constexpr int firstLetterFrame = 11;
constexpr int sharpFrame = 11;
// On the third digit frame 12 is a dash, so a white key reads with a dash after its letter; frame
// 18 is the second digit's dash between bank and slot.
constexpr int naturalFrame = 12;
constexpr int bankSeparatorFrame = 18;
constexpr int firstBankFrame = 2; // bank 0 counted from "1"

// Gives the resource image named by the attribute, found regardless of case; a digit whose image
// is not valid draws a text cell instead.
juce::Image loadDigitImage (const juce::XmlElement& gfx, const char* attribute)
{
    juce::Image image;
    getResourceImage (getAttributeIgnoringCase (gfx, attribute), image);
    return image;
}
} // namespace

PatternNumberDisplay::PatternNumberDisplay (const juce::String& name) : juce::Component (name) {}

PatternNumberDisplay::~PatternNumberDisplay()
{
    digits.clear();
}

void PatternNumberDisplay::updateFromParameter (Parameter* parameter)
{
    if (parameter != nullptr)
        setValue (parameter->getIntValue());
}

bool PatternNumberDisplay::limitsFor (int modeToQuery, Limits& limits) const noexcept
{
    switch (modeToQuery)
    {
        case noteMode: limits = { notePatternMin, notePatternMax }; return true;
        case numericMode: limits = { numericPatternMin, numericPatternMax }; return true;
        case bankAndSlotMode: limits = { bankAndSlotPatternMin, bankAndSlotPatternMax }; return true;
        default: return false;
    }
}

int PatternNumberDisplay::limitToMode (int v) const noexcept
{
    Limits limits;
    if (! limitsFor (mode, limits))
        return v;
    // Not jlimit: a skin may give a minimum above the maximum; the minimum is tested first.
    if (v < limits.minimum)
        return limits.minimum;
    if (v > limits.maximum)
        return limits.maximum;
    return v;
}

void PatternNumberDisplay::setValue (int v)
{
    const int limited = limitToMode (v);
    if (limited == value)
        return;
    value = limited;
    updateDigits();
}

void PatternNumberDisplay::setMode (int newMode)
{
    mode = newMode;
    // Re-limits the stored value for the new mode (with the default ranges, 100 from note mode
    // becomes 16 in numeric mode) and redraws even when nothing changed.
    value = limitToMode (value);
    updateDigits();
}

PatternNumberDisplay::PatternNumberDisplayDigit* PatternNumberDisplay::getDigit (int index) const noexcept
{
    return digits[index];
}

void PatternNumberDisplay::updateDigits()
{
    // Starts all zero, the blank frame of every digit, which is what a disabled display shows.
    std::array<int, numDigits> frames {};
    if (isEnabled())
    {
        // 64-bit: a skin range may reach the ends of int, where n - 1 would overflow.
        const juce::int64 n = value;
        switch (mode)
        {
            case noteMode:
                // For value 60 the fourth digit gets frame 60 / 12 + 1 = 6, the figure 5. The
                // third digit gets frame 11, the sharp, for a black key, and 12 otherwise.
                frames = { prefixFrame, firstLetterFrame + getWhiteKeyIndex (value),
                           isBlackKey (value) ? sharpFrame : naturalFrame,
                           (int) (n / semitonesPerOctave + firstFigureFrame) };
                break;
            case numericMode:
                // Value 16 gives frames 0, 2, 7, 0: blank, 1, 6, blank.
                frames = { 0, (int) (n / figuresPerPlace + firstFigureFrame),
                           (int) (n % figuresPerPlace + firstFigureFrame), 0 };
                break;
            case bankAndSlotMode:
            {
                // Slots run from 1 to slotMax within each bank. With slotMax 12, value 13 gives
                // slot 1 and bank frame 12 / 12 + 2 = 3, the figure 2, so the digits read 2, dash,
                // 0, 1.
                const juce::int64 slot = (n - 1) % slotMax + 1;
                frames = { (int) ((n - 1) / slotMax + firstBankFrame), bankSeparatorFrame,
                           (int) (slot / figuresPerPlace + firstFigureFrame),
                           (int) (slot % figuresPerPlace + firstFigureFrame) };
                break;
            }
            default:
                // An unknown mode, while enabled, leaves every digit as it was.
                return;
        }
    }

    // Digit i takes frames[i], so the digits must be stored left to right; with fewer digits the
    // remaining frames go unused.
    for (int index = 0; index < digits.size(); ++index)
        digits.getUnchecked (index)->setDigitValue (frames[(size_t) index]);
}

void PatternNumberDisplay::enablementChanged()
{
    updateDigits();
}

void PatternNumberDisplay::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters,
                                        EventsMap& events, juce::Component* editor)
{
    GUIController::loadFromXml (element, parameters, events, editor);
    if (! hasSkinTag (element, "PatternNumberDisplay"))
        return;

    notePatternMin = readInteger (element, "notePatternMin", 0);
    notePatternMax = readInteger (element, "notePatternMax", 127);
    numericPatternMin = readInteger (element, "numericPatternMin", 1);
    numericPatternMax = readInteger (element, "numericPatternMax", 16);
    bankAndSlotPatternMin = readInteger (element, "bankAndSlotPatternMin", 1);
    bankAndSlotPatternMax = readInteger (element, "bankAndSlotPatternMax", 96);
    // Kept within 4 to 16, so a skin's 20 becomes 16 and the bank-and-slot divisor is never zero.
    slotMax = juce::jlimit (minimumSlotMax, maximumSlotMax, readInteger (element, "slotMax", 12));
    setValue (value);

    juce::Point<int> position;
    if (auto* pos = findSkinChild (element, "pos"))
        position = { readInteger (*pos, "left", 0), readInteger (*pos, "top", 0) };

    int width = defaultWidth, height = defaultHeight;
    if (auto* size = findSkinChild (element, "size"))
    {
        // A size child without width or height gives 0 for it, not the default.
        width = readInteger (*size, "width", 0);
        height = readInteger (*size, "height", 0);
    }

    if (auto* gfx = findSkinChild (element, "gfx"))
        createDigits (*gfx, width, height);

    // The display keeps the skin's size whatever the digits' sizes add up to.
    setBounds (position.x, position.y, width, height);
    updateDigits();
}

void PatternNumberDisplay::createDigits (const juce::XmlElement& gfx, int width, int height)
{
    removeAllChildren();
    digits.clear();

    // Without strips each digit is a quarter of the width: with the default 100 they are 25 pixels
    // wide at x 0, 25, 50 and 75, since place moves x on by each new digit's width.
    const int fallbackWidth = width / numDigits;
    int x = 0;
    const auto place = [this, &x] (PatternNumberDisplayDigit* digit) {
        digits.add (digit);
        addAndMakeVisible (digit);
        x += digit->getWidth();
    };
    place (new PatternNumberDisplayFirstDigit (x, loadDigitImage (gfx, "firstDigit"), fallbackWidth, height));
    place (new PatternNumberDisplaySecondDigit (x, loadDigitImage (gfx, "secondDigit"), fallbackWidth, height));
    place (new PatternNumberDisplayThirdDigit (x, loadDigitImage (gfx, "thirdDigit"), fallbackWidth, height));
    place (new PatternNumberDisplayFourthDigit (x, loadDigitImage (gfx, "fourthDigit"), fallbackWidth, height));
}

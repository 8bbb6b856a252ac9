// DefaultLookAndFeel: the three-slice text buttons.

#include "DefaultLookAndFeel.h"

#include "BuiltInImages.h"
#include "TextButtonEx.h"

namespace
{
// Sets all seven images of the button from BuiltInImages' text-button slices 0 to 6, taken from
// the large set when large is true and from the ordinary set otherwise.
void applySlices (TextButtonEx& button, bool large)
{
    const auto slice = [large] (int index) { return BuiltInImages::textButtonSlice (index, large); };
    button.setImages (slice (0), slice (1), slice (2), slice (3), slice (4), slice (5), slice (6));
}
} // namespace

std::unique_ptr<TextButtonEx> DefaultLookAndFeel::createTextButton (const juce::String& text, int style)
{
    auto button = std::make_unique<TextButtonEx> (text, style);
    // Only largeButtonStyle gets the large slices. Every other style value gets the ordinary ones,
    // including one that setTextButtonImages would leave alone.
    applySlices (*button, style == largeButtonStyle);
    return button;
}

std::unique_ptr<TextButtonEx> DefaultLookAndFeel::createTextButton (const juce::String& text)
{
    return createTextButton (text, getDefaultTextButtonStyle());
}

void DefaultLookAndFeel::setTextButtonImages (TextButtonEx* button, int style)
{
    if (button == nullptr)
        return;

    // A style that is none of the three leaves the button's images as they were.
    if (style == compactButtonStyle || style == standardButtonStyle)
        applySlices (*button, false);
    else if (style == largeButtonStyle)
        applySlices (*button, true);
}

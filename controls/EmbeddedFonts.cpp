/*
 * Hands out the two embedded typefaces, each created from its compiled-in font data on the first
 * call and returned from a function-local static after that.
 */
#include "EmbeddedFonts.h"

#include "HalvenorFonts.h"

namespace EmbeddedFonts
{
juce::Typeface::Ptr getRegular()
{
    // A function-local static is initialised once per process, thread-safely.
    static const juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor (
        HalvenorFonts::DejaVuSansCondensed_ttf, (size_t) HalvenorFonts::DejaVuSansCondensed_ttfSize);
    return face;
}

juce::Typeface::Ptr getBold()
{
    static const juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor (
        HalvenorFonts::DejaVuSansCondensedBold_ttf, (size_t) HalvenorFonts::DejaVuSansCondensedBold_ttfSize);
    return face;
}
} // namespace EmbeddedFonts

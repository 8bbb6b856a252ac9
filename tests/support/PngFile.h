#pragma once

// For the render programs, eyeball checks kept apart from the tests.

#include "WidgetHarness.h"

#include <iostream>

namespace widgets
{
/** Paints the component (see paintToImage) into a PNG file in place of any
    file there, and says on stdout where it went or that it could not. */
inline bool writePng (juce::Component& component, const juce::File& file)
{
    const auto image = paintToImage (component);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    const bool written = stream.openedOk() && png.writeImageToStream (image, stream);
    std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
    return written;
}
} // namespace widgets

#pragma once

// For the render programs, eyeball checks kept apart from the tests.

#include "WidgetHarness.h"

#include "DefaultLookAndFeel.h"

#include <iostream>

namespace widgets
{
/** The toolkit's GUI with the product's look and feel as the default, for
    the program's lifetime. As the editor does: the framework's fonts
    resolve only through the default look and feel. */
struct RenderSession
{
    RenderSession()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }

    ~RenderSession() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    juce::ScopedJuceInitialiser_GUI gui;
    DefaultLookAndFeel lookAndFeel;
};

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

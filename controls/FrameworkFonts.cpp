/*
 * Keeps a shared DefaultLookAndFeel installed as the toolkit default while any
 * ScopedFrameworkFonts lives, counting users so only the first constructor creates it and only the
 * last destructor removes and deletes it.
 */
#include "FrameworkFonts.h"

#include "DefaultLookAndFeel.h"

namespace
{
int users = 0;
DefaultLookAndFeel* sharedLookAndFeel = nullptr;
} // namespace

ScopedFrameworkFonts::ScopedFrameworkFonts()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (users++ > 0)
        return;
    sharedLookAndFeel = new DefaultLookAndFeel();
    juce::LookAndFeel::setDefaultLookAndFeel (sharedLookAndFeel);
    // Faces looked up before (the toolkit's fallback for "Tahoma") stay cached otherwise.
    juce::Typeface::clearTypefaceCache();
}

ScopedFrameworkFonts::~ScopedFrameworkFonts()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (--users > 0)
        return;
    // The default is reset only if it is still ours, so a look and feel installed by someone else
    // meanwhile is left in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == sharedLookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
    // Deleted only after the toolkit default and the cached faces stop referring to it.
    delete sharedLookAndFeel;
    sharedLookAndFeel = nullptr;
}

bool ScopedFrameworkFonts::isInstalled()
{
    return sharedLookAndFeel != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == sharedLookAndFeel;
}

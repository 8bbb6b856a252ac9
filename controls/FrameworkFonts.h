#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** While at least one of these lives, the toolkit's default look and feel
    is a shared DefaultLookAndFeel, so every "Tahoma" text (and the default
    sans-serif) comes from the embedded faces, whatever look and feel a
    component uses: the toolkit resolves typefaces through its default look
    and feel only. Counted, so several editors in one host share it and the
    last one out restores the toolkit's own. Message thread only. */
class ScopedFrameworkFonts
{
public:
    ScopedFrameworkFonts();
    ~ScopedFrameworkFonts();

    /** Whether the shared look and feel is the toolkit default now. */
    static bool isInstalled();

private:
    JUCE_DECLARE_NON_COPYABLE (ScopedFrameworkFonts)
};

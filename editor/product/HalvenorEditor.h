#pragma once

#include "CorvessaEffectEditor.h"

/** The product's editor: the effect editor built from the product skin,
    adding nothing of its own. Made once by the product processor. */
class HalvenorEditor : public CorvessaEffectEditor
{
public:
    /** plugin outlives the editor. */
    explicit HalvenorEditor (CorvessaEffect* plugin);
    ~HalvenorEditor() override;

    /** The size the editor has once built: the skin's background with the
        status bar below. Read from the skin and the background's header
        alone, so it builds nothing, decodes no image and touches no display;
        any thread. 0 x 0 when the skin names no readable background. */
    static juce::Point<int> getExpectedSize();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvenorEditor)
};

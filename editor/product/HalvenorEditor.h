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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvenorEditor)
};

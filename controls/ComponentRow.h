#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A container that sizes itself to its children and lines them up side by
    side (or one above the other) with a fixed spacing and an alignment
    across the row. The children are its ordinary child components, in child
    order; a child that resizes itself makes the row lay out again. Message
    thread only. */
class ComponentRow : public juce::Component
{
public:
    enum Alignment
    {
        alignStart = 0, // top or left
        alignCentre = 1,
        alignEnd = 2 // bottom or right
    };

    ComponentRow() = default;

    void setVertical (bool shouldBeVertical);
    void setAlignment (int newAlignment);
    void setSpacing (int newSpacing);

    bool isVertical() const noexcept { return vertical; }
    int getAlignment() const noexcept { return alignment; }
    int getSpacing() const noexcept { return spacing; }

    /** Takes the children's total length plus the spacing along the row and
        the largest child across it, keeping the position. */
    void fitToChildren();

    /** Fits, then places each child at its offset along the row. */
    void layoutChildren();

    void childrenChanged() override;
    void childBoundsChanged (juce::Component* child) override;

private:
    int sizeAlong (const juce::Component& component) const noexcept;
    int sizeAcross (const juce::Component& component) const noexcept;
    int offsetAcross (const juce::Component& child) const noexcept;

    bool vertical = false;
    int alignment = alignStart;
    int spacing = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentRow)
};

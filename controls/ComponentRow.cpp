/*
 * Lays a container's children end to end along one axis and sizes the container to fit them. Each
 * setter stores its value and lays out again only when the value changed. layoutChildren fits the
 * container first, so the offsets across use the new size. Adding, removing or resizing a child
 * calls back into layoutChildren.
 */
#include "ComponentRow.h"

void ComponentRow::setVertical (bool shouldBeVertical)
{
    if (vertical == shouldBeVertical)
        return;
    vertical = shouldBeVertical;
    layoutChildren();
}

void ComponentRow::setAlignment (int newAlignment)
{
    if (alignment == newAlignment)
        return;
    alignment = newAlignment;
    layoutChildren();
}

void ComponentRow::setSpacing (int newSpacing)
{
    if (spacing == newSpacing)
        return;
    spacing = newSpacing;
    layoutChildren();
}

int ComponentRow::sizeAlong (const juce::Component& component) const noexcept
{
    return vertical ? component.getHeight() : component.getWidth();
}

int ComponentRow::sizeAcross (const juce::Component& component) const noexcept
{
    return vertical ? component.getWidth() : component.getHeight();
}

void ComponentRow::fitToChildren()
{
    // Example: widths 10, 20 and 30 with spacing 4 give 10 + 20 + 30 + 2 * 4 = 68 along the row.
    int along = 0;
    int across = 0;
    for (auto* child : getChildren())
    {
        along += sizeAlong (*child);
        across = juce::jmax (across, sizeAcross (*child));
    }
    // An empty row with a positive spacing would come out negative.
    along = juce::jmax (0, along + (getNumChildComponents() - 1) * spacing);

    if (vertical)
        setSize (across, along);
    else
        setSize (along, across);
}

int ComponentRow::offsetAcross (const juce::Component& child) const noexcept
{
    // Example: in a row 30 high, a 10-high child gets 10 when centred and 20 at the end; any
    // alignment other than 1 or 2 acts as the start.
    const int freeSpace = sizeAcross (*this) - sizeAcross (child);
    switch (alignment)
    {
        case alignCentre: return freeSpace / 2;
        case alignEnd: return freeSpace;
        default: return 0;
    }
}

void ComponentRow::layoutChildren()
{
    fitToChildren();

    int position = 0;
    for (auto* child : getChildren())
    {
        const int offset = offsetAcross (*child);
        if (vertical)
            child->setTopLeftPosition (offset, position);
        else
            child->setTopLeftPosition (position, offset);
        // Spacing is added after the last child too, but it lies past the row's end because
        // fitToChildren counted only one gap fewer than the children.
        position += sizeAlong (*child) + spacing;
    }
}

void ComponentRow::childrenChanged()
{
    layoutChildren();
}

void ComponentRow::childBoundsChanged (juce::Component*)
{
    // Moving a child calls back here; a layout that changes nothing ends the chain.
    layoutChildren();
}

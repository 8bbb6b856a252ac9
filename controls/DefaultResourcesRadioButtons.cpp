/*
 * Adds a path field to the radio buttons, on the last option's row and enabled only while that
 * option is selected. A new path from the field is reported to the radio buttons' listeners like a
 * change of choice. The height is recomputed whenever the field changes size.
 */
#include "DefaultResourcesRadioButtons.h"

DefaultResourcesRadioButtons::DefaultResourcesRadioButtons (const juce::String& title, const juce::StringArray& items)
    : RadioButtons (title, items)
{
    pathComponent.addListener (this);
    addAndMakeVisible (pathComponent);
    updateSize();
    selectedIndexChanged();
}

DefaultResourcesRadioButtons::~DefaultResourcesRadioButtons()
{
    pathComponent.removeListener (this);
}

void DefaultResourcesRadioButtons::updateSize()
{
    // Half of what the field exceeds a row by; a field no taller than a row adds nothing. A
    // 30-pixel field and 20-pixel rows give 5.
    const int overhang = juce::jmax (0, (pathComponent.getHeight() - getRowHeight()) / 2);
    setSize (getWidth(), getRowHeight() * getNumOptions() + overhang + (int) getTitleFont().getHeight()
                             + 2 * getMargin());
}

void DefaultResourcesRadioButtons::selectedIndexChanged()
{
    const int numOptions = getNumOptions();
    // With no options the field stays disabled.
    pathComponent.setEnabled (numOptions > 0 && getSelectedIndex() == numOptions - 1);
}

void DefaultResourcesRadioButtons::resized()
{
    RadioButtons::resized();

    // Centred on the last option's row, from the end of the texts to the frame.
    const int x = getTextX() + getTextWidth() + getTextGap();
    // Centred on the last row: a 30-pixel field on 20-pixel rows starts 5 pixels above that row.
    const int y = getOptionsTop() + (getNumOptions() - 1) * getRowHeight()
                - (pathComponent.getHeight() - getRowHeight()) / 2;
    pathComponent.setBounds (x, y, getWidth() - x - getTextGap(), pathComponent.getHeight());
}

void DefaultResourcesRadioButtons::childBoundsChanged (juce::Component* child)
{
    if (child == &pathComponent)
        updateSize();
}

void DefaultResourcesRadioButtons::pathChanged (PathComponent*)
{
    notifyListeners();
}

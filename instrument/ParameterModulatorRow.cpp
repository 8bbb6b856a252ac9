/*
 * Builds one table row and passes its events to the owning modulator. The constructor fills both
 * menus from the given items, limits the slider to -1..1 and registers the row for the children's
 * value changes and mouse events; the destructor undoes those registrations. Edits reach the
 * owner's rowEdited and presses reach its rowPressed, and the selection comes back through
 * setSelected.
 */
#include "ParameterModulatorRow.h"

namespace
{
constexpr double minimumAmount = -1.0;
constexpr double maximumAmount = 1.0;

// Items go into the menu in list order, each with its own id and text; an empty list adds nothing.
void fillMenu (ComboBoxEx& selector, const juce::Array<ParameterModulator::SelectorItem>& items)
{
    for (const auto& item : items)
        selector.getMenu().addItem (item.id, item.text);
}
} // namespace

ParameterModulator::Row::Row (ParameterModulator& ownerToTell, const juce::Array<SelectorItem>& sourceItems,
                              const juce::Array<SelectorItem>& destinationItems)
    : amountSlider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
      owner (ownerToTell)
{
    fillMenu (sourceSelector, sourceItems);
    fillMenu (destinationSelector, destinationItems);
    // An interval of 0 keeps the amount continuous between -1 and 1, with no snapping to steps.
    amountSlider.setRange (minimumAmount, maximumAmount, 0.0);

    for (auto* child : { (juce::Component*) &sourceSelector, (juce::Component*) &destinationSelector,
                         (juce::Component*) &amountSlider })
    {
        addAndMakeVisible (child);
        // A press on a child selects the row as well as working the child.
        child->addMouseListener (this, false);
    }
    sourceSelector.addListener (this);
    destinationSelector.addListener (this);
    amountSlider.addListener (this);
}

ParameterModulator::Row::~Row()
{
    for (auto* child : { (juce::Component*) &sourceSelector, (juce::Component*) &destinationSelector,
                         (juce::Component*) &amountSlider })
        child->removeMouseListener (this);
    amountSlider.removeListener (this);
    destinationSelector.removeListener (this);
    sourceSelector.removeListener (this);
}

void ParameterModulator::Row::setSelected (bool shouldBeSelected)
{
    // Repaints only on a real change, so repeated calls from the owner redraw nothing.
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

void ParameterModulator::Row::comboBoxChanged (ComboBoxEx*)
{
    owner.rowEdited (this);
}

void ParameterModulator::Row::sliderValueChanged (juce::Slider*)
{
    owner.rowEdited (this);
}

void ParameterModulator::Row::mouseDown (const juce::MouseEvent&)
{
    owner.rowPressed (this);
}

void ParameterModulator::Row::paint (juce::Graphics& g)
{
    if (selected)
        g.fillAll (juce::Colour (selectedColour));
}

void ParameterModulator::Row::resized()
{
    auto area = getLocalBounds();
    // Source and destination take 150 pixels each with 2-pixel gaps, and the slider gets the rest.
    // In a 400-wide row the slider spans x 304 to 400, 96 pixels; a row narrower than 304 pixels
    // leaves the slider no width.
    sourceSelector.setBounds (area.removeFromLeft (selectorWidth));
    area.removeFromLeft (gap);
    destinationSelector.setBounds (area.removeFromLeft (selectorWidth));
    area.removeFromLeft (gap);
    amountSlider.setBounds (area);
}

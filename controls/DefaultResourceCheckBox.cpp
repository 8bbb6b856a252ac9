/*
 * Keeps a path field beside a check box in step: the box's tick enables the field. Ticking,
 * unticking or a new path from the field is passed to this component's listeners, last added
 * first. setPath shows a stored value without either part notifying anyone. Layout makes the
 * component as tall as its taller part and centres both parts vertically, with the field filling
 * the width after the box and pathGap.
 */
#include "DefaultResourceCheckBox.h"

#include "ListenerWalk.h"

DefaultResourceCheckBox::DefaultResourceCheckBox()
{
    checkBox.addListener (this);
    pathComponent.addListener (this);
    addAndMakeVisible (checkBox);
    addAndMakeVisible (pathComponent);
    updatePathEnablement();
}

DefaultResourceCheckBox::~DefaultResourceCheckBox()
{
    checkBox.removeListener (this);
    pathComponent.removeListener (this);
}

void DefaultResourceCheckBox::setPath (const juce::String& path)
{
    // dontSendNotification keeps checkBoxChanged from running, so nobody hears of the stored
    // value.
    checkBox.setToggleState (path.isNotEmpty(), juce::dontSendNotification);

    // The field's own listeners (this one) must not hear of a stored setting.
    if (! PathComponent::isSamePath (path, pathComponent.getPath()))
        pathComponent.setPath (path, false);

    // Needed because the quiet toggle above never reaches checkBoxChanged.
    updatePathEnablement();
}

void DefaultResourceCheckBox::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void DefaultResourceCheckBox::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void DefaultResourceCheckBox::notifyListeners()
{
    callLastToFirst (listeners, [this] (Listener& l) { l.defaultResourceChanged (this); });
}

void DefaultResourceCheckBox::updatePathEnablement()
{
    // The toolkit does nothing when the component's own flag is unchanged.
    pathComponent.setEnabled (checkBox.getToggleState());
}

void DefaultResourceCheckBox::checkBoxChanged (CheckBox*)
{
    // Enablement is updated before the listeners hear, so they see the field in its new state.
    updatePathEnablement();
    notifyListeners();
}

void DefaultResourceCheckBox::pathChanged (PathComponent*)
{
    notifyListeners();
}

void DefaultResourceCheckBox::lookAndFeelChanged()
{
    resized();
}

void DefaultResourceCheckBox::resized()
{
    // The height follows the taller part; only the width is left to the parent.
    setSize (getWidth(), juce::jmax (checkBox.getHeight(), pathComponent.getHeight()));

    checkBox.setTopLeftPosition (0, (getHeight() - checkBox.getHeight()) / 2);
    // The field starts pathGap after the check box's own width and takes the rest of the width.
    const int pathX = checkBox.getWidth() + pathGap;
    pathComponent.setBounds (pathX, (getHeight() - pathComponent.getHeight()) / 2, getWidth() - pathX,
                             pathComponent.getHeight());
}

void DefaultResourceCheckBox::childBoundsChanged (juce::Component* child)
{
    // A look and feel set on an ancestor reaches this before its parts.
    if (child == &checkBox || child == &pathComponent)
        resized();
}

#pragma once

#include "PathComponent.h"
#include "RadioButtons.h"

/** Radio buttons whose last option stands for a file of the user's choice:
    a path field on the last option's row, usable only while that option is
    selected. A newly chosen file counts as a change of the choice. Message
    thread only. */
class DefaultResourcesRadioButtons : public RadioButtons,
                                     public PathComponent::Listener
{
public:
    DefaultResourcesRadioButtons (const juce::String& title, const juce::StringArray& items);
    ~DefaultResourcesRadioButtons() override;

    PathComponent& getPathComponent() noexcept { return pathComponent; }

    /** Grows by half of what the path field stands out of its row. */
    void updateSize() override;
    /** Enables the path field exactly while the last option is selected. */
    void selectedIndexChanged() override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void pathChanged (PathComponent* component) override;

private:
    PathComponent pathComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultResourcesRadioButtons)
};

#pragma once

#include "CheckBox.h"
#include "PathComponent.h"

/** One setting made of a check box and a path field beside it: use a file
    of the user's choice as a default (a default MIDI controller map, say).
    The field is usable only while the box is ticked. Message thread only. */
class DefaultResourceCheckBox : public juce::Component,
                                public CheckBox::Listener,
                                public PathComponent::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The box was ticked or unticked, or the user picked a file. */
        virtual void defaultResourceChanged (DefaultResourceCheckBox* box) = 0;
    };

    static constexpr int pathGap = 5; // between the check box and the field

    DefaultResourceCheckBox();
    ~DefaultResourceCheckBox() override;

    /** Shows a stored setting without telling anyone: ticked for a
        non-empty path, unticked for an empty one; a path naming the shown
        file keeps the shown text. */
    void setPath (const juce::String& path);
    const juce::String& getPath() const noexcept { return pathComponent.getPath(); }
    bool isTicked() const noexcept { return checkBox.getToggleState(); }

    void setText (const juce::String& text) { checkBox.setText (text); }

    /** Null and present listeners are ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Enables the path field exactly while the box is ticked. */
    void updatePathEnablement();

    CheckBox& getCheckBox() noexcept { return checkBox; }
    PathComponent& getPathComponent() noexcept { return pathComponent; }

    void lookAndFeelChanged() override;
    void resized() override;
    /** The parts size themselves when they take a new look. */
    void childBoundsChanged (juce::Component* child) override;
    void checkBoxChanged (CheckBox* box) override;
    void pathChanged (PathComponent* component) override;

private:
    void notifyListeners();

    juce::Array<Listener*> listeners;
    PathComponent pathComponent;
    CheckBox checkBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultResourceCheckBox)
};

#pragma once

#include "BaseGFXController.h"
#include "GFXToggleButtonDragGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The skin's on/off switch for a boolean parameter, drawn from a strip of
    2 frames ("2D": off, on) or 4 ("3D": off, unused, on, on and held).
    A click flips it and writes the parameter. Toggles of one radio group in
    one parent exclude each other; toggles of one drag group switch together
    when the user presses one and drags sideways across the others.

    The radio group is kept here rather than in the toolkit button: the
    toolkit tells a button it turns off as if it had been clicked, which
    would write false to that toggle's parameter. Message thread only. */
class GFXToggleButton : public BaseGFXController,
                        public juce::Button
{
public:
    static constexpr int flatStyle = 0;
    static constexpr int threeDStyle = 1;

    explicit GFXToggleButton (const juce::String& name);
    ~GFXToggleButton() override;

    // Both bases take listeners of their own kind.
    using GUIController::addListener;
    using juce::Button::addListener;
    using juce::Button::clicked;

    /** Shows the parameter's state without writing it back. */
    void updateFromParameter (Parameter* parameter) override;

    /** Links, actions, position and size, then for a "ToggleButton" element
        the style, strip, click moment, radio group and drag group. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    /** A user change made by a drag group: shows the state and, when it
        changed, writes it as a click would. */
    void switchByUser (bool shouldBeOn);

    /** Joins the radio group (0: none); when on, the group's other toggles
        in the same parent turn off without writing. */
    void setRadioGroup (int groupId);
    int getRadioGroup() const noexcept { return radioGroup; }

    /** Joins the named drag group of that editor, leaving any earlier one;
        toggles read without an editor share one scope. */
    void joinDragGroup (const juce::Component* editor, const juce::String& name);
    bool isInDragGroup() const noexcept { return dragGroupKey.has_value(); }
    juce::String getDragGroupName() const { return dragGroupKey ? dragGroupKey->name : juce::String(); }

    int getStyle() const noexcept { return style; }

    void frameSizeChanged() override;
    void positionChanged() override;
    void blink() override;

    void clicked() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void showState (bool shouldBeOn);
    void writeUserState();
    void turnOffRadioSiblings();
    void leaveDragGroup();
    int frameFor (bool held) const;
    void paintWithoutStrip (juce::Graphics& g);

    int style = flatStyle;
    int radioGroup = 0;
    std::optional<GFXToggleButtonDragGroup::Key> dragGroupKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXToggleButton)
};

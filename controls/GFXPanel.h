#pragma once

#include "BaseGFXController.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ControlFactory;

/** Groups controls: draws the first frame of its strip as a background
    (nothing when transparent, light grey without a strip) and builds the
    controls listed in its "controls" element through a ControlFactory,
    placed relative to itself plus an optional offset. Its listener reaches
    every control inside. Panels nest. Mouse clicks pass through the panel
    itself to what lies below; its children get theirs. Message thread only;
    the control list has its own lock, as the editor's has. */
class GFXPanel : public BaseGFXController,
                 public juce::Component
{
public:
    /** The factory is borrowed and used only while the element is read; a
        panel given none reads the controls library's own tags. */
    explicit GFXPanel (const juce::String& name, const ControlFactory* factory = nullptr);
    ~GFXPanel() override;

    /** Visible while the parameter is on. */
    virtual void setVisibleFromParameter (Parameter* parameter);
    /** Hidden while the parameter is on. */
    virtual void setHiddenFromParameter (Parameter* parameter);

    /** Adds the listener to the panel and to every control made so far. */
    void addListener (Listener* listener) override;

    /** The common reading, the "transparent" flag of "gfx", then the
        controls, then the panel's own geometry. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    void setTransparent (bool shouldBeTransparent);
    bool isTransparent() const noexcept { return transparent; }

    int getNumControllers() const noexcept { return controllers.size(); }
    /** Null when the index is out of range. */
    GUIController* getController (int index) const noexcept { return controllers[index]; }

    void paint (juce::Graphics& g) override;

private:
    void readControls (const juce::XmlElement& controls, const ControlFactory& factory, ParameterManager& parameters,
                       EventsMap& events, juce::Component* editor);

    const ControlFactory* factory;
    // The component parts own the controls: deleting the panel deletes them.
    juce::OwnedArray<juce::Component> components;
    juce::Array<GUIController*, juce::CriticalSection> controllers;
    bool transparent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXPanel)
};

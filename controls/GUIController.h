#pragma once

#include "BlinkingComponent.h"

#include "ListenerWalk.h"
#include "Parameter.h"

#include <juce_core/juce_core.h>

class ParameterManager;
class EventsMap;

namespace juce
{
class Component;
}

/** Base of every skinned control: linked to at most one parameter, shows
    its value, writes user changes back to it and raises named events to its
    listeners (normally the editor). Message thread only: value updates come
    through the parameter's asynchronous notification. */
class GUIController : public Parameter::Listener,
                      public BlinkingComponent
{
public:
    /** How controls report; every callback is empty by default. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void controllerGestureBegin (GUIController*) {}
        virtual void controllerGestureEnd (GUIController*) {}
        virtual void controllerValueChanged (GUIController*) {}
        virtual void handleEvent (GUIController*, int /*eventId*/) {}
    };

    GUIController() = default;
    ~GUIController() override;

    /** Parameter::Listener: shows the value through updateFromParameter. */
    void parameterChanged (Parameter* parameter) override;
    void parameterChangeGestureBegin (Parameter*) override {}
    void parameterChangeGestureEnd (Parameter*) override {}

    /** Binds an action type of the control to an event; each control
        accepts its own types. */
    virtual void setAction (const juce::String& type, int eventId, const juce::String& displayName);

    /** Shows the parameter's current value. */
    virtual void updateFromParameter (Parameter* parameter);

    /** Appends the listener unless null or present. Listeners outlive the
        controls; there is no removal. */
    virtual void addListener (Listener* listener);

    /** Reads the control's skin element: its first "links" and "actions".
        The editor is the component building the controls; panels hand it on. */
    virtual void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                              juce::Component* editor);

    /** Tells every listener, last added first. */
    void sendEvent (int eventId);
    void sendValueChanged();
    void sendGestureBegin();
    void sendGestureEnd();

    /** Borrowed from the registry; null when unlinked. */
    Parameter* getLinkedParameter() const noexcept { return linkedParameter; }

    /** Links to parameter (null unlinks), moving the asynchronous
        registration from the old parameter. */
    void linkToParameter (Parameter* parameter);

    int getNumListeners() const noexcept { return listeners.size(); }

protected:
    /** Walks the listeners from the last to the first; a listener may remove
        itself or others while being called. */
    template <typename Callback>
    void callListeners (Callback&& callback)
    {
        callLastToFirst (listeners, callback);
    }

private:
    juce::Array<Listener*> listeners;
    Parameter* linkedParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (GUIController)
};

/*
 * Holds the control's single parameter link and its listeners. linkToParameter moves the
 * asynchronous registration between parameters, and parameterChanged hands each notification to
 * updateFromParameter. loadFromXml feeds the skin's links to linkToParameter and its actions to
 * the overridable setAction. The send methods broadcast events, value changes and gestures to the
 * listeners, last added first.
 */
#include "GUIController.h"

#include "EventsMap.h"
#include "ParameterManager.h"
#include "SkinXml.h"
#include "XmlAttributes.h"

#include <juce_gui_basics/juce_gui_basics.h>


GUIController::~GUIController()
{
    // Unregistering here keeps the parameter from notifying a destroyed control.
    if (linkedParameter != nullptr)
        linkedParameter->removeAsyncListener (this);
}

void GUIController::parameterChanged (Parameter* parameter)
{
    updateFromParameter (parameter);
}

// The base control accepts no action types.
void GUIController::setAction (const juce::String&, int, const juce::String&) {}

void GUIController::updateFromParameter (Parameter*) {}

void GUIController::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void GUIController::linkToParameter (Parameter* parameter)
{
    // Relinking the same parameter returns early, so it is never registered twice.
    if (parameter == linkedParameter)
        return;
    if (linkedParameter != nullptr)
        linkedParameter->removeAsyncListener (this);
    linkedParameter = parameter;
    if (linkedParameter != nullptr)
        linkedParameter->addAsyncListener (this);
}

void GUIController::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                                 juce::Component*)
{
    if (auto* links = findSkinChild (element, "links"))
    {
        for (auto* link : links->getChildIterator())
        {
            if (! link->getTagName().equalsIgnoreCase ("link"))
                continue;
            // The tag is matched in any case, but the "as" value must read exactly connectedTo.
            const auto as = getAttributeIgnoringCase (*link, "as");
            const auto name = getAttributeIgnoringCase (*link, "param");
            Parameter* parameter = nullptr;
            {
                // The registry lock is held only for the lookup, not for linking.
                const juce::ScopedReadLock registryLock (parameters.getLock());
                parameter = parameters.getParameterByName (name);
            }
            // Unknown parameters and other link kinds are skipped; the last valid link wins.
            if (parameter != nullptr && as == "connectedTo")
                linkToParameter (parameter);
        }
    }

    if (auto* actions = findSkinChild (element, "actions"))
    {
        for (auto* action : actions->getChildIterator())
        {
            if (! action->getTagName().equalsIgnoreCase ("action"))
                continue;
            const auto type = getAttributeIgnoringCase (*action, "type");
            // An event id of -1 is skipped, as is an action without a type.
            const int eventId = events.getId (getAttributeIgnoringCase (*action, "event"));
            if (type.isNotEmpty() && eventId != -1)
                setAction (type, eventId, events.getDisplayName (eventId));
        }
    }
}

void GUIController::sendEvent (int eventId)
{
    // The controller passes itself, so a listener shared by many controls can tell them apart.
    callListeners ([this, eventId] (Listener& listener) { listener.handleEvent (this, eventId); });
}

void GUIController::sendValueChanged()
{
    callListeners ([this] (Listener& listener) { listener.controllerValueChanged (this); });
}

void GUIController::sendGestureBegin()
{
    callListeners ([this] (Listener& listener) { listener.controllerGestureBegin (this); });
}

void GUIController::sendGestureEnd()
{
    callListeners ([this] (Listener& listener) { listener.controllerGestureEnd (this); });
}

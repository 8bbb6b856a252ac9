/*
 * Maps MIDI controller numbers to parameters through a fixed array indexed by controller, with at
 * most one controller per parameter. It also runs a learn mode, in which picking a parameter and a
 * controller in either order assigns them. Every change to the array, the selection and the names
 * is made under one lock. Three atomic flags record what changed, and a later asynchronous update
 * tells the listeners, last added first. Incoming controller messages set the mapped parameter's
 * value, and maps are written to and read from XML documents that carry the application's name.
 */
#include "MidiControl.h"

#include "DocumentReader.h"
#include "ListenerWalk.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"


namespace
{
// The 32-bit float nearest to 1/127, so that 127 gives exactly 1.
constexpr float controllerValueScale = 0.007874016f;

bool isValidController (int controller) noexcept
{
    return controller >= 0 && controller < MidiControl::numControllers;
}

template <typename Callback>
void callListeners (juce::Array<MidiControl::Listener*>& listeners, Callback&& callback)
{
    callLastToFirst (listeners, callback);
}
} // namespace

MidiControl::MidiControl (ParameterManager* manager)
    : parameterManager (manager)
{
    const juce::ScopedLock sl (lock);
    std::fill (std::begin (controllers), std::end (controllers), nullptr);
}

MidiControl::~MidiControl()
{
    asyncTrigger.detach();
    // cancelPendingUpdate drops an update already queued, so handleAsyncUpdate does not run once
    // this object is gone.
    cancelPendingUpdate();
}

// setLearnMode walks the list under the lock on whatever thread restores a
// state, so changes to it take the lock as well.
void MidiControl::addListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    if (listener != nullptr)
    {
        listeners.addIfNotAlreadyThere (listener);
        asyncTrigger.startRelay();
    }
}

void MidiControl::removeListener (Listener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

void MidiControl::postUpdate (std::atomic<bool>& flag)
{
    // The flag is stored before the trigger, so the update that follows sees it.
    flag.store (true);
    asyncTrigger.trigger(); // no allocation on the audio thread
}

void MidiControl::mapEdited()
{
    postUpdate (mapChanged);
    // The edit observer is told at once on the calling thread, under the lock whenever the caller
    // holds it. Listeners hear of the change only through the posted update.
    if (auto* observer = editObserver.load())
        observer->midiMapEdited();
}

void MidiControl::handleAsyncUpdate()
{
    // Take the flags before calling anyone: a flag raised by another thread
    // meanwhile comes with its own update and must not be lost.
    const bool map = mapChanged.exchange (false);
    const bool learn = learnStateChanged.exchange (false);
    const bool received = controllerReceived.exchange (false);

    // Each kind of change is reported once per update, however often its flag was raised, in the
    // order map, learn state, received controller.
    if (map)
        callListeners (listeners, [this] (Listener& l) { l.midiMapChanged (this); });
    if (learn)
        callListeners (listeners, [this] (Listener& l) { l.midiLearnStateChanged (this); });
    if (received)
        callListeners (listeners, [this] (Listener& l) { l.midiControllerReceived (this); });
}

//==============================================================================
void MidiControl::setLearnMode (bool on)
{
    const juce::ScopedLock sl (lock);
    if (learnMode.load() == on)
        return;

    learnMode.store (on);
    // Switching learn mode either way drops any half-made selection, so a session starts with
    // neither side chosen.
    selectedParameter = nullptr;
    selectedController = -1;
    callListeners (listeners, [this] (Listener& l) { l.midiLearnStateChanged (this); });
}

bool MidiControl::isLearnMode() const
{
    const juce::ScopedLock sl (lock);
    return learnMode.load();
}

void MidiControl::selectParameter (Parameter* parameter)
{
    const juce::ScopedLock sl (lock);
    if (parameter == selectedParameter)
        return;

    // Keep a controller chosen first; otherwise show the parameter's own.
    if (selectedController < 0 || selectedParameter != nullptr)
        selectedController = getControllerForParameter (parameter);
    selectedParameter = parameter;
    // Example in learn mode: moving CC 7 first leaves selectedController at 7 with no parameter.
    // Picking parameter P then keeps 7, and P is put on 7 if 7 holds nothing. If a full pair was
    // already chosen, picking P instead shows P's own controller, or -1.
    tryAssignSelection();
}

void MidiControl::selectController (int controller)
{
    const juce::ScopedLock sl (lock);
    if (controller == selectedController)
        return;

    // Keep a parameter chosen first; otherwise show the controller's own.
    if (selectedParameter == nullptr || selectedController >= 0)
        selectedParameter = getParameterForController (controller);
    selectedController = controller;
    // The mirror case: picking P first and then CC 7 keeps P and assigns it to 7 if 7 is free.
    // Otherwise the parameter shown is whatever 7 already drives, which may be null.
    tryAssignSelection();
}

void MidiControl::setSelection (Parameter* parameter, int controller)
{
    const juce::ScopedLock sl (lock);
    // Sets both sides without assigning or posting an update.
    selectedParameter = parameter;
    selectedController = controller;
}

void MidiControl::tryAssignSelection()
{
    const juce::ScopedLock sl (lock);
    // An occupied controller is never taken over from learn mode. The learn-state update is posted
    // whether or not anything was assigned.
    if (isValidController (selectedController) && selectedParameter != nullptr && controllers[selectedController] == nullptr)
        assign (selectedController, selectedParameter, true);
    postUpdate (learnStateChanged);
}

Parameter* MidiControl::getSelectedParameter() const
{
    const juce::ScopedLock sl (lock);
    return selectedParameter;
}

int MidiControl::getSelectedController() const
{
    const juce::ScopedLock sl (lock);
    return selectedController;
}

//==============================================================================
void MidiControl::placeParameter (int controller, Parameter* parameter)
{
    // Clearing the parameter's old entry first keeps one controller per parameter: moving P from
    // CC 1 to CC 5 empties CC 1 and leaves the count at 1. Callers hold the lock and pass a valid
    // controller.
    if (parameter != nullptr)
        for (auto*& entry : controllers)
            if (entry == parameter)
                entry = nullptr;

    controllers[controller] = parameter;
    assignmentCount = (int) std::count_if (std::begin (controllers), std::end (controllers), [] (Parameter* p) { return p != nullptr; });
}

void MidiControl::assign (int controller, Parameter* parameter, bool notify)
{
    const juce::ScopedLock sl (lock);
    // An entry that already holds this parameter means no edit and no notification. A null
    // parameter empties the entry.
    if (! isValidController (controller) || controllers[controller] == parameter)
        return;

    placeParameter (controller, parameter);
    if (notify)
        mapEdited();
}

void MidiControl::removeAssignment (int controller)
{
    const juce::ScopedLock sl (lock);
    if (isValidController (controller) && controllers[controller] != nullptr)
    {
        placeParameter (controller, nullptr);
        mapEdited();
    }

    // In learn mode the selection is reset and a learn-state update posted, even when the
    // controller held nothing.
    if (learnMode.load())
    {
        selectedParameter = nullptr;
        selectedController = -1;
        tryAssignSelection();
    }
}

void MidiControl::clear()
{
    const juce::ScopedLock sl (lock);
    // Both branches post a map update. Only a clear that removed something also tells the edit
    // observer.
    const bool hadAssignments = assignmentCount > 0;
    std::fill (std::begin (controllers), std::end (controllers), nullptr);
    assignmentCount = 0;
    if (hadAssignments)
        mapEdited();
    else
        postUpdate (mapChanged);
}

void MidiControl::handleMidiMessage (const juce::MidiMessage& message)
{
    if (! message.isController())
        return;

    const int controller = message.getControllerNumber();
    const int value = message.getControllerValue();
    if (! isValidController (controller))
        return;

    const juce::ScopedLock sl (lock);
    // In learn mode the incoming controller is selected first, which may assign it to the chosen
    // parameter, so the same message already moves that parameter.
    if (learnMode.load())
        selectController (controller);

    if (auto* parameter = controllers[controller])
    {
        parameter->setNormalisedValue ((float) value * controllerValueScale, true);
        // Listeners learn which parameter moved through the received-controller update.
        lastReceivedParameter.store (parameter);
        postUpdate (controllerReceived);
    }
}

int MidiControl::getControllerForParameter (Parameter* parameter) const
{
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < numControllers; ++i)
        if (controllers[i] == parameter)
            return i;
    return -1;
}

Parameter* MidiControl::getParameterForController (int controller) const
{
    const juce::ScopedLock sl (lock);
    return isValidController (controller) ? controllers[controller] : nullptr;
}

int MidiControl::getAssignmentCount() const
{
    const juce::ScopedLock sl (lock);
    return assignmentCount;
}

//==============================================================================
void MidiControl::setApplicationName (const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    applicationName = name;
}

juce::String MidiControl::getApplicationName() const
{
    const juce::ScopedLock sl (lock);
    return applicationName;
}

void MidiControl::setUseDefaultMapFile (bool shouldUse)
{
    const juce::ScopedLock sl (lock);
    useDefaultMapFile = shouldUse;
}

bool MidiControl::isUsingDefaultMapFile() const
{
    const juce::ScopedLock sl (lock);
    return useDefaultMapFile;
}

void MidiControl::setDefaultMapFile (const juce::String& path)
{
    const juce::ScopedLock sl (lock);
    defaultMapFile = path;
}

juce::String MidiControl::getDefaultMapFile() const
{
    const juce::ScopedLock sl (lock);
    return defaultMapFile;
}

//==============================================================================
bool MidiControl::isMapElement (const juce::XmlElement& element) const
{
    return element.getTagName().equalsIgnoreCase ("MidiControlMap") || element.getTagName().equalsIgnoreCase ("MidiCCMap");
}

bool MidiControl::isMapForApplication (const juce::XmlElement& element) const
{
    if (! isMapElement (element))
        return false;

    const juce::String ownName = getApplicationName();
    // An empty application name accepts any map element. Otherwise the name or the application
    // attribute must match, ignoring case.
    return ownName.isEmpty()
        || getAttributeIgnoringCase (element, "name").equalsIgnoreCase (ownName)
        || getAttributeIgnoringCase (element, "application").equalsIgnoreCase (ownName);
}

bool MidiControl::loadFromXml (const juce::XmlElement& element)
{
    // Anything but a map of ours (a preset file given the map's extension,
    // another product's map) would only throw the user's assignments away.
    if (! isMapForApplication (element))
        return false;

    // Leaving learn mode first drops the selection, so a half-made pair cannot be assigned into
    // the new map.
    setLearnMode (false);
    {
        const juce::ScopedLock sl (lock);
        // Emptied without mapEdited, so the whole load reports one edit at the end, even when no
        // assignment is read.
        std::fill (std::begin (controllers), std::end (controllers), nullptr);
        assignmentCount = 0;
    }

    for (auto* child : element.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("assign"))
            continue;

        // Assignments naming an unknown or non-automatable parameter are dropped. Later lines win:
        // a repeated parameter moves to the later controller, and a repeated controller takes the
        // later parameter.
        auto* parameter = parameterManager != nullptr ? parameterManager->getParameterByName (getAttributeIgnoringCase (*child, "param")) : nullptr;
        if (parameter == nullptr || ! parameter->isAutomatable())
            continue;

        // Negative numbers are skipped as well: they have no entry.
        const int controller = getLeadingInteger (getAttributeIgnoringCase (*child, "CC"));
        if (! isValidController (controller))
            continue;

        const juce::ScopedLock sl (lock);
        placeParameter (controller, parameter);
    }

    mapEdited();
    return true;
}

std::unique_ptr<juce::XmlElement> MidiControl::createXml() const
{
    const juce::ScopedLock sl (lock);
    // Written under the tag and attribute that isMapForApplication accepts, with one assign child
    // per occupied controller in ascending CC order.
    auto element = std::make_unique<juce::XmlElement> ("MidiControlMap");
    element->setAttribute ("name", applicationName);
    for (int i = 0; i < numControllers; ++i)
    {
        if (auto* parameter = controllers[i])
        {
            auto* assignment = element->createNewChildElement ("assign");
            assignment->setAttribute ("CC", i);
            assignment->setAttribute ("param", parameter->getName());
        }
    }
    return element;
}

bool MidiControl::loadFromFile (const juce::File& file)
{
    // A missing or refused file returns false and leaves the current map untouched.
    if (auto element = DocumentReader::readFile (file).element)
        return loadFromXml (*element);
    return false;
}

bool MidiControl::isMapFile (const juce::File& file) const
{
    // The whole file is read and parsed only to test its root, with the same check loadFromXml
    // applies first.
    const auto element = DocumentReader::readFile (file).element;
    return element != nullptr && isMapForApplication (*element);
}

bool MidiControl::saveToFile (const juce::File& file) const
{
    return writeXmlDocument (*createXml(), file);
}

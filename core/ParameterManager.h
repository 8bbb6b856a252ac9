#pragma once

#include "Parameter.h"

#include <juce_core/juce_core.h>

/** The registry of a plug-in instance's parameters: owns them, finds them by
    index or by name in constant time, and reaches one or all of them under
    its reader/writer lock.

    Every lookup, getter, setter by index, listener registration and
    notifyAll holds the read side for its whole duration, listener calls
    included, so those listeners may use the registry again (but must not add
    or clear parameters). Only clear and addParameter take the write side;
    they run while the instance is built, before other threads use it. */
class ParameterManager
{
public:
    /** The hidden preset parameters, registered by the preset layer. */
    static constexpr int currentPresetNumberIndex = 110000;
    static constexpr int currentPresetNameIndex = 110001;

    ParameterManager();
    virtual ~ParameterManager();

    /** Parses the embedded XML resource and loads it as a parameter table;
        a missing resource or unparsable text changes nothing. */
    void loadFromResource (const juce::String& resourceName);

    /** Clears the registry, then, when the root is "PluginParameters" (any
        case), registers one parameter per valid "param" child. */
    void loadFromXml (const juce::XmlElement& element);

    /** Deletes every parameter. */
    void clear();

    /** Takes ownership. False when the object is registered already (it
        stays registered) or when its index or name is taken (the new one is
        deleted: the first declaration wins). */
    bool addParameter (Parameter* parameter);

    /** Null when absent. */
    Parameter* getParameter (int index) const;
    /** Exact, case-sensitive match; null when absent. */
    Parameter* getParameterByName (const juce::String& name) const;

    /** The number of parameters and the one at a position, in registration
        order (null outside). */
    int getNumParameters() const;
    Parameter* getParameterAt (int position) const;

    /** Empty text or 0 when there is no such parameter. */
    juce::String getName (int index) const;
    float getValue (int index) const;
    float getNormalisedValue (int index) const;
    juce::String getText (int index) const;

    /** With notification; nothing when absent. */
    void setValue (int index, float value);
    void setNormalisedValue (int index, float value);
    void setCurrentPresetNumber (int number);
    void setCurrentPresetName (const juce::String& presetName);

    /** On every parameter, in registration order. */
    void addListenerToAll (Parameter::Listener* listener);
    void addAsyncListenerToAll (Parameter::Listener* listener);
    void removeAsyncListenerFromAll (Parameter::Listener* listener);

    /** On one parameter; nothing when absent. */
    void addListener (int index, Parameter::Listener* listener);
    void addAsyncListener (int index, Parameter::Listener* listener);
    void removeAsyncListener (int index, Parameter::Listener* listener);

    /** Every parameter tells its synchronous listeners and posts its
        asynchronous update; values stay as they are. */
    void notifyAll();

    /** For callers that keep the read side across several lookups. */
    const juce::ReadWriteLock& getLock() const noexcept { return lock; }

private:
    struct IndexHash
    {
        static int generateHash (int key, int upperLimit) noexcept;
    };

    struct NameHash
    {
        static int generateHash (const juce::String& key, int upperLimit) noexcept;
    };

    // Far more slots than parameters, so a lookup touches one short chain.
    static constexpr int hashSlots = 10000;

    Parameter* findByIndex (int index) const;
    Parameter* findByName (const juce::String& name) const;

    juce::OwnedArray<Parameter> parameters;
    juce::HashMap<int, Parameter*, IndexHash> byIndex { hashSlots };
    juce::HashMap<juce::String, Parameter*, NameHash> byName { hashSlots };
    juce::ReadWriteLock lock;

    JUCE_DECLARE_NON_COPYABLE (ParameterManager)
};

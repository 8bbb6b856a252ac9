/*
 * Builds and serves the parameter registry. loadFromXml walks the "param" rows, createParameter
 * builds a parameter of the kind named by each row's "type", and addParameter files it in the
 * owning array and in two hash maps, one keyed by index and one by name. Every lookup, setter and
 * listener call takes the read side of the lock. Only clear and addParameter take the write side.
 * The private find helpers take no lock, so their callers must already hold one.
 */
#include "ParameterManager.h"

#include "MidiNoteNames.h"
#include "Resources.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

namespace
{
// Note values from the table are clamped into 0..maxNote.
constexpr int maxNote = 127;

// Only the first non-space character decides, so "1", "true", "Yes" and "y..." all read as
// automatable and everything else reads as not automatable.
bool readAutomatableFlag (const juce::String& text)
{
    const auto c = *text.trimStart().getCharPointer();
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

std::unique_ptr<Parameter> createParameter (const juce::XmlElement& row, int index, const juce::String& name)
{
    // Without a "type" attribute the row is a float. The comparisons below match case exactly, so
    // "Float" falls through to null and the row is skipped.
    const juce::String type = hasAttributeIgnoringCase (row, "type") ? getAttributeIgnoringCase (row, "type") : juce::String ("float");
    const juce::String valueText = getAttributeIgnoringCase (row, "value");
    const bool hasMin = hasAttributeIgnoringCase (row, "min");
    const bool hasMax = hasAttributeIgnoringCase (row, "max");
    const juce::String minText = getAttributeIgnoringCase (row, "min");
    const juce::String maxText = getAttributeIgnoringCase (row, "max");

    if (type == "float")
    {
        // Missing bounds give the range 0..1; FloatParameter clamps the value into it.
        const float minimum = hasMin ? getLeadingFloat (minText) : 0.0f;
        const float maximum = hasMax ? getLeadingFloat (maxText) : 1.0f;
        return std::make_unique<FloatParameter> (index, name, minimum, maximum, getLeadingFloat (valueText));
    }
    if (type == "int")
    {
        // Same default range as floats: 0..1, with the value clamped by IntParameter.
        const int minimum = hasMin ? getLeadingInteger (minText) : 0;
        const int maximum = hasMax ? getLeadingInteger (maxText) : 1;
        return std::make_unique<IntParameter> (index, name, minimum, maximum, getLeadingInteger (valueText));
    }
    if (type == "string")
        return std::make_unique<StringParameter> (index, name, valueText);
    if (type == "bool" || type == "state")
    {
        // Built false, then set through setText so that words such as "on" or "yes" and numbers
        // are all accepted. No listeners are registered yet, so the notification reaches no
        // listener.
        auto parameter = std::make_unique<BoolParameter> (index, name, false, type == "state" ? BoolParameter::onOff : BoolParameter::trueFalse);
        parameter->setText (valueText, true);
        return parameter;
    }
    if (type == "enum")
        return std::make_unique<EnumParameter> (index, name, getAttributeIgnoringCase (row, "enum"), valueText);
    if (type == "note")
        return std::make_unique<NoteParameter> (index, name, juce::jlimit (0, maxNote, getMidiNoteNumber (valueText)));
    // An unknown type gives null, and loadFromXml skips that row.
    return nullptr;
}
} // namespace

int ParameterManager::IndexHash::generateHash (int key, int upperLimit) noexcept
{
    // Widening to 64 bits before negating keeps the most negative int from overflowing. For
    // example, -7 and 7 both land in slot 7.
    const juce::int64 magnitude = key < 0 ? -(juce::int64) key : (juce::int64) key;
    return (int) (magnitude % upperLimit);
}

int ParameterManager::NameHash::generateHash (const juce::String& key, int upperLimit) noexcept
{
    juce::uint32 h = 0;
    // A polynomial hash in wrapping unsigned arithmetic. For "ab": 0*31+97 = 97, then 97*31+98 =
    // 3105, which is slot 3105 of 10000.
    for (auto p = key.getCharPointer(); ! p.isEmpty(); ++p)
        h = 31 * h + (juce::uint32) *p;
    return (int) (h % (juce::uint32) upperLimit);
}

ParameterManager::ParameterManager()
{
    // The lock's first release shrinks its reader table once; do it here
    // rather than on the audio thread.
    lock.enterRead();
    lock.exitRead();
}

ParameterManager::~ParameterManager()
{
    // Deletes the parameters under the write lock; no other thread may still use them.
    clear();
}

void ParameterManager::loadFromResource (const juce::String& resourceName)
{
    if (auto root = juce::parseXML (getResourceString (resourceName)))
        loadFromXml (*root);
}

void ParameterManager::loadFromXml (const juce::XmlElement& element)
{
    // Clearing first makes a reload replace the table; a wrong root tag leaves the registry empty.
    clear();
    if (! element.getTagName().equalsIgnoreCase ("PluginParameters"))
        return;

    for (auto* row : element.getChildIterator())
    {
        if (! row->getTagName().equalsIgnoreCase ("param"))
            continue;

        // A missing index becomes -1 and is skipped, so an explicit index of -1 is skipped too.
        const int index = hasAttributeIgnoringCase (*row, "index") ? getLeadingInteger (getAttributeIgnoringCase (*row, "index")) : -1;
        const juce::String name = getAttributeIgnoringCase (*row, "name");
        if (index == -1 || name.isEmpty())
            continue;

        auto parameter = createParameter (*row, index, name);
        if (parameter == nullptr)
            continue;

        parameter->setAutomatable (readAutomatableFlag (getAttributeIgnoringCase (*row, "auto")));
        // Ownership passes to the registry, which deletes the parameter itself if its index or
        // name is already taken.
        addParameter (parameter.release());
    }
}

void ParameterManager::clear()
{
    const juce::ScopedWriteLock sl (lock);
    byIndex.clear();
    byName.clear();
    parameters.clear();
}

bool ParameterManager::addParameter (Parameter* parameter)
{
    if (parameter == nullptr)
        return false;

    const juce::ScopedWriteLock sl (lock);
    // The same object is already owned here, so it must not be deleted.
    if (parameters.contains (parameter))
        return false;

    // Either key clashing rejects the newcomer, so each index and each name maps to exactly one
    // parameter.
    if (byIndex.contains (parameter->getIndex()) || byName.contains (parameter->getName()))
    {
        delete parameter;
        return false;
    }

    parameters.add (parameter);
    byIndex.set (parameter->getIndex(), parameter);
    byName.set (parameter->getName(), parameter);
    return true;
}

Parameter* ParameterManager::findByIndex (int index) const
{
    // HashMap's operator[] gives a default null for a missing key. The caller holds the lock.
    return byIndex[index];
}

Parameter* ParameterManager::findByName (const juce::String& name) const
{
    return byName[name];
}

Parameter* ParameterManager::getParameter (int index) const
{
    const juce::ScopedReadLock sl (lock);
    return findByIndex (index);
}

Parameter* ParameterManager::getParameterByName (const juce::String& name) const
{
    const juce::ScopedReadLock sl (lock);
    return findByName (name);
}

int ParameterManager::getNumParameters() const
{
    const juce::ScopedReadLock sl (lock);
    return parameters.size();
}

Parameter* ParameterManager::getParameterAt (int position) const
{
    const juce::ScopedReadLock sl (lock);
    // OwnedArray's operator[] gives null for a position outside the array.
    return parameters[position];
}

juce::String ParameterManager::getName (int index) const
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (index))
        return parameter->getName();
    return {};
}

float ParameterManager::getValue (int index) const
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (index))
        return parameter->getValue();
    return 0.0f;
}

float ParameterManager::getNormalisedValue (int index) const
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (index))
        return parameter->getNormalisedValue();
    return 0.0f;
}

juce::String ParameterManager::getText (int index) const
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (index))
        return parameter->getText();
    return {};
}

void ParameterManager::setValue (int index, float value)
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (index))
        parameter->setValue (value, true);
}

void ParameterManager::setNormalisedValue (int index, float value)
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (index))
        parameter->setNormalisedValue (value, true);
}

void ParameterManager::setCurrentPresetNumber (int number)
{
    const juce::ScopedReadLock sl (lock);
    // The preset layer may not have registered this parameter; then nothing happens.
    if (auto* parameter = findByIndex (currentPresetNumberIndex))
        parameter->setIntValue (number, true);
}

void ParameterManager::setCurrentPresetName (const juce::String& presetName)
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (currentPresetNameIndex))
        parameter->setText (presetName, true);
}

void ParameterManager::addListenerToAll (Parameter::Listener* listener)
{
    const juce::ScopedReadLock sl (lock);
    for (auto* parameter : parameters)
        parameter->addListener (listener);
}

void ParameterManager::addAsyncListenerToAll (Parameter::Listener* listener)
{
    const juce::ScopedReadLock sl (lock);
    for (auto* parameter : parameters)
        parameter->addAsyncListener (listener);
}

void ParameterManager::removeAsyncListenerFromAll (Parameter::Listener* listener)
{
    const juce::ScopedReadLock sl (lock);
    for (auto* parameter : parameters)
        parameter->removeAsyncListener (listener);
}

void ParameterManager::addListener (int index, Parameter::Listener* listener)
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (index))
        parameter->addListener (listener);
}

void ParameterManager::addAsyncListener (int index, Parameter::Listener* listener)
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (index))
        parameter->addAsyncListener (listener);
}

void ParameterManager::removeAsyncListener (int index, Parameter::Listener* listener)
{
    const juce::ScopedReadLock sl (lock);
    if (auto* parameter = findByIndex (index))
        parameter->removeAsyncListener (listener);
}

void ParameterManager::notifyAll()
{
    const juce::ScopedReadLock sl (lock);
    for (auto* parameter : parameters)
    {
        // Synchronous listeners run here on the calling thread, still under the read lock. The
        // asynchronous update is posted without allocating, even off the message thread.
        parameter->callListeners();
        parameter->postAsyncUpdate();
    }
}

#include "BasePlugin.h"

#include "DocumentReader.h"
#include "ListenerWalk.h"
#include "PersistentEditor.h"
#include "Resources.h"
#include "XmlAttributes.h"

#include <algorithm>
#include <cstring>

namespace
{
// Depth of the host restores running on this thread.
thread_local int hostRestoreDepth = 0;
// Depth of the host's program loads running on this thread.
thread_local int hostLoadDepth = 0;

constexpr juce::uint32 stateBlobMagic = 0x21324356; // "VC2!" little-endian
constexpr int stateBlobHeaderBytes = 8;
constexpr int numDebugParameters = 12;
constexpr int firstDebugParameterIndex = 300000;
constexpr int firstDebugEventId = 10000;
constexpr int hostTextDecimals = 9;
} // namespace

BasePlugin::BasePlugin()
{
    {
        const juce::ScopedLock scopedLock (hostSlotsLock);
        hostSlots.ensureStorageAllocated (maxHostSlots);
    }

    for (auto& value : lastHostValues)
        value.store (0.0f);
    for (auto& flag : hostWriting)
        flag.store (0);
    for (auto& count : openGestures)
        count.store (0);

    parameters.loadFromResource ("parameters.xml");
    midiControl = std::make_unique<MidiControl> (&parameters);
    midiControl->setEditObserver (this);

    events.loadFromResource ("events.xml");
    for (const auto& builtIn : EventsMap::builtInEvents)
        events.add (builtIn.id, builtIn.name); // refused when the id or the name is taken
}

BasePlugin::~BasePlugin()
{
    if (auto* timer = dynamic_cast<juce::Timer*> (editor.get()))
        timer->stopTimer();

    editor.reset();
    stateListeners.clear();
    midiControl->setEditObserver (nullptr);
    cancelPendingUpdate();
}

//==============================================================================
void BasePlugin::setUp (const juce::File& pluginFolderOverride)
{
    const auto moduleFile = getModuleFile();
    pluginFile = moduleFile.getFullPathName();
    pluginFolder = pluginFolderOverride != juce::File() ? pluginFolderOverride : moduleFile.getParentDirectory();

    midiControl->setApplicationName (getPluginName());

    if (isDebugMode())
        createDebugParameters();
}

void BasePlugin::publishInitialValues()
{
    // Also without an editor: the engine and the preset layer need every value once.
    parameters.notifyAll();
}

juce::Component* BasePlugin::createEditorComponent()
{
    if (editor != nullptr)
        return editor.get();

    editor = createPluginEditor();
    if (editor == nullptr)
        return nullptr;

    if (auto* steps = dynamic_cast<PersistentEditor*> (editor.get()))
    {
        steps->createDefaultLayout();
        if (isDebugMode())
            steps->createDebugPanel();
    }

    editor->sendLookAndFeelChange();

    // The controls show the current values; the engine and the presets have
    // them already, and hearing them again could store presets or reach the host.
    const juce::ScopedReadLock lock (parameters.getLock());
    for (int i = 0; i < parameters.getNumParameters(); ++i)
        if (auto* parameter = parameters.getParameterAt (i))
            parameter->postAsyncUpdate();

    return editor.get();
}

juce::Point<int> BasePlugin::getInitialEditorSize() const { return {}; }

void BasePlugin::createDebugParameters()
{
    for (int i = 0; i < numDebugParameters; ++i)
    {
        auto* parameter = new FloatParameter (firstDebugParameterIndex + i, "Debug Parameter " + juce::String (i), 0.0f, 1.0f, 0.0f);

        if (parameters.addParameter (parameter))
            parameter->addListener (this);

        events.add (firstDebugEventId + i, "Debug Event " + juce::String (i));
    }
}

//==============================================================================
void BasePlugin::initialise()
{
    parameters.addListenerToAll (this);
    loadSettings();

    if (midiControl->isUsingDefaultMapFile() && midiControl->getDefaultMapFile().isNotEmpty())
        midiControl->loadFromFile (juce::File (midiControl->getDefaultMapFile()));

    initialisationFinished();
}

std::unique_ptr<juce::Component> BasePlugin::createPluginEditor() { return nullptr; }
juce::String BasePlugin::getPluginName() const { return "BasePlugin"; }
juce::String BasePlugin::getPluginShortName() const { return "XX"; }
bool BasePlugin::isPluginStateXml (const juce::XmlElement& element) { return isSettingsXml (element, "PluginState"); }
void BasePlugin::restorePluginState (const juce::XmlElement&) {}
std::unique_ptr<juce::XmlElement> BasePlugin::createPluginStateXml() { return nullptr; }
void BasePlugin::restoreProgramState (const juce::XmlElement&) {}
std::unique_ptr<juce::XmlElement> BasePlugin::createProgramStateXml() { return nullptr; }
bool BasePlugin::isUserSettingsXml (const juce::XmlElement& element) { return isSettingsXml (element, "UserSettings"); }
void BasePlugin::restoreUserSettings (const juce::XmlElement&) {}
std::unique_ptr<juce::XmlElement> BasePlugin::createUserSettingsXml() { return nullptr; }
int BasePlugin::getNumHostParameters() const { return maxHostSlots; }
juce::String BasePlugin::getParameterDisplayText (int parameterIndex) { return parameters.getText (parameterIndex); }
void BasePlugin::handleEvent (int) {}
bool BasePlugin::isDebugMode() const { return false; }
void BasePlugin::initialisationFinished() {}
int BasePlugin::getNumPluginInputs() { return 0; }
int BasePlugin::getNumPluginOutputs() { return 0; }
juce::String BasePlugin::getNameOfMidiKey (int) { return {}; }

//==============================================================================
namespace
{
// Slots the arrays can hold; a product declaring more than 128 gets 128.
int usableSlots (int declared) { return juce::jlimit (0, BasePlugin::maxHostSlots, declared); }
bool isSlotBelow (int slot, int count) { return (unsigned) slot < (unsigned) count; }
} // namespace

int BasePlugin::getNumParameters() { return getNumHostParameters(); }

bool BasePlugin::isParameterAutomatable (int slot) const { return isSlotBelow (slot, getNumHostParameters()); }

Parameter* BasePlugin::getHostSlotParameter (int slot) const
{
    const juce::ScopedLock scopedLock (hostSlotsLock);
    return hostSlots[slot];
}

const juce::String BasePlugin::getParameterName (int slot)
{
    if (! isSlotBelow (slot, usableSlots (getNumHostParameters())))
        return {};

    if (auto* parameter = getHostSlotParameter (slot))
        return parameter->getName();

    return "Parameter " + juce::String (slot + 1);
}

float BasePlugin::getParameter (int slot)
{
    if (! isSlotBelow (slot, usableSlots (getNumHostParameters())))
        return 0.0f;

    if (auto* parameter = getHostSlotParameter (slot))
        return parameter->getNormalisedValue();

    return lastHostValues[(size_t) slot].load();
}

const juce::String BasePlugin::getParameterText (int slot)
{
    if (! isSlotBelow (slot, usableSlots (getNumHostParameters())))
        return {};

    if (auto* parameter = getHostSlotParameter (slot))
        return getParameterDisplayText (parameter->getIndex());

    return juce::String (lastHostValues[(size_t) slot].load(), hostTextDecimals);
}

void BasePlugin::setParameter (int slot, float value)
{
    if (! isSlotBelow (slot, usableSlots (getNumHostParameters())))
        return;

    lastHostValues[(size_t) slot].store (value);

    auto* parameter = getHostSlotParameter (slot);
    if (parameter == nullptr)
        return;

    // Marks the slot so that parameterChanged does not echo the host's own write.
    hostWriting[(size_t) slot].exchange (1);
    parameter->setNormalisedValue (value, true);
    hostWriting[(size_t) slot].exchange (0);
}

void BasePlugin::bindHostSlot (int slot, Parameter* parameter)
{
    if (! isSlotBelow (slot, maxHostSlots))
        return;

    {
        const juce::ScopedLock scopedLock (hostSlotsLock);
        while (hostSlots.size() <= slot)
            hostSlots.add (nullptr);
        hostSlots.set (slot, parameter);
    }

    if (parameter != nullptr)
    {
        const juce::ScopedLock scopedLock (hostSlotOfIndexLock);
        hostSlotOfIndex.set (parameter->getIndex(), slot);
    }
}

int BasePlugin::getHostSlotOfIndex (int parameterIndex) const
{
    const juce::ScopedLock scopedLock (hostSlotOfIndexLock);
    return hostSlotOfIndex.contains (parameterIndex) ? hostSlotOfIndex[parameterIndex] : -1;
}

void BasePlugin::parameterChanged (Parameter* parameter)
{
    const int slot = getHostSlotOfIndex (parameter->getIndex());
    if (slot < 0)
        return;

    const float value = parameter->getNormalisedValue();

    if (hostWriting[(size_t) slot].load() == 0 && hostRestoreDepth == 0)
        if (auto* listener = hostListener.load())
            listener->hostParameterChanged (slot, value);
}

void BasePlugin::parameterChangeGestureBegin (Parameter* parameter)
{
    const int slot = getHostSlotOfIndex (parameter->getIndex());
    if (! isSlotBelow (slot, maxHostSlots))
        return;
    if (auto* listener = hostListener.load())
    {
        openGestures[(size_t) slot].fetch_add (1);
        listener->hostGestureBegin (slot);
    }
}

void BasePlugin::parameterChangeGestureEnd (Parameter* parameter)
{
    const int slot = getHostSlotOfIndex (parameter->getIndex());
    if (! isSlotBelow (slot, maxHostSlots))
        return;
    // A gesture ended already (its window closed) ends nothing more.
    auto& open = openGestures[(size_t) slot];
    for (int count = open.load(); count > 0;)
        if (open.compare_exchange_weak (count, count - 1))
        {
            if (auto* listener = hostListener.load())
                listener->hostGestureEnd (slot);
            return;
        }
}

void BasePlugin::endOpenGestures()
{
    for (int slot = 0; slot < maxHostSlots; ++slot)
        for (int count = openGestures[(size_t) slot].exchange (0); count > 0; --count)
            if (auto* listener = hostListener.load())
                listener->hostGestureEnd (slot);
}

BasePlugin::ScopedHostRestore::ScopedHostRestore() noexcept { ++hostRestoreDepth; }
BasePlugin::ScopedHostRestore::~ScopedHostRestore() { --hostRestoreDepth; }
bool BasePlugin::ScopedHostRestore::isActive() noexcept { return hostRestoreDepth > 0; }

BasePlugin::ScopedHostLoad::ScopedHostLoad() noexcept { ++hostLoadDepth; }
BasePlugin::ScopedHostLoad::~ScopedHostLoad() { --hostLoadDepth; }

void BasePlugin::announceStateChange() noexcept
{
    if (hostRestoreDepth > 0 || hostLoadDepth > 0)
        return;
    if (auto* listener = hostListener.load())
        listener->hostStateChanged();
}

//==============================================================================
const juce::String BasePlugin::getName() const { return getPluginName(); }
void BasePlugin::prepareToPlay (double, int) {}
void BasePlugin::releaseResources() {}
void BasePlugin::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

juce::AudioProcessorEditor* BasePlugin::createEditor()
{
    if (createEditorComponent() == nullptr)
        return nullptr;

    return new AudioProcessorEditorWrapper (*this, *editor);
}

//==============================================================================
void BasePlugin::writeStateBlob (const juce::XmlElement& element, juce::MemoryBlock& destination)
{
    const auto text = createDocumentText (element, juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto textBytes = text.getNumBytesAsUTF8();

    // Header, text, a terminating zero and a spare zero byte.
    destination.setSize (textBytes + stateBlobHeaderBytes + 2, true);
    destination.fillWith (0);

    auto* bytes = static_cast<char*> (destination.getData());
    const auto magic = juce::ByteOrder::swapIfBigEndian (stateBlobMagic);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) textBytes);
    std::memcpy (bytes, &magic, 4);
    std::memcpy (bytes + 4, &length, 4);
    std::memcpy (bytes + stateBlobHeaderBytes, text.toRawUTF8(), textBytes);
}

std::unique_ptr<juce::XmlElement> BasePlugin::readStateBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= stateBlobHeaderBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateBlobMagic)
        return nullptr;

    const auto textBytes = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (textBytes <= 0)
        return nullptr;

    const int available = juce::jmin (textBytes, sizeInBytes - stateBlobHeaderBytes);
    return DocumentReader::parse (bytes + stateBlobHeaderBytes, (size_t) available);
}

void BasePlugin::getStateInformation (juce::MemoryBlock& destination)
{
    if (auto element = createPluginStateXml())
        writeStateBlob (*element, destination);

    stateSaved.exchange (1);
    triggerAsyncUpdate();
}

void BasePlugin::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto element = readStateBlob (data, sizeInBytes))
    {
        // The host's own session coming back: it knows these values already,
        // and reports would mark the reopened session as modified.
        const ScopedHostRestore restoring;
        restorePluginState (*element);
    }

    stateRestored.exchange (1);
    triggerAsyncUpdate();
}

void BasePlugin::getCurrentProgramStateInformation (juce::MemoryBlock& destination)
{
    if (auto element = createProgramStateXml())
        writeStateBlob (*element, destination);
}

void BasePlugin::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    // The host's own preset: it hears the values, and the preset it loaded
    // is not to show as modified.
    const ScopedHostLoad loading;
    if (auto element = readStateBlob (data, sizeInBytes))
        restoreProgramState (*element);
}

void BasePlugin::handleAsyncUpdate()
{
    if (stateRestored.exchange (0) == 1)
        callLastToFirst (stateListeners, [] (StateListener& l) { l.pluginStateRestored(); });

    if (stateSaved.exchange (0) == 1)
        callLastToFirst (stateListeners, [this] (StateListener& l) { l.pluginStateSaved (this); });
}

void BasePlugin::addStateListener (StateListener* listener)
{
    if (listener != nullptr)
        stateListeners.addIfNotAlreadyThere (listener);
}

void BasePlugin::removeStateListener (StateListener* listener) { stateListeners.removeFirstMatchingValue (listener); }

//==============================================================================
juce::File BasePlugin::getSettingsFile()
{
    // Before setUp there is no folder; never fall back to the root directory.
    if (pluginFolder == juce::File())
        return {};

    return pluginFolder.getChildFile (getPluginName() + ".ini");
}

void BasePlugin::loadSettings()
{
    const auto file = getSettingsFile();
    if (file == juce::File())
        return;

    const juce::ScopedLock scopedLock (settingsLock);
    auto document = DocumentReader::readFile (file);
    if (document.element != nullptr)
        restoreUserSettings (*document.element);

    // What this instance changes from here on is its own to write.
    settingsInFile = createUserSettingsXml();

    if (document.element != nullptr && isUserSettingsXml (*document.element))
    {
        juce::Array<SettingsMerge::Entry> entries;
        getUserSettingsEntries (entries);
        for (const auto& entry : entries)
            SettingsMerge::put (settingsSeen, *document.element, entry);
    }
}

bool BasePlugin::reloadShownSettings()
{
    const auto file = getSettingsFile();
    if (file == juce::File())
        return false;

    const juce::ScopedLock scopedLock (settingsLock);
    auto document = DocumentReader::readFile (file);
    if (document.element == nullptr || ! isUserSettingsXml (*document.element))
        return false;

    auto settings = createUserSettingsXml();
    if (settings == nullptr)
        return false;

    juce::Array<SettingsMerge::Entry> entries;
    getUserSettingsEntries (entries);

    // This instance's own settings with the shown ones as the file has them,
    // restored as a start-up restores the file.
    for (const auto& entry : entries)
        if (entry.shown)
            SettingsMerge::put (*settings, *document.element, entry);
    restoreUserSettings (*settings);

    // Read from the file, they are no change of this instance's to write.
    auto current = createUserSettingsXml();
    for (const auto& entry : entries)
    {
        if (! entry.shown)
            continue;
        if (current != nullptr && settingsInFile != nullptr)
            SettingsMerge::put (*settingsInFile, *current, entry);
        SettingsMerge::put (settingsSeen, *document.element, entry);
    }
    return true;
}

BasePlugin::SettingsSave BasePlugin::saveSettings (const juce::StringArray& chosen)
{
    const auto file = getSettingsFile();
    if (file == juce::File())
        return SettingsSave::nothingNew;

    const juce::ScopedLock scopedLock (settingsLock);
    auto current = createUserSettingsXml();
    if (current == nullptr)
        return SettingsSave::nothingNew;

    // Read again: other instances may have written it since.
    auto document = DocumentReader::readFile (file);

    // A file that is there but refused may hold the user's settings in a
    // form we cannot read (or a hostile one): it is left alone.
    if (document.status == DocumentReader::FileStatus::refused)
        return SettingsSave::unreadable;

    const juce::XmlElement* toWrite = current.get();
    juce::Array<SettingsMerge::Entry> written;

    if (document.element != nullptr && isUserSettingsXml (*document.element))
    {
        juce::Array<SettingsMerge::Entry> entries;
        getUserSettingsEntries (entries);

        // A choice made on a page that showed what the file held before
        // another instance wrote there would undo that instance's choice.
        for (const auto& entry : entries)
            if (chosen.contains (entry.name) && changedSinceSeen (*document.element, entry))
                return SettingsSave::stale;

        bool changed = false;
        if (entries.isEmpty())
        {
            changed = ! chosen.isEmpty() || settingsInFile == nullptr
                   || ! current->isEquivalentTo (settingsInFile.get(), false);
        }
        else
        {
            for (const auto& entry : entries)
            {
                if (settingsInFile == nullptr || chosen.contains (entry.name)
                    || SettingsMerge::differs (*current, *settingsInFile, entry))
                {
                    SettingsMerge::put (*document.element, *current, entry);
                    written.add (entry);
                    changed = true;
                }
            }
            toWrite = document.element.get();
        }

        if (! changed)
            return SettingsSave::nothingNew;
    }
    else
    {
        getUserSettingsEntries (written);
    }

    if (! writeXmlDocument (*toWrite, file)) // a failed write keeps the old file
        return SettingsSave::failed;

    // Only what this instance wrote is seen: another instance's newer choice
    // of a setting written along stays unseen until a page shows it.
    for (const auto& entry : written)
        SettingsMerge::put (settingsSeen, *toWrite, entry);
    settingsInFile = std::move (current);
    return SettingsSave::saved;
}

bool BasePlugin::changedSinceSeen (const juce::XmlElement& document, const SettingsMerge::Entry& entry) const
{
    // Nothing stored there yet: nothing to write over.
    if (! SettingsMerge::has (document, entry))
        return false;
    if (SettingsMerge::has (settingsSeen, entry))
        return SettingsMerge::differs (document, settingsSeen, entry);
    // Never seen in the file: the pages showed this instance's own settings.
    return settingsInFile != nullptr && SettingsMerge::differs (document, *settingsInFile, entry);
}

void BasePlugin::getUserSettingsEntries (juce::Array<SettingsMerge::Entry>&) {}

bool BasePlugin::isSettingsXml (const juce::XmlElement& element, const juce::String& tag)
{
    return element.getTagName().equalsIgnoreCase (tag)
        && getAttributeIgnoringCase (element, "application").equalsIgnoreCase (getName());
}

std::unique_ptr<juce::XmlElement> BasePlugin::createSettingsXml (const juce::String& tag)
{
    auto element = std::make_unique<juce::XmlElement> (tag);
    element->setAttribute ("application", getName());
    return element;
}

juce::String BasePlugin::getWildcardForExtension (const juce::String& extension) { return "*" + extension; }

//==============================================================================
juce::String BasePlugin::getProductName() const { return getPluginName(); }
juce::String BasePlugin::getModulePath() const { return pluginFile; }
juce::String BasePlugin::getBuildNumber() const { return {}; }
juce::String BasePlugin::getPlatform() const { return "64bit"; }

//==============================================================================
AudioProcessorEditorWrapper::AudioProcessorEditorWrapper (BasePlugin& processor, juce::Component& editorToShow)
    : juce::AudioProcessorEditor (processor), persistentEditor (editorToShow)
{
    persistentEditor.setVisible (true);
    addChildComponent (persistentEditor);
    setBounds (getX(), getY(), persistentEditor.getWidth(), persistentEditor.getHeight());
}

AudioProcessorEditorWrapper::~AudioProcessorEditorWrapper()
{
    endMouseDrags();
    // The processor keeps the editor; only detach it.
    persistentEditor.setVisible (false);
    removeChildComponent (&persistentEditor);
}

void AudioProcessorEditorWrapper::endMouseDrags()
{
    // The window's X window goes with its peer, and the button's release
    // then reaches nobody: the toolkit would keep the control pressed, take
    // the button as still down, and turn the next move over a reopened
    // editor into a drag of that control. The release comes now, where no
    // control is, so a button held down does not click.
    auto* peer = getPeer();
    if (peer == nullptr)
        return;
    const juce::Point<float> awayFromEveryControl (-1.0e4f, -1.0e4f);
    bool ended = false;
    // A copy: the release may make the desktop add sources.
    const auto sources = juce::Desktop::getInstance().getMouseSources();
    for (auto& source : sources)
    {
        if (! isDraggedBy (source))
            continue;
        peer->handleMouseEvent (source.getType(), awayFromEveryControl,
                                juce::ModifierKeys::currentModifiers.withoutMouseButtons(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis(), {}, source.getIndex());
        ended = true;
    }
    if (ended)
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
}

std::atomic<AudioProcessorEditorWrapper::ButtonQuery> AudioProcessorEditorWrapper::buttonQuery { nullptr };

void AudioProcessorEditorWrapper::setButtonQuery (ButtonQuery query) noexcept
{
    buttonQuery = query;
}

bool AudioProcessorEditorWrapper::isDraggedBy (const juce::MouseInputSource& source) const
{
    auto* component = source.getComponentUnderMouse();
    return source.isDragging() && component != nullptr && (component == this || isParentOf (component));
}

juce::int64 AudioProcessorEditorWrapper::latestPressOfDrags() const
{
    auto& desktop = juce::Desktop::getInstance();
    if (desktop.getNumDraggingMouseSources() == 0)
        return 0;
    juce::int64 latest = 0;
    for (auto& source : desktop.getMouseSources())
        if (isDraggedBy (source))
            latest = std::max (latest, source.getLastMouseDownTime().toMilliseconds());
    return latest;
}

void AudioProcessorEditorWrapper::endDragsWhoseReleaseWasLost()
{
    // The toolkit takes a button as held from the press its window got until
    // a release its window gets. Hidden, unmapped or reparented while the
    // button is down, the window loses the pointer grab, and the release goes
    // to whatever window is under the pointer: the toolkit would keep the
    // button down and make every later move over the editor a drag.
    const auto press = latestPressOfDrags();
    if (press == 0 || getPeer() == nullptr)
    {
        pressSeenReleased = 0;
        return;
    }
    // Asks the server through the window's own layer: the toolkit's own
    // query would have its next motion event read the buttons as they are
    // now, ahead of the events still queued, and take a press meant for
    // another instance's window as this one's.
    bool buttonDown = false;
    const auto query = buttonQuery.load();
    if (query == nullptr || ! query (buttonDown) || buttonDown)
    {
        pressSeenReleased = 0;
        return;
    }
    // Up, but the release may be on its way to this window, read off the
    // connection by the query and handled right after this call: the drag
    // ends here only if it is still on at the next call.
    if (pressSeenReleased != press)
    {
        pressSeenReleased = press;
        return;
    }
    pressSeenReleased = 0;
    endMouseDrags();
}

void AudioProcessorEditorWrapper::childBoundsChanged (juce::Component* child)
{
    if (child == &persistentEditor)
        setSize (persistentEditor.getWidth(), persistentEditor.getHeight());
}

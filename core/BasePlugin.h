#pragma once

#include "EventsMap.h"
#include "MidiControl.h"
#include "Parameter.h"
#include "ParameterManager.h"
#include "SettingsMerge.h"
#include "SoftwareDesignation.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

/** The processor base of every product: owns the parameter registry, the
    MIDI controller map, the named events and the persistent editor; bridges
    the host's numbered parameter slots to parameters without echoing the
    host's own writes; turns the plug-in and program state into chunk blobs;
    reads and writes the user settings file beside the module.

    Start-up (the entry point): construct, setUp, initialise,
    publishInitialValues. The persistent editor is built later, when the host
    first opens an editor window (the toolkit cannot build components without
    its display), and kept from then on. The layers above fill in the virtual
    operations. */
class BasePlugin : public juce::AudioProcessor,
                   public juce::AsyncUpdater,
                   public Parameter::Listener,
                   public SoftwareDesignation,
                   private MidiControl::EditObserver
{
public:
    /** Told on the message thread after the host restored or saved the
        plug-in state. */
    class StateListener
    {
    public:
        virtual ~StateListener() = default;
        virtual void pluginStateRestored() {}
        virtual void pluginStateSaved (BasePlugin* processor) { juce::ignoreUnused (processor); }
    };

    /** The host side of the parameter bridge, implemented by the VST wrapper.
        Called on whatever thread changed the parameter. */
    class HostListener
    {
    public:
        virtual ~HostListener() = default;
        virtual void hostParameterChanged (int slot, float value) = 0;
        virtual void hostGestureBegin (int slot) = 0;
        virtual void hostGestureEnd (int slot) = 0;
        /** What the host saves changed without a parameter report telling
            it (a renamed preset, a moved group, a MIDI assignment, the
            quality). Any thread, the audio thread too: no allocation. */
        virtual void hostStateChanged() {}
    };

    /** Most host slots a product may declare. */
    static constexpr int maxHostSlots = 128;

    BasePlugin();
    ~BasePlugin() override;

    //==============================================================================
    // Start-up, run once each by the entry point in this order.

    /** Records the module path and folder (the loaded module's, or pluginFolderOverride
        when given, so tests keep their settings files elsewhere), names the MIDI map's
        application and creates the debug parameters in debug mode. */
    void setUp (const juce::File& pluginFolderOverride = {});

    /** Makes every parameter notify its listeners once, so the engine and the
        preset layer receive every value. The start-up's last step. */
    void publishInitialValues();

    /** Message thread, with the toolkit's display open: builds the persistent
        editor when there is none yet (layout, debug panel, look-and-feel
        change) and makes every parameter post its asynchronous update, so
        the new controls show the current values at once; the synchronous
        listeners are not called again. The editor's timer runs while it is on
        screen. Returns the editor (null when the product has none). */
    juce::Component* createEditorComponent();

    /** The size the editor will have when built; 0 x 0 when unknown. Any
        thread; builds nothing and touches no display. */
    virtual juce::Point<int> getInitialEditorSize() const;

    //==============================================================================
    // Operations the layers above fill in.

    virtual void initialise();
    /** A new editor component for this processor; the caller owns it. */
    virtual std::unique_ptr<juce::Component> createPluginEditor();
    virtual juce::String getPluginName() const;
    virtual juce::String getPluginShortName() const;
    virtual bool isPluginStateXml (const juce::XmlElement& element);
    virtual void restorePluginState (const juce::XmlElement& element);
    virtual std::unique_ptr<juce::XmlElement> createPluginStateXml();
    virtual void restoreProgramState (const juce::XmlElement& element);
    virtual std::unique_ptr<juce::XmlElement> createProgramStateXml();
    virtual bool isUserSettingsXml (const juce::XmlElement& element);
    virtual void restoreUserSettings (const juce::XmlElement& element);
    virtual std::unique_ptr<juce::XmlElement> createUserSettingsXml();
    virtual int getNumHostParameters() const;
    virtual juce::String getParameterDisplayText (int parameterIndex);
    virtual void handleEvent (int eventId);
    virtual bool isDebugMode() const;
    virtual void initialisationFinished();

    /** Read by the VST wrapper when it is constructed. */
    virtual int getNumPluginInputs();
    virtual int getNumPluginOutputs();
    virtual juce::String getNameOfMidiKey (int keyNumber);

    //==============================================================================
    // Host parameter bridge, called by the VST wrapper on the host's threads.
    // Slots at or above getNumHostParameters() are ignored or read as 0 / empty.

    int getNumParameters() override;
    const juce::String getParameterName (int slot) override;
    float getParameter (int slot) override;
    const juce::String getParameterText (int slot) override;
    void setParameter (int slot, float value) override;
    bool isParameterAutomatable (int slot) const override;

    /** While one lives on a thread, the parameter changes made on that thread
        are the host's own writes (a state or program restore): the engine and
        the editor hear them, the host is not told of them. Nests. */
    class ScopedHostRestore
    {
    public:
        ScopedHostRestore() noexcept;
        ~ScopedHostRestore();
        static bool isActive() noexcept;

    private:
        JUCE_DECLARE_NON_COPYABLE (ScopedHostRestore)
    };

    /** While one lives on a thread, changes made on that thread to what
        the host saves are not announced (hostStateChanged), though
        parameter changes are still reported: a program the host loads.
        Nests. ScopedHostRestore holds announcements back too. */
    class ScopedHostLoad
    {
    public:
        ScopedHostLoad() noexcept;
        ~ScopedHostLoad();

    private:
        JUCE_DECLARE_NON_COPYABLE (ScopedHostLoad)
    };

    /** Any thread, no allocation: what the host saves changed in a way no
        parameter report tells it. Tells the host listener, unless this
        thread restores or loads on the host's behalf. */
    void announceStateChange() noexcept;

    /** Sends an end to the host for every begin of a gesture still open (a
        control dragged while its window closes); a later end of such a
        gesture reaches the host as nothing. */
    void endOpenGestures();

    /** The wrapper registers here; null detaches. */
    void setHostListener (HostListener* listener) noexcept { hostListener.store (listener); }

    /** Binds host slot to the parameter with the same index (null leaves the
        slot empty) and maps that index back to the slot. */
    void bindHostSlot (int slot, Parameter* parameter);
    /** The host slot of a parameter index, or -1. */
    int getHostSlotOfIndex (int parameterIndex) const;

    //==============================================================================
    // Parameter::Listener: the processor listens to every parameter, on the
    // thread that changed it. The layers above end their overrides with this one.
    void parameterChanged (Parameter* parameter) override;
    void parameterChangeGestureBegin (Parameter* parameter) override;
    void parameterChangeGestureEnd (Parameter* parameter) override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void reset() override {}

    /** Chunk calls, on the host's calling thread. Restoring the whole
        plug-in is the host's own restore (a ScopedHostRestore inside): no
        change is reported. Restoring a program reports each value it
        changes, on the calling thread, unless the caller restores under a
        ScopedHostRestore. */
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destination) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    /** The host blob: magic "VC2!", text length n, the XML on one line, a zero
        byte and a spare zero byte (n + 10 bytes, little-endian). */
    static void writeStateBlob (const juce::XmlElement& element, juce::MemoryBlock& destination);
    /** Null unless the blob is longer than 8 bytes, has the magic and a length
        above 0; parses at most the bytes present, with DocumentReader::parse.
        Needs no host or instance. */
    static std::unique_ptr<juce::XmlElement> readStateBlob (const void* data, int sizeInBytes);

    //==============================================================================
    // User settings file: getPluginName() + ".ini" in the plug-in folder.

    /** The default MIDI map's setting (the MIDI map page's choice). */
    static constexpr const char* defaultMapSetting = "defaultMap";

    enum class SettingsSave
    {
        saved,       // written
        nothingNew,  // the file has every setting of this instance's
        unreadable,  // the file is there but refused: left as it is
        failed,      // the write failed: the old file stays
        stale        // another instance changed a chosen setting since this one
                     // last read or wrote the file: nothing written
    };

    /** Reads the file when it is a regular file the reader accepts. */
    void loadSettings();
    /** Reads the file again and takes from it the settings an options page
        shows (the entries marked shown), as an instance made now would; the
        others stay as this instance has them, a change of its own not yet
        written included. What the file lacks stays too. False, taking
        nothing, when the file is missing, refused or another product's.
        Message thread. */
    bool reloadShownSettings();
    /** Puts into the file, as it is now, the settings this instance changed
        since it read or last wrote them and those named in chosen (a choice
        the user made again counts even when it is the same): every other
        setting stays as the file has it, so other instances' choices are
        kept. A missing file, or one of another product, gets this instance's
        whole settings. A file that is there but refused is never replaced.
        When the file holds a setting named in chosen otherwise than when this
        instance last read or wrote it, another instance chose it meanwhile:
        nothing is written (stale). Message thread (or the thread that closes
        the instance). */
    SettingsSave saveSettings (const juce::StringArray& chosen = {});
    juce::File getSettingsFile();
    /** Tag equal and "application" equal to getName(), both ignoring case. */
    bool isSettingsXml (const juce::XmlElement& element, const juce::String& tag);
    std::unique_ptr<juce::XmlElement> createSettingsXml (const juce::String& tag);
    static juce::String getWildcardForExtension (const juce::String& extension);

    //==============================================================================
    // SoftwareDesignation: the base's answers.
    juce::String getProductName() const override;
    juce::String getModulePath() const override;
    juce::String getBuildNumber() const override;
    juce::String getPlatform() const override;

    //==============================================================================
    void addStateListener (StateListener* listener);
    void removeStateListener (StateListener* listener);

    ParameterManager& getParameterManager() noexcept { return parameters; }
    MidiControl& getMidiControl() noexcept { return *midiControl; }
    EventsMap& getEventsMap() noexcept { return events; }
    /** The persistent editor, or null before the first editor window opened. */
    juce::Component* getEditorComponent() const noexcept { return editor.get(); }
    /** 1 after MIDI activity; the editor's timer reads and clears it. Any thread. */
    std::atomic<int>& getMidiActivityFlag() noexcept { return midiActivity; }
    juce::File getPluginFolder() const { return pluginFolder; }
    juce::String getPluginFile() const { return pluginFile; }

    /** The settings of the document, each written as a whole; the layers add
        theirs. None: the document is written as a whole. */
    virtual void getUserSettingsEntries (juce::Array<SettingsMerge::Entry>& entries);

    /** Message thread: tells the state listeners of chunk calls. */
    void handleAsyncUpdate() override;

protected:
    /** Debug mode only: twelve debug parameters and events. */
    void createDebugParameters();

private:
    std::unique_ptr<juce::Component> editor;
    juce::File pluginFolder;
    juce::String pluginFile;
    ParameterManager parameters;
    juce::Array<Parameter*> hostSlots;
    juce::CriticalSection hostSlotsLock;
    // 101 buckets: parameter index modulo 101.
    juce::HashMap<int, int> hostSlotOfIndex { 101 };
    juce::CriticalSection hostSlotOfIndexLock;
    std::array<std::atomic<float>, maxHostSlots> lastHostValues {};
    std::array<std::atomic<int>, maxHostSlots> hostWriting {};
    // Begins sent to the host and not yet ended, per slot.
    std::array<std::atomic<int>, maxHostSlots> openGestures {};

    std::unique_ptr<MidiControl> midiControl;
    EventsMap events;
    std::atomic<int> stateRestored { 0 }, stateSaved { 0 };
    // The settings as this instance last read or wrote them; null before.
    std::unique_ptr<juce::XmlElement> settingsInFile;
    // Each setting as the file held it when this instance last read it into
    // its pages or wrote it; a setting not there yet was never seen.
    juce::XmlElement settingsSeen { "UserSettings" };
    juce::CriticalSection settingsLock;
    juce::Array<StateListener*> stateListeners;
    std::atomic<HostListener*> hostListener { nullptr };
    std::atomic<int> midiActivity { 0 };

    Parameter* getHostSlotParameter (int slot) const;
    void midiMapEdited() override { announceStateChange(); }
    /** Whether the document (the file as it is now) holds the entry otherwise
        than when this instance last read or wrote it: another instance chose
        it since. */
    bool changedSinceSeen (const juce::XmlElement& document, const SettingsMerge::Entry& entry) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePlugin)
};

/** The editor component the host's window receives: shows the persistent
    editor and hands it back, hidden and parentless, when the window closes;
    a drag in progress then ends as if the button went up away from every
    control, and so does one whose release the window never got. Takes the
    editor's size whenever the editor changes it. */
class AudioProcessorEditorWrapper : public juce::AudioProcessorEditor
{
public:
    AudioProcessorEditorWrapper (BasePlugin& processor, juce::Component& persistentEditor);
    ~AudioProcessorEditorWrapper() override;

    void childBoundsChanged (juce::Component* child) override;

    /** Message thread, from the editor's tick: while a button is held on a
        control of the window, asks the X server whether it still is; when it
        has been up for two calls in a row, the release went to another
        window (this one was hidden, reparented or lost its pointer grab),
        and the drag ends as when the window closes. Asks nothing while no
        drag is in progress. */
    void endDragsWhoseReleaseWasLost();

    /** Tells whether a mouse button is held now, as the server sees it;
        false when it could not ask. */
    using ButtonQuery = bool (*) (bool& anyButtonDown);
    /** The query the check above asks; without one it asks nothing. */
    static void setButtonQuery (ButtonQuery query) noexcept;

    /** Releases every mouse button held on a control of the window, away
        from every control, so no drag goes on (the window hides or closes). */
    void endMouseDrags();

private:
    juce::Component& persistentEditor;
    // The press of the drag whose button the server last reported up; 0 when none.
    juce::int64 pressSeenReleased = 0;
    static std::atomic<ButtonQuery> buttonQuery;

    /** The latest press of the mouse sources dragging on a control of the window; 0 when none drags. */
    juce::int64 latestPressOfDrags() const;
    bool isDraggedBy (const juce::MouseInputSource& source) const;

    JUCE_DECLARE_NON_COPYABLE (AudioProcessorEditorWrapper)
};

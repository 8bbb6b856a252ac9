#pragma once

#include "BasePlugin.h"

#include <atomic>
#include <memory>

/** A text that two threads may read and replace: each copy is taken under a
    tiny lock (a reference-count increment, no allocation). The old text is
    released outside the lock. */
class LockedString
{
public:
    LockedString() = default;
    explicit LockedString (const juce::String& initial) : text (initial) {}

    juce::String get() const
    {
        const juce::SpinLock::ScopedLockType scopedLock (lock);
        return text;
    }

    void set (const juce::String& newText)
    {
        juce::String replacement (newText);
        {
            const juce::SpinLock::ScopedLockType scopedLock (lock);
            std::swap (text, replacement);
        }
    }

private:
    juce::String text;
    mutable juce::SpinLock lock;

    JUCE_DECLARE_NON_COPYABLE (LockedString)
};

/** The processor layer that owns the preset bank: a fixed row of 128 presets
    partitioned into named groups, one current preset, a default preset and a
    one-slot clipboard, the storing and changing modes, and the two hidden
    parameters that publish the current preset's number and name.

    Presets hold normalised values of the presetable parameters (ids 0 to
    numPresetableParameters - 1). Callers: the message thread (editor, browser,
    files, initialise), the audio thread (program changes, the core's silent
    change), the host's state thread and any thread that changes a parameter.
    Each array element is read under that array's lock alone; no lock is held
    across a whole operation. */
class BasePluginOldStyle : public BasePlugin
{
public:
    /** One preset record. Values are normalised and indexed by parameter id. */
    class Preset
    {
    public:
        Preset (const juce::String& name, int numValues, int slotNumber);

        juce::String getName() const { return name.get(); }
        void setName (const juce::String& newName) { name.set (newName); }
        /** 0 for an id at or above numValues. */
        float getValue (int id) const noexcept;
        /** Ignored for an id at or above numValues. */
        void setValue (int id, float value) noexcept;

        const int numValues;
        /** The slot the record was created for, -1 for the spare records. */
        const int slotNumber;

    private:
        LockedString name;
        std::unique_ptr<std::atomic<float>[]> values;

        JUCE_DECLARE_NON_COPYABLE (Preset)
    };

    /** One group: a run of consecutive presets. Only touched under the groups lock. */
    struct PresetGroup
    {
        juce::String name;
        int numPresets = 0;
    };

    /** Performs a preset change on the processor's behalf (a silent fade) and
        calls applyCurrentPreset when its fade-out is done. */
    class PresetChanger
    {
    public:
        virtual ~PresetChanger() = default;
        virtual void changePreset() {}
    };

    /** Told after a preset was applied, on the applying thread. */
    class PresetManagerListener
    {
    public:
        virtual ~PresetManagerListener() = default;
        virtual void presetApplied() = 0;
    };

    static constexpr int numPresetSlots = 128;
    /** Empty groups a user may make (insertNewGroup) beyond one group per preset. */
    static constexpr int maxEmptyGroups = 128;
    /** The most groups a bank holds; banks that would come to more are refused. */
    static constexpr int maxGroups = numPresetSlots + maxEmptyGroups;
    static constexpr int currentPresetNumberIndex = 110000;
    static constexpr int currentPresetNameIndex = 110001;

    /** The settings of this layer, as saveSettings names them. */
    static constexpr const char* recentlyUsedSetting = "recentlyUsed";
    static constexpr const char* defaultPresetsSetting = "defaultPresets";
    static constexpr const char* storingSetting = "storing";
    static constexpr const char* changingSetting = "changing";

    enum DefaultPresetsMode { factoryPresetsMode = 0, clearPresetsMode = 1, userDefinedPresetsMode = 2 };
    enum StoringMode { automaticStoring = 0, onDemandStoring = 1 };
    enum ChangingMode { normalChanging = 0, silentChanging = 1 };

    BasePluginOldStyle (int numPresetableParameters = 20, int numNotPresetableParameters = 0);
    ~BasePluginOldStyle() override;

    //==============================================================================
    // Operations the layers above may replace, in this order.

    virtual void restoreResourcesSettings (const juce::XmlElement& element);
    virtual std::unique_ptr<juce::XmlElement> createResourcesSettingsXml();
    virtual bool hasPresetStoringOption() const { return true; }
    virtual bool hasPresetChangingOption() const { return true; }
    virtual int getNumExtraPresetExtensions() const { return 0; }
    virtual juce::String getExtraPresetExtension (int) const { return {}; }
    virtual int getNumExtraBankExtensions() const { return 0; }
    virtual juce::String getExtraBankExtension (int) const { return {}; }
    virtual bool isNotPresetableParamsXml (const juce::XmlElement& element);
    virtual void restoreNotPresetableParams (const juce::XmlElement& element);
    virtual std::unique_ptr<juce::XmlElement> createNotPresetableParamsXml();
    virtual bool isPresetXml (const juce::XmlElement& element);
    virtual void loadPresetFromXmlByIndex (const juce::XmlElement& element, int index);
    virtual void loadPresetFromXml (const juce::XmlElement& element, Preset& record);
    /** Null for an index out of range. */
    virtual std::unique_ptr<juce::XmlElement> savePresetToXmlByIndex (int index);
    virtual std::unique_ptr<juce::XmlElement> savePresetToXml (const Preset& record);
    virtual bool isPresetGroupXml (const juce::XmlElement& element);
    virtual bool isPresetBankXml (const juce::XmlElement& element);
    /** Refuses what isLoadableBankXml refuses. */
    virtual void loadBankFromXml (const juce::XmlElement& element);
    virtual std::unique_ptr<juce::XmlElement> saveBankToXml();
    virtual int getNumExtraMidiMapExtensions() const { return 0; }
    virtual juce::String getExtraMidiMapExtension (int) const { return {}; }

    //==============================================================================
    // BasePlugin overrides.

    void initialise() override;
    /** Also refuses a state whose bank would come to more than maxGroups groups. */
    bool isPluginStateXml (const juce::XmlElement& element) override;
    void restorePluginState (const juce::XmlElement& element) override;
    std::unique_ptr<juce::XmlElement> createPluginStateXml() override;
    void restoreProgramState (const juce::XmlElement& element) override;
    std::unique_ptr<juce::XmlElement> createProgramStateXml() override;
    void restoreUserSettings (const juce::XmlElement& element) override;
    std::unique_ptr<juce::XmlElement> createUserSettingsXml() override;
    void getUserSettingsEntries (juce::Array<SettingsMerge::Entry>& entries) override;
    void handleEvent (int eventId) override;
    void parameterChanged (Parameter* parameter) override;

    //==============================================================================
    // Selection and application. Out-of-range indices change nothing.

    /** Makes index current and publishes it; applies no values. */
    void selectPreset (int index, bool notify);
    /** Makes index current and applies it, at once or through the changer in silent mode. */
    void changeCurrentPreset (int index);
    void selectNextPreset();
    void selectPreviousPreset();
    /** Pushes the current preset's values to the parameters, then tells the listeners. */
    void applyCurrentPreset();

    int getNumPresets() const noexcept { return numPresetSlots; }
    /** The record or null; records live as long as the processor. */
    Preset* getPreset (int index) const;
    juce::String getPresetName (int index) const;
    void setPresetName (int index, const juce::String& name);
    int getCurrentPreset() const noexcept { return currentPreset.load(); }

    //==============================================================================
    // Storing and the clipboard.

    /** The live values of the presetable parameters into preset index. */
    void storePreset (int index);
    void captureParameterValues (Preset& record);
    void copyCurrentPreset();
    void pasteCopiedPreset();
    bool isClipboardValid() const noexcept { return clipboardValid.load(); }
    const Preset& getClipboard() const noexcept { return *clipboard; }
    const Preset& getDefaultPreset() const noexcept { return *defaultPreset; }

    //==============================================================================
    // Groups. Flat indices: group g covers first(g) .. first(g) + numPresets(g) - 1.

    int getNumGroups() const;
    juce::String getGroupName (int group) const;
    void setGroupName (int group, const juce::String& name);
    int getNumPresetsInGroup (int group) const;
    int getFirstPresetOfGroup (int group) const;
    int getLastPresetOfGroup (int group) const;
    int getPresetIndex (int group, int position) const;
    int getGroupOfPreset (int index) const;
    juce::String getPresetNameInGroup (int group, int position) const;
    /** Inserts an empty "New Group" before group (only when group is in range
        and fewer than maxGroups groups exist). */
    void insertNewGroup (int group);
    /** The browser's "Remove empty group": removes group when it holds no preset. */
    bool removeEmptyGroup (int group);
    /** Appends a "New Group" holding the presets no group holds (all of them in
        a bank without groups), so that they can be reached; false when every
        preset has a group or no group may be added. */
    bool addGroupForUngroupedPresets();

    //==============================================================================
    // Reordering (the preset browser). The current preset stays current.

    /** from == to moves the preset across the boundary of two neighbouring
        groups: the last of fromGroup becomes the first of the next group, or
        the first of fromGroup the last of the previous one. */
    void movePreset (int from, int to, int fromGroup, int toGroup);
    /** rows: positions within fromGroup; they move, in order, to the end of toGroup. */
    void movePresetsToGroup (int toGroup, int fromGroup, const juce::SparseSet<int>& rows);
    void moveGroup (int from, int to);

    /** 128 presets "Preset 0".."Preset 127" with the default values, one group "Not used". */
    void clearPresets();

    //==============================================================================
    // Preset and bank files.

    juce::String getPresetFileExtension() const;
    juce::String getBankFileExtension() const;
    juce::String getMidiMapFileExtension() const;
    juce::String getPresetFileWildcard() const;
    juce::String getBankFileWildcard() const;
    juce::String getPresetFilePatterns() const;
    juce::String getBankFilePatterns() const;
    juce::String getMidiMapFilePatterns() const;

    void loadPresetFile (const juce::File& file, int index);
    /** The stored preset index. */
    void savePresetFile (const juce::File& file, int index);
    /** A preset document of the live values of the presetable parameters
        under the current preset's name; the bank stays as it is. Null when
        there is no current preset. Any thread. */
    std::unique_ptr<juce::XmlElement> createCurrentSettingsXml();
    /** createCurrentSettingsXml written to file. True when written. Message thread. */
    bool saveCurrentSettingsFile (const juce::File& file);
    /** True when the file held a bank that was taken; a refused one leaves
        the bank as it was (the current preset is applied again). */
    bool loadBankFile (const juce::File& file);
    /** A "PresetBank" of no more than maxGroups groups. */
    bool isLoadableBankXml (const juce::XmlElement& element);
    /** Whether the file reads as a bank that loadBankFile would take. */
    bool isBankFile (const juce::File& file);
    /** True when written; only then is its folder the recently used one. */
    bool saveBankFile (const juce::File& file);
    /** True when the embedded text parsed. */
    bool loadDefaultPresetResource (const juce::String& resourceName);
    bool loadDefaultBankResource (const juce::String& resourceName);

    /** Changes the folder only when path names an existing directory. */
    void setRecentlyUsedDirectory (const juce::String& path);
    juce::String getRecentlyUsedDirectory() const { return recentlyUsedDirectory.get(); }
    void setUserPresetsFile (const juce::String& path) { userPresetsFile.set (path); }
    juce::String getUserPresetsFile() const { return userPresetsFile.get(); }
    /** The user bank file this instance could not read at start-up and
        replaced with the factory bank; empty when there was none. */
    juce::String getRefusedStartupBankFile() const { return refusedStartupBankFile.get(); }
    juce::String getBankName() const { return bankName.get(); }

    //==============================================================================
    // Plug-in and program state elements.

    bool isParametersStateXml (const juce::XmlElement& element) const;
    void restoreParametersState (const juce::XmlElement& element);
    std::unique_ptr<juce::XmlElement> createParametersStateXml();
    bool isPresetsStateXml (const juce::XmlElement& element) const;
    void restorePresetsState (const juce::XmlElement& element);
    std::unique_ptr<juce::XmlElement> createPresetsStateXml();

    //==============================================================================
    // User settings elements.

    bool isPluginDirectoriesXml (const juce::XmlElement& element) const;
    void restorePluginDirectories (const juce::XmlElement& element);
    std::unique_ptr<juce::XmlElement> createPluginDirectoriesXml();
    bool isResourcesSettingsXml (const juce::XmlElement& element) const;
    bool isDefaultPresetsXml (const juce::XmlElement& element) const;
    void restoreDefaultPresets (const juce::XmlElement& element);
    std::unique_ptr<juce::XmlElement> createDefaultPresetsXml();
    bool isMidiCCMapSettingsXml (const juce::XmlElement& element) const;
    void restoreMidiCCMapSettings (const juce::XmlElement& element);
    std::unique_ptr<juce::XmlElement> createMidiCCMapSettingsXml();
    bool isPresetSettingsXml (const juce::XmlElement& element) const;
    void restorePresetSettings (const juce::XmlElement& element);
    std::unique_ptr<juce::XmlElement> createPresetSettingsXml();

    //==============================================================================
    // Registration by the effect layer during its initialise.

    void setPresetChanger (PresetChanger* changer) noexcept { presetChanger.store (changer); }
    /** Adds listener unless it is already there. */
    void addPresetManagerListener (PresetManagerListener* listener);

    //==============================================================================
    // Settings that the presets page and the settings reader use directly.

    /** DefaultPresetsMode: which bank initialise loads. */
    std::atomic<int> defaultPresetsMode { factoryPresetsMode };
    /** StoringMode. Switching to automatic should be followed by storePreset (currentPreset). */
    std::atomic<int> storingMode { onDemandStoring };
    /** ChangingMode. */
    std::atomic<int> changingMode { normalChanging };
    std::atomic<int> currentPreset { 0 };

    /** Parameters the plug-in state writes (ids 0 .. numStateParameters - 1). */
    const int numStateParameters;
    const int numPresetableParameters;
    /** Length of the not-presetable id range that follows the presetable one. */
    const int numNotPresetableParameters;

private:
    /** Puts a preset's name in "Current Preset Name" without that renaming anything. */
    void showPresetName (const juce::String& name, bool notify);

    LockedString recentlyUsedDirectory;
    LockedString userPresetsFile;
    LockedString refusedStartupBankFile;
    LockedString bankName { "Preset Bank" };

    juce::OwnedArray<Preset> presets;
    juce::CriticalSection presetsLock;
    juce::OwnedArray<PresetGroup> groups;
    juce::CriticalSection groupsLock;

    std::unique_ptr<Preset> defaultPreset;
    std::unique_ptr<Preset> clipboard;
    std::atomic<bool> clipboardValid { false };

    std::atomic<PresetChanger*> presetChanger { nullptr };
    juce::Array<PresetManagerListener*> presetManagerListeners;

    bool isPresetInRange (int index) const noexcept { return (unsigned) index < (unsigned) numPresetSlots; }
    bool isGroupInRange (int group) const;
    /** Index of record in the preset row, -1 when absent. */
    int findPresetRecord (const Preset* record) const;
    void movePresetRecord (int from, int to);
    void moveGroupCounts (int fromGroup, int toGroup, int numMoved);
    /** Swaps in a whole new group list at once, so that no reader on another
        thread sees a bank without groups or with only some of them. */
    void replaceGroups (juce::OwnedArray<PresetGroup>& replacement);
    void reselectPresetRecord (const Preset* record);
    void readNamedValues (const juce::XmlElement& element);
    /** The groups loadBankFromXml would leave, counted up to maxGroups + 1. */
    int countGroupsAfterLoading (const juce::XmlElement& bank);
    bool isBankWithinBounds (const juce::XmlElement& bank);
    juce::String fileExtension (const juce::String& suffix) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePluginOldStyle)
};

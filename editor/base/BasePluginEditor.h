#pragma once

#include "AboutWindow.h"
#include "BasePlugin.h"
#include "ControlFactory.h"
#include "DefaultLookAndFeel.h"
#include "FrameworkFonts.h"
#include "FileDialogs.h"
#include "GUIController.h"
#include "MidiControlComponent.h"
#include "OnScreenTimer.h"
#include "OptionsWindow.h"
#include "PersistentEditor.h"
#include "PseudoModalComponent.h"
#include "Resources.h"
#include "StatusBar.h"
#include "TabbedComponentEx.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <optional>

class GFXAnimation;
class GFXButton;
class GFXKnob;
class GFXMultiStateButton;
class GFXPanel;

/** The framework's main editor component, created once per processor when
    the host first opens an editor window, and lent to the host's window
    while it is open. Installs the framework look and feel; owns the status
    bar, a tooltip window (while on screen) and the options and
    about windows; builds its controls from the embedded skin or, without
    one, from a generic layout; dispatches the named events the controls
    raise; shows parameter values and MIDI-learn prompts in the status bar;
    drives the MIDI activity light from its 25 ms timer, which runs while
    the editor is on screen and also ends a drag whose release the host's
    window never got.

    Message thread only, except midiLearnStateChanged, which may arrive on
    any thread that switches learn mode: off the message thread it only
    records the notice and posts it here. */
class BasePluginEditor : public juce::Component,
                         public Parameter::Listener,
                         public GUIController::Listener,
                         public MidiControl::Listener,
                         public TabbedComponentEx::Listener,
                         public PseudoModalComponent::Desktop,
                         public juce::Timer,
                         public PersistentEditor,
                         private juce::AsyncUpdater
{
public:
    static constexpr int defaultWidth = 1024;
    static constexpr int defaultHeight = 800;

    /** Builds everything from the skin resource; tests name a missing one to
        get the generic layout. plugin outlives the editor. */
    explicit BasePluginEditor (BasePlugin* plugin, const juce::String& skinResourceName = "skin.xml");
    ~BasePluginEditor() override;

    //==============================================================================
    // Layout hooks for the generic layout and the status bar.
    virtual bool hasGapAfter (int parameterIndex);
    virtual bool hasRowBreakAfter (int parameterIndex);
    /** The work of each timer tick while on screen; derived editors extend it. */
    virtual void timerTick();

    /** The period of the editor's tick while it is on screen. */
    static constexpr int tickMilliseconds = 25;
    /** Whether the editor is ticking: on screen, with the process's editor
        ticker calling its timer every tickMilliseconds. */
    bool isTicking() const noexcept { return ticker != nullptr; }

    /** Whether the editor is on screen: in a host window that is on the
        desktop. The editor tells itself through editorShown and editorHidden
        whenever that changes. */
    bool isOnScreen() const noexcept { return onScreen; }
    /** Called when the editor comes on screen: the fonts and the tooltip
        window are installed, the 25 ms tick starts and one tick runs at
        once. Derived editors extend it (calling this one first). */
    virtual void editorShown();
    /** Called when the editor leaves the screen (its window closes): the timer
        stops and everything that holds the toolkit's display (fonts resolved
        through the desktop, the tooltip window) is released, so the display
        can close while the editor waits hidden. Derived editors extend it
        (calling this one last). */
    virtual void editorHidden();
    virtual bool hasStatusBar();

    // PersistentEditor: run right after construction, when the editor is built.
    void createDefaultLayout() override;
    void createDebugPanel() override;

    //==============================================================================
    // The skin (BasePluginEditorSkin.cpp).

    /** Parses the resource and builds from its root; false when there is no
        root element (missing resource, empty text, parse error). */
    bool loadSkin (const juce::String& resourceName);
    /** Background and controls from a "PluginEditor" root, through the
        editor's control factory at the root site; other roots make nothing. */
    void buildFromSkin (const juce::XmlElement& root);

    /** First the direct children by exact component name, then each child's
        subtree in child order; null when none. */
    static juce::Component* findChildByName (juce::Component* parent, const juce::String& name);

    //==============================================================================
    /** Content height height plus the status bar below; the parent (the host
        window's wrapper) takes the same size. */
    void setEditorSize (int width, int height);

    /** Value text of a control's parameter (priority 6, 3 s); during MIDI
        learn an automatable parameter becomes the learn selection. */
    void showParameterStatus (Parameter* parameter);
    /** what + " settings will be affected when plugin is loaded." (priority 4);
        it replaces the answer to an earlier choice. */
    void showSettingsNote (const juce::String& what);

    /** An options page stored a setting: written to the settings file at
        once (BasePlugin::saveSettings), so every instance made afterwards
        starts with it. A written one replaces the answer to an earlier
        choice and shows the setting's note, if it has one; a failed write is
        told in the status bar. When another instance stored the setting
        since this page showed it, nothing is written: the pages show the
        file's settings and the status bar says why. */
    void saveChosenSetting (const juce::String& setting);
    /** The answer to a choice the user made on an options page that was not
        taken (a refused file, a failed write): priority 6, until replaced. */
    void showChoiceAnswer (const juce::String& text);
    /** Clears the bar when it still shows the last choice answer. */
    void clearChoiceAnswer();
    /** The status text when the settings file could not be written, or was
        there but could not be read (and so was kept). */
    static juce::String settingsNotSavedText (const juce::File& file, bool unreadable);
    /** The status text for a choice not written because another instance
        had stored that setting since the page showed it. */
    static juce::String choiceOvertakenText();

    /** An options page is shown (the options opened, a tab chosen in them,
        the editor back on screen with them open), another instance wrote the
        file while it is on screen, or this one wrote it: the settings file
        is read again (BasePlugin::reloadShownSettings) and every page shows
        the settings as it holds them, so a click there writes what the user
        sees. While a file dialog is open nothing changes: the choice it was
        opened for is still to come. */
    void showStoredSettings();
    /** Whether the options are shown: over the editor, or docked under it. */
    bool isOptionsWindowShown();

    /** How often the shown options look whether the settings file changed. */
    static constexpr int settingsFileCheckMs = 500;
    /** Whether the options look at the settings file now: only while they
        are on screen, so a page follows what another instance stores. */
    bool isFollowingSettingsFile() const noexcept { return settingsFileTimer != nullptr && settingsFileTimer->isRunning(); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void timerCallback() override;

    // Parameter::Listener: the controls show the values, the editor nothing.
    void parameterChanged (Parameter*) override {}

    // GUIController::Listener
    void controllerValueChanged (GUIController* control) override;
    void handleEvent (GUIController* control, int eventId) override;

    // MidiControl::Listener
    void midiLearnStateChanged (MidiControl* map) override;
    void midiControllerReceived (MidiControl* map) override;

    // TabbedComponentEx::Listener
    void tabChanged (TabbedComponentEx* tabs) override;

    //==============================================================================
    bool isSkinLoaded() const noexcept { return skinLoaded; }
    int getContentHeight() const noexcept { return contentHeight; }
    const juce::Image& getBackground() const noexcept { return background; }
    StatusBar* getStatusBar() const noexcept { return statusBar.get(); }
    /** The tooltip window: it exists only while the editor is on screen. */
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    OptionsWindow* getOptionsWindow() const noexcept { return optionsWindow.get(); }
    AboutWindow* getAboutWindow() const noexcept { return aboutWindow.get(); }
    MidiControlComponent* getMidiControlPage() const noexcept { return midiControlPage.get(); }
    /** The open and save dialogs the editor's pages share. */
    FileDialogs* getFileDialogs() const noexcept { return fileDialogs.get(); }
    GFXAnimation* getMidiActivityLed() const noexcept { return midiActivityLed; }
    GFXMultiStateButton* getMidiLearnButton() const noexcept { return midiLearnButton; }
    GFXPanel* getDebugPanel() const noexcept { return debugPanel.get(); }
    BasePlugin* getPlugin() const noexcept { return plugin; }

    /** The skin's controls in skin order, read under their lock. */
    int getNumControllers() const;
    GUIController* getController (int position) const;
    /** The generic layout's controls in parameter order. */
    int getNumDefaultLayoutComponents() const noexcept { return defaultLayoutComponents.size(); }
    juce::Component* getDefaultLayoutComponent (int position) const noexcept { return defaultLayoutComponents[position]; }

    // Status bar rules of the editor's messages.
    static constexpr int learnPriority = 7;
    static constexpr int parameterPriority = 6;
    static constexpr int controllerPriority = 5;
    static constexpr int settingsNotePriority = 4;
    static constexpr int valueTimeoutMs = 3000;
    static constexpr int activityLightMs = 175;

protected:
    /** Every options page shows the processor's settings as they are now;
        derived editors add their pages (calling this one first). */
    virtual void updateSettingsPages();
    /** What the status bar's note calls a setting written to the settings
        file; empty for a setting that gets no note. Derived editors name
        their pages' settings and leave the rest to this one. */
    virtual juce::String getSettingNoteName (const juce::String& setting);

private:
    /** Posted notices: learn-state changes that arrived on another thread. */
    void handleAsyncUpdate() override;
    void showLearnState();
    /** The learn prompt for the map's selection (controller -1 for none). */
    static juce::String learnPromptFor (int controller, bool hasParameter, const juce::String& parameterName);
    /** Makes, places, listens to and links one generic control. */
    void addDefaultLayoutControl (Parameter& parameter, int column, int y);

    void updateOnScreen();
    /** The timer's look: the pages show the file again when a stat of it
        tells it was written since they last did. */
    void followSettingsFile();

    /** What a stat of the settings file told: a write (a new file put in
        its place) changes it. */
    struct FileStamp
    {
        bool exists = false;
        juce::int64 modifiedNs = 0, size = 0, node = 0;
        bool operator== (const FileStamp& other) const noexcept;
    };
    static FileStamp stampOf (const juce::File& file);

    // First, so that everything after it finds it: every editor of the
    // process decodes the skin and the artwork once, into this store, and
    // draws from the same images.
    SharedResourceImages sharedImages;
    // The embedded faces are the toolkit's fonts while the editor is built
    // and while it is on screen, so they come before everything else. Hidden,
    // it installs nothing: that would keep the toolkit's desktop, and with it
    // the display, alive.
    std::optional<ScopedFrameworkFonts> frameworkFonts;
    // The look and feel comes next so that it dies after every component
    // that may still ask for it; the destructor clears it first.
    DefaultLookAndFeel lookAndFeel;
    // The skin's tags: the controls library's and the instrument library's;
    // panels borrow it while they read their elements.
    ControlFactory controlFactory;

    juce::Array<GUIController*> controllers;
    juce::CriticalSection controllersLock;
    juce::OwnedArray<juce::Component> skinComponents;
    std::unique_ptr<OptionsWindow> optionsWindow;
    // Before the pages that use them; reset first, closing an open dialog.
    std::unique_ptr<SystemFileDialogs> fileDialogs;
    std::unique_ptr<MidiControlComponent> midiControlPage;
    std::unique_ptr<AboutWindow> aboutWindow;
    bool skinLoaded = false;
    BasePlugin* const plugin;
    GFXAnimation* midiActivityLed = nullptr;
    juce::Image background;
    juce::OwnedArray<juce::Component> defaultLayoutComponents;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<StatusBar> statusBar;
    int contentHeight = 0;
    GFXMultiStateButton* midiLearnButton = nullptr;
    std::unique_ptr<GFXPanel> debugPanel;
    juce::OwnedArray<GFXKnob> debugKnobs;
    juce::OwnedArray<GFXButton> debugButtons;
    std::atomic<bool> learnNoticePending { false };
    // The last answer to a choice shown in the status bar.
    juce::String choiceAnswer;
    // Runs while the options are on screen; after the options window, which it watches.
    std::unique_ptr<OnScreenTimer> settingsFileTimer;
    // The settings file as it was when the pages last showed it.
    FileStamp shownFileStamp;
    bool onScreen = false;

    // While the editor is on screen: the demand that keeps parameter updates
    // from other threads flowing. Hidden, it does not wake the message thread.
    std::unique_ptr<RelayedAsyncTrigger::Demand> relayDemand;
    // While on screen: every editor of the process ticks from one timer, so
    // eight open editors wake the message thread once per tick, not eight times.
    class Ticker;
    std::unique_ptr<juce::SharedResourcePointer<Ticker>> ticker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePluginEditor)
};

#pragma once

#include "BasePluginEditor.h"
#include "BasePluginOldStyle.h"
#include "GFXDisplay.h"
#include "OldStylePresetBrowserWindow.h"
#include "RadioButtons.h"

#include <memory>

/** The editor layer for processors that keep a preset bank: editing the
    skin's "PresetNameDisplay" renames the current preset, the event
    "Browse presets" shows the preset browser window, and the options window
    gains the "Presets" page as its first tab. Message thread only. */
class BasePluginEditorOldStyle : public BasePluginEditor,
                                 public GFXDisplayListener
{
public:
    class PresetsSettingsComponent;

    static constexpr int presetBrowserWidth = 639;
    static constexpr int presetBrowserHeight = 350;

    /** plugin outlives the editor; tests name a missing skin resource to get
        the generic layout. */
    explicit BasePluginEditorOldStyle (BasePluginOldStyle* plugin, const juce::String& skinResourceName = "skin.xml");
    ~BasePluginEditorOldStyle() override;

    /** "Browse presets" shows the preset browser; every other id goes to the base. */
    void handleEvent (GUIController* control, int eventId) override;
    /** The preset-name display's new text becomes the name of the preset
        whose name the edit started from. */
    void displayTextChanged (GFXDisplay* display) override;
    /** Notes which preset the display's edit renames. */
    void displayEditStarted (GFXDisplay* display) override;
    /** The first time on screen, says when the start-up bank could not be read. */
    void editorShown() override;

    /** The status text for a user bank file that is no bank, at start-up and on the presets page. */
    static juce::String startupBankRefusedText (const juce::File& file);
    static juce::String chosenBankRefusedText (const juce::File& file);

    OldStylePresetBrowserWindow* getPresetBrowser() const noexcept { return presetBrowser.get(); }
    PresetsSettingsComponent* getPresetsPage() const noexcept { return presetsPage.get(); }
    GFXDisplay* getPresetNameDisplay() const noexcept { return presetNameDisplay; }
    BasePluginOldStyle* getPresetPlugin() const noexcept { return plugin; }

protected:
    /** The "Presets" page too. */
    void updateSettingsPages() override;
    /** The "Default presets" choice acts at the next load: it gets a note. */
    juce::String getSettingNoteName (const juce::String& setting) override;

private:
    BasePluginOldStyle* const plugin;
    std::unique_ptr<OldStylePresetBrowserWindow> presetBrowser;
    std::unique_ptr<PresetsSettingsComponent> presetsPage;
    GFXDisplay* presetNameDisplay = nullptr;
    // The preset the name display's edit renames; -1 while unknown.
    int renamedPreset = -1;
    bool startupBankNoteShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePluginEditorOldStyle)
};

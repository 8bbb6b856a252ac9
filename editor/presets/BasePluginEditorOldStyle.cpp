#include "BasePluginEditorOldStyle.h"

#include "EventsMap.h"
#include "PresetXml.h"
#include "PresetsSettingsComponent.h"

#include <utility>

BasePluginEditorOldStyle::BasePluginEditorOldStyle (BasePluginOldStyle* processor, const juce::String& skinResourceName)
    : BasePluginEditor (processor, skinResourceName),
      plugin (processor)
{
    presetNameDisplay = dynamic_cast<GFXDisplay*> (findChildByName (this, "PresetNameDisplay"));
    if (presetNameDisplay != nullptr)
        presetNameDisplay->addDisplayListener (this);

    // The base built the extension from the same short name; only the
    // processor knows its extra map extensions.
    if (auto* mapPage = getMidiControlPage())
    {
        mapPage->setFilePatterns (plugin->getMidiMapFilePatterns());
        // The map dialogs share the preset dialogs' folder.
        auto* bank = plugin;
        mapPage->setRecentFolder ([bank] { return juce::File (PresetXml::toFullPath (bank->getRecentlyUsedDirectory())); },
                                  [bank] (const juce::File& folder)
                                  { bank->setRecentlyUsedDirectory (folder.getFullPathName()); });
    }

    presetBrowser = std::make_unique<OldStylePresetBrowserWindow> (plugin);
    presetBrowser->setFileDialogs (getFileDialogs());
    addChildComponent (*presetBrowser);
    presetBrowser->setSize (presetBrowserWidth, presetBrowserHeight);

    presetsPage = std::make_unique<PresetsSettingsComponent> (plugin, plugin->getBankFilePatterns());
    presetsPage->setFileDialogs (getFileDialogs());
    presetsPage->onRefusedBankFile = [this] (const juce::File& refused)
    {
        // An answer to the user's choice, as a value is to a knob's move.
        showChoiceAnswer (chosenBankRefusedText (refused));
    };
    presetsPage->onSettingChosen = [this] (const juce::String& setting) { saveChosenSetting (setting); };

    if (auto* options = getOptionsWindow())
        options->addTab ("Presets", presetsPage.get(), 0);
}

BasePluginEditorOldStyle::~BasePluginEditorOldStyle()
{
    // The display keeps this listener until the base deletes it just after;
    // nothing between the two can end an edit (focus moves only when the
    // display itself goes, and by then it is no longer a GFXDisplay).
    presetsPage.reset();
    presetBrowser.reset();
}

void BasePluginEditorOldStyle::handleEvent (GUIController* control, int eventId)
{
    if (eventId == EventsMap::browsePresetsEvent)
    {
        presetBrowser->show();
        return;
    }
    BasePluginEditor::handleEvent (control, eventId);
}


void BasePluginEditorOldStyle::editorShown()
{
    BasePluginEditor::editorShown();

    if (std::exchange (startupBankNoteShown, true))
        return;

    const auto refused = plugin->getRefusedStartupBankFile();
    if (auto* bar = getStatusBar(); bar != nullptr && refused.isNotEmpty())
        bar->showMessage (startupBankRefusedText (juce::File (refused)), settingsNotePriority, 0);
}

void BasePluginEditorOldStyle::updateSettingsPages()
{
    BasePluginEditor::updateSettingsPages();
    if (presetsPage != nullptr)
        presetsPage->updateFromPlugin();
}

juce::String BasePluginEditorOldStyle::getSettingNoteName (const juce::String& setting)
{
    if (setting == BasePluginOldStyle::defaultPresetsSetting)
        return "Default Presets";
    return BasePluginEditor::getSettingNoteName (setting);
}

juce::String BasePluginEditorOldStyle::startupBankRefusedText (const juce::File& file)
{
    return "\"" + file.getFileName() + "\" could not be read as a preset bank: factory presets loaded.";
}

juce::String BasePluginEditorOldStyle::chosenBankRefusedText (const juce::File& file)
{
    return "\"" + file.getFileName() + "\" is not a preset bank: default presets file not changed.";
}

void BasePluginEditorOldStyle::displayEditStarted (GFXDisplay* display)
{
    if (display == nullptr || display != presetNameDisplay)
        return;

    // The current preset changes on the audio thread (a program change) and
    // its name reaches the display later; until it has, the display shows
    // another preset's name and the edit's target is unknown. The name's
    // arrival starts the edit over and asks again.
    const int current = plugin->getCurrentPreset();
    renamedPreset = plugin->getPresetName (current) == display->getTextBeforeEditing() ? current : -1;
}

void BasePluginEditorOldStyle::displayTextChanged (GFXDisplay* display)
{
    // setPresetName also updates "Current Preset Name", and so the display.
    if (display != nullptr && display == presetNameDisplay && renamedPreset >= 0)
        plugin->setPresetName (std::exchange (renamedPreset, -1), display->getText());
}

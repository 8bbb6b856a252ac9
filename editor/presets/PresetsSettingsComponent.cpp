#include "PresetsSettingsComponent.h"

using Page = BasePluginEditorOldStyle::PresetsSettingsComponent;

Page::PresetsSettingsComponent (BasePluginOldStyle* processor, const juce::String& bankFilePatterns)
    : storingButtons (std::make_unique<RadioButtons> ("Preset storing", juce::StringArray { "Automatic", "On demand" })),
      changingButtons (std::make_unique<RadioButtons> ("Changing type", juce::StringArray { "Normal", "Silent" })),
      defaultPresetsButtons (std::make_unique<DefaultResourcesRadioButtons> (
          "Default presets", juce::StringArray { "Factory presets", "Clear presets", "User defined" })),
      plugin (processor)
{
    for (auto* group : { storingButtons.get(), changingButtons.get(), (RadioButtons*) defaultPresetsButtons.get() })
    {
        group->addListener (this);
        addChildComponent (group);
    }
    storingButtons->setVisible (true);
    changingButtons->setVisible (plugin->hasPresetChangingOption());
    defaultPresetsButtons->setVisible (true);

    auto& chooser = defaultPresetsButtons->getPathComponent();
    chooser.filePatterns = bankFilePatterns;
    chooser.addListener (this);

    updateFromPlugin();
}

Page::~PresetsSettingsComponent()
{
    defaultPresetsButtons->getPathComponent().removeListener (this);
    defaultPresetsButtons.reset();
    changingButtons.reset();
    storingButtons.reset();
}

void Page::updateFromPlugin()
{
    // An out-of-range value selects nothing; the chooser follows the choice.
    storingButtons->setSelectedIndex (plugin->storingMode.load(), false);
    changingButtons->setSelectedIndex (plugin->changingMode.load(), false);
    showStoredDefaultPresets();
}

void Page::showStoredDefaultPresets()
{
    defaultPresetsButtons->setSelectedIndex (plugin->defaultPresetsMode.load(), false);

    auto& chooser = defaultPresetsButtons->getPathComponent();
    chooser.setPath (plugin->getUserPresetsFile(), false);
    chooser.updateTextLayout();
}

void Page::setFileDialogs (FileDialogs* dialogs)
{
    defaultPresetsButtons->getPathComponent().setFileDialogs (dialogs);
}

void Page::resized()
{
    const int width = getWidth();
    const int half = width / 2 - columnGap;
    const bool withChanging = plugin->hasPresetChangingOption();

    storingButtons->setBounds (0, 0, withChanging ? half : width, storingButtons->getHeight());
    if (withChanging)
        changingButtons->setBounds (width - half, 0, half, changingButtons->getHeight());
    defaultPresetsButtons->setBounds (0, storingButtons->getBottom() + groupGap, width,
                                      defaultPresetsButtons->getHeight());
}

void Page::childBoundsChanged (juce::Component* child)
{
    // The groups set their heights when the look and feel reaches them,
    // which may be after this page was laid out.
    if (child == storingButtons.get())
        resized();
}

void Page::radioButtonsChanged (RadioButtons* group)
{
    const int index = group->getSelectedIndex();

    if (group == storingButtons.get())
    {
        plugin->storingMode.store (index);
        // From now on every change goes into the current preset: it starts
        // from the values the user hears.
        if (index == BasePluginOldStyle::automaticStoring)
            plugin->storePreset (plugin->getCurrentPreset());
        settingChosen (BasePluginOldStyle::storingSetting);
    }
    else if (group == changingButtons.get())
    {
        plugin->changingMode.store (index);
        settingChosen (BasePluginOldStyle::changingSetting);
    }
    else if (group == defaultPresetsButtons.get())
    {
        // Written now, "User defined" without a bank would start every later
        // instance with the factory bank while their pages showed it chosen.
        if (index == BasePluginOldStyle::userDefinedPresetsMode && plugin->getUserPresetsFile().isEmpty())
            return;
        plugin->defaultPresetsMode.store (index);
        settingChosen (BasePluginOldStyle::defaultPresetsSetting);
    }
}

void Page::pathChanged (PathComponent* chooser)
{
    if (chooser != &defaultPresetsButtons->getPathComponent())
        return;

    // Every new instance would start from it: a file that is no bank would
    // leave them with the factory bank and the user wondering why.
    const juce::File chosen (chooser->getPath());
    if (! plugin->isBankFile (chosen))
    {
        // Puts another path in the chooser, so the group hears nothing.
        showStoredDefaultPresets();
        if (onRefusedBankFile)
            onRefusedBankFile (chosen);
        return;
    }

    // The group hears of the new file next and writes the choice.
    plugin->setUserPresetsFile (chooser->getPath());
}

void Page::pathChoiceCancelled (PathComponent* chooser)
{
    // A "User defined" still waiting for its bank is taken back.
    if (chooser == &defaultPresetsButtons->getPathComponent())
        showStoredDefaultPresets();
}

void Page::settingChosen (const char* setting)
{
    if (onSettingChosen)
        onSettingChosen (setting);
}

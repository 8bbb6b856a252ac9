#pragma once

#include "BasePluginEditorOldStyle.h"
#include "DefaultResourcesRadioButtons.h"
#include "PathComponent.h"
#include "RadioButtons.h"

#include <functional>
#include <memory>

class FileDialogs;

/** The options page "Presets": how presets are stored ("Automatic" or "On
    demand") and changed ("Normal" or "Silent"), and which bank a new
    instance starts with (factory, cleared, or the user's bank file). It
    writes straight into the processor's preset settings and shows them as
    the processor has them when it is made or updated. "User defined" picked
    while no bank file is stored waits for the file: the processor's setting
    changes once a bank is accepted. Message thread only. */
class BasePluginEditorOldStyle::PresetsSettingsComponent : public juce::Component,
                                                           public RadioButtons::Listener,
                                                           public PathComponent::Listener
{
public:
    static constexpr int groupGap = 10; // between the upper groups and "Default presets"
    static constexpr int columnGap = 3; // half the gap between the two upper groups

    /** plugin outlives the page; bankFilePatterns are the user bank chooser's. */
    PresetsSettingsComponent (BasePluginOldStyle* plugin, const juce::String& bankFilePatterns);
    ~PresetsSettingsComponent() override;

    /** Each group from the processor, without notification. */
    void updateFromPlugin();

    /** Where the user bank chooser opens its dialog (the editor's). */
    void setFileDialogs (FileDialogs* dialogs);

    RadioButtons& getStoringButtons() noexcept { return *storingButtons; }
    RadioButtons& getChangingButtons() noexcept { return *changingButtons; }
    DefaultResourcesRadioButtons& getDefaultPresetsButtons() noexcept { return *defaultPresetsButtons; }

    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    void radioButtonsChanged (RadioButtons* group) override;
    /** A chosen file that is not a bank is refused: the group shows the
        processor's choice and file again (a "User defined" that waited for a
        bank gives way to the stored choice) and onRefusedBankFile hears of it. */
    void pathChanged (PathComponent* chooser) override;
    /** A dialog closed without a bank: the group shows the stored choice again. */
    void pathChoiceCancelled (PathComponent* chooser) override;

    /** Told of a file the user chose as the start-up bank that is no bank. */
    std::function<void (const juce::File& refused)> onRefusedBankFile;
    /** Told after the page changed a setting the settings file keeps (one of
        BasePluginOldStyle's setting names). */
    std::function<void (const juce::String& setting)> onSettingChosen;

private:
    /** The default-presets group and its chooser as the processor has them. */
    void showStoredDefaultPresets();
    void settingChosen (const char* setting);

    std::unique_ptr<RadioButtons> storingButtons;
    std::unique_ptr<RadioButtons> changingButtons;
    std::unique_ptr<DefaultResourcesRadioButtons> defaultPresetsButtons;
    BasePluginOldStyle* const plugin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsSettingsComponent)
};

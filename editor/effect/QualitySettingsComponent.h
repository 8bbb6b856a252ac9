#pragma once

#include "CorvessaEffectEditor.h"
#include "RadioButtons.h"

#include <functional>
#include <memory>

/** The options page "Quality": the grade the engine runs at now ("Current
    Quality", applied at once through the "Quality" parameter) and the grade
    a new instance starts with ("Default Quality"). "Current Quality" follows
    the parameter, since a host restores its state after the editor is made.
    A note about restarting shows only for processors whose new grade waits
    for the next start. Message thread only. */
class CorvessaEffectEditor::QualitySettingsComponent : public juce::Component,
                                                       public RadioButtons::Listener,
                                                       public Parameter::Listener
{
public:
    static constexpr int columnGap = 3; // half the gap between the two groups
    static constexpr int noteGap = 4;
    static constexpr int noteHeight = 30;
    static constexpr float noteFontHeight = 13.0f;

    /** plugin outlives the page. */
    explicit QualitySettingsComponent (CorvessaEffect* plugin);
    ~QualitySettingsComponent() override;

    /** Both groups from the processor, without notification. */
    void updateFromPlugin();

    RadioButtons& getCurrentButtons() noexcept { return *currentButtons; }
    RadioButtons& getDefaultButtons() noexcept { return *defaultButtons; }
    juce::Label& getNoteLabel() noexcept { return noteLabel; }

    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void radioButtonsChanged (RadioButtons* group) override;
    /** The "Quality" parameter changed (asynchronous, message thread). */
    void parameterChanged (Parameter* parameter) override;

    /** Told after the page changed the default quality
        (CorvessaEffect::defaultQualitySetting), which the settings file keeps. */
    std::function<void (const juce::String& setting)> onSettingChosen;

private:
    std::unique_ptr<RadioButtons> currentButtons;
    std::unique_ptr<RadioButtons> defaultButtons;
    juce::Label noteLabel;
    CorvessaEffect* const plugin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QualitySettingsComponent)
};

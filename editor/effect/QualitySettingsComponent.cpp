/*
 * Runs the "Quality" options page: two radio groups share the four grade names, one driving the
 * "Quality" parameter and the other storing the default grade and reporting it through
 * onSettingChosen. The constructor fills both groups from the processor before it listens to the
 * parameter, and the destructor stops listening before the groups are freed. Parameter changes
 * come back asynchronously and only reselect the current group without notification, so they never
 * re-enter radioButtonsChanged.
 */
#include "QualitySettingsComponent.h"

using Page = CorvessaEffectEditor::QualitySettingsComponent;

namespace
{
const juce::StringArray gradeNames { "Low", "Medium", "High", "Highest" };
// Grade index 0..3 maps to normalised 0, 1/3, 2/3 and 1; for example "High" (2) gives 0.6666667.
constexpr float normalisedStep = 0.33333334f; // one grade of the "Quality" parameter
} // namespace

Page::QualitySettingsComponent (CorvessaEffect* processor)
    : currentButtons (std::make_unique<RadioButtons> ("Current Quality", gradeNames)),
      defaultButtons (std::make_unique<RadioButtons> ("Default Quality", gradeNames)),
      plugin (processor)
{
    for (auto* group : { currentButtons.get(), defaultButtons.get() })
    {
        group->addListener (this);
        addAndMakeVisible (group);
    }

    // Only processors whose new grade waits for a restart get the note; otherwise the label stays
    // hidden, though resized still sets its bounds.
    if (plugin->hasQualitySetting() && plugin->qualityChangeNeedsRestart())
    {
        noteLabel.setFont (juce::Font ("Tahoma", noteFontHeight, juce::Font::plain));
        noteLabel.setText ("After changing this setting you need to restart your project (Stop/Start) to update "
                           "plug-in's latency.",
                           juce::dontSendNotification);
        addAndMakeVisible (noteLabel);
    }

    updateFromPlugin();

    if (plugin->qualityParameter != nullptr)
        plugin->getParameterManager().addAsyncListener (plugin->qualityParameter->getIndex(), this);
}

Page::~QualitySettingsComponent()
{
    if (plugin->qualityParameter != nullptr)
        plugin->getParameterManager().removeAsyncListener (plugin->qualityParameter->getIndex(), this);
    defaultButtons.reset();
    currentButtons.reset();
}

void Page::updateFromPlugin()
{
    currentButtons->setSelectedIndex (plugin->getQualityIndex(), false);
    defaultButtons->setSelectedIndex (plugin->defaultQuality.load(), false);
}

void Page::resized()
{
    const int width = getWidth();
    // Each column is half the width less columnGap, so the groups sit 2 * columnGap apart: a width
    // of 300 gives columns 147 wide at x 0 and x 153.
    const int half = width / 2 - columnGap;

    currentButtons->setBounds (0, 0, half, currentButtons->getHeight());
    defaultButtons->setBounds (width - half, 0, half, defaultButtons->getHeight());
    noteLabel.setBounds (0, currentButtons->getBottom() + noteGap, half, noteHeight);
}

void Page::childBoundsChanged (juce::Component* child)
{
    // The groups set their heights when the look and feel reaches them.
    if (child == currentButtons.get())
        resized();
}

void Page::radioButtonsChanged (RadioButtons* group)
{
    const int index = group->getSelectedIndex();
    // With no selection (-1), neither the parameter nor the default is written.
    if (index < 0)
        return;

    if (group == currentButtons.get())
    {
        // The processor hears the change and passes the grade to the core.
        if (auto* quality = plugin->qualityParameter)
            quality->setNormalisedValue ((float) index * normalisedStep, true);
    }
    else if (group == defaultButtons.get())
    {
        plugin->defaultQuality.store (index);
        if (onSettingChosen)
            onSettingChosen (CorvessaEffect::defaultQualitySetting);
    }
}

void Page::parameterChanged (Parameter* parameter)
{
    // A restored state or the page itself: show the grade without telling anyone.
    if (parameter == plugin->qualityParameter)
        currentButtons->setSelectedIndex (plugin->getQualityIndex(), false);
}

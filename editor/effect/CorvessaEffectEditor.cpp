#include "CorvessaEffectEditor.h"

#include "EventsMap.h"
#include "GFXAnimation.h"
#include "QualitySettingsComponent.h"

namespace
{
constexpr int qualityTabIndex = 2; // after "Presets" and "Midi Control"
} // namespace

CorvessaEffectEditor::CorvessaEffectEditor (CorvessaEffect* processor, const juce::String& skinResourceName)
    : BasePluginEditorOldStyle (processor, skinResourceName),
      plugin (processor)
{
    auto* bar = getStatusBar();
    skinHeight = getHeight() - (bar != nullptr && hasStatusBar() ? bar->getHeight() : 0);

    leftVUMeter = dynamic_cast<GFXAnimation*> (findChildByName (this, "LeftVUMeter"));
    rightVUMeter = dynamic_cast<GFXAnimation*> (findChildByName (this, "RightVUMeter"));

    auto* browser = getPresetBrowser();
    if (browser != nullptr)
    {
        browser->setBackgroundShape (WindowComponent::squareShape);
        browser->setTitleBarVisible (false);
        browser->setBorderVisible (false);
        browser->setEdgeImageSide (WindowComponent::topEdge);
        browser->setBounds (0, skinHeight, getWidth(), panelHeight);
    }

    if (auto* options = getOptionsWindow())
    {
        if (browser != nullptr)
        {
            options->setDocked (true);
            options->setEdgeImageSide (WindowComponent::topEdge);
            options->setBounds (0, skinHeight, getWidth(), browser->getHeight());
        }

        if (plugin->hasQualitySetting())
        {
            qualityPage = std::make_unique<QualitySettingsComponent> (plugin);
            qualityPage->onSettingChosen = [this] (const juce::String& setting) { saveChosenSetting (setting); };
            // Inserted behind the shown "Presets" tab, which stays in front.
            options->addTab ("Quality", qualityPage.get(), qualityTabIndex);
        }
    }

    resized();
}

CorvessaEffectEditor::~CorvessaEffectEditor()
{
    qualityPage.reset();
}

//==============================================================================
void CorvessaEffectEditor::handleEvent (GUIController* control, int eventId)
{
    if (eventId != EventsMap::optionsEvent && eventId != EventsMap::browsePresetsEvent)
    {
        BasePluginEditor::handleEvent (control, eventId);
        return;
    }

    auto* options = getOptionsWindow();
    auto* browser = getPresetBrowser();
    if (options == nullptr || browser == nullptr || getStatusBar() == nullptr)
        return;

    if (eventId == EventsMap::optionsEvent)
        togglePanel (*options, *browser);
    else
        togglePanel (*browser, *options);
}

void CorvessaEffectEditor::togglePanel (juce::Component& panel, juce::Component& other)
{
    other.setVisible (false);
    panel.setVisible (! panel.isVisible());

    // The editor's parent, the host window's wrapper, follows and asks the host.
    setEditorSize (getWidth(), skinHeight + (panel.isVisible() ? panel.getHeight() : 0));
    getStatusBar()->clearMessage();

    if (&panel == getOptionsWindow() && panel.isVisible())
        showStoredSettings();
}

void CorvessaEffectEditor::updateSettingsPages()
{
    BasePluginEditorOldStyle::updateSettingsPages();
    if (qualityPage != nullptr)
        qualityPage->updateFromPlugin();
}

void CorvessaEffectEditor::resized()
{
    BasePluginEditor::resized();

    auto* about = getAboutWindow();
    auto* options = getOptionsWindow();
    auto* browser = getPresetBrowser();
    if (about == nullptr || options == nullptr || browser == nullptr)
        return;

    const bool panelOpen = options->isVisible() || browser->isVisible();
    about->setSize (aboutWidth, panelOpen ? aboutHeightWithPanel : aboutHeight);
}

juce::String CorvessaEffectEditor::getSettingNoteName (const juce::String& setting)
{
    if (setting == CorvessaEffect::defaultQualitySetting)
        return "Default Quality";
    if (setting == BasePluginOldStyle::defaultPresetsSetting)
        return {};
    return BasePluginEditorOldStyle::getSettingNoteName (setting);
}

//==============================================================================
void CorvessaEffectEditor::timerTick()
{
    BasePluginEditor::timerTick();
    updateMeters();
}

void CorvessaEffectEditor::visibilityChanged()
{
    BasePluginEditorOldStyle::visibilityChanged();
    // The core kept measuring while the editor was away: no stale levels
    // until the first tick.
    if (isVisible())
        updateMeters();
}

void CorvessaEffectEditor::updateMeters()
{
    const juce::uint32 now = meterClock();
    // A signed difference stays right across the counter's wrap, and for a
    // block stamped after the clock was read.
    const auto sinceBlock = (juce::int32) (now - plugin->getLastBlockTime());
    const bool blocksArrive = sinceBlock < blockTimeoutMs;
    const bool processing = plugin->active.load() == 1 && blocksArrive;
    if (processing && plugin->core != nullptr)
        plugin->core->getMeterLevels (leftLevel, rightLevel); // one read lock: a consistent pair

    const auto fall = [this] (int steps)
    {
        for (auto* level : { &leftLevel, &rightLevel })
            for (int step = 0; step < steps && *level > 0.0f; ++step)
                *level = *level > meterRestLevel ? *level * meterFallFactor : 0.0f;
    };

    // Ticks missed while the editor was hidden count as fall steps, so that
    // a meter shown again stands where it would have fallen to.
    const juce::uint32 sinceLast = metersUpdated ? now - lastMeterUpdate : 0;
    lastMeterUpdate = now;
    metersUpdated = true;
    if (! processing)
        fall ((int) juce::jmin<juce::uint32> (64, sinceLast / (juce::uint32) meterTickMs) - 1);

    // A meter repaints only when its frame changes.
    if (leftVUMeter != nullptr)
        leftVUMeter->setValue (leftLevel);
    if (rightVUMeter != nullptr)
        rightVUMeter->setValue (rightLevel);

    // Stopped: the core measures nothing more, so the shown levels fall.
    if (! processing)
        fall (1);
}

#pragma once

#include "BasePluginEditorOldStyle.h"
#include "CorvessaEffect.h"

#include <memory>

class GFXAnimation;

/** The editor of the effect processors. The options window and the preset
    browser become panels docked under the skin, at most one open, the
    editor (and the host's window) growing by the open panel's height; the
    skin's "LeftVUMeter" and "RightVUMeter" follow the core's output levels
    and fall back to rest when processing stops; the options window gains
    the "Quality" page.

    Message thread only; the meter levels are copied from the core under
    its meter lock, which the audio thread holds only to write them. */
class CorvessaEffectEditor : public BasePluginEditorOldStyle
{
public:
    class QualitySettingsComponent;

    static constexpr int panelHeight = 256;
    static constexpr int aboutWidth = 550;
    static constexpr int aboutHeight = 190;
    static constexpr int aboutHeightWithPanel = 260;
    /** While stopped, a shown level falls by this factor per tick... */
    static constexpr float meterFallFactor = 0.675f;
    /** ...and to 0 once it is no higher than this. */
    static constexpr float meterRestLevel = 0.01f;

    /** plugin outlives the editor; tests name a missing skin resource to get
        the generic layout. */
    explicit CorvessaEffectEditor (CorvessaEffect* plugin, const juce::String& skinResourceName = "skin.xml");
    ~CorvessaEffectEditor() override;

    /** The status bar under the content, the about window sized for the panels. */
    void resized() override;
    /** The activity light, then the meters. */
    void timerTick() override;
    /** "Options" and "Browse presets" toggle their panels; the rest goes to the base. */
    void handleEvent (GUIController* control, int eventId) override;
    /** Only the "Default Quality" choice gives a note. */
    void radioButtonsChanged (RadioButtons* group) override;

    int getSkinHeight() const noexcept { return skinHeight; }
    GFXAnimation* getLeftVUMeter() const noexcept { return leftVUMeter; }
    GFXAnimation* getRightVUMeter() const noexcept { return rightVUMeter; }
    float getLeftLevel() const noexcept { return leftLevel; }
    float getRightLevel() const noexcept { return rightLevel; }
    QualitySettingsComponent* getQualityPage() const noexcept { return qualityPage.get(); }

private:
    void togglePanel (juce::Component& panel, juce::Component& other);
    void updateMeters();

    CorvessaEffect* const plugin;
    int skinHeight = 0;
    GFXAnimation* leftVUMeter = nullptr;
    GFXAnimation* rightVUMeter = nullptr;
    float leftLevel = 0.0f;
    float rightLevel = 0.0f;
    std::unique_ptr<QualitySettingsComponent> qualityPage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvessaEffectEditor)
};

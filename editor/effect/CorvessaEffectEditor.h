#pragma once

#include "BasePluginEditorOldStyle.h"
#include "CorvessaEffect.h"

#include <functional>
#include <memory>

class GFXAnimation;

/** The editor of the effect processors. The options window and the preset
    browser become panels docked under the skin, at most one open, the
    editor (and the host's window) growing by the open panel's height; the
    skin's "LeftVUMeter" and "RightVUMeter" follow the core's output levels
    and fall back to rest when processing stops, or when the host sends no
    block for a while without suspending; the options window gains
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
    /** The editor's tick, which one fall step stands for. */
    static constexpr int meterTickMs = 25;
    /** A prepared processor that has had no block for this long counts as stopped. */
    static constexpr int blockTimeoutMs = 300;

    /** plugin outlives the editor; tests name a missing skin resource to get
        the generic layout. */
    explicit CorvessaEffectEditor (CorvessaEffect* plugin, const juce::String& skinResourceName = "skin.xml");
    ~CorvessaEffectEditor() override;

    /** The status bar under the content, the about window sized for the panels. */
    void resized() override;
    /** The activity light, then the meters. */
    void timerTick() override;
    /** Shows the meters as they stand now when the editor comes on screen. */
    void visibilityChanged() override;
    /** "Options" and "Browse presets" toggle their panels; the rest goes to the base. */
    void handleEvent (GUIController* control, int eventId) override;

    int getSkinHeight() const noexcept { return skinHeight; }
    GFXAnimation* getLeftVUMeter() const noexcept { return leftVUMeter; }
    GFXAnimation* getRightVUMeter() const noexcept { return rightVUMeter; }
    float getLeftLevel() const noexcept { return leftLevel; }
    float getRightLevel() const noexcept { return rightLevel; }
    QualitySettingsComponent* getQualityPage() const noexcept { return qualityPage.get(); }

    /** For tests: the millisecond clock the meters compare the processor's
        block time with (the toolkit's millisecond counter by default). */
    void setMeterClock (std::function<juce::uint32()> clock) { meterClock = std::move (clock); }

protected:
    /** The "Quality" page too. */
    void updateSettingsPages() override;
    /** "Default Quality" gets a note, "Default presets" none. */
    juce::String getSettingNoteName (const juce::String& setting) override;

private:
    void togglePanel (juce::Component& panel, juce::Component& other);
    void updateMeters();

    CorvessaEffect* const plugin;
    int skinHeight = 0;
    GFXAnimation* leftVUMeter = nullptr;
    GFXAnimation* rightVUMeter = nullptr;
    float leftLevel = 0.0f;
    float rightLevel = 0.0f;
    std::function<juce::uint32()> meterClock { [] { return juce::Time::getMillisecondCounter(); } };
    juce::uint32 lastMeterUpdate = 0;
    bool metersUpdated = false;
    std::unique_ptr<QualitySettingsComponent> qualityPage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvessaEffectEditor)
};

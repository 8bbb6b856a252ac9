// A module with the real entry code and wrapper around a small processor
// whose behaviour the wrapper tests can predict exactly:
// - host slots 0..19 are the table's parameters 0..19;
// - processing multiplies every channel by 2 x slot 19 ("Output Volume",
//   0.5 by default, so unity gain): the output is a pure gain of the input;
// - a controller message sets slot (controller number % 20) to value / 127,
//   on the audio thread, as a mapped MIDI controller would;
// - the plug-in state is "PluginState" with one "param" per slot; the program
//   state is the same under the tag "Program";
// - latency 32 after prepareToPlay, which throws for rates above 10 MHz;
// - a plain 320 x 240 component as its persistent editor;
// - three programs named "Program 1" to "Program 3" that only hold their
//   names (the product has none; the wrapper's program calls are tested here).

#include "BasePlugin.h"
#include "EffectStartup.h"

#include <array>
#include <new>

namespace
{
constexpr int numSlots = 20;
constexpr int volumeSlot = 19;
constexpr int standInLatency = 32;
constexpr double maxSampleRate = 1.0e7;
constexpr int editorWidth = 320;
constexpr int editorHeight = 240;

class StandInProcessor : public BasePlugin
{
public:
    juce::String getPluginName() const override { return "Halvenor"; }
    int getNumHostParameters() const override { return numSlots; }
    int getNumPluginInputs() override { return 2; }
    int getNumPluginOutputs() override { return 2; }
    bool acceptsMidi() const override { return true; }

    int getNumPrograms() override { return (int) programNames.size(); }
    int getCurrentProgram() override { return currentProgram; }
    void setCurrentProgram (int index) override { currentProgram = index; }
    const juce::String getProgramName (int index) override { return programNames[(size_t) index]; }
    void changeProgramName (int index, const juce::String& name) override { programNames[(size_t) index] = name; }

    void initialise() override
    {
        for (int slot = 0; slot < numSlots; ++slot)
            bindHostSlot (slot, getParameterManager().getParameter (slot));
        BasePlugin::initialise();
    }

    void prepareToPlay (double sampleRate, int) override
    {
        // Like a processor whose buffers grow with the rate and cannot get them.
        if (sampleRate > maxSampleRate)
            throw std::bad_alloc();
        setLatencySamples (standInLatency);
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            if (message.isController())
                if (auto* parameter = getParameterManager().getParameter (message.getControllerNumber() % numSlots))
                    parameter->setNormalisedValue ((float) message.getControllerValue() / 127.0f, true);
        }

        const float gain = 2.0f * getParameter (volumeSlot);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.applyGain (channel, 0, buffer.getNumSamples(), gain);
    }

    std::unique_ptr<juce::Component> createPluginEditor() override
    {
        auto editor = std::make_unique<juce::Component> ("Stand-in editor");
        editor->setSize (editorWidth, editorHeight);
        return editor;
    }

    std::unique_ptr<juce::XmlElement> createPluginStateXml() override { return writeSlots ("PluginState"); }
    void restorePluginState (const juce::XmlElement& element) override { readSlots (element, "PluginState"); }
    std::unique_ptr<juce::XmlElement> createProgramStateXml() override { return writeSlots ("Program"); }
    void restoreProgramState (const juce::XmlElement& element) override { readSlots (element, "Program"); }

    juce::String getSubtitle() const override { return {}; }
    juce::String getVersion() const override { return "1.3.1"; }
    juce::String getProductUrl() const override { return {}; }
    juce::String getYear() const override { return {}; }
    juce::String getBuildDate() const override { return {}; }
    juce::String getFormat() const override { return "VST"; }

private:
    std::array<juce::String, 3> programNames { "Program 1", "Program 2", "Program 3" };
    int currentProgram = 0;

    std::unique_ptr<juce::XmlElement> writeSlots (const juce::String& tag)
    {
        auto element = createSettingsXml (tag);
        for (int slot = 0; slot < numSlots; ++slot)
        {
            auto* param = element->createNewChildElement ("param");
            param->setAttribute ("slot", slot);
            param->setAttribute ("value", getParameter (slot));
        }
        return element;
    }

    void readSlots (const juce::XmlElement& element, const juce::String& tag)
    {
        if (! isSettingsXml (element, tag))
            return;
        for (auto* param : element.getChildWithTagNameIterator ("param"))
            if (auto* parameter = getParameterManager().getParameter (param->getIntAttribute ("slot", -1)))
                parameter->setNormalisedValue ((float) param->getDoubleAttribute ("value"), true);
    }
};
} // namespace

extern "C" __attribute__ ((visibility ("default"))) vst2::AEffect* VSTPluginMain (vst2::HostCallback host)
{
    return startEffectInstance (host, [] { return std::make_unique<StandInProcessor>(); });
}

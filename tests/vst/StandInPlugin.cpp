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
// - a 320 x 240 persistent editor: a knob on slot 0 that shows the value and
//   writes it inside a gesture when dragged, a text field whose text the
//   plug-in state keeps ("editorText") and whose every edit is announced
//   as a change of that state, and a button that grows the editor by 256
//   pixels and shrinks it again;
// - a program change message announces a change of the plug-in state on
//   the audio thread, as a controller learnt from the host's MIDI would;
// - an invisible click probe right of that button: a press sets slot 18 to
//   0.5 once the press has been handled, then reads the X connection until
//   the release is in Xlib's queue (so nothing is left on the socket to wake
//   the message loop); the release sets it to 1, unless the loop's next step
//   came before it (0.25, for good);
// - three programs named "Program 1" to "Program 3" that only hold their
//   names (the product has none; the wrapper's program calls are tested here).

// The toolkit's X window system declarations, for the click probe.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "BasePlugin.h"
#include "EffectStartup.h"

#include <array>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <new>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace
{
constexpr int numSlots = 20;
constexpr int volumeSlot = 19;
constexpr int standInLatency = 32;
constexpr double maxSampleRate = 1.0e7;
constexpr int editorWidth = 320;
constexpr int editorHeight = 240;
constexpr int panelHeight = 256;
constexpr int knobSlot = 0;
constexpr int probeSlot = 18;
constexpr float probePressed = 0.5f, probeLost = 0.25f, probeReleased = 1.0f;

/** Written by the editor on the message thread, read by state calls on the host's. */
class SharedText
{
public:
    void set (const juce::String& newText)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        text = newText;
    }

    juce::String get() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return text;
    }

private:
    mutable std::mutex mutex;
    juce::String text;
};

/** Once a press has been handled, reads from the toolkit's X connection
    outside the toolkit's own reader until the release sits in Xlib's queue,
    as a round trip that runs just as an event arrives does. Then it asks
    whether the release was handled by the time the message loop takes its
    next step: a descriptor of its own, made readable then, is seen at that
    step's poll. A release found still waiting there counts as lost (it would
    wait for the next event the server happens to send). */
class ClickProbe : public juce::Component
{
public:
    explicit ClickProbe (Parameter& probeParameter) : parameter (probeParameter)
    {
        if (pipe2 (nextStep, O_CLOEXEC | O_NONBLOCK) == 0)
            juce::LinuxEventLoop::registerFdCallback (nextStep[0], [this] (int) { checkReleaseHandled(); });
        else
            nextStep[0] = nextStep[1] = -1;
    }

    ~ClickProbe() override
    {
        if (nextStep[0] < 0)
            return;
        juce::LinuxEventLoop::unregisterFdCallback (nextStep[0]);
        ::close (nextStep[0]);
        ::close (nextStep[1]);
    }

    void mouseDown (const juce::MouseEvent&) override
    {
        released = lost = false;
        // A message runs once the toolkit's reader has returned.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ClickProbe> (this)] {
            if (safe != nullptr && ! safe->released)
                safe->holdRelease();
        });
    }

    void mouseUp (const juce::MouseEvent&) override
    {
        released = true;
        if (! lost)
            parameter.setNormalisedValue (probeReleased, true);
    }

private:
    Parameter& parameter;
    int nextStep[2] {};
    bool released = false, lost = false;

    void holdRelease()
    {
        parameter.setNormalisedValue (probePressed, true);
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        if (display == nullptr || nextStep[0] < 0)
            return;
        // Bounded, so a test that never releases cannot hang the plug-in.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        while (! releaseQueued (display))
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            pollfd socket { ConnectionNumber (display), POLLIN, 0 };
            poll (&socket, 1, (int) left.count());
        }
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (nextStep[1], &byte, 1);
    }

    void checkReleaseHandled()
    {
        char byte = 0;
        while (::read (nextStep[0], &byte, 1) > 0)
        {
        }
        if (! released)
        {
            lost = true;
            parameter.setNormalisedValue (probeLost, true);
        }
    }

    static bool releaseQueued (::Display* display)
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        XSync (display, False); // a round trip: reads whatever the server has sent
        bool found = false;
        XEvent unused;
        // A predicate that takes nothing: it only looks through the queue.
        XCheckIfEvent (
            display, &unused,
            [] (::Display*, XEvent* event, XPointer seen) {
                if (event->type == ButtonRelease)
                    *reinterpret_cast<bool*> (seen) = true;
                return False;
            },
            reinterpret_cast<XPointer> (&found));
        return found;
    }
};

/** The stand-in's editor, as the product's will be: shows a parameter through
    its asynchronous notification and writes it with notification inside a
    gesture; a drag cut short by the window closing still ends the gesture. */
class StandInEditor : public juce::Component, private Parameter::Listener
{
public:
    StandInEditor (Parameter& knobParameter, Parameter& probeParameter, SharedText& sharedText, std::function<void()> textChanged)
        : parameter (knobParameter), text (sharedText), probe (probeParameter)
    {
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob.setRange (0.0, 1.0);
        knob.setMouseDragSensitivity (100);
        knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::orange);
        knob.setValue (parameter.getNormalisedValue(), juce::dontSendNotification);
        knob.onDragStart = [this] { beginGesture(); };
        knob.onValueChange = [this] { parameter.setNormalisedValue ((float) knob.getValue(), true); };
        knob.onDragEnd = [this] { endGesture(); };
        addAndMakeVisible (knob);

        textField.onTextChange = [this, textChanged] {
            text.set (textField.getText());
            textChanged();
        };
        addAndMakeVisible (textField);

        growButton.setButtonText ("Grow");
        growButton.onClick = [this] { setSize (getWidth(), getHeight() == editorHeight ? editorHeight + panelHeight : editorHeight); };
        addAndMakeVisible (growButton);
        addAndMakeVisible (probe);

        parameter.addAsyncListener (this);
        setSize (editorWidth, editorHeight);
    }

    ~StandInEditor() override
    {
        endGesture();
        parameter.removeAsyncListener (this);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkslategrey); }

    void resized() override
    {
        knob.setBounds (10, 10, 100, 100);
        textField.setBounds (130, 20, 170, 24);
        growButton.setBounds (130, 60, 80, 24);
        probe.setBounds (230, 60, 80, 24);
    }

    void visibilityChanged() override
    {
        if (! isVisible())
            endGesture();
    }

private:
    Parameter& parameter;
    SharedText& text;
    // Host automation from other threads reaches the knob while this lives.
    RelayedAsyncTrigger::Demand relayDemand;
    juce::Slider knob;
    juce::TextEditor textField;
    juce::TextButton growButton;
    ClickProbe probe;
    bool inGesture = false;

    void beginGesture()
    {
        if (! std::exchange (inGesture, true))
            parameter.beginChangeGesture();
    }

    void endGesture()
    {
        if (std::exchange (inGesture, false))
            parameter.endChangeGesture();
    }

    void parameterChanged (Parameter*) override { knob.setValue (parameter.getNormalisedValue(), juce::dontSendNotification); }
};

class StandInProcessor : public BasePlugin
{
public:
    juce::String getPluginName() const override { return "Halvenor"; }
    int getNumHostParameters() const override { return numSlots; }
    int getNumPluginInputs() override { return 2; }
    int getNumPluginOutputs() override { return 2; }
    bool acceptsMidi() const override { return true; }

    // The editor's size before the host first opens it.
    juce::Point<int> getInitialEditorSize() const override { return { 320, 240 }; }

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
            if (message.isProgramChange())
                announceStateChange();
        }

        const float gain = 2.0f * getParameter (volumeSlot);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.applyGain (channel, 0, buffer.getNumSamples(), gain);
    }

    std::unique_ptr<juce::Component> createPluginEditor() override
    {
        auto* parameter = getParameterManager().getParameter (knobSlot);
        auto* probeParameter = getParameterManager().getParameter (probeSlot);
        if (parameter == nullptr || probeParameter == nullptr)
            return nullptr;
        return std::make_unique<StandInEditor> (*parameter, *probeParameter, editorText, [this] { announceStateChange(); });
    }

    std::unique_ptr<juce::XmlElement> createPluginStateXml() override
    {
        auto element = writeSlots ("PluginState");
        element->setAttribute ("editorText", editorText.get());
        return element;
    }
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
    SharedText editorText;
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

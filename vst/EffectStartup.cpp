#include "EffectStartup.h"

#include "BasePlugin.h"
#include "JuceVSTWrapper.h"

#include <mutex>

namespace
{
std::mutex toolkitMutex;
int toolkitUsers = 0;
} // namespace

void acquireToolkit()
{
    const std::lock_guard<std::mutex> lock (toolkitMutex);
    if (toolkitUsers == 0 && juce::MessageManager::getInstanceWithoutCreating() == nullptr)
    {
        juce::initialiseJuce_GUI();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }
    ++toolkitUsers; // counted only once the toolkit runs
}

void releaseToolkit()
{
    const std::lock_guard<std::mutex> lock (toolkitMutex);
    if (toolkitUsers > 0 && --toolkitUsers == 0)
        juce::shutdownJuce_GUI();
}

vst2::AEffect* startEffectInstance (vst2::HostCallback host, const std::function<std::unique_ptr<BasePlugin>()>& createProcessor)
{
    // Without a callback the host cannot say its version: same as answering 0.
    if (host == nullptr)
        return nullptr;

    bool toolkitAcquired = false;
    try
    {
        acquireToolkit();
        toolkitAcquired = true;

        if (host (nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        {
            releaseToolkit();
            return nullptr;
        }

        std::unique_ptr<BasePlugin> processor = createProcessor != nullptr ? createProcessor() : nullptr;
        if (processor == nullptr)
        {
            releaseToolkit();
            return nullptr;
        }

        processor->setUp();
        processor->initialise();
        processor->createEditorComponent();

        // The wrapper keeps the toolkit reference taken above until effClose.
        auto* wrapper = new JuceVSTWrapper (host, std::move (processor));
        return wrapper->getEffect();
    }
    catch (...)
    {
        // The processor is gone by now: it was unwound with the try block.
        if (toolkitAcquired)
            releaseToolkit();
        return nullptr;
    }
}

#pragma once

// A host whose callback takes a lock of the host's own for automation and
// gestures, as hosts guard their automation lanes, while the host's other
// threads may hold that lock around calls into the plug-in. Counts the
// gestures per slot. One instance of a module loaded by vsthost::Module.

#include "VstHost.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace isolation
{
class LockingHost
{
public:
    explicit LockingHost (const vsthost::Module& module)
    {
        loading() = this;
        effect = module.getEntry() (callback);
        loading() = nullptr;
        if (effect == nullptr || effect->magic != vst2::effectMagic)
            throw vsthost::LoadError (module.getPath() + " gave no effect");
        effect->resvd2 = reinterpret_cast<vst2::VstIntPtr> (this);
        dispatch (vst2::effOpen);
    }

    ~LockingHost() { dispatch (vst2::effClose); }

    LockingHost (const LockingHost&) = delete;
    LockingHost& operator= (const LockingHost&) = delete;

    vst2::VstIntPtr dispatch (vst2::VstInt32 opcode, vst2::VstInt32 index = 0, vst2::VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    float getParameter (int slot) { return effect->getParameter (effect, slot); }

    /** Resumed at 48000 Hz in blocks of up to 64 samples. */
    void resume()
    {
        dispatch (vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
        dispatch (vst2::effSetBlockSize, 0, 64);
        dispatch (vst2::effMainsChanged, 0, 1);
    }

    /** One block of silence, as the host's audio thread. */
    void process()
    {
        float left[64] {}, right[64] {}, outLeft[64] {}, outRight[64] {};
        float* inputs[] = { left, right };
        float* outputs[] = { outLeft, outRight };
        effect->processReplacing (effect, inputs, outputs, 64);
    }

    /** Taken by the callback for automation and gestures. */
    std::mutex automationLock;
    /** Callbacks waiting for automationLock now. */
    std::atomic<int> waitingForLock { 0 };

    int countGestures (vst2::VstInt32 opcode, int slot) const
    {
        const std::lock_guard<std::mutex> lock (countsMutex);
        const auto found = gestures.find ({ opcode, slot });
        return found != gestures.end() ? found->second : 0;
    }

    int countAutomation() const { return automations.load(); }

private:
    vst2::AEffect* effect = nullptr;
    mutable std::mutex countsMutex;
    std::map<std::pair<vst2::VstInt32, int>, int> gestures;
    std::atomic<int> automations { 0 };

    static LockingHost*& loading()
    {
        static thread_local LockingHost* host = nullptr;
        return host;
    }

    static vst2::VstIntPtr callback (vst2::AEffect* effect, vst2::VstInt32 opcode, vst2::VstInt32 index, vst2::VstIntPtr, void*, float)
    {
        auto* host = effect != nullptr && effect->resvd2 != 0 ? reinterpret_cast<LockingHost*> (effect->resvd2) : loading();
        switch (opcode)
        {
            case vst2::audioMasterVersion:
                return vst2::vstVersion;
            case vst2::audioMasterGetSampleRate:
                return 48000;
            case vst2::audioMasterGetBlockSize:
                return 512;
            case vst2::audioMasterAutomate:
            case vst2::audioMasterBeginEdit:
            case vst2::audioMasterEndEdit:
                if (host != nullptr)
                    host->record (opcode, index);
                return opcode == vst2::audioMasterAutomate ? 0 : 1;
            case vst2::audioMasterSizeWindow:
            case vst2::audioMasterUpdateDisplay:
                return 1;
            default:
                return 0;
        }
    }

    void record (vst2::VstInt32 opcode, int slot)
    {
        ++waitingForLock;
        const std::lock_guard<std::mutex> lock (automationLock);
        --waitingForLock;
        if (opcode == vst2::audioMasterAutomate)
            ++automations;
        else
        {
            const std::lock_guard<std::mutex> counting (countsMutex);
            ++gestures[{ opcode, slot }];
        }
    }
};
} // namespace isolation

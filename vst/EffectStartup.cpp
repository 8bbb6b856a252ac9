#include "EffectStartup.h"

#include "BasePlugin.h"
#include "EditorDisplay.h"
#include "JuceVSTWrapper.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace juce
{
// The toolkit's own Linux queue step (its plug-in wrappers declare it the same way).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
std::mutex toolkitMutex;
int toolkitUsers = 0;
std::thread messageThread;

thread_local bool onMessageThread = false;
std::atomic<int> hostThreadsWaiting { 0 };
// Written and read only on the message thread.
bool stopRequested = false;

// The toolkit's post relocks its queue after waking the message thread: the
// queue must outlive the post of the stop message, so the message thread
// waits for that post to return before it shuts the toolkit down.
std::mutex stopMutex;
std::condition_variable stopPostedCondition;
bool stopPosted = false;
// A host that exits with instances still open: the loop stops, and the
// toolkit is left as it is for the process to end.
std::atomic<bool> abandonToolkit { false };

void postStop()
{
    juce::MessageManager::callAsync ([] { stopRequested = true; });
    {
        const std::lock_guard<std::mutex> stopLock (stopMutex);
        stopPosted = true;
    }
    stopPostedCondition.notify_all();
}

/** Made at the first start, so the process's exit destroys it before the
    toolkit's own statics: a message thread still running then is stopped
    and joined rather than left to run into destroyed statics. */
struct ExitGuard
{
    ~ExitGuard()
    {
        const std::lock_guard<std::mutex> lock (toolkitMutex);
        if (! messageThread.joinable())
            return;
        abandonToolkit = true;
        postStop();
        if (std::this_thread::get_id() == messageThread.get_id())
            messageThread.detach();
        else
            messageThread.join();
    }
};

void runMessageLoop (std::promise<void>& ready)
{
    // At most 15 characters, or the name is refused.
    pthread_setname_np (pthread_self(), "plugin messages");
    onMessageThread = true;
    stopRequested = false;
    // The toolkit's X connection, open while an editor window is, lives on this thread.
    editordisplay::installErrorFilter();
    try
    {
        // Made here, the message manager takes this thread as its message thread.
        juce::initialiseJuce_GUI();
    }
    catch (...)
    {
        editordisplay::releaseErrorFilter();
        ready.set_exception (std::current_exception());
        return;
    }
    ready.set_value();

    // Sleeps in poll until a message, a timer callback or an X event comes.
    // X events another call has already read off the socket wake no poll:
    // they are handled before the loop sleeps again.
    while (! stopRequested)
    {
        juce::dispatchNextMessageOnSystemQueue (false);
        editordisplay::dispatchQueuedEvents();
    }

    {
        std::unique_lock<std::mutex> lock (stopMutex);
        stopPostedCondition.wait (lock, [] { return stopPosted; });
        stopPosted = false;
    }
    if (abandonToolkit)
        return;
    juce::shutdownJuce_GUI();
    editordisplay::releaseErrorFilter();
}
} // namespace

bool isMessageThread() noexcept
{
    return onMessageThread;
}

int waitingHostThreads() noexcept
{
    return hostThreadsWaiting.load();
}

void acquireToolkit()
{
    static ExitGuard exitGuard;
    const std::lock_guard<std::mutex> lock (toolkitMutex);
    if (toolkitUsers == 0)
    {
        std::promise<void> ready;
        auto started = ready.get_future();
        // The thread owns the promise: this frame may be gone before set_value returns.
        messageThread = std::thread ([promise = std::move (ready)]() mutable { runMessageLoop (promise); });
        try
        {
            started.get();
        }
        catch (...)
        {
            messageThread.join();
            throw;
        }
    }
    ++toolkitUsers; // counted only once the toolkit runs
}

void releaseToolkit()
{
    const std::lock_guard<std::mutex> lock (toolkitMutex);
    if (toolkitUsers == 0 || --toolkitUsers > 0)
        return;

    postStop();
    // A host that closes its last instance from inside one of our own calls
    // to it on the message thread cannot wait for that thread to end.
    if (std::this_thread::get_id() == messageThread.get_id())
        messageThread.detach();
    else
        messageThread.join();
}

void runOnMessageThread (const std::function<void()>& work)
{
    if (onMessageThread)
    {
        work();
        return;
    }

    struct Call
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::exception_ptr error;
    };
    auto call = std::make_shared<Call>();

    struct Waiting
    {
        Waiting() { ++hostThreadsWaiting; }
        ~Waiting()
        {
            // Answered: what the message thread held back for the host may go now.
            if (--hostThreadsWaiting == 0)
                JuceVSTWrapper::deliverDeferredHostCallsLater();
        }
    } waiting;

    const bool posted = juce::MessageManager::callAsync ([call, &work] {
        try
        {
            work();
        }
        catch (...)
        {
            call->error = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock (call->mutex);
        call->done = true;
        call->finished.notify_all();
    });
    if (! posted)
        throw std::runtime_error ("the message thread is not running");

    std::unique_lock<std::mutex> lock (call->mutex);
    call->finished.wait (lock, [&call] { return call->done; });
    if (call->error != nullptr)
        std::rethrow_exception (call->error);
}

vst2::AEffect* startEffectInstance (vst2::HostCallback host, const std::function<std::unique_ptr<BasePlugin>()>& createProcessor)
{
    // Without a callback the host cannot say its version: same as answering 0.
    if (host == nullptr)
        return nullptr;

    bool toolkitAcquired = false;
    std::unique_ptr<BasePlugin> processor;
    try
    {
        acquireToolkit();
        toolkitAcquired = true;

        if (host (nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        {
            releaseToolkit();
            return nullptr;
        }

        // Built where its components, timers and asynchronous updates live.
        runOnMessageThread ([&] {
            processor = createProcessor != nullptr ? createProcessor() : nullptr;
            if (processor == nullptr)
                return;
            processor->setUp();
            processor->initialise();
            // The editor waits for the host's first window, and the display with it.
            processor->publishInitialValues();
        });
        if (processor == nullptr)
        {
            releaseToolkit();
            return nullptr;
        }

        // The wrapper keeps the toolkit reference taken above until effClose.
        auto* wrapper = new JuceVSTWrapper (host, std::move (processor));
        return wrapper->getEffect();
    }
    catch (...)
    {
        if (toolkitAcquired)
        {
            // Gone on the message thread, where its updates would run.
            try
            {
                runOnMessageThread ([&] { processor.reset(); });
            }
            catch (...)
            {
            }
            releaseToolkit();
        }
        return nullptr;
    }
}

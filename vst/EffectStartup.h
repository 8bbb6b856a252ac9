#pragma once

#include "VstInterface.h"

#include <functional>
#include <memory>

class BasePlugin;

/** Builds one effect instance for a host, in the order every product starts:
    toolkit, host version query (0 gives null), then on the message thread
    the processor from the factory, BasePlugin::setUp, initialise and
    publishInitialValues, then the wrapper, whose effect record is returned.
    No editor is built and no display is opened here: that waits for the
    host's first editor window.
    Any exception, or a null processor, gives null and leaves no processor
    behind. */
vst2::AEffect* startEffectInstance (vst2::HostCallback host, const std::function<std::unique_ptr<BasePlugin>()>& createProcessor);

/** The toolkit lives while any instance does, on a message thread of the
    library's own: hosts call from threads of their own, and the thread of
    the first call may exit long before the editor opens. The first user
    starts that thread; the last one stops and joins it, so the module can be
    unloaded. */
void acquireToolkit();
void releaseToolkit();

/** Runs work on the message thread and waits for it; at once when called
    there. What work throws is rethrown here. Never call it holding a lock
    that message-thread code takes. While it waits, the calling thread counts
    as a waiting host thread; once answered, it posts the delivery of the
    host calls deferred meanwhile (see JuceVSTWrapper). */
void runOnMessageThread (const std::function<void()>& work);

/** Host threads waiting for the message thread now. While any does, the
    message thread must not call the host synchronously: the host may hold
    a lock the waiting thread took. Any thread. */
int waitingHostThreads() noexcept;

/** True on the library's message thread. */
bool isMessageThread() noexcept;

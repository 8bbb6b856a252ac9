#pragma once

#include "VstInterface.h"

#include <functional>
#include <memory>

class BasePlugin;

/** Builds one effect instance for a host, in the order every product starts:
    toolkit, host version query (0 gives null), then on the message thread
    the processor from the factory, BasePlugin::setUp, initialise and
    createEditorComponent, then the wrapper, whose effect record is returned.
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
    that message-thread code takes. */
void runOnMessageThread (const std::function<void()>& work);

/** True on the library's message thread. */
bool isMessageThread() noexcept;

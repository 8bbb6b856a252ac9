#pragma once

#include "VstInterface.h"

#include <functional>
#include <memory>

class BasePlugin;

/** Builds one effect instance for a host, in the order every product starts:
    toolkit, host version query (0 gives null), the processor from the
    factory, BasePlugin::setUp, initialise, createEditorComponent, then the
    wrapper, whose effect record is returned. Any exception, or a null
    processor, gives null and leaves no processor behind. */
vst2::AEffect* startEffectInstance (vst2::HostCallback host, const std::function<std::unique_ptr<BasePlugin>()>& createProcessor);

/** The toolkit's GUI side lives while any instance does. The first user's
    thread becomes the message thread; the last one out shuts the toolkit
    down so the module can be unloaded. */
void acquireToolkit();
void releaseToolkit();

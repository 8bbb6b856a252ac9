#include "EffectStartup.h"
#include "Halvenor.h"

namespace
{
vst2::AEffect* createEffectInstance (vst2::HostCallback host)
{
    return startEffectInstance (host, [] { return std::unique_ptr<BasePlugin> (Halvenor::createProcessor()); });
}
} // namespace

// The module's only export (see exports.map): the host's way in.
extern "C" __attribute__ ((visibility ("default"))) vst2::AEffect* VSTPluginMain (vst2::HostCallback host)
{
    return createEffectInstance (host);
}

// A module whose entry gives no effect, like a plug-in that refuses the host.

#include "VstInterface.h"

extern "C" __attribute__ ((visibility ("default"))) vst2::AEffect* VSTPluginMain (vst2::HostCallback)
{
    return nullptr;
}
